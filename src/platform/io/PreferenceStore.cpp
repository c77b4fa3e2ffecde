/*
 * Mirrors one JSON file in an ordered in-memory map. The constructor fills the map through Load,
 * the getters read only the map, and a change to it ends in Save, which rewrites the file from the
 * whole map. The type of a value is the variant alternative it holds, and it has to survive the
 * trip through JSON for the getters to find it again. Default hands out one lazily opened store,
 * held by the runtime or, without one, by the process.
 */
#include "platform/io/PreferenceStore.h"

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/io/Files.h"
#include "platform/io/Json.h"
#include "platform/io/Paths.h"

#include <fmt/format.h>
#include <limits>

namespace Torvane::Platform {
namespace {

struct DefaultStore {
    std::unique_ptr<PreferenceStore> store;
};

// The current runtime's default store, so that it follows that runtime's data folder and ends with it;
// without a runtime (tools), one for the process.
DefaultStore& Shared() {
    if (DefaultStore* state = Runtime::CurrentState<DefaultStore>()) return *state;
    static DefaultStore process;
    return process;
}

} // namespace

PreferenceStore::PreferenceStore(std::filesystem::path file) : m_file(std::move(file)) {
    Load();
}

PreferenceStore& PreferenceStore::Default() {
    DefaultStore& shared = Shared();
    // The path is fixed here, so a data folder override must come before the first Default() or be
    // followed by ResetDefault() to reach the store.
    if (!shared.store) shared.store = std::make_unique<PreferenceStore>(Paths::DataFolder() / FILE_NAME);
    return *shared.store;
}

void PreferenceStore::ResetDefault() {
    // References obtained from Default() dangle after this. Nothing needs flushing, since each
    // change has already been through Save.
    Shared().store.reset();
}

void PreferenceStore::Load() {
    // A missing file is the normal first run: the map stays empty, with no warning and nothing
    // moved aside.
    if (!Files::Exists(m_file)) return;
    Result<std::string> text = Files::ReadText(m_file);
    std::string problem;
    if (!text) {
        problem = text.Message();
    } else {
        Result<OrderedJson> parsed = Json::Parse(text.Value());
        if (!parsed) {
            problem = parsed.Message();
        } else if (!parsed.Value().is_object()) {
            problem = "not a JSON object";
        } else {
            for (const auto& [key, value] : parsed.Value().items()) {
                // The range is checked before get<int>, which would narrow silently. 3000000000
                // fails the check, is neither a float nor a string, and so ends in the warning
                // below.
                if (value.is_number_integer() && value >= std::numeric_limits<int>::min() &&
                    value <= std::numeric_limits<int>::max()) {
                    m_values[key] = value.get<int>();
                } else if (value.is_number_float()) {
                    m_values[key] = value.get<float>();
                } else if (value.is_string()) {
                    m_values[key] = value.get<std::string>();
                } else {
                    // An ignored key never enters the map, so the next Save leaves it out of the
                    // file.
                    Log::Warning(fmt::format("[Preferences] Ignored key '{}' of unsupported type", key));
                }
            }
            return;
        }
    }
    m_values.clear();
    // The move has to happen before any Save, which would replace the unreadable file and lose its
    // contents.
    Result<std::filesystem::path> aside = Files::MoveAside(m_file);
    Log::Warning(fmt::format("[Preferences] Unreadable store '{}' ({}); starting empty, old file {}",
                             m_file.string(), problem,
                             aside ? "kept as '" + aside.Value().string() + "'" : aside.Message()));
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return m_values.find(key) != m_values.end();
}

int PreferenceStore::GetInt(std::string_view key, int fallback) const {
    const auto it = m_values.find(key);
    // Null covers both a missing key and another type, as get_if does not convert: a key set to
    // the int 5 gives GetFloat its fallback.
    const int* value = it == m_values.end() ? nullptr : std::get_if<int>(&it->second);
    return value ? *value : fallback;
}

float PreferenceStore::GetFloat(std::string_view key, float fallback) const {
    const auto it = m_values.find(key);
    const float* value = it == m_values.end() ? nullptr : std::get_if<float>(&it->second);
    return value ? *value : fallback;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view fallback) const {
    const auto it = m_values.find(key);
    const std::string* value = it == m_values.end() ? nullptr : std::get_if<std::string>(&it->second);
    return value ? *value : std::string(fallback);
}

Result<void> PreferenceStore::SetInt(std::string_view key, int value) {
    return Set(key, value);
}

Result<void> PreferenceStore::SetFloat(std::string_view key, float value) {
    return Set(key, value);
}

Result<void> PreferenceStore::SetString(std::string_view key, std::string_view value) {
    return Set(key, std::string(value));
}

Result<void> PreferenceStore::DeleteKey(std::string_view key) {
    const auto it = m_values.find(key);
    // Deleting a missing key succeeds without rewriting the file.
    if (it == m_values.end()) return Success();
    m_values.erase(it);
    return Save();
}

Result<void> PreferenceStore::DeleteAll() {
    m_values.clear();
    return Save();
}

Result<void> PreferenceStore::Set(std::string_view key, Value value) {
    // The new value replaces the old type too, so after SetString on a key that held an int,
    // GetInt answers the fallback.
    m_values.insert_or_assign(std::string(key), std::move(value));
    return Save();
}

Result<void> PreferenceStore::Save() const {
    nlohmann::json root = nlohmann::json::object();
    for (const auto& entry : m_values) {
        // Each value is written in its own JSON type: the float 2.0 goes out as 2.0, not 2, and so
        // loads as a float again.
        std::visit([&root, &entry](const auto& v) { root[entry.first] = v; }, entry.second);
    }
    Result<void> folder = Files::MakeFolder(m_file.parent_path());
    // A folder that cannot be made skips the write, and its error takes the same route to the log
    // and the caller.
    Result<void> written =
        folder ? Files::WriteText(m_file, root.dump(2, ' ', false, nlohmann::json::error_handler_t::replace))
               : folder;
    if (!written) Log::Warning(fmt::format("[Preferences] Could not save: {}", written.Message()));
    return written;
}

} // namespace Torvane::Platform
