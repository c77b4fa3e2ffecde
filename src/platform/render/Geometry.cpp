/*
 * Builds, inverts and applies the affine maps that place rectangles on screen. FromTransform
 * flattens a 3D position, turn and scale into one 2D map, TransformedCorners carries a rectangle
 * through such a map, and BoundsOf wraps corners in an upright rectangle again. All are pure
 * functions with no shared state.
 */
#include "platform/render/Geometry.h"

#include <algorithm>

namespace Torvane::Platform {

namespace {
float CosDegrees(float degrees) {
    // Exact at the quarter turns, so a mirrored node maps to -1 and not -0.99999994.
    const float wrapped = std::fmod(std::fabs(degrees), 360.0f);
    if (wrapped == 0.0f) return 1.0f;
    // Cosine is even and repeats every 360 degrees, so -180 and 540 both arrive here as 180.
    if (wrapped == 180.0f) return -1.0f;
    if (wrapped == 90.0f || wrapped == 270.0f) return 0.0f;
    return std::cos(degrees * std::numbers::pi_v<float> / 180.0f);
}
} // namespace

Affine2D Affine2D::FromTransform(Vector3 position, Vector3 eulerDegrees, Vector3 scale) {
    const Affine2D turn = Scaling({CosDegrees(eulerDegrees.y), CosDegrees(eulerDegrees.x)});
    const Affine2D spin = eulerDegrees.z == 0.0f ? Identity() : Rotation(eulerDegrees.z);
    // The rightmost factor acts first: scale, turn, spin, then translation.
    return Translation({position.x, position.y}) * spin * turn * Scaling({scale.x, scale.y});
}

Affine2D Affine2D::Inverse() const {
    const float det = Determinant();
    if (det == 0.0f || !std::isfinite(det)) return {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    const float inv = 1.0f / det;
    // For scale 2 and tx 10, det is 4, inv 0.25, ia 0.5 and the new tx -5, so 14 maps back to 2.
    const float ia = d * inv;
    const float ib = -b * inv;
    const float ic = -c * inv;
    const float id = a * inv;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

std::array<Vector2, 4> TransformedCorners(const Affine2D& m, const Rect& r) {
    return {m.Apply({r.x, r.y}), m.Apply({r.XMax(), r.y}), m.Apply({r.XMax(), r.YMax()}),
            m.Apply({r.x, r.YMax()})};
}

Rect BoundsOf(const std::array<Vector2, 4>& corners) {
    // Starting from a corner, not from 0, keeps the origin out of the bounds.
    float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
    for (const Vector2& p : corners) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

} // namespace Torvane::Platform
