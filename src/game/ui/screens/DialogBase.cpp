#include "game/ui/screens/DialogBase.h"

#include "game/ui/screens/ScreenManager.h"
#include "game/ui/screens/ScreenUnderlay.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

#include <fmt/format.h>

namespace Torvane::UI {

void DialogBase::Awake() {
    ScreenBase::Awake();
    for (Platform::GameObject* child : GetGameObject().Children())
        if (auto* underlay = child->GetComponent<ScreenUnderlay>())
            m_underlay = Platform::Handle<ScreenUnderlay>::From(*underlay);
}

void DialogBase::Display(bool display, bool forced) {
    if (ScreenUnderlay* underlay = screenUnderlay()) {
        if (display)
            underlay->Display([this] {
                OnUnderlayTap();
                if (HideOnTapUnderlay()) CloseDialog(false);
            });
        else
            underlay->Hide();
    }
    ScreenBase::Display(display, forced);
}

void DialogBase::CloseDialog(bool screenChange) {
    ScreenManager* screens = Screens();
    // Open means in the manager's stack: a close in the frame of the show (still transparent) closes too.
    if (screens == nullptr || !screens->isDisplayingScreen(screenType(), false)) {
        Platform::Log::Info(fmt::format("[ScreenManager] Close of {} ignored: the dialog is not open",
                                        static_cast<int>(screenType())));
        return;
    }
    screens->CloseDialog(screenType(), screenChange);
    OnDialogHide.Raise();
}

} // namespace Torvane::UI
