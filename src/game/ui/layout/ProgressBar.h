#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ease.h"
#include "platform/core/Object.h"
#include "platform/core/Tween.h"
#include "platform/ui/RectTransform.h"

#include <functional>
#include <memory>

namespace Torvane::Utility::UI {

// The animated bar of the loading and game overview screens: its fill moves from anchored x 0 (empty) to
// Width (full).
class ProgressBar final : public Platform::Component {
public:
    Platform::Handle<Platform::RectTransform> m_fill;
    float m_anim_time = 0.3f;
    Platform::Ease m_anim_ease = Platform::Ease::OutQuart;

    float Width() const { return m_width; }

    // Clamps the share to [0, 1] of Width.
    void Move(float percent, bool animate, std::function<void()> onComplete = {});
    // Every move first ends a running animation without completing it, so that neither its motion nor its
    // completion action can overwrite the new position.
    void MoveToPosition(float position, bool animate, std::function<void()> onComplete = {});
    void KillAnimation();

protected:
    void OnEnable() override;

private:
    float m_width = 0.0f;
    std::shared_ptr<Platform::Tween> m_anim;
};

} // namespace Torvane::Utility::UI
