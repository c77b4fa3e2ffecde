#pragma once

#include "platform/core/Vector.h"

namespace Torvane::Platform {

class GameObject;

struct PointerEventData {
    // Screen pixels, origin top-left.
    Vector2 position;
    // The object that received the pointer down (set for up and click).
    GameObject* pressed = nullptr;
};

// Implemented by components that take the player's finger: on UI objects (through the top-most raycast
// target) and on world objects with an enabled 2D collider.
class IPointerHandler {
public:
    virtual void OnPointerDown(const PointerEventData& /*event*/) {}
    // The finger moved while down; goes to the object that got the pointer down.
    virtual void OnPointerDrag(const PointerEventData& /*event*/) {}
    // Goes to the object that got the pointer down, wherever the finger is lifted.
    virtual void OnPointerUp(const PointerEventData& /*event*/) {}
    // After an up over the same object that got the down.
    virtual void OnPointerClick(const PointerEventData& /*event*/) {}

protected:
    ~IPointerHandler() = default;
};

} // namespace Torvane::Platform
