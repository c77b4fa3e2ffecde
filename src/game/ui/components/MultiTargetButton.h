#pragma once

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

#include <vector>

namespace Torvane::Utility::UI {

// A button that tints several images (their state tint) with its state colour and dims several texts while
// disabled, in place of tinting its own target graphic. Fades run on unscaled time.
class MultiTargetButton final : public Platform::Button {
public:
    MultiTargetButton();

    std::vector<Platform::Handle<Platform::Image>> targetImageList;
    std::vector<Platform::Handle<Platform::Label>> targetTextList;

    static constexpr float DISABLED_TEXT_ALPHA = 0.5f;

private:
    void ApplyState(Platform::SelectionState state, bool instant);

    Platform::EventSubscription m_stateChanged;
    std::vector<Platform::TweenPtr> m_fades;
};

} // namespace Torvane::Utility::UI
