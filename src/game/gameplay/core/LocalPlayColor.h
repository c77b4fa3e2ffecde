#pragma once

#include <cstdint>

namespace Torvane::Gameplay::Core {

// Colour of a lesson record. Numbered the other way round from the engine (White 1, Black 0).
enum class LocalPlayColor : std::int32_t { White = 0, Black = 1 };

constexpr std::uint8_t ToEngineColor(LocalPlayColor color) {
    return static_cast<std::uint8_t>(1 - static_cast<std::int32_t>(color));
}

} // namespace Torvane::Gameplay::Core
