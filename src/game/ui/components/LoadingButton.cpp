/*
 * Switches a button between its normal and busy states: Awake finds the button on the same object,
 * and SetLoadingState drives indicator, button and label from one flag, skipping a missing one.
 */
#include "game/ui/components/LoadingButton.h"

#include "platform/core/GameObject.h"

namespace Torvane::Utility::UI {

void LoadingButton::Awake() {
    if (auto* own = GetGameObject().GetComponent<Platform::Button>())
        button = Platform::Handle<Platform::Button>::From(*own);
}

void LoadingButton::SetLoadingState(bool loading) {
    if (auto* indicator = m_loadingIndicator.Get()) indicator->SetEnable(loading);
    if (auto* own = button.Get()) own->SetInteractable(!loading);
    if (auto* text = m_text.Get()) text->SetEnabled(!loading);
}

} // namespace Torvane::Utility::UI
