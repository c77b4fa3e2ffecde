/*
 * Shows a short message on a panel that rises while it and its text fade. The static call hands
 * the message to the live instance, which stops any running toast, restores the starting look and
 * builds a new sequence. Start keeps the panel's own colour, from which each later toast begins. A
 * replaced toast never reaches OnToastComplete, so the restart has to undo a half-finished fade
 * itself.
 */
#include "game/ui/components/FadeTextController.h"

#include "game/ui/components/UiTweens.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/ui/RectTransform.h"

namespace Torvane::Utility::UI {

void FadeTextController::DisplayFadeText(const std::string& message) {
    if (FadeTextController* live = Instance()) live->DisplayFadeText_Internal(message);
}

void FadeTextController::Awake() {
    RegisterSingleton();
}

void FadeTextController::Start() {
    auto* panel = m_fadeTextBackground.Get();
    if (panel) panel->GetGameObject().SetActive(false);
    if (auto* text = m_fadeText.Get()) text->SetAlpha(1.0f);
    if (panel) bg_color = panel->GetColor();
}

void FadeTextController::DisplayFadeText_Internal(const std::string& message) {
    if (seq_fadeText) {
        seq_fadeText->Kill(false);
        seq_fadeText.reset();
    }
    auto* panel = m_fadeTextBackground.Get();
    auto* text = m_fadeText.Get();
    if (!panel || !text) return;

    // The previous toast switched both off; left so, the panel would keep the size of the old
    // message.
    if (auto* layout = m_layout.Get()) layout->SetEnabled(true);
    if (auto* filter = m_filter.Get()) filter->SetEnabled(true);
    auto& panelRect = Platform::EnsureRectTransform(panel->GetGameObject());
    // Without this a new toast would start at the height the last one had reached.
    panelRect.SetAnchoredPosition({0.0f, 0.0f});
    text->SetText(message);
    text->SetAlpha(1.0f);
    panel->GetGameObject().SetActive(true);
    // The fade took the panel's alpha towards zero, so the stored colour is put back.
    panel->SetColor(bg_color);

    // The panel keeps the size laid out for this message while it moves.
    auto& runtime = GetRuntime();
    // Copied handles let the delayed call check that each part still exists.
    auto layout = m_layout;
    auto filter = m_filter;
    runtime.Routines().DelayedCall(
        runtime.GetTime().DeltaTime(),
        [layout, filter] {
            if (auto* l = layout.Get()) l->SetEnabled(false);
            if (auto* f = filter.Get()) f->SetEnabled(false);
        },
        Platform::Owner(*this));

    // Read after the position reset, since the rise is measured from here.
    const Platform::Vector3 from = UiWorldPosition(panelRect);
    auto sequence = TimelineSequence(GetGameObject());
    sequence->SetId(std::string(SEQUENCE_ID));
    sequence->SetEase(Platform::Ease::Linear);
    sequence->Insert(0.0, MoveUiWorld(panelRect, {from.x, from.y + RISE_WORLD_UNITS, from.z}, RISE_TIME));
    sequence->Insert(FADE_START, FadeGraphic(*text, 0.0f, FADE_TIME));
    // Both fades run from 0.85 to 2.15 seconds, while the rise lasts until 4.0; the faded panel
    // stays active until the sequence completes.
    sequence->Insert(FADE_START, FadeGraphic(*panel, 0.0f, FADE_TIME));
    auto self = Platform::Handle<FadeTextController>::From(*this);
    sequence->OnComplete([self] {
        if (auto* controller = self.Get()) controller->OnToastComplete();
    });
    seq_fadeText = sequence;
}

void FadeTextController::OnToastComplete() {
    if (auto* panel = m_fadeTextBackground.Get()) panel->GetGameObject().SetActive(false);
    if (auto* text = m_fadeText.Get()) text->SetAlpha(1.0f);
}

} // namespace Torvane::Utility::UI
