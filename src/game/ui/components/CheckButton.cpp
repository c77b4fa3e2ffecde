/*
 * Swaps a button for its check icon when the state changes. The state starts unchecked, so a first
 * call with false leaves both objects as they were set up.
 */
#include "game/ui/components/CheckButton.h"

#include "platform/core/GameObject.h"

namespace Torvane::Utility::UI {

void CheckButton::SetCheckedState(bool value) {
    if (is_checked == value) return;
    is_checked = value;
    if (auto* button = m_button.Get()) button->GetGameObject().SetActive(!value);
    if (auto* icon = m_checkIcon.Get()) {
        auto& object = icon->GetGameObject();
        if (object.ActiveSelf() != value) object.SetActive(value);
        icon->SetEnabled(value);
    }
}

} // namespace Torvane::Utility::UI
