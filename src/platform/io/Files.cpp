/*
 * File access over POSIX calls and std::filesystem that reports failures as Result errors naming
 * the path. Text and byte reads share ReadWhole, and both kinds of write go through
 * WriteAtomically, which fills a temporary file beside the target and renames it into place. A
 * process that dies midway leaves such a temporary behind; RemoveStaleTemporaries recognises the
 * name pattern and deletes it, so pattern and check must change together. MoveAside keeps a file's
 * contents by renaming it to an unused name.
 */
#include "platform/io/Files.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Torvane::Platform {
namespace {

Error SystemError(std::string_view action, const std::filesystem::path& path, int code) {
    return Error{fmt::format("cannot {} '{}': {}", action, path.string(), std::strerror(code))};
}

Error SystemError(std::string_view action, const std::filesystem::path& path, const std::error_code& code) {
    return Error{fmt::format("cannot {} '{}': {}", action, path.string(), code.message())};
}

template <typename Buffer>
Result<Buffer> ReadWhole(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return SystemError("read", path, errno);
    Buffer buffer;
    char chunk[16384];
    for (;;) {
        // Reads until end of file instead of trusting a reported size, so a file that grows or
        // shrinks meanwhile is still handled. An empty file gives an empty buffer.
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR) continue;
            // Saved first, because close may overwrite errno.
            const int code = errno;
            ::close(fd);
            return SystemError("read", path, code);
        }
        if (got == 0) break;
        buffer.insert(buffer.end(), chunk, chunk + got);
    }
    ::close(fd);
    return buffer;
}

bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        // write may accept only part of the data, so the loop moves on by what was taken. On
        // false, errno still holds the cause for the caller.
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

Result<void> WriteAtomically(const std::filesystem::path& path, const char* data, std::size_t size) {
    // A path such as "saves/" ends in a separator and has no file name to build on.
    if (path.filename().empty())
        return Error{fmt::format("cannot write '{}': not a file name", path.string())};
    const std::filesystem::path folder = path.parent_path();
    // The temporary sits in the target's folder because rename is only atomic within one file
    // system. For "save.dat" it is ".save.dat.tmp-" plus six characters, which mkostemp writes
    // over the X's in place. The folder must already exist.
    std::string temporary = (folder / fmt::format(".{}.tmp-XXXXXX", path.filename().string())).string();
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return SystemError("write", path, errno);

    // The data reaches the disk before the rename, so even a power cut leaves the old file or the new one.
    // The folder is not synced: a lost rename only brings back the old file.
    const bool written = WriteAll(fd, data, size) && ::fsync(fd) == 0;
    // Kept before close and unlink can change errno. It is only used when writing or syncing
    // failed.
    const int writeError = errno;
    // Some file systems report a failed write only at close, so its result counts as well.
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        ::unlink(temporary.c_str());
        return SystemError("write", path, written ? errno : writeError);
    }
    // Keep the permissions an existing file had; a new one gets the usual 0644 instead of mkstemp's 0600.
    struct stat existing {};
    ::chmod(temporary.c_str(), ::stat(path.c_str(), &existing) == 0 ? existing.st_mode & 07777 : 0644);
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int code = errno;
        ::unlink(temporary.c_str());
        return SystemError("write", path, code);
    }
    return Success();
}

} // namespace

Result<std::string> Files::ReadText(const std::filesystem::path& path) {
    return ReadWhole<std::string>(path);
}

Result<std::vector<std::uint8_t>> Files::ReadBytes(const std::filesystem::path& path) {
    return ReadWhole<std::vector<std::uint8_t>>(path);
}

Result<void> Files::WriteText(const std::filesystem::path& path, std::string_view text) {
    return WriteAtomically(path, text.data(), text.size());
}

Result<void> Files::WriteBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    return WriteAtomically(path, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

bool Files::Exists(const std::filesystem::path& path) {
    std::error_code error;
    // A failed lookup, for example in a folder that may not be searched, also counts as not
    // existing.
    return std::filesystem::exists(path, error);
}

Result<void> Files::Move(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code error;
    std::filesystem::rename(from, to, error);
    // rename cannot cross file systems, so the file is copied and the source removed afterwards. A
    // failed copy leaves the source in place; a failed removal is reported although the copy is
    // already there.
    if (error == std::errc::cross_device_link) {
        std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, error);
        if (!error) std::filesystem::remove(from, error);
    }
    if (error) return SystemError(fmt::format("move '{}' to", from.string()), to, error);
    return Success();
}

