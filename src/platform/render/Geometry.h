#pragma once

#include "platform/core/Vector.h"

#include <array>
#include <cmath>
#include <numbers>

namespace Torvane::Platform {

// An axis-aligned rectangle: (x, y) is its minimum corner.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr float XMax() const { return x + width; }
    constexpr float YMax() const { return y + height; }
    constexpr Vector2 Min() const { return {x, y}; }
    constexpr Vector2 Max() const { return {x + width, y + height}; }
    constexpr Vector2 Size() const { return {width, height}; }
    constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < XMax() && p.y >= y && p.y < YMax(); }
    constexpr bool Overlaps(const Rect& o) const {
        return x < o.XMax() && o.x < XMax() && y < o.YMax() && o.y < YMax();
    }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// A 2D affine map p' = (a*x + c*y + tx, b*x + d*y + ty). Composes the transforms of the UI tree and the world
// camera into one matrix per node, so drawing and hit testing share the same numbers.
struct Affine2D {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    static constexpr Affine2D Identity() { return {}; }
    static constexpr Affine2D Translation(Vector2 t) { return {1.0f, 0.0f, 0.0f, 1.0f, t.x, t.y}; }
    static constexpr Affine2D Scaling(Vector2 s) { return {s.x, 0.0f, 0.0f, s.y, 0.0f, 0.0f}; }
    // Counter-clockwise in a y-up space.
    static Affine2D Rotation(float degrees) {
        const float r = degrees * std::numbers::pi_v<float> / 180.0f;
        const float cs = std::cos(r);
        const float sn = std::sin(r);
        return {cs, sn, -sn, cs, 0.0f, 0.0f};
    }
    // Translation, then rotation about z, then a turn about x and y seen head-on (which scales y by cos(x)
    // and x by cos(y): the 180° turn about the vertical axis mirrors), then scale.
    static Affine2D FromTransform(Vector3 position, Vector3 eulerDegrees, Vector3 scale);

    constexpr Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    constexpr Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    constexpr float Determinant() const { return a * d - b * c; }
    // A degenerate map (zero scale) inverts to all zeros, so a flattened node hits nothing.
    Affine2D Inverse() const;

    friend constexpr Affine2D operator*(const Affine2D& m, const Affine2D& n) {
        return {m.a * n.a + m.c * n.b, m.b * n.a + m.d * n.b,          m.a * n.c + m.c * n.d,
                m.b * n.c + m.d * n.d, m.a * n.tx + m.c * n.ty + m.tx, m.b * n.tx + m.d * n.ty + m.ty};
    }
};

// The four corners of a rectangle under a map: bottom-left, bottom-right, top-right, top-left (y-up order).
std::array<Vector2, 4> TransformedCorners(const Affine2D& m, const Rect& r);
// Axis-aligned bounds of a set of corners.
Rect BoundsOf(const std::array<Vector2, 4>& corners);

} // namespace Torvane::Platform
