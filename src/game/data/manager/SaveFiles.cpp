/*
 * Turns container JSON into files under the data folder and back, and remembers per runtime which
 * files must be left alone. A save passes from SaveToPath through SaveToJSON, which seals the
 * text, to WriteToDisk; a load passes through ReadJson and Decode. The two directions meet in the
 * set of kept paths: a load that fails adds its path there, and later writes and deletes of that
 * path are refused. Paths are built from the persistent folder on each call, so that folder has to
 * be set before files are loaded, moved or cleaned up.
 */
#include "game/data/manager/SaveFiles.h"

#include <optional>
#include <set>
#include <system_error>

#include <fmt/format.h>

#include "game/core/RuntimeState.h"
#include "game/data/security/EncryptionUtility.h"
#include "platform/core/Log.h"
#include "platform/io/Files.h"
#include "platform/io/Paths.h"

namespace Torvane::Data {

namespace fs = std::filesystem;
using Platform::Error;
using Platform::Files;
using Platform::Log;
using Platform::OrderedJson;
using Platform::Result;
using Security::EncryptionUtility;

namespace {

// What one runtime knows about its save files.
struct SaveFilesState {
    // Unset means the platform's data folder; PersistentDataPath decides on each call.
    std::optional<fs::path> dataPath;
    // Files that could not be read (kept in place or moved aside): never written over in this run.
    std::set<fs::path> keptAsIs;
    // Files whose copy was taken before their first save of this run.
    std::set<fs::path> backedUp;
    // An empty hook is valid, as each use tests it first: a write failure is then reported
    // directly, a non-fatal report is dropped, and reads and writes go to Files.
    SaveFiles::WriteFailureHandler writeFailure;
    SaveFiles::NonFatalReporter nonFatal;
    SaveFiles::Reader reader;
    SaveFiles::Writer writer;
};

// The state belongs to the current runtime rather than to a plain static, so kept paths and hooks
// do not pass from one runtime to the next.
SaveFilesState& State() {
    return Utility::CurrentState<SaveFilesState>();
}

void HandleWriteFailure(const std::string& error) {
    if (State().writeFailure)
        State().writeFailure(error);
    else
        SaveFiles::ReportWriteFailure(error);
}

// Decode hands this to DecryptString as the test of a decrypted text, so text that is not a JSON
// object does not count as a good result.
bool IsJsonObject(std::string_view text) {
    Result<OrderedJson> parsed = Platform::Json::Parse(text);
    return parsed && parsed.Value().is_object();
}

// "<name><suffix>", then "<name><suffix>-2", ...: never over another file, never ending in the save
// extension.
fs::path FreeName(const fs::path& path, std::string_view suffix) {
    fs::path candidate = path.string() + std::string(suffix);
    // With "a.tvsave" and ".backup" the first try is "a.tvsave.backup"; if that exists, n = 2
    // gives "a.tvsave.backup-2", then "-3", until a name is free.
    for (int n = 2; Files::Exists(candidate); ++n)
        candidate = fmt::format("{}{}-{}", path.string(), suffix, n);
    return candidate;
}

} // namespace

// The kept and backed-up sets hold full paths, so marks made under an earlier folder do not apply
// to files of the new one.
void SaveFiles::SetPersistentDataPath(fs::path path) {
    State().dataPath = std::move(path);
}

fs::path SaveFiles::PersistentDataPath() {
    const SaveFilesState& state = State();
    return state.dataPath ? *state.dataPath : Platform::Paths::DataFolder();
}

// The result is also the key of the kept and backed-up sets, so a path given to SaveToPath or
// WriteToDisk has to be spelled the same way for its mark to be found.
fs::path SaveFiles::GetFilePath(std::string_view fileName) {
    return PersistentDataPath() / DATA_DIRECTORY_NAME / (std::string(fileName) + std::string(FILE_EXTENSION));
}

// Adds no extension, and an empty list gives the "Data" folder itself. Parts should be relative,
// because appending an absolute path replaces what came before it.
fs::path SaveFiles::GetDataPath(std::initializer_list<std::string_view> parts) {
    fs::path path = PersistentDataPath() / DATA_DIRECTORY_NAME;
    for (std::string_view part : parts) path /= part;
    return path;
}

bool SaveFiles::FileExists(std::string_view fileName) {
    return Files::Exists(GetFilePath(fileName));
}

// Stays true for the rest of the run even after SetAside has moved the file away, since no path is
// ever taken out of the set.
bool SaveFiles::IsKeptAsIs(std::string_view fileName) {
    return State().keptAsIs.contains(GetFilePath(fileName));
}

Result<void> SaveFiles::ValidateDataDirectory() {
    Result<void> made = Files::MakeFolder(PersistentDataPath() / DATA_DIRECTORY_NAME);
    if (!made) Log::Warning(fmt::format("[DataManager] cannot create the save folder: {}", made.Message()));
    return made;
}

Result<void> SaveFiles::DeleteFile(std::string_view fileName) {
    const fs::path path = GetFilePath(fileName);
    if (State().keptAsIs.contains(path)) return Error{fmt::format("'{}' is kept as it is", path.string())};
    Result<void> deleted = Files::Delete(path);
    if (!deleted)
        Log::Warning(
            fmt::format("[DataManager] cannot delete save file {}: {}", fileName, deleted.Message()));
    return deleted;
}

Result<std::string> SaveFiles::SaveToJSON(std::string_view json, bool encrypted) {
    if (!encrypted) return std::string(json);
    return EncryptionUtility::EncryptString(json);
}

Result<void> SaveFiles::SaveToPath(const fs::path& path, std::string_view json, bool encrypted) {
    // Said once at start: without a pass phrase nothing is sealed, so nothing is saved.
    if (encrypted && !EncryptionUtility::HasPassPhrase())
        return Error{"no save-file pass phrase is configured; nothing is saved"};
    (void)ValidateDataDirectory();
    Result<std::string> contents = SaveToJSON(json, encrypted);
    // WriteToDisk is not reached when sealing fails, so the handler is called here; the file on
    // disk is untouched.
    if (!contents) {
        HandleWriteFailure(contents.Message());
        return contents.GetError();
    }
    // The old file is replaced only once the new text is complete on the disk.
    return WriteToDisk(path, contents.Value());
}

Result<void> SaveFiles::WriteToDisk(const fs::path& path, std::string_view contents) {
    const SaveFilesState& state = State();
    // Checked at this last step so that direct callers are covered as well as SaveToPath. Without
    // it, a container reset to its defaults could replace data that was merely unreadable in this
    // run.
    if (state.keptAsIs.contains(path)) {
        const std::string error =
            fmt::format("'{}' holds data that could not be read and is kept as it is", path.string());
        HandleWriteFailure(error);
        return Error{error};
    }
    Result<void> written = state.writer ? state.writer(path, contents) : Files::WriteText(path, contents);
    if (!written) HandleWriteFailure(written.Message());
    return written;
}

void SaveFiles::ReportWriteFailure(const std::string& error) {
    Log::Warning(fmt::format("It was not possible to write savegame to disk: {}", error));
    ReportNonFatal(fmt::format("[Error] error while trying to save game progress to disk: {}", error));
}

// Writes nothing to the log itself, so callers log their own line first.
void SaveFiles::ReportNonFatal(const std::string& message) {
    if (State().nonFatal) State().nonFatal(message);
}

Result<OrderedJson> SaveFiles::Decode(std::string_view fileText, bool encrypted) {
    std::string text(fileText);
    if (encrypted) {
        Result<std::string> plain = EncryptionUtility::DecryptString(fileText, IsJsonObject);
        if (!plain) return plain.GetError();
        text = std::move(plain.Value());
    }
    // The check during decryption only answers yes or no, so the text is parsed again here to get
    // the value, and plain text gets its only check here.
    Result<OrderedJson> parsed = Platform::Json::Parse(text);
    if (!parsed) return parsed.GetError();
    // A text such as "[1]" parses but has no keys to overlay onto a record, so it counts as
    // unreadable.
    if (!parsed.Value().is_object()) return Error{"the text is not a JSON object"};
    return parsed;
}

void SaveFiles::SetAside(const fs::path& path, std::string_view fileName, const std::string& reason) {
    Result<fs::path> aside = Files::MoveAside(path);
    // Marked whether or not the move worked. If it failed, the original is still at this path; if
    // it worked, the mark keeps this run from writing defaults under the old name.
    State().keptAsIs.insert(path);
    const std::string where =
        aside ? aside.Value().filename().string() : "in place (" + aside.Message() + ")";
    Log::Warning(
        fmt::format("[DataManager] save file {} cannot be read ({}); kept it as {} and started from the "
                    "defaults",
                    fileName, reason, where));
    ReportNonFatal(fmt::format("[Error] unreadable save file {}: {}", fileName, reason));
}

// Unlike SetAside this leaves the disk alone, so the next start can try the same file again.
void SaveFiles::KeepAsIs(const fs::path& path, std::string_view fileName, const std::string& reason) {
    State().keptAsIs.insert(path);
    Log::Warning(fmt::format("[DataManager] save file {} cannot be read ({}); kept it in place, started from "
                             "the defaults and will not save over it in this run",
                             fileName, reason));
    ReportNonFatal(fmt::format("[Error] unreadable save file {}: {}", fileName, reason));
}

void SaveFiles::KeepBackupBeforeFirstSave(std::string_view fileName) {
    SaveFilesState& state = State();
    const fs::path path = GetFilePath(fileName);
    // Nothing to copy in three cases: the copy was already taken in this run, the file will not be
    // written anyway, or there is no file yet.
    if (state.backedUp.contains(path) || state.keptAsIs.contains(path) || !Files::Exists(path)) return;
    // The file still holds what the load left out; its copy is taken before the save replaces it.
    const fs::path backup = FreeName(path, BACKUP_SUFFIX);
    // The stored text is copied as it is, without decoding, so a sealed file gives a sealed
    // backup. The reader and writer hooks are not used here.
    Result<std::string> text = Files::ReadText(path);
    Result<void> copied = text ? Files::WriteText(backup, text.Value()) : Result<void>(text.GetError());
    // SaveToFile goes on to SaveToPath whatever happens here. Marking the path is what makes
    // WriteToDisk refuse that save, so the only full copy is not lost.
    if (!copied) {
        KeepAsIs(path, fileName,
                 "no copy could be kept of the elements its load left out: " + copied.Message());
        return;
    }
    state.backedUp.insert(path);
    Log::Warning(fmt::format("[DataManager] save file {} held elements that could not be read; kept a copy "
                             "as {} before saving over it",
                             fileName, backup.filename().string()));
}

// `out` is assigned only when the status is Loaded; for a missing, empty or unreadable file it
// keeps what the caller put in it.
Result<SaveFiles::LoadStatus> SaveFiles::ReadJson(std::string_view fileName, bool encrypted,
                                                  OrderedJson& out) {
    const fs::path path = GetFilePath(fileName);
    if (!Files::Exists(path)) return LoadStatus::Missing;
    const SaveFilesState& state = State();
    Result<std::string> text = state.reader ? state.reader(path) : Files::ReadText(path);
    if (!text) {
        // Unreadable from the disk itself (rights, I/O): the file stays where it is for the next start.
        KeepAsIs(path, fileName, text.Message());
        return text.GetError();
    }
    // A file of nothing but blanks is not an error: it is neither moved nor marked, so the next
    // save may replace it.
    if (text.Value().find_first_not_of(" \t\r\n") == std::string::npos) return LoadStatus::Empty;
    Result<OrderedJson> json = Decode(text.Value(), encrypted);
    if (!json) {
        // Without a pass phrase every file would fail: a configuration error never moves a file aside.
        if (encrypted && !EncryptionUtility::HasPassPhrase())
            KeepAsIs(path, fileName, json.Message());
        else
            SetAside(path, fileName, json.Message());
        return json.GetError();
    }
    out = std::move(json.Value());
    return LoadStatus::Loaded;
}

// The text is dumped again from the parsed object, so its layout may differ from the file's. An
// unreadable file is set aside or kept, just as in a load.
Result<std::string> SaveFiles::GetJSONValueFromFile(std::string_view fileName, bool encrypted) {
    OrderedJson json;
    Result<LoadStatus> status = ReadJson(fileName, encrypted, json);
    if (!status) return status.GetError();
    return status.Value() == LoadStatus::Loaded ? Platform::Json::Dump(json) : std::string{};
}

Result<int> SaveFiles::MoveOldFiles() {
    const fs::path root = PersistentDataPath();
    Result<std::vector<std::string>> names = Files::List(root);
    if (!names) return names.GetError();
    int moved = 0;
    for (const std::string& name : names.Value()) {
        const fs::path source = root / name;
        std::error_code code;
        // The error_code overload keeps is_regular_file from throwing; an entry that cannot be
        // examined is skipped like a folder.
        if (!name.ends_with(FILE_EXTENSION) || !fs::is_regular_file(source, code)) continue;
        const fs::path destination = root / DATA_DIRECTORY_NAME / name;
        if (Files::Exists(destination)) {
            // If "a.tvsave" is in both places, the root copy becomes "a.tvsave.stale". That name
            // no longer ends in the save extension, so the next start passes over it.
            const fs::path stale = FreeName(source, ".stale");
            Result<void> renamed = Files::Move(source, stale);
            Log::Warning(
                fmt::format("[DataManager] kept {} in {}; the older copy {}", name, DATA_DIRECTORY_NAME,
                            renamed ? "is now " + stale.filename().string() : "stays: " + renamed.Message()));
            continue;
        }
        // A file that cannot be moved stays in the root, where the next start finds it again; the
        // rest are still tried, and only real moves are counted.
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

int SaveFiles::RemoveStaleTemporaries() {
    const fs::path root = PersistentDataPath();
    int removed = 0;
    for (const fs::path& folder : {root, root / DATA_DIRECTORY_NAME}) {
        // The call is qualified because the bare name would find this method, which takes no
        // folder. A folder that fails is logged and the other is still cleared.
        Result<int> count = Platform::RemoveStaleTemporaries(folder);
        if (count)
            removed += count.Value();
        else
            Log::Warning("[DataManager] cannot clear interrupted writes: " + count.Message());
    }
    if (removed > 0) Log::Info(fmt::format("[DataManager] removed {} files of interrupted writes", removed));
    return removed;
}

// An empty handler restores direct reporting; DataManager::OnDestroy passes one so that no handler
// bound to it remains.
void SaveFiles::SetWriteFailureHandler(WriteFailureHandler handler) {
    State().writeFailure = std::move(handler);
}

void SaveFiles::SetNonFatalReporter(NonFatalReporter reporter) {
    State().nonFatal = std::move(reporter);
}

// Only ReadJson uses the reader; an empty one brings back Files::ReadText.
void SaveFiles::SetReader(Reader reader) {
    State().reader = std::move(reader);
}

// Only WriteToDisk uses the writer, after the kept-path check, so a replaced writer is not called
// for kept files.
void SaveFiles::SetWriter(Writer writer) {
    State().writer = std::move(writer);
}

} // namespace Torvane::Data
