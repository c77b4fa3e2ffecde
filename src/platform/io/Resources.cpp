/*
 * Turns an asset name into a path under the assets folder and reads the file there. LoadText and
 * LoadBytes both go through Find first, so its rules on names hold for either, and its error is
 * passed on before any read.
 */
#include "platform/io/Resources.h"

#include "platform/io/Files.h"
#include "platform/io/Paths.h"

#include <algorithm>
#include <fmt/format.h>

namespace Torvane::Platform {

Result<std::filesystem::path> Resources::Find(std::string_view name) {
    // Normalising first folds inner "..": "a/../b.wav" becomes "b.wav" and is accepted, while
    // "a/../../b.wav" becomes "../b.wav" and is refused.
    const std::filesystem::path relative = std::filesystem::path(name).lexically_normal();
    const bool escapes =
        relative.empty() || relative.is_absolute() || relative.has_root_path() ||
        std::any_of(relative.begin(), relative.end(), [](const auto& part) { return part == ".."; });
    if (escapes) return Error{fmt::format("resource '{}': not a name inside the assets folder", name)};

    const std::filesystem::path exact = Paths::AssetsFolder() / relative;
    std::error_code error;
    // An exact match wins before stems are compared, so a file named just "book" is found even
    // beside "book.txt".
    if (std::filesystem::is_regular_file(exact, error)) return exact;
    if (!relative.has_extension()) {
        std::filesystem::path found;
        int matches = 0;
        // A folder that cannot be opened sets the error, which skips the loop and leads to the
        // "not found" answer.
        for (std::filesystem::directory_iterator it(exact.parent_path(), error), end; !error && it != end;
             it.increment(error)) {
            if (it->is_regular_file(error) && it->path().stem() == relative.filename()) {
                found = it->path();
                ++matches;
            }
        }
        if (matches == 1) return found;
        if (matches > 1) return Error{fmt::format("resource '{}': more than one file has that name", name)};
    }
    return Error{fmt::format("resource '{}' not found under '{}'", name, Paths::AssetsFolder().string())};
}

Result<std::string> Resources::LoadText(std::string_view name) {
    Result<std::filesystem::path> path = Find(name);
    if (!path) return path.GetError();
    return Files::ReadText(path.Value());
}

Result<std::vector<std::uint8_t>> Resources::LoadBytes(std::string_view name) {
    Result<std::filesystem::path> path = Find(name);
    if (!path) return path.GetError();
    return Files::ReadBytes(path.Value());
}

} // namespace Torvane::Platform
