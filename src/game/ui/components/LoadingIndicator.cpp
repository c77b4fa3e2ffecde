/*
 * Builds and runs a looping tween sequence over a row of dot images. SetEnable switches the images
 * and then calls Play or Stop; Play assembles one sequence per dot through BuildDot, which hands
 * its result back in tmp_seq, and inserts it into the shared loop. Awake must have run before
 * Play, because the loop is tagged with the id made there.
 */
#include "game/ui/components/LoadingIndicator.h"

#include "game/ui/components/UiTweens.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

#include <fmt/format.h>

namespace Torvane::Utility::UI {

void LoadingIndicator::Awake() {
    InstanceID = InstanceId() + INSTANCE_ID_OFFSET;
    animation_id = fmt::format(fmt::runtime(ANIMATION_ID_FORMAT), InstanceID);
}

// A SetEnable(true) made before this runs is undone, so callers have to activate the object first.
void LoadingIndicator::OnEnable() {
    SetEnable(false);
}

void LoadingIndicator::Start() {
    for (const auto& icon : m_icons)
        if (auto* dot = icon.Get(); dot && !dot->GetGameObject().ActiveSelf())
            dot->GetGameObject().SetActive(true);
}

void LoadingIndicator::SetEnable(bool enable) {
    for (const auto& icon : m_icons)
        if (auto* dot = icon.Get()) dot->SetEnabled(enable);
    if (enable)
        Play(false);
    else
        Stop();
}

void LoadingIndicator::Stop() {
    if (seq && seq->IsPlaying()) {
        seq->Kill(false);
        seq.reset();
    }
}

void LoadingIndicator::Play(bool playUnscaled) {
    Stop();
    auto& tweens = GetRuntime().Tweens();
    tweens.Kill(animation_id, true);
    seq = TimelineSequence(GetGameObject());
    // This pass checks every dot before one is built, so the next pass can dereference the handles
    // without a test. It also makes the dots transparent, the starting point of their fade-in.
    for (const auto& icon : m_icons) {
        auto* dot = icon.Get();
        if (!dot) {
            // An indicator with a missing dot shows nothing moving.
            seq->Kill(false);
            seq.reset();
            return;
        }
        dot->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
    }
    double offset = 0.0;
    for (const auto& icon : m_icons) {
        BuildDot(*icon.Get(), offset);
        seq->Insert(offset, tmp_seq);
        // With the default step of 0.6 s, each dot's sequence is inserted 0.288 s after the one
        // before: 0, 0.288, 0.576.
        offset += DOT_OFFSET * NodeDuration;
    }
    tmp_seq.reset();
    // The raw pointer is only meaningful during building; clearing it keeps it from outlasting the
    // dot.
    currentIcon = nullptr;
    seq->SetLoops(Platform::Tween::INFINITE_LOOPS);
    seq->SetUpdate(playUnscaled || m_timeScaleIndependient);
    seq->SetId(animation_id);
    seq->Play();
}

void LoadingIndicator::BuildDot(Platform::Image& dot, double offset) {
    currentIcon = &dot;
    const float s = m_targetScaleFactor;
    const double d = NodeDuration;
    auto& object = dot.GetGameObject();
    object.GetTransform().SetLocalScale({s, s, 1.0f});
    tmp_seq = TimelineSequence(object);

    auto shrink = GetRuntime().Tweens().Scale(object, Platform::Vector3::One(), d);
    shrink->SetEase(Platform::Ease::OutQuad);
    tmp_seq->Append(shrink);
    auto fadeIn = FadeGraphic(dot, 1.0f, 1.5 * d);
    fadeIn->SetEase(Platform::Ease::Linear);
    tmp_seq->Insert(offset, fadeIn);
    tmp_seq->AppendInterval(5.0 * d);
    auto grow = GetRuntime().Tweens().Scale(object, {s, s, 1.0f}, d);
    grow->SetEase(Platform::Ease::OutQuad);
    tmp_seq->Append(grow);
    // With the default step, the first dot fades out from 3.0 s to 3.9 s of its sequence.
    auto fadeOut = FadeGraphic(dot, 0.0f, 1.5 * d);
    fadeOut->SetEase(Platform::Ease::Linear);
    tmp_seq->Insert(5.0 * d + offset, fadeOut);
}

} // namespace Torvane::Utility::UI
