#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

#include "game/data/containers/IDataContainer.h"
#include "platform/core/Result.h"
#include "platform/io/Json.h"

namespace Torvane::Data {

// The save files of the containers: "<data folder>/Data/<name>.tvsave", sealed by EncryptionUtility.
// Writes are atomic, so a file always holds the old or the new complete text. A file that cannot be read is
// moved aside (never deleted or overwritten), its container keeps its reset values, and that file is not
// written again in this run. Every operation answers a Result; none throws.
//
// The folder, the hooks and what this run learnt about its files belong to the current runtime (a fresh
// runtime starts from the platform's data folder and no hooks). Threads: main thread only.
class SaveFiles {
public:
    static constexpr std::string_view FILE_EXTENSION = ".tvsave";
    static constexpr std::string_view DATA_DIRECTORY_NAME = "Data";
    static constexpr std::string_view BACKUP_SUFFIX = ".backup";

    // What a load found; a file that could not be read is an error.
    enum class LoadStatus : std::uint8_t { Missing = 0, Empty = 1, Loaded = 2 };

    // The persistent data folder; the platform's data folder until set.
    static void SetPersistentDataPath(std::filesystem::path path);
    static std::filesystem::path PersistentDataPath();

    static std::filesystem::path GetFilePath(std::string_view fileName);
    static std::filesystem::path GetDataPath(std::initializer_list<std::string_view> parts);
    static bool FileExists(std::string_view fileName);
    static Platform::Result<void> ValidateDataDirectory();
    static Platform::Result<void> DeleteFile(std::string_view fileName);

    template <Platform::JsonRecord T>
    static Platform::Result<void> SaveToFile(std::string_view fileName, const T& record,
                                             bool encrypted = true) {
        if constexpr (std::is_base_of_v<IDataContainer, T>)
            if (record.DroppedElementsOnLoad()) KeepBackupBeforeFirstSave(fileName);
        return SaveToPath(GetFilePath(fileName), Platform::Json::WriteText(record), encrypted);
    }
    static Platform::Result<void> SaveToPath(const std::filesystem::path& path, std::string_view json,
                                             bool encrypted);
    // The stored form of a JSON text: sealed when asked (an empty text stays empty).
    static Platform::Result<std::string> SaveToJSON(std::string_view json, bool encrypted);
    // A failure also goes to the write-failure handler; it is never raised.
    static Platform::Result<void> WriteToDisk(const std::filesystem::path& path, std::string_view contents);

    // Overlays the file onto the record: present keys set their fields, absent keys keep theirs.
    template <Platform::JsonRecord T>
    static Platform::Result<LoadStatus> LoadFromFileOverride(std::string_view fileName, T& record,
                                                             bool encrypted = true) {
        Platform::OrderedJson json;
        Platform::Result<LoadStatus> status = ReadJson(fileName, encrypted, json);
        if (status && status.Value() == LoadStatus::Loaded)
            (void)Platform::Json::Overlay(json, record, fileName);
        return status;
    }
    // A new record from a file (its default values when the file is missing or empty).
    template <Platform::JsonRecord T>
    static Platform::Result<T> LoadFromFile(std::string_view fileName, bool encrypted = true) {
        T record{};
        Platform::Result<LoadStatus> status = LoadFromFileOverride(fileName, record, encrypted);
        if (!status) return status.GetError();
        return record;
    }
    // A new record from a stored text (sealed when `encrypted`).
    template <Platform::JsonRecord T>
    static Platform::Result<T> LoadFromJSON(std::string_view rawValue, bool encrypted = true) {
        Platform::Result<Platform::OrderedJson> json = Decode(rawValue, encrypted);
        if (!json) return json.GetError();
        T record{};
        (void)Platform::Json::Overlay(json.Value(), record, "text");
        return record;
    }
    // The file's object into `out`; an unreadable file has been moved aside (or kept) and is an error.
    static Platform::Result<LoadStatus> ReadJson(std::string_view fileName, bool encrypted,
                                                 Platform::OrderedJson& out);
    // The file's (decrypted) text; empty when the file is missing or empty.
    static Platform::Result<std::string> GetJSONValueFromFile(std::string_view fileName, bool encrypted);

    // Moves "*.tvsave" files of the data folder's root into "Data". A file already in "Data" is newer and
    // stays; the stale root copy is renamed aside. Answers the number of files moved.
    static Platform::Result<int> MoveOldFiles();
    // Deletes what interrupted atomic writes left in the data folder and its "Data" folder.
    static int RemoveStaleTemporaries();

    // Reports of a failed write (the data manager hands them to the main-thread queue).
    using WriteFailureHandler = std::function<void(const std::string& error)>;
    static void SetWriteFailureHandler(WriteFailureHandler handler);
    // Logs the failed write and sends the non-fatal report.
    static void ReportWriteFailure(const std::string& error);
    // The crash reporter's non-fatal report; until one is set, reports only reach the log.
    using NonFatalReporter = std::function<void(const std::string& message)>;
    static void SetNonFatalReporter(NonFatalReporter reporter);
    static void ReportNonFatal(const std::string& message);
    // Replace the whole-file read and the atomic write (tests simulate failing disks with them).
    using Reader = std::function<Platform::Result<std::string>(const std::filesystem::path&)>;
    static void SetReader(Reader reader);
    using Writer = std::function<Platform::Result<void>(const std::filesystem::path&, std::string_view)>;
    static void SetWriter(Writer writer);

    // Whether this run keeps its hands off a file (it could not be read); its container is not saved.
    static bool IsKeptAsIs(std::string_view fileName);

private:
    static Platform::Result<Platform::OrderedJson> Decode(std::string_view fileText, bool encrypted);
    static void SetAside(const std::filesystem::path& path, std::string_view fileName,
                         const std::string& reason);
    static void KeepAsIs(const std::filesystem::path& path, std::string_view fileName,
                         const std::string& reason);
    static void KeepBackupBeforeFirstSave(std::string_view fileName);
};

} // namespace Torvane::Data
