#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/io/Json.h"

namespace Torvane::Data::Json {

// How a stored list treats an element that cannot be read (not an object where a record is stored, or a
// value of the wrong type). Either way the well-formed elements are kept.
enum class StoredList : std::uint8_t {
    // Entries that stand alone or are found by a key (a test id, an item type, a save slot): the bad element
    // is dropped.
    Keyed = 0,
    // The position is the meaning (a computer level, a day, a move): the bad element keeps its place with a
    // fresh element, so that the elements after it keep theirs.
    Positional = 1,
};

// Counts the elements dropped or replaced while reading the stored lists of one record. A container opens one
// in its JsonFields, so that whatever overlays it (its Load, a typed load) sets its flag: when it ends, the
// flag given (a non-const one: a writer's const record passes its own const flag and nothing is set) answers
// whether anything was dropped. Scopes nest; an inner one's count also counts for the outer one. One
// thread's loads only.
class DroppedElements {
public:
    DroppedElements(std::string_view context, bool& anyDropped) : DroppedElements(context, &anyDropped) {}
    DroppedElements(std::string_view context, const bool& /*writing*/) : DroppedElements(context, nullptr) {}
    ~DroppedElements();
    DroppedElements(const DroppedElements&) = delete;
    DroppedElements& operator=(const DroppedElements&) = delete;

    int Count() const { return m_count; }
    bool Any() const { return m_count > 0; }

    // The name of the file being read, for warnings ("save file" when no scope is open).
    static std::string_view Context();
    // Logs the unreadable element and counts it in the open scope.
    static void Report(std::string_view path, const Platform::OrderedJson& value, StoredList kind);

private:
    DroppedElements(std::string_view context, bool* anyDropped);

    std::string m_context;
    bool* m_anyDropped = nullptr;
    int m_count = 0;
    DroppedElements* m_outer = nullptr;
};

namespace Detail {

template <class T>
bool ReadElement(const Platform::OrderedJson& json, T& out, const std::string& path) {
    if constexpr (Platform::JsonRecord<T>) {
        if (!json.is_object()) return false;
        Platform::JsonReader reader(json, DroppedElements::Context(), path);
        T::JsonFields(out, reader);
        return true;
    } else {
        // A single value goes through the reader's own type rules.
        Platform::OrderedJson holder = Platform::OrderedJson::object();
        holder[path] = json;
        Platform::JsonReader reader(holder, DroppedElements::Context());
        reader(path, out);
        return reader.Skipped() == 0;
    }
}

} // namespace Detail

// A list field of a stored record. Written as a JSON array; read element by element, so that one unreadable
// element costs only itself (see StoredList) instead of the whole list. A missing key keeps the list; a value
// that is not an array is skipped by the reader as before. Answers the positions, in the stored array, of the
// elements that could not be read (always empty when writing).
template <class Visit, class T>
std::vector<std::size_t> VisitStoredList(Visit& visit, std::string_view key, const std::vector<T>& list,
                                         StoredList /*kind*/, const T& /*fresh*/ = T{}) {
    visit(key, list);
    return {};
}

template <class Visit, class T>
std::vector<std::size_t> VisitStoredList(Visit& visit, std::string_view key, std::vector<T>& list,
                                         StoredList kind, const T& fresh = T{}) {
    if constexpr (!std::is_same_v<std::remove_cvref_t<Visit>, Platform::JsonReader>) {
        visit(key, list);
        return {};
    } else {
        Platform::OrderedJson stored(Platform::OrderedJson::value_t::discarded);
        visit(key, stored);
        if (stored.is_discarded()) return {};
        if (!stored.is_array()) {
            visit(key, list);
            return {};
        }
        std::vector<T> read;
        read.reserve(stored.size());
        std::vector<std::size_t> unreadable;
        for (std::size_t i = 0; i < stored.size(); ++i) {
            const std::string path = std::string(key) + "[" + std::to_string(i) + "]";
            T element{};
            if (Detail::ReadElement(stored[i], element, path)) {
                read.push_back(std::move(element));
                continue;
            }
            unreadable.push_back(i);
            DroppedElements::Report(path, stored[i], kind);
            if (kind == StoredList::Positional) read.push_back(fresh);
        }
        list = std::move(read);
        return unreadable;
    }
}

// Whether a record's field visit is the reading one (a writer visits a const record).
template <class Self>
inline constexpr bool IsReading = !std::is_const_v<std::remove_reference_t<Self>>;

} // namespace Torvane::Data::Json
