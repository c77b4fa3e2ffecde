/*
 * Turns raw pointer and key input into calls on pointer handlers. Input is queued first, then
 * drained in one go by ProcessQueue, which the runtime runs as an input-phase service. A down
 * picks its target through HitAt and remembers it in m_pressed; drags and the up go to that same
 * object, and a click follows if a fresh hit test at the lift point finds it again. The newest
 * live instance is reachable through a shared slot, and each instance remembers the one it
 * displaced.
 */
#include "platform/ui/PointerInput.h"

#include "platform/core/GameObject.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiRaycaster.h"

#include <SDL.h>

namespace Torvane::Platform {

namespace {
PointerInput*& CurrentSlot() {
    static PointerInput* current = nullptr;
    return current;
}

// Asks whether an object can claim a hit. Components whose destruction was requested no longer
// count, so an object losing its last handler lets the search in HitAt climb on to its parent.
bool HasHandler(const GameObject& object) {
    for (const auto& c : object.AllComponents())
        if (dynamic_cast<IPointerHandler*>(c.get()) != nullptr && !c->IsDestroyRequested()) return true;
    return false;
}

// Window points to output pixels, which differ on high-DPI screens.
void WindowToPixels(Uint32 windowId, float& scaleX, float& scaleY) {
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    // The outputs stay untouched on failure, so callers preset both scales to 1 and then use
    // window points as pixels.
    if (window == nullptr) return;
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window, &w, &h);
    if (SDL_Renderer* r = SDL_GetRenderer(window)) SDL_GetRendererOutputSize(r, &pw, &ph);
    if (w > 0 && h > 0 && pw > 0 && ph > 0) {
        // A window 800 points wide with a 1600 pixel output gives a scale of 2, so a press at x =
        // 100 becomes 200.
        scaleX = static_cast<float>(pw) / static_cast<float>(w);
        scaleY = static_cast<float>(ph) / static_cast<float>(h);
    }
}

template <class F>
void ForEachHandler(GameObject& object, F&& call) {
    // A copy: a handler may add or remove components of the object it was called on.
    auto components = object.AllComponents();
    for (const auto& c : components)
        if (auto* handler = dynamic_cast<IPointerHandler*>(c.get());
            handler != nullptr && c->IsActiveAndEnabled())
            call(*handler);
}
} // namespace

// The service callback captures this, so the object must stay at one address. m_previous reads the
// slot in the initializer list, before the body overwrites it.
PointerInput::PointerInput(Runtime& runtime)
    : m_runtime(runtime), m_registration(runtime.RegisterService(ServicePhase::Input, "PointerInput",
                                                                 [this] { ProcessQueue(); })),
      m_previous(CurrentSlot()) {
    CurrentSlot() = this;
}

PointerInput::~PointerInput() {
    // An instance that is no longer current leaves the slot alone; nested instances should
    // therefore end in reverse order of creation.
    if (CurrentSlot() == this) CurrentSlot() = m_previous;
}

PointerInput* PointerInput::Current() {
    return CurrentSlot();
}

void PointerInput::QueuePointerDown(Vector2 position) {
    m_queue.push_back({Kind::Down, position});
}
void PointerInput::QueuePointerUp(Vector2 position) {
    m_queue.push_back({Kind::Up, position});
}
void PointerInput::QueuePointerMove(Vector2 position) {
    // Only the latest position of a run of moves matters.
    if (!m_queue.empty() && m_queue.back().kind == Kind::Move)
        m_queue.back().position = position;
    else
        m_queue.push_back({Kind::Move, position});
}
void PointerInput::QueueBackKey() {
    m_queue.push_back({Kind::Back, {}});
}

