/*
 * Plays a grow-and-return scale sequence, tagged with an id from Awake by which Stop finds it
 * again.
 */
#include "game/ui/components/PopAnimation.h"

#include "game/ui/components/UiTweens.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

#include <fmt/format.h>

namespace Torvane::Utility::UI {

void PopAnimation::Awake() {
    animationID = fmt::format(fmt::runtime(ANIMATION_ID_FORMAT), InstanceId());
}

void PopAnimation::Play() {
    auto& runtime = GetRuntime();
    const double now = runtime.GetTime().GameTime();
    // With an interval of 1.0, a call 0.4 s after the last pop is dropped, and the dropped call
    // does not restart the wait.
    if (now - lastPlayTime < m_minPlayInterval) return;
    // Two pops at once would both write the scale, so the old one ends first.
    Stop();
    const double half = m_duration / 2.0;
    auto up = ScaleUniform(GetGameObject(), POP_SCALE, half);
    up->SetEase(Platform::Ease::OutQuart);
    auto down = ScaleUniform(GetGameObject(), 1.0f, half);
    down->SetEase(Platform::Ease::OutQuart);
    auto sequence = TimelineSequence(GetGameObject());
    sequence->Append(up).Append(down);
    sequence->SetId(animationID);
    lastPlayTime = now;
}

void PopAnimation::Stop() {
    GetRuntime().Tweens().Kill(animationID, false);
}

} // namespace Torvane::Utility::UI
