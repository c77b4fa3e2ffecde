/*
 * Derives world position, rotation and scale from local values by walking the parent links, and
 * converts world values back to local ones when they are set. Points go up the chain through
 * scale, rotation and translation, and come down through the reverse. Rotations are combined as
 * 3x3 matrices and turned back into Euler angles at the end. Because nothing is stored in world
 * form, relinking has to read the world values before it changes the parent.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace Torvane::Platform {
namespace {

using Matrix = std::array<std::array<float, 3>, 3>;

constexpr float DEG = std::numbers::pi_v<float> / 180.0f;

Matrix Multiply(const Matrix& a, const Matrix& b) {
    Matrix m{};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) m[r][c] = a[r][0] * b[0][c] + a[r][1] * b[1][c] + a[r][2] * b[2][c];
    return m;
}

Matrix Transposed(const Matrix& a) {
    Matrix m{};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) m[r][c] = a[c][r];
    return m;
}

// R = Ry * Rx * Rz, so a vector is turned about z first, then x, then y.
Matrix FromEuler(Vector3 degrees) {
    const float x = degrees.x * DEG, y = degrees.y * DEG, z = degrees.z * DEG;
    const Matrix rx{{{1, 0, 0}, {0, std::cos(x), -std::sin(x)}, {0, std::sin(x), std::cos(x)}}};
    const Matrix ry{{{std::cos(y), 0, std::sin(y)}, {0, 1, 0}, {-std::sin(y), 0, std::cos(y)}}};
    const Matrix rz{{{std::cos(z), -std::sin(z), 0}, {std::sin(z), std::cos(z), 0}, {0, 0, 1}}};
    return Multiply(ry, Multiply(rx, rz));
}

// Maps an angle into 0 to 360, with 360 excluded: -90 becomes 270. Values just under 360 snap to
// 0, so a rounding error such as -0.0001 does not read as almost a full turn.
float Normalised(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    if (d >= 359.9995f) d = 0.0f;
    return d;
}

Vector3 ToEuler(const Matrix& m) {
    const float sx = std::clamp(-m[1][2], -1.0f, 1.0f);
    const float x = std::asin(sx);
    float y = 0.0f, z = 0.0f;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[0][2], m[2][2]);
        z = std::atan2(m[1][0], m[1][1]);
    } else {
        // With x near 90 or -90 degrees, y and z turn about the same axis. z stays 0 and y takes
        // the whole turn: (90, 50, 20) comes back as about (90, 30, 0).
        y = std::atan2(-m[2][0], m[0][0]);
    }
    return {Normalised(x / DEG), Normalised(y / DEG), Normalised(z / DEG)};
}

Vector3 Apply(const Matrix& m, Vector3 v) {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

// A zero scale flattens its axis, so the lost coordinate comes back as 0 instead of infinity or
// NaN.
float SafeDivide(float a, float b) {
    return b == 0.0f ? 0.0f : a / b;
}

// Parents multiply from the left. A null start gives the identity, which lets a root use the same
// code as a child.
Matrix WorldRotation(const Transform* t) {
    Matrix m{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    for (; t != nullptr; t = t->Parent()) m = Multiply(FromEuler(t->LocalEulerAngles()), m);
    return m;
}

} // namespace

Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 p = local;
    for (const Transform* t = this; t != nullptr; t = t->m_parent) {
        const Vector3 s = t->m_localScale;
        // Scale 2, z rotation 90 and position (5, 0, 0) take (1, 0, 0) to (2, 0, 0), then (0, 2,
        // 0), then (5, 2, 0).
        p = Apply(FromEuler(t->m_localEuler), {p.x * s.x, p.y * s.y, p.z * s.z}) + t->m_localPosition;
    }
    return p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    // The recursion reaches the root first, so transforms are undone from the outermost parent
    // inward. The transpose below serves as the inverse of the rotation.
    const Vector3 inParent = m_parent != nullptr ? m_parent->InverseTransformPoint(world) : world;
    const Vector3 unrotated = Apply(Transposed(FromEuler(m_localEuler)), inParent - m_localPosition);
    return {SafeDivide(unrotated.x, m_localScale.x), SafeDivide(unrotated.y, m_localScale.y),
            SafeDivide(unrotated.z, m_localScale.z)};
}

Vector3 Transform::Position() const {
    return m_parent != nullptr ? m_parent->TransformPoint(m_localPosition) : m_localPosition;
}

void Transform::SetPosition(Vector3 world) {
    m_localPosition = m_parent != nullptr ? m_parent->InverseTransformPoint(world) : world;
}

Vector3 Transform::EulerAngles() const {
    return ToEuler(WorldRotation(this));
}

void Transform::SetEulerAngles(Vector3 worldDegrees) {
    const Matrix parent = WorldRotation(m_parent);
    // World is parent times local, so the parent's inverse on the left leaves the local rotation.
    m_localEuler = ToEuler(Multiply(Transposed(parent), FromEuler(worldDegrees)));
}

Vector3 Transform::LossyScale() const {
    Vector3 s = m_localScale;
    for (const Transform* t = m_parent; t != nullptr; t = t->m_parent)
        s = {s.x * t->m_localScale.x, s.y * t->m_localScale.y, s.z * t->m_localScale.z};
    return s;
}

std::size_t Transform::SiblingIndex() const {
    if (m_parent == nullptr) return 0;
    const auto& siblings = m_parent->m_children;
    return static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->m_parent)
        if (t == &ancestor) return true;
    return false;
}

// The new parent must not be this transform or one below it, or the parent walks would never end.
// Null makes it a root.
void Transform::Relink(Transform* parent, bool worldPositionStays) {
    const Vector3 worldPosition = Position();
    const Vector3 worldEuler = EulerAngles();
    const Vector3 worldScale = LossyScale();
    if (m_parent != nullptr) std::erase(m_parent->m_children, this);
    m_parent = parent;
    if (m_parent != nullptr) m_parent->m_children.push_back(this);
    if (!worldPositionStays) return;
    SetEulerAngles(worldEuler);
    const Vector3 parentScale = m_parent != nullptr ? m_parent->LossyScale() : Vector3::One();
    // World scale 6 under a parent scale of 2 gives local scale 3.
    m_localScale = {SafeDivide(worldScale.x, parentScale.x), SafeDivide(worldScale.y, parentScale.y),
                    SafeDivide(worldScale.z, parentScale.z)};
    SetPosition(worldPosition);
}

} // namespace Torvane::Platform
