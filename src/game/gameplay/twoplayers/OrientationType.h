/*
 * Two-value orientation flag stored in one byte, Normal being zero.
 */
#pragma once

#include <cstdint>

namespace Torvane::Gameplay::TwoPlayers {

enum class OrientationType : std::uint8_t { Normal = 0, Flipped = 1 };

} // namespace Torvane::Gameplay::TwoPlayers
