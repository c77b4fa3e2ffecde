#include "game/ads/AdaptiveBannerScreenController.h"

#include "game/ads/AdsManager.h"
#include "game/core/GameManager.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

namespace Torvane::Ads {

namespace {
bool TabletScreen() {
    if (Core::GameManager::HasInstance()) return Core::GameManager::Instance()->IsTablet();
    return Core::GameManager::IsTabletShape(Platform::Screen::Width(), Platform::Screen::Height());
}
} // namespace

void AdaptiveBannerScreenController::Start() {
    const int height = Platform::Screen::Height();
    camAspect =
        height > 0 ? static_cast<float>(Platform::Screen::Width()) / static_cast<float>(height) : 0.0F;
    Refresh();
}

const AdaptiveBannerScreenSettings& AdaptiveBannerScreenController::SettingsFor(float aspect) const {
    if (aspect >= ASPECT_16BY9) return m_settings_16by9;
    if (aspect >= ASPECT_18BY9) return m_settings_18by9;
    return m_settings_OriginalResolution;
}

void AdaptiveBannerScreenController::Refresh() {
    const bool banner = bannerRule
                            ? bannerRule()
                            : AdsManager::HasInstance() && AdsManager::Instance()->Banner_ConditionsValid();
    if (banner)
        Apply();
    else
        Revert();
}

void AdaptiveBannerScreenController::Apply() {
    ApplySettings(SettingsFor(camAspect));
}

void AdaptiveBannerScreenController::ApplySettings(AdaptiveBannerScreenSettings _settings) {
    Platform::RectTransform* bar = buttonContainer.Get();
    if (bar == nullptr) return;
    const float scale = _settings.buttonContainerScale;
    bar->GetTransform().SetLocalScale({scale, scale, scale});
    bar->SetAnchoredPosition(
        {bar->AnchoredPosition().x, TabletScreen() ? BANNER_TABLET_HEIGHT : BANNER_DEFAULT_HEIGHT});
}

void AdaptiveBannerScreenController::Revert() {
    Platform::RectTransform* bar = buttonContainer.Get();
    if (bar == nullptr) return;
    bar->GetTransform().SetLocalScale({1.0F, 1.0F, 1.0F});
    bar->SetAnchoredPosition({bar->AnchoredPosition().x, 0.0F});
}

} // namespace Torvane::Ads
