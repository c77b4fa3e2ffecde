#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Vector.h"

namespace Torvane::Gameplay::Board {

// Keeps an interface node over a point of the board's world, whatever the screen's size: the coordinate
// labels and the busy indicator live on a canvas but belong to squares.
class BoardLabelAnchor final : public Platform::Component {
public:
    void SetWorldPoint(Platform::Vector3 point);
    // Follows an object of the world instead, at an offset from it.
    void Follow(Platform::Handle<Platform::GameObject> target, Platform::Vector3 offset);
    Platform::Vector3 WorldPoint() const { return m_point; }
    // Puts the node over its point for the current camera and screen.
    void Place();

protected:
    void Update() override { Place(); }

private:
    Platform::Vector3 m_point{};
    Platform::Handle<Platform::GameObject> m_target;
};

} // namespace Torvane::Gameplay::Board
