#include "game/data/manager/SaveFiles.h"

#include <set>
#include <system_error>

#include <fmt/format.h>

#include "game/data/security/EncryptionUtility.h"
#include "platform/core/Log.h"
#include "platform/io/Files.h"
#include "platform/io/Paths.h"

namespace Torvane::Data {

namespace fs = std::filesystem;
using Platform::Files;
using Platform::Log;
using Platform::OrderedJson;
using Platform::Result;

namespace {

struct Hooks {
    std::optional<fs::path> dataPath;
    // Unreadable files that could not be moved aside: never written over in this run.
    std::set<fs::path> keptUnreadable;
    SaveFiles::WriteFailureHandler writeFailure;
    SaveFiles::NonFatalReporter nonFatal;
    SaveFiles::Writer writer;
};

Hooks& GetHooks() {
    static Hooks hooks;
    return hooks;
}

void SendNonFatal(const std::string& message) {
    if (GetHooks().nonFatal) GetHooks().nonFatal(message);
}

void HandleWriteFailure(const std::string& error) {
    if (GetHooks().writeFailure)
        GetHooks().writeFailure(error);
    else
        SaveFiles::ReportWriteFailure(error);
}

bool IsJsonObject(std::string_view text) {
    Result<OrderedJson> parsed = Platform::Json::Parse(text);
    return parsed && parsed.Value().is_object();
}

// "<name>.stale", then "<name>.stale-2", ...: never over another file, never ending in the save extension.
fs::path StaleName(const fs::path& path) {
    fs::path candidate = path.string() + ".stale";
    for (int n = 2; Files::Exists(candidate); ++n) candidate = fmt::format("{}.stale-{}", path.string(), n);
    return candidate;
}

} // namespace

void SaveFiles::SetPersistentDataPath(fs::path path) {
    GetHooks().dataPath = std::move(path);
}

fs::path SaveFiles::PersistentDataPath() {
    const Hooks& hooks = GetHooks();
    return hooks.dataPath ? *hooks.dataPath : Platform::Paths::DataFolder();
}

fs::path SaveFiles::GetFilePath(std::string_view fileName) {
    return PersistentDataPath() / DATA_DIRECTORY_NAME / (std::string(fileName) + std::string(FILE_EXTENSION));
}

fs::path SaveFiles::GetDataPath(std::initializer_list<std::string_view> parts) {
    fs::path path = PersistentDataPath() / DATA_DIRECTORY_NAME;
    for (std::string_view part : parts) path /= part;
    return path;
}

bool SaveFiles::FileExists(std::string_view fileName) {
    return Files::Exists(GetFilePath(fileName));
}

bool SaveFiles::ValidateDataDirectory() {
    Result<void> made = Files::MakeFolder(PersistentDataPath() / DATA_DIRECTORY_NAME);
    if (!made) Log::Warning(fmt::format("[DataManager] cannot create the save folder: {}", made.Message()));
    return made.Ok();
}

void SaveFiles::DeleteFile(std::string_view fileName) {
    Result<void> deleted = Files::Delete(GetFilePath(fileName));
    if (!deleted)
        Log::Warning(
            fmt::format("[DataManager] cannot delete save file {}: {}", fileName, deleted.Message()));
}

Result<std::string> SaveFiles::SaveToJSON(std::string_view json, bool encrypted) {
    if (!encrypted) return std::string(json);
    return Security::EncryptionUtility::EncryptString(json);
}

bool SaveFiles::SaveToPath(const fs::path& path, std::string_view json, bool encrypted) {
    ValidateDataDirectory();
    Result<std::string> contents = SaveToJSON(json, encrypted);
    if (!contents) {
        HandleWriteFailure(contents.Message());
        return false;
    }
    // The old file is replaced only once the new text is complete on the disk.
    return WriteToDisk(path, contents.Value());
}

bool SaveFiles::WriteToDisk(const fs::path& path, std::string_view contents) {
    const Hooks& hooks = GetHooks();
    if (hooks.keptUnreadable.contains(path)) {
        HandleWriteFailure(
            fmt::format("'{}' holds data that could not be read and is kept as it is", path.string()));
        return false;
    }
    Result<void> written = hooks.writer ? hooks.writer(path, contents) : Files::WriteText(path, contents);
    if (written) return true;
    HandleWriteFailure(written.Message());
    return false;
}

void SaveFiles::ReportWriteFailure(const std::string& error) {
    Log::Warning(fmt::format("It was not possible to write savegame to disk: {}", error));
    SendNonFatal(fmt::format("[Error] error while trying to save game progress to disk: {}", error));
}

std::optional<OrderedJson> SaveFiles::Decode(std::string_view fileText, bool encrypted, std::string& error) {
    std::string text(fileText);
    if (encrypted) {
        Result<std::string> plain = Security::EncryptionUtility::DecryptString(fileText, IsJsonObject);
        if (!plain) {
            error = plain.Message();
            return std::nullopt;
        }
        text = std::move(plain.Value());
    }
    Result<OrderedJson> parsed = Platform::Json::Parse(text);
    if (!parsed || !parsed.Value().is_object()) {
        error = parsed ? "the text is not a JSON object" : parsed.Message();
        return std::nullopt;
    }
    return std::move(parsed.Value());
}

void SaveFiles::SetAside(const fs::path& path, std::string_view fileName, const std::string& reason) {
    Result<fs::path> aside = Files::MoveAside(path);
    if (!aside) GetHooks().keptUnreadable.insert(path);
    const std::string where =
        aside ? aside.Value().filename().string() : "in place (" + aside.Message() + ")";
    Log::Warning(
        fmt::format("[DataManager] save file {} cannot be read ({}); kept it as {} and started from the "
                    "defaults",
                    fileName, reason, where));
    SendNonFatal(fmt::format("[Error] unreadable save file {}: {}", fileName, reason));
}

SaveFiles::LoadResult SaveFiles::ReadJson(std::string_view fileName, bool encrypted, OrderedJson& out) {
    const fs::path path = GetFilePath(fileName);
    if (!Files::Exists(path)) return LoadResult::Missing;
    Result<std::string> text = Files::ReadText(path);
    if (!text) {
        // Unreadable from the disk itself (rights, I/O): leave the file where it is for the next start.
        Log::Warning(fmt::format("[DataManager] cannot read save file {}: {}", fileName, text.Message()));
        return LoadResult::Unreadable;
    }
    if (text.Value().find_first_not_of(" \t\r\n") == std::string::npos) return LoadResult::Empty;
    std::string error;
    std::optional<OrderedJson> json = Decode(text.Value(), encrypted, error);
    if (!json) {
        SetAside(path, fileName, error);
        return LoadResult::Unreadable;
    }
    out = std::move(*json);
    return LoadResult::Loaded;
}

std::string SaveFiles::GetJSONValueFromFile(std::string_view fileName, bool encrypted) {
    OrderedJson json;
    return ReadJson(fileName, encrypted, json) == LoadResult::Loaded ? Platform::Json::Dump(json)
                                                                     : std::string{};
}

int SaveFiles::MoveOldFiles() {
    const fs::path root = PersistentDataPath();
    Result<std::vector<std::string>> names = Files::List(root);
    if (!names) return 0;
    int moved = 0;
    for (const std::string& name : names.Value()) {
        const fs::path source = root / name;
        std::error_code code;
        if (!name.ends_with(FILE_EXTENSION) || !fs::is_regular_file(source, code)) continue;
        const fs::path destination = root / DATA_DIRECTORY_NAME / name;
        if (Files::Exists(destination)) {
            const fs::path stale = StaleName(source);
            Result<void> renamed = Files::Move(source, stale);
            Log::Warning(
                fmt::format("[DataManager] kept {} in {}; the older copy {}", name, DATA_DIRECTORY_NAME,
                            renamed ? "is now " + stale.filename().string() : "stays: " + renamed.Message()));
            continue;
        }
        Result<void> result = Files::Move(source, destination);
        if (!result) {
            Log::Warning(fmt::format("[DataManager] cannot move file {}: {}", name, result.Message()));
            continue;
        }
        Log::Info("[DataManager] move file " + name + " to: " + destination.string());
        ++moved;
    }
    return moved;
}

void SaveFiles::SetWriteFailureHandler(WriteFailureHandler handler) {
    GetHooks().writeFailure = std::move(handler);
}

void SaveFiles::SetNonFatalReporter(NonFatalReporter reporter) {
    GetHooks().nonFatal = std::move(reporter);
}

void SaveFiles::SetWriter(Writer writer) {
    GetHooks().writer = std::move(writer);
}

void SaveFiles::ResetForTests() {
    GetHooks() = Hooks{};
}

} // namespace Torvane::Data
