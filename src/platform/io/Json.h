#pragma once

#include "platform/core/Result.h"

#include <array>
#include <cmath>
#include <concepts>
#include <cstddef>
#include <limits>
// nlohmann-json trips g++ 12's optimiser-based null-dereference check in code inlined from its iterators
// (a false alarm); the library's own lines are read with that check off.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnull-dereference"
#include <nlohmann/json.hpp>
#pragma GCC diagnostic pop
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Torvane::Platform {

// JSON that keeps its keys in the order they were written.
using OrderedJson = nlohmann::ordered_json;

class JsonWriter;
class JsonReader;

// A record lists its fields once, in declared order, for both directions:
//     static void JsonFields(auto& self, auto& fields) { fields("wins", self.m_wins)("levels",
//     self.m_levels); }
template <typename T>
concept JsonRecord = requires(T& record, const T& constRecord, JsonWriter& writer, JsonReader& reader) {
    T::JsonFields(constRecord, writer);
    T::JsonFields(record, reader);
};

// Never-throwing JSON entry points and the record helpers. Every JSON text the platform reads goes through
// Parse. Any thread (no shared state).
class Json {
public:
    // Deeper nesting than this is refused: the values built from it are walked recursively.
    static constexpr int MAX_DEPTH = 64;

    // Malformed text, or text nested past MAX_DEPTH arrays and objects, is an error value, never an
    // exception or a stack overflow.
    static Result<OrderedJson> Parse(std::string_view text);
    // Invalid UTF-8 inside strings is replaced rather than thrown on. indent < 0 gives one line.
    static std::string Dump(const OrderedJson& json, int indent = -1);

    template <JsonRecord T>
    static OrderedJson Write(const T& record);
    template <JsonRecord T>
    static std::string WriteText(const T& record, int indent = -1) {
        return Dump(Write(record), indent);
    }

    // Overlays an object onto a live record: a key present sets its field (a list is replaced whole), a
    // missing key keeps the field's value, an unknown key is ignored, and a value of the wrong type is
    // skipped with a warning naming the context. Fails only when the root is not an object.
    template <JsonRecord T>
    static Result<void> Overlay(const OrderedJson& object, T& record, std::string_view context);
    template <JsonRecord T>
    static Result<void> OverlayText(std::string_view text, T& record, std::string_view context);

    static std::string TypeName(const OrderedJson& json);
};

class JsonWriter {
public:
    template <typename T>
    JsonWriter& operator()(std::string_view key, const T& value) {
        m_object[std::string(key)] = ToJson(value);
        return *this;
    }

    OrderedJson Take() { return std::move(m_object); }

    template <typename T>
    static OrderedJson ToJson(const T& value) {
        if constexpr (JsonRecord<T>) {
            JsonWriter nested;
            T::JsonFields(value, nested);
            return nested.Take();
        } else if constexpr (std::is_enum_v<T>) {
            return static_cast<std::underlying_type_t<T>>(value);
        } else if constexpr (std::is_same_v<T, OrderedJson> || std::is_arithmetic_v<T> ||
                             std::is_convertible_v<const T&, std::string_view>) {
            return value;
        } else {
            OrderedJson array = OrderedJson::array();
            for (const auto& element : value) array.push_back(ToJson(element));
            return array;
        }
    }

private:
    OrderedJson m_object = OrderedJson::object();
};

class JsonReader {
public:
    JsonReader(const OrderedJson& object, std::string_view context, std::string prefix = {})
        : m_object(object), m_context(context), m_prefix(std::move(prefix)) {}

    template <typename T>
    JsonReader& operator()(std::string_view key, T& field) {
        const auto it = m_object.find(key);
        if (it == m_object.end()) return *this;
        const std::string path = m_prefix.empty() ? std::string(key) : m_prefix + "." + std::string(key);
        if constexpr (JsonRecord<T>) {
            if (it->is_object()) {
                JsonReader nested(*it, m_context, path);
                T::JsonFields(field, nested);
                m_skipped += nested.m_skipped;
                return *this;
            }
        } else {
            T value{};
            if (FromJson(*it, value, path)) {
                field = std::move(value);
                return *this;
            }
        }
        Skip(path, *it);
        return *this;
    }

    int Skipped() const { return m_skipped; }

private:
    template <typename T>
    bool FromJson(const OrderedJson& json, T& out, const std::string& path) {
        if constexpr (JsonRecord<T>) {
            if (!json.is_object()) return false;
            JsonReader nested(json, m_context, path);
            T::JsonFields(out, nested);
            m_skipped += nested.m_skipped;
            return true;
        } else if constexpr (std::is_same_v<T, OrderedJson>) {
            out = json;
            return true;
        } else if constexpr (std::is_same_v<T, bool>) {
            if (!json.is_boolean()) return false;
            out = json.get<bool>();
            return true;
        } else if constexpr (std::is_enum_v<T>) {
            std::underlying_type_t<T> raw{};
            if (!FromJson(json, raw, path)) return false;
            out = static_cast<T>(raw);
            return true;
        } else if constexpr (std::is_integral_v<T>) {
            return IntegerFromJson(json, out);
        } else if constexpr (std::is_floating_point_v<T>) {
            if (!json.is_number()) return false;
            out = json.get<T>();
            return true;
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!json.is_string()) return false;
            out = json.get<std::string>();
            return true;
        } else if constexpr (requires { out.resize(std::size_t{}); }) {
            if (!json.is_array()) return false;
            T list;
            list.resize(json.size());
            for (std::size_t i = 0; i < json.size(); ++i) {
                if (!FromJson(json[i], list[i], path + "[" + std::to_string(i) + "]")) return false;
            }
            out = std::move(list);
            return true;
        } else {
            static_assert(
                requires { std::tuple_size<T>::value; }, "unsupported JSON field type");
            if (!json.is_array() || json.size() != out.size()) return false;
            T array{};
            for (std::size_t i = 0; i < array.size(); ++i) {
                if (!FromJson(json[i], array[i], path + "[" + std::to_string(i) + "]")) return false;
            }
            out = array;
            return true;
        }
    }

    template <typename T>
    static bool IntegerFromJson(const OrderedJson& json, T& out) {
        if (json.is_number_unsigned()) {
            const auto value = json.get<std::uint64_t>();
            if (value > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return false;
            out = static_cast<T>(value);
            return true;
        }
        if (json.is_number_integer()) {
            const auto value = json.get<std::int64_t>();
            if constexpr (std::is_unsigned_v<T>) {
                if (value < 0 || static_cast<std::uint64_t>(value) > std::numeric_limits<T>::max())
                    return false;
            } else {
                if (value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max())
                    return false;
            }
            out = static_cast<T>(value);
            return true;
        }
        // A whole number written with a fraction part ("3.0") still reads.
        if (json.is_number_float()) {
            const double value = json.get<double>();
            const double limit = std::ldexp(1.0, std::numeric_limits<T>::digits);
            if (!(value >= (std::is_signed_v<T> ? -limit : 0.0) && value < limit)) return false;
            const T whole = static_cast<T>(value);
            if (static_cast<double>(whole) != value) return false;
            out = whole;
            return true;
        }
        return false;
    }

    void Skip(const std::string& path, const OrderedJson& value);

    const OrderedJson& m_object;
    std::string_view m_context;
    std::string m_prefix;
    int m_skipped = 0;
};

template <JsonRecord T>
OrderedJson Json::Write(const T& record) {
    return JsonWriter::ToJson(record);
}

template <JsonRecord T>
Result<void> Json::Overlay(const OrderedJson& object, T& record, std::string_view context) {
    if (!object.is_object())
        return Error{std::string(context) + ": expected a JSON object, found " + TypeName(object)};
    JsonReader reader(object, context);
    T::JsonFields(record, reader);
    return Success();
}

template <JsonRecord T>
Result<void> Json::OverlayText(std::string_view text, T& record, std::string_view context) {
    Result<OrderedJson> parsed = Parse(text);
    if (!parsed) return Error{std::string(context) + ": " + parsed.Message()};
    return Overlay(parsed.Value(), record, context);
}

} // namespace Torvane::Platform
