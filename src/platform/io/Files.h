#pragma once

#include "platform/core/Result.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Torvane::Platform {

// Whole-file access. Every write goes to a temporary file in the target's folder, is flushed to the disk
// and then renamed over the target, so a crash or a full disk leaves the old file or the new one, never a
// torn one. Failures come back as error values naming the path and the cause.
class Files {
public:
    static Result<std::string> ReadText(const std::filesystem::path& path);
    static Result<std::vector<std::uint8_t>> ReadBytes(const std::filesystem::path& path);
    static Result<void> WriteText(const std::filesystem::path& path, std::string_view text);
    static Result<void> WriteBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

    static bool Exists(const std::filesystem::path& path);
    // Replaces an existing file at the destination.
    static Result<void> Move(const std::filesystem::path& from, const std::filesystem::path& to);
    // Deleting a file that is not there succeeds.
    static Result<void> Delete(const std::filesystem::path& path);
    // The names of the entries directly in the folder, sorted.
    static Result<std::vector<std::string>> List(const std::filesystem::path& folder);
    // Creates the folder and its parents when missing.
    static Result<void> MakeFolder(const std::filesystem::path& folder);
    // Renames an unreadable file to "<name>.unreadable" (or ".unreadable-2", ...), never over another file,
    // and answers the new path.
    static Result<std::filesystem::path> MoveAside(const std::filesystem::path& path);
};

} // namespace Torvane::Platform

namespace Torvane::Platform {

// Deletes the temporary files that interrupted atomic writes left in the folder (".<name>.tmp-XXXXXX", the
// writer's own pattern) and answers how many went. Nothing else is touched; a missing folder holds none.
Result<int> RemoveStaleTemporaries(const std::filesystem::path& folder);

} // namespace Torvane::Platform
