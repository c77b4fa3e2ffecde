#pragma once

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Result.h"
#include "platform/io/Json.h"

namespace Torvane::Data {

// The save files of the containers: "<data folder>/Data/<name>.tvsave", sealed by EncryptionUtility.
// Writes are atomic, so a file always holds the old or the new complete text. A file that cannot be read is
// moved aside (never deleted or overwritten) and its container keeps its reset values. Main thread only.
class SaveFiles {
public:
    static constexpr std::string_view FILE_EXTENSION = ".tvsave";
    static constexpr std::string_view DATA_DIRECTORY_NAME = "Data";

    enum class LoadResult : std::uint8_t { Missing = 0, Empty = 1, Loaded = 2, Unreadable = 3 };

    // The persistent data folder; the platform's data folder until set.
    static void SetPersistentDataPath(std::filesystem::path path);
    static std::filesystem::path PersistentDataPath();

    static std::filesystem::path GetFilePath(std::string_view fileName);
    static std::filesystem::path GetDataPath(std::initializer_list<std::string_view> parts);
    static bool FileExists(std::string_view fileName);
    static bool ValidateDataDirectory();
    static void DeleteFile(std::string_view fileName);

    template <Platform::JsonRecord T>
    static bool SaveToFile(std::string_view fileName, const T& record, bool encrypted = true) {
        return SaveToPath(GetFilePath(fileName), Platform::Json::WriteText(record), encrypted);
    }
    static bool SaveToPath(const std::filesystem::path& path, std::string_view json, bool encrypted);
    // The stored form of a JSON text: sealed when asked (an empty text stays empty).
    static Platform::Result<std::string> SaveToJSON(std::string_view json, bool encrypted);
    // A failure goes to the write-failure handler; it is never raised.
    static bool WriteToDisk(const std::filesystem::path& path, std::string_view contents);

    // Overlays the file onto the record: present keys set their fields, absent keys keep theirs.
    template <Platform::JsonRecord T>
    static LoadResult LoadFromFileOverride(std::string_view fileName, T& record, bool encrypted = true) {
        Platform::OrderedJson json;
        const LoadResult result = ReadJson(fileName, encrypted, json);
        if (result == LoadResult::Loaded) (void)Platform::Json::Overlay(json, record, fileName);
        return result;
    }
    // A new record from a file (its default values when the file is missing or unreadable).
    template <Platform::JsonRecord T>
    static T LoadFromFile(std::string_view fileName, bool encrypted = true) {
        T record{};
        LoadFromFileOverride(fileName, record, encrypted);
        return record;
    }
    // A new record from a stored text (sealed when `encrypted`); default values when it cannot be read.
    template <Platform::JsonRecord T>
    static T LoadFromJSON(std::string_view rawValue, bool encrypted = true) {
        T record{};
        std::string error;
        if (std::optional<Platform::OrderedJson> json = Decode(rawValue, encrypted, error))
            (void)Platform::Json::Overlay(*json, record, "text");
        return record;
    }
    // The file's object: Missing, Empty (no text), Loaded, or Unreadable (the file was moved aside).
    static LoadResult ReadJson(std::string_view fileName, bool encrypted, Platform::OrderedJson& out);
    // The file's (decrypted) text; empty when the file is missing or unreadable.
    static std::string GetJSONValueFromFile(std::string_view fileName, bool encrypted);

    // Moves "*.tvsave" files of the data folder's root into "Data". A file already in "Data" is newer and
    // stays; the stale root copy is renamed aside. Answers the number of files moved.
    static int MoveOldFiles();

    // Reports of a failed write (the data manager hands them to the main-thread queue).
    using WriteFailureHandler = std::function<void(const std::string& error)>;
    static void SetWriteFailureHandler(WriteFailureHandler handler);
    // Logs the failed write and sends the non-fatal report.
    static void ReportWriteFailure(const std::string& error);
    // The crash reporter's non-fatal report; until one is set, reports only reach the log.
    using NonFatalReporter = std::function<void(const std::string& message)>;
    static void SetNonFatalReporter(NonFatalReporter reporter);
    // Replaces the atomic file write (tests simulate failed or interrupted writes with it).
    using Writer = std::function<Platform::Result<void>(const std::filesystem::path&, std::string_view)>;
    static void SetWriter(Writer writer);
    static void ResetForTests();

private:
    static std::optional<Platform::OrderedJson> Decode(std::string_view fileText, bool encrypted,
                                                       std::string& error);
    static void SetAside(const std::filesystem::path& path, std::string_view fileName,
                         const std::string& reason);
};

} // namespace Torvane::Data
