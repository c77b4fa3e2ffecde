/*
 * Lifts and scales a screen's button bar while the banner rule holds and resets it otherwise.
 * Start measures the screen and does a first Refresh, which records the rule's answer and calls
 * Apply or Revert. Update compares the rule with that record on each frame and refreshes only on a
 * difference. AttachBar creates the bar and the controller and ties them together.
 */
#include "game/ads/AdaptiveBannerScreenController.h"

#include "game/ads/AdsManager.h"
#include "game/core/GameManager.h"
#include "game/ui/theme/ThemeWidgets.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

namespace Torvane::Ads {

namespace {
// Without a game manager the screen's own size decides.
bool TabletScreen() {
    if (Core::GameManager::HasInstance()) return Core::GameManager::Instance()->IsTablet();
    return Core::GameManager::IsTabletShape(Platform::Screen::Width(), Platform::Screen::Height());
}
} // namespace

Platform::RectLayoutSpec AdaptiveBannerScreenController::BarLayout() {
    Platform::RectLayoutSpec spec;
    Platform::Stretch(spec);
    spec.pivot = {0.5F, 0.0F};
    return spec;
}

Platform::GameObject&
AdaptiveBannerScreenController::AttachBar(Platform::GameObject& screen, Platform::GameObject& parent,
                                          Platform::Handle<AdaptiveBannerScreenController>& controller) {
    Platform::GameObject& bar = UI::Theme::Node(parent, "buttonContainer", BarLayout());
    auto& attached = screen.AddComponent<AdaptiveBannerScreenController>();
    attached.buttonContainer =
        Platform::Handle<Platform::RectTransform>::From(Platform::EnsureRectTransform(bar));
    controller = Platform::Handle<AdaptiveBannerScreenController>::From(attached);
    return bar;
}

void AdaptiveBannerScreenController::Start() {
    const int height = Platform::Screen::Height();
    // A height of zero gives aspect 0, which selects the original resolution's settings instead of
    // dividing by zero.
    camAspect =
        height > 0 ? static_cast<float>(Platform::Screen::Width()) / static_cast<float>(height) : 0.0F;
    Refresh();
}

// The larger limit must be tested first. A 9:16 portrait screen has 0.5625 and gets the first
// settings, 9:18 has 0.5 and gets the second, and 9:20 has 0.45 and gets the last.
const AdaptiveBannerScreenSettings& AdaptiveBannerScreenController::SettingsFor(float aspect) const {
    if (aspect >= ASPECT_16BY9) return m_settings_16by9;
    if (aspect >= ASPECT_18BY9) return m_settings_18by9;
    return m_settings_OriginalResolution;
}

bool AdaptiveBannerScreenController::BannerRuleHolds() const {
    return bannerRule ? bannerRule()
                      : AdsManager::HasInstance() && AdsManager::Instance()->Banner_ConditionsValid();
}

void AdaptiveBannerScreenController::Update() {
    // Before the first Refresh the record is -1 and nothing is compared.
    if (m_applied >= 0 && BannerRuleHolds() != (m_applied == 1)) Refresh();
}

void AdaptiveBannerScreenController::Refresh() {
    const bool banner = BannerRuleHolds();
    m_applied = banner ? 1 : 0;
    if (banner)
        Apply();
    else
        Revert();
}

void AdaptiveBannerScreenController::Apply() {
    // Before Start the aspect is still 0, so an early Refresh uses the original resolution's
    // settings until Start refreshes again.
    ApplySettings(SettingsFor(camAspect));
}

void AdaptiveBannerScreenController::ApplySettings(AdaptiveBannerScreenSettings _settings) {
    Platform::RectTransform* bar = buttonContainer.Get();
    if (bar == nullptr) return;
    const float scale = _settings.buttonContainerScale;
    bar->GetTransform().SetLocalScale({scale, scale, scale});
    // The height is absolute, so applying twice doesn't lift the bar twice; x is kept.
    bar->SetAnchoredPosition(
        {bar->AnchoredPosition().x, TabletScreen() ? BANNER_TABLET_HEIGHT : BANNER_DEFAULT_HEIGHT});
}

// Returns to scale 1 and height 0, not to remembered values, so the bar's resting place must be
// just that.
void AdaptiveBannerScreenController::Revert() {
    Platform::RectTransform* bar = buttonContainer.Get();
    if (bar == nullptr) return;
    bar->GetTransform().SetLocalScale({1.0F, 1.0F, 1.0F});
    bar->SetAnchoredPosition({bar->AnchoredPosition().x, 0.0F});
}

} // namespace Torvane::Ads
