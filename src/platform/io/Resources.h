#pragma once

#include "platform/core/Result.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Torvane::Platform {

// Read-only assets by name under the assets folder ("Torvane/book", "sounds/move.wav"). A name may leave
// out the file's extension when exactly one file in its folder has that stem. Names that would leave the
// assets folder (absolute, or with "..") are refused.
class Resources {
public:
    static Result<std::filesystem::path> Find(std::string_view name);
    static Result<std::string> LoadText(std::string_view name);
    static Result<std::vector<std::uint8_t>> LoadBytes(std::string_view name);
};

} // namespace Torvane::Platform
