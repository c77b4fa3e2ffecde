/*
 * Keeps a label showing the text of its key. Awake finds the label and records its spacing, Start
 * subscribes to the manager's language event, and that event, enabling and a new key all lead to
 * UpdateText, which asks LocalizationManager for the text and writes it. The event handler and the
 * auto-size routine hold handles and look them up when they run, so a component or label that is
 * gone by then is skipped.
 */
#include "game/localization/LocalizedText.h"

#include "game/localization/LocalizationManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Runtime.h"

namespace Torvane::Localization {

namespace {

Platform::Routine AutoSizeOffNextFrame(Platform::Handle<Platform::Label> label) {
    co_await Platform::NextFrame{};
    // The size found in the frame just drawn stays.
    if (auto* text = label.Get()) text->SetAutoSize(false);
}

} // namespace

void LocalizedText::Awake() {
    // A label assigned beforehand is kept; the object's own is only the fallback.
    if (!m_text) {
        if (auto* label = GetGameObject().GetComponent<Platform::Label>()) {
            m_text = Platform::Handle<Platform::Label>::From(*label);
        }
    }
    if (auto* label = m_text.Get()) {
        original_size = label->FontSize();
        original_spacing = label->LineSpacing();
    }
}

void LocalizedText::Start() {
    if (auto* manager = LocalizationManager::Instance()) {
        m_manager = Platform::Handle<LocalizationManager>::From(*manager);
        Platform::Handle<LocalizedText> self = Platform::Handle<LocalizedText>::From(*this);
        m_subscription = manager->ev_OnLanguageUpdated.Subscribe([self](ApplicationLanguage) {
            if (auto* text = self.Get()) {
                text->UpdateText();
                text->OnLanguageChanged.Raise();
            }
        });
    }
    UpdateText();
}

void LocalizedText::OnEnable() {
    UpdateText();
    OnEnableRefresh.Raise();
}

void LocalizedText::OnDestroy() {
    // A label that outlives its manager (a scene going down) has nothing left to leave.
    m_subscription.Unsubscribe();
}

void LocalizedText::UpdateText() {
    auto* label = m_text.Get();
    if (!label) return;
    const auto value = LocalizationManager::GetValue(m_key, m_systemLanguageOnly, true);
    if (value.empty()) return;
    if (m_useAutoSize) label->SetAutoSize(true);
    label->SetText(value);
    // Asked after SetText, because the line count has to be that of the new text.
    const bool multiline = LocalizationManager::IsArabicLanguage() && label->LineCount() > 1;
    label->SetLineSpacing(multiline ? ArabicLabelSpacing() : original_spacing);
    // On an inactive object no routine starts, so auto-size stays on until a later UpdateText
    // finds the object active.
    if (m_useAutoSize && GetGameObject().ActiveInHierarchy()) {
        GetGameObject().GetRuntime().Routines().Start(AutoSizeOffNextFrame(m_text),
                                                      Platform::Owner(GetGameObject()));
    }
}

} // namespace Torvane::Localization
