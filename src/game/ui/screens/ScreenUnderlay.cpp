/*
 * Drives the alpha of a CanvasGroup on the layer's own object to fade it in and out, and turns a
 * pointer click into the stored tap action followed by the public event. Awake finds or adds the
 * group, and Display and Hide start no fade while its handle is empty. Each Display replaces the
 * tap action, and Hide leaves it stored.
 */
#include "game/ui/screens/ScreenUnderlay.h"

#include "game/ui/screens/ScreenBase.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/TweenManager.h"
#include "platform/ui/Canvas.h"

namespace Torvane::UI {

void ScreenUnderlay::Awake() {
    Platform::GameObject& object = GetGameObject();
    Platform::CanvasGroup* group = object.GetComponent<Platform::CanvasGroup>();
    if (group == nullptr) group = &object.AddComponent<Platform::CanvasGroup>();
    group->SetAlpha(0.0f);
    group->SetInteractable(true);
    m_canvasGroup = Platform::Handle<Platform::CanvasGroup>::From(*group);
}

// The action is stored before the group is checked, so taps reach the new dialog even when there
// is nothing to fade.
void ScreenUnderlay::Display(std::function<void()> onTap) {
    m_onTapAction = std::move(onTap);
    Platform::CanvasGroup* group = canvasGroup();
    if (group == nullptr) return;
    // The fade holds a handle, not the pointer, because it can outlive the group; a lost group
    // skips the step.
    auto handle = m_canvasGroup;
    GetRuntime()
        .Tweens()
        .To<float>(Platform::Owner(*this), group->Alpha(), 1.0f, UNDERLAY_DISPLAY_TIME,
                   [handle](const float& alpha) {
                       if (auto* g = handle.Get()) g->SetAlpha(alpha);
                   })
        ->SetEase(Platform::Ease::Linear);
}

void ScreenUnderlay::Hide() {
    Platform::CanvasGroup* group = canvasGroup();
    if (group == nullptr) return;
    group->SetAlpha(1.0f);
    auto handle = m_canvasGroup;
    GetRuntime()
        .Tweens()
        .To<float>(Platform::Owner(*this), 1.0f, 0.0f, UNDERLAY_HIDE_TIME,
                   [handle](const float& alpha) {
                       if (auto* g = handle.Get()) g->SetAlpha(alpha);
                   })
        ->SetEase(Platform::Ease::Linear);
}

void ScreenUnderlay::InvokeTap() {
    // A copy: the action may close the dialog and hand the underlay a new one.
    if (auto action = m_onTapAction) action();
    m_OnTap.Raise();
}

void ScreenUnderlay::OnPointerClick(const Platform::PointerEventData& /*event*/) {
    InvokeTap();
}

} // namespace Torvane::UI