void PointerInput::QueueSdlEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        // Touches also arrive as mouse events; one finger is all the game uses.
        if (event.button.button != SDL_BUTTON_LEFT) return;
        float scaleX = 1.0f, scaleY = 1.0f;
        WindowToPixels(event.button.windowID, scaleX, scaleY);
        const Vector2 p{static_cast<float>(event.button.x) * scaleX,
                        static_cast<float>(event.button.y) * scaleY};
        m_queue.push_back({event.type == SDL_MOUSEBUTTONDOWN ? Kind::Down : Kind::Up, p});
        return;
    }
    case SDL_MOUSEMOTION: {
        // Motion without the left button held is dropped, so PointerPosition does not follow a
        // hovering mouse.
        if ((event.motion.state & SDL_BUTTON_LMASK) == 0) return;
        float scaleX = 1.0f, scaleY = 1.0f;
        WindowToPixels(event.motion.windowID, scaleX, scaleY);
        QueuePointerMove(
            {static_cast<float>(event.motion.x) * scaleX, static_cast<float>(event.motion.y) * scaleY});
        return;
    }
    case SDL_KEYDOWN:
        // Key repeats are skipped, so holding the key counts as one press.
        if ((event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) &&
            event.key.repeat == 0)
            QueueBackKey();
        return;
    default: return;
    }
}

void PointerInput::ProcessQueue() {
    // Cleared at the start of the phase rather than its end, so the flag stays readable for the
    // rest of the frame.
    m_backKeyDown = false;
    while (!m_queue.empty()) {
        // Copied and popped before dispatch, so a handler may queue more input; the loop picks
        // that up in this same pass.
        const Queued q = m_queue.front();
        m_queue.pop_front();
        switch (q.kind) {
        case Kind::Down: Down(q.position); break;
        case Kind::Up: Up(q.position); break;
        case Kind::Move: Move(q.position); break;
        case Kind::Back: m_backKeyDown = true; break;
        }
    }
}

GameObject* PointerInput::HitAt(Vector2 position) const {
    if (GameObject* ui = RaycastUi(m_runtime, position)) {
        // The ray may hit a child such as a label, while the handler sits on the button above it.
        for (GameObject* o = ui; o != nullptr; o = o->Parent())
            if (HasHandler(*o)) return o;
        // A raycast target without handlers still keeps the finger from the world beneath it.
        return nullptr;
    }
    GameObject* world = RaycastWorld(m_runtime, position, Screen::Width(), Screen::Height());
    return world != nullptr && HasHandler(*world) ? world : nullptr;
}

void PointerInput::Down(Vector2 position) {
    m_position = position;
    // A second down without an up ends the earlier press first, so its target still gets its up.
    if (m_pointerDown) Up(position);
    m_pointerDown = true;
    GameObject* target = HitAt(position);
    // Held as a handle because a press can span frames; Move and Up do nothing further when it
    // yields no object. With no target m_pointerDown still stays true, and the later up simply
    // ends the press.
    m_pressed = target ? target->GetHandle() : Handle<GameObject>{};
    if (target == nullptr) return;
    const PointerEventData data{position, target};
    ForEachHandler(*target, [&](IPointerHandler& h) { h.OnPointerDown(data); });
}

void PointerInput::Move(Vector2 position) {
    m_position = position;
    if (!m_pointerDown) return;
    GameObject* pressed = m_pressed.Get();
    if (pressed == nullptr) return;
    const PointerEventData data{position, pressed};
    ForEachHandler(*pressed, [&](IPointerHandler& h) { h.OnPointerDrag(data); });
}

void PointerInput::Up(Vector2 position) {
    m_position = position;
    if (!m_pointerDown) return;
    // The press is closed before handlers run, so they already see IsPointerDown as false.
    m_pointerDown = false;
    GameObject* pressed = m_pressed.Get();
    m_pressed = {};
    if (pressed == nullptr) return;
    const PointerEventData data{position, pressed};
    ForEachHandler(*pressed, [&](IPointerHandler& h) { h.OnPointerUp(data); });
    // Hit testing happens after the up handlers, so one that moves or covers the object can
    // prevent the click.
    if (HitAt(position) == pressed)
        ForEachHandler(*pressed, [&](IPointerHandler& h) { h.OnPointerClick(data); });
}

} // namespace Torvane::Platform
