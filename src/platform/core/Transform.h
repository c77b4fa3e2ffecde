#pragma once

#include "platform/core/Vector.h"

#include <cstddef>
#include <vector>

namespace Torvane::Platform {

class GameObject;

// Position, Euler rotation (degrees, applied z, then x, then y) and scale of a game object relative to its
// parent, and the parent/child links. World values are derived on request; nothing is cached.
class Transform {
public:
    explicit Transform(GameObject& owner) : m_owner(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& GetGameObject() const { return m_owner; }

    Vector3 LocalPosition() const { return m_localPosition; }
    void SetLocalPosition(Vector3 position) { m_localPosition = position; }
    Vector3 LocalEulerAngles() const { return m_localEuler; }
    void SetLocalEulerAngles(Vector3 degrees) { m_localEuler = degrees; }
    Vector3 LocalScale() const { return m_localScale; }
    void SetLocalScale(Vector3 scale) { m_localScale = scale; }

    Vector3 Position() const;
    void SetPosition(Vector3 world);
    // World rotation as Euler angles; exact for rotations about one axis, the usual case of a 2D game.
    Vector3 EulerAngles() const;
    void SetEulerAngles(Vector3 worldDegrees);
    // Product of the scales up the hierarchy, ignoring rotation (what a renderer needs for sizes).
    Vector3 LossyScale() const;

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

    Transform* Parent() const { return m_parent; }
    std::size_t ChildCount() const { return m_children.size(); }
    Transform& GetChild(std::size_t index) const { return *m_children.at(index); }
    const std::vector<Transform*>& Children() const { return m_children; }
    std::size_t SiblingIndex() const;
    bool IsChildOf(const Transform& ancestor) const;

private:
    friend class GameObject;
    friend class Runtime;
    // Links only; GameObject::SetParent also moves scenes and activation.
    void Relink(Transform* parent, bool worldPositionStays);

    GameObject& m_owner;
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
    Vector3 m_localPosition{};
    Vector3 m_localEuler{};
    Vector3 m_localScale = Vector3::One();
};

} // namespace Torvane::Platform
