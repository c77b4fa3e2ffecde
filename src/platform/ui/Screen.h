#pragma once

#include "platform/render/Geometry.h"

#include <cstdint>

namespace Torvane::Platform {

enum class ScreenOrientation : std::uint8_t { Unknown = 0, Portrait = 1, Landscape = 2 };

// Facts about the screen the game is shown on, in pixels: its size, the safe area (origin bottom-left) and
// the orientation. The drawing loop keeps them current; tests set them. Defaults to the design resolution.
class Screen {
public:
    static int Width();
    static int Height();
    // The whole screen unless a safe area was set (a desktop window has no notch).
    static Rect SafeArea();
    static ScreenOrientation Orientation();

    static void SetSize(int width, int height);
    static void SetSafeArea(const Rect& area);
    static void ClearSafeArea();
    static void Reset();
};

} // namespace Torvane::Platform
