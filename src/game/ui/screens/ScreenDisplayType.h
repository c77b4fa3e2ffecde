#pragma once

#include <cstdint>

namespace Torvane::UI {

// How a screen comes and goes: full screens fade, dialogs pop over their underlay.
enum class ScreenDisplayType : std::int32_t {
    None = 0,
    Full = 1,
    Modal = 2,
};

} // namespace Torvane::UI
