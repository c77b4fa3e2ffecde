#pragma once

#include "platform/core/Result.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace Torvane::Platform {

// A typed key-value store of ints, floats and strings, kept in one JSON file. Every set writes the whole
// store through at once (atomically); a failed write keeps the new value in memory and is logged. A file
// that cannot be read is moved aside with a warning and the store starts empty. Main thread only, so it
// holds no lock.
class PreferenceStore {
public:
    static constexpr std::string_view FILE_NAME = "preferences.json";

    // Opens the store kept at the path (which need not exist yet).
    explicit PreferenceStore(std::filesystem::path file);

    // The store in the current runtime's data folder, opened on first use and closed with the runtime;
    // ResetDefault closes it earlier (the next Default() reads the file again).
    static PreferenceStore& Default();
    static void ResetDefault();

    bool HasKey(std::string_view key) const;
    // A key that is missing, or holds another type, answers the fallback.
    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;

    Result<void> SetInt(std::string_view key, int value);
    Result<void> SetFloat(std::string_view key, float value);
    Result<void> SetString(std::string_view key, std::string_view value);
    Result<void> DeleteKey(std::string_view key);
    Result<void> DeleteAll();

    const std::filesystem::path& FilePath() const { return m_file; }

private:
    using Value = std::variant<int, float, std::string>;

    void Load();
    Result<void> Set(std::string_view key, Value value);
    Result<void> Save() const;

    std::filesystem::path m_file;
    std::map<std::string, Value, std::less<>> m_values;
};

} // namespace Torvane::Platform
