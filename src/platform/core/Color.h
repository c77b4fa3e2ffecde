/*
 * A plain colour value, opaque white by default, with exact comparison and a blend.
 */
#pragma once

#include "platform/core/Vector.h"

namespace Torvane::Platform {

// Linear RGBA with components in 0..1.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    friend constexpr bool operator==(Color x, Color y) = default;
    static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
};

// Blends the four channels independently; alpha does not weight the colour channels.
constexpr Color Lerp(Color x, Color y, float t) {
    return {Lerp(x.r, y.r, t), Lerp(x.g, y.g, t), Lerp(x.b, y.b, t), Lerp(x.a, y.a, t)};
}

} // namespace Torvane::Platform
