#pragma once

#include "platform/core/Runtime.h"
#include "platform/core/Vector.h"

#include <deque>

union SDL_Event;

namespace Torvane::Platform {

class GameObject;

// The player's finger and the device back key. The mouse (or a single touch) goes first to the top-most UI
// raycast target, else to the front-most enabled 2D collider of the world; its pointer handlers (on the hit
// object or, for UI, the nearest ancestor that has one) get down, and later up and click. Escape is the back
// key. Events are handled in the frame's input phase, queued from SDL or from tests.
class PointerInput {
public:
    explicit PointerInput(Runtime& runtime);
    ~PointerInput();
    PointerInput(const PointerInput&) = delete;
    PointerInput& operator=(const PointerInput&) = delete;

    // The input of the current runtime's frame, if one exists.
    static PointerInput* Current();

    // Screen pixels, origin top-left; handled in the next input phase.
    void QueuePointerDown(Vector2 position);
    void QueuePointerUp(Vector2 position);
    void QueuePointerMove(Vector2 position);
    void QueueBackKey();
    // Turns mouse, touch and key events into queued input; window-size and quit events are not input.
    void QueueSdlEvent(const SDL_Event& event);

    // The back key went down during this frame.
    bool BackKeyDown() const { return m_backKeyDown; }
    bool IsPointerDown() const { return m_pointerDown; }
    Vector2 PointerPosition() const { return m_position; }

private:
    enum class Kind : std::uint8_t { Down = 0, Up = 1, Move = 2, Back = 3 };
    struct Queued {
        Kind kind;
        Vector2 position;
    };

    void ProcessQueue();
    void Down(Vector2 position);
    void Up(Vector2 position);
    void Move(Vector2 position);
    GameObject* HitAt(Vector2 position) const;

    Runtime& m_runtime;
    ServiceRegistration m_registration;
    std::deque<Queued> m_queue;
    Handle<GameObject> m_pressed;
    bool m_pointerDown = false;
    bool m_backKeyDown = false;
    Vector2 m_position;
    PointerInput* m_previous = nullptr;
};

} // namespace Torvane::Platform
