/*
 * Covers the screen with a transparent image that takes pointer input, and skips display requests
 * that change nothing.
 */
#include "game/ui/screens/BlockerScreen.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace Torvane::UI {

void BlockerScreen::Build() {
    // An invisible shield: it only catches the pointer.
    Platform::GameObject& shield =
        GetGameObject().GetScene().CreateObject("Shield", &screenObj()->GetGameObject());
    Platform::EnsureRectTransform(shield).Stretch();
    shield.AddComponent<Platform::Image>().SetColor(Platform::Color::Clear());
}

void BlockerScreen::Display(bool display, bool forced) {
    // A repeated request is dropped unless forced; a forced one reaches the base class even when
    // the state is the same.
    if (!forced && display == m_requested) return;
    m_requested = display;
    ScreenBase::Display(display, forced);
}

} // namespace Torvane::UI
