#pragma once

#include "game/ui/components/LoadingIndicator.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"

namespace Torvane::Utility::UI {

// A button that shows a busy indicator in place of its label while it waits.
class LoadingButton final : public Platform::Component {
public:
    Platform::Handle<LoadingIndicator> m_loadingIndicator;
    Platform::Handle<Platform::Graphic> m_text;

    // The button is interactable and its label shown exactly when not loading.
    void SetLoadingState(bool loading);

protected:
    void Awake() override;

private:
    Platform::Handle<Platform::Button> button;
};

} // namespace Torvane::Utility::UI
