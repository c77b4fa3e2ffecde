#pragma once

#include <cstdint>

namespace Torvane::Gameplay::Skins {

// The player's choice of piece set; a stored setting.
enum class SkinType : std::uint8_t { _3D = 0, _2D = 1 };

} // namespace Torvane::Gameplay::Skins
