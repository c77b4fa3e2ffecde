#pragma once

#include <cstdint>

namespace Torvane::Data {

// The colour chosen for games against the computer.
enum class LocalPlayAsMode : std::uint8_t { White = 0, Random = 1, Black = 2 };

} // namespace Torvane::Data
