/*
 * Turns a layout and its kept children by the same local angle whenever the language calls for it.
 * Enabling and language changes both lead to Refresh, which acts only when the wanted state
 * differs from IsFlipped.
 */
#include "game/ui/components/ArabicFlipController.h"

#include "game/localization/LocalizationManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace Torvane::Utility::UI {

void ArabicFlipController::Awake() {
    // Needed before the first Refresh, which records the flip even while rt is empty.
    if (auto* own = GetGameObject().GetComponent<Platform::RectTransform>())
        rt = Platform::Handle<Platform::RectTransform>::From(*own);
}

void ArabicFlipController::Start() {
    if (auto* localization = Localization::LocalizationManager::Instance())
        m_languageUpdated = localization->ev_OnLanguageUpdated.Subscribe([this](auto) {
            if (m_autoRefresh) Refresh(false);
        });
}

void ArabicFlipController::OnEnable() {
    if (m_autoRefresh) Refresh(false);
}

void ArabicFlipController::Refresh(bool forceFlip) {
    const bool flip = forceFlip || Localization::LocalizationManager::IsArabicLanguage();
    if (IsFlipped == flip) return;
    const Platform::Vector3 rotation{0.0f, flip ? FLIP_DEGREES : 0.0f, 0.0f};
    if (auto* layout = rt.Get()) layout->GetTransform().SetLocalEulerAngles(rotation);
    // The half turns add up: -180 from the layout and -180 of its own make -360, so a kept child
    // faces forward.
    for (const auto& handle : m_objectsToKeep)
        if (auto* kept = handle.Get()) kept->GetTransform().SetLocalEulerAngles(rotation);
    IsFlipped = flip;
}

} // namespace Torvane::Utility::UI