Result<void> Files::Delete(const std::filesystem::path& path) {
    std::error_code error;
    // A path that does not exist is no error for remove, so deleting twice succeeds.
    std::filesystem::remove(path, error);
    if (error) return SystemError("delete", path, error);
    return Success();
}

Result<std::vector<std::string>> Files::List(const std::filesystem::path& folder) {
    std::error_code error;
    std::vector<std::string> names;
    // Both the constructor and increment report through error instead of throwing. A failure ends
    // the loop, and the check after it discards the partial list.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        names.push_back(it->path().filename().string());
    }
    if (error) return SystemError("list", folder, error);
    // Directory order is unspecified; sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

Result<void> Files::MakeFolder(const std::filesystem::path& folder) {
    // The parent path of a bare file name is empty and means the current folder, so nothing has to
    // be made.
    if (folder.empty()) return Success();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return SystemError("create folder", folder, error);
    return Success();
}

Result<std::filesystem::path> Files::MoveAside(const std::filesystem::path& path) {
    const std::string base = path.filename().string() + ".unreadable";
    for (int attempt = 1; attempt < 1000; ++attempt) {
        // For "save.dat" the names tried are "save.dat.unreadable", then "save.dat.unreadable-2",
        // up to "-999".
        const std::filesystem::path target =
            path.parent_path() / (attempt == 1 ? base : fmt::format("{}-{}", base, attempt));
        // RENAME_NOREPLACE: an earlier unreadable copy is evidence too and must never be replaced.
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
            return target;
        // EINVAL can mean that the file system lacks the no-replace flag. A plain rename would
        // overwrite, so it is used only after checking that the target is free.
        if (errno == EINVAL && !Exists(target)) {
            if (::rename(path.c_str(), target.c_str()) == 0) return target;
        }
        // A taken name leads to the next attempt; other errors would recur with each name, so they
        // end the search.
        if (errno != EEXIST && errno != EINVAL) return SystemError("move aside", path, errno);
    }
    return Error{fmt::format("cannot move aside '{}': too many unreadable copies", path.string())};
}

} // namespace Torvane::Platform

namespace Torvane::Platform {

namespace {

// ".<name>.tmp-XXXXXX": the temporary names WriteAtomically makes (mkostemp fills six letters or digits).
bool IsAtomicTemporaryName(std::string_view name) {
    constexpr std::string_view MARK = ".tmp-";
    constexpr std::size_t SUFFIX = 6;
    // The shortest match has 13 characters: the dot, one for the name, five for the mark and six
    // for the suffix, as in ".a.tmp-x1Y2z3".
    if (name.size() < 1 + 1 + MARK.size() + SUFFIX || name.front() != '.') return false;
    // Counted from the end, since the file's own name can have any length and may contain the mark
    // itself. In the 13-character example the mark starts at 2.
    const std::size_t mark = name.size() - SUFFIX - MARK.size();
    if (name.substr(mark, MARK.size()) != MARK) return false;
    for (const char c : name.substr(name.size() - SUFFIX))
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

} // namespace

// Returns how many files it deleted. It cannot tell an abandoned temporary from one still being
// written, so it must not run while a write to the same folder is under way.
Result<int> RemoveStaleTemporaries(const std::filesystem::path& folder) {
    if (!Files::Exists(folder)) return 0;
    Result<std::vector<std::string>> names = Files::List(folder);
    if (!names) return names.GetError();
    int removed = 0;
    for (const std::string& name : names.Value()) {
        std::error_code error;
        const std::filesystem::path path = folder / name;
        // Folders with a matching name are left alone, and so are entries whose type cannot be
        // read.
        if (!IsAtomicTemporaryName(name) || !std::filesystem::is_regular_file(path, error)) continue;
        // A file that cannot be deleted is left out of the count and does not stop the rest.
        if (Files::Delete(path)) ++removed;
    }
    return removed;
}

} // namespace Torvane::Platform
