/*
 * Derives a button's state from its flags and the canvas groups above it, then shows it as a tint
 * and an event. Pointer handlers and setters change a flag and call Refresh, which recomputes the
 * state; Update does the same to catch outside changes.
 */
#include "platform/ui/Button.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

namespace Torvane::Platform {

Color ColorBlock::For(SelectionState state) const {
    Color c = Color::White();
    switch (state) {
    case SelectionState::Normal: c = normal; break;
    case SelectionState::Highlighted: c = highlighted; break;
    case SelectionState::Pressed: c = pressed; break;
    case SelectionState::Selected: c = selected; break;
    case SelectionState::Disabled: c = disabled; break;
    }
    // The multiplier scales alpha as well and nothing is clamped: the default disabled alpha of
    // 0.5 with a multiplier of 2 gives 1.
    return {c.r * colorMultiplier, c.g * colorMultiplier, c.b * colorMultiplier, c.a * colorMultiplier};
}

bool Button::IsInteractable() const {
    return m_interactable && EffectiveGroup(GetGameObject()).interactable;
}

void Button::SetInteractable(bool value) {
    m_interactable = value;
    // Drops a press in progress, so the button does not come back as Pressed when it is enabled
    // again.
    if (!value) m_pressed = false;
    Refresh(false);
}

void Button::SetSelected(bool selected) {
    m_selected = selected;
    Refresh(false);
}

// The order is the priority: a selected button that is held down shows Pressed, and disabled beats
// both.
SelectionState Button::ComputeState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (m_pressed) return SelectionState::Pressed;
    if (m_selected) return SelectionState::Selected;
    return SelectionState::Normal;
}

void Button::Refresh(bool instant) {
    const SelectionState state = ComputeState();
    const bool changed = state != m_state;
    m_state = state;
    // The tint is set even when the state is unchanged, so new colours or a new target show at the
    // next refresh. The event below is raised only on a change.
    if (m_tintsTarget && m_target != nullptr) m_target->SetStateTint(m_colors.For(state));
    if (changed) ev_OnStateChanged.Raise(state, instant);
}

void Button::OnEnable() {
    Refresh(true);
}

// Canvas groups above may change without telling the button.
void Button::Update() {
    Refresh(false);
}

void Button::OnPointerDown(const PointerEventData&) {
    if (!IsInteractable()) return;
    m_pressed = true;
    Refresh(false);
}

void Button::OnPointerUp(const PointerEventData&) {
    // Cleared without asking whether the button is interactable, or a press would stick if a group
    // were disabled while it was held.
    m_pressed = false;
    Refresh(false);
}

void Button::OnPointerClick(const PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    ev_OnClick.Raise();
}

} // namespace Torvane::Platform
