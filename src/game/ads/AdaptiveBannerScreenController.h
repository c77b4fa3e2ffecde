#pragma once

#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/RectLayout.h"

namespace Torvane::Platform {
class GameObject;
class RectTransform;
} // namespace Torvane::Platform

namespace Torvane::Ads {

struct AdaptiveBannerScreenSettings {
    float buttonContainerScale = 1.0F;
};

// Makes room for the banner on the screens that carry one (the game and the replay screens): while the
// banner rule holds, the screen's bottom button bar is lifted above the banner and scaled for the screen's
// shape; otherwise it is put back. The screens call Refresh whenever they are displayed; it also runs once
// when the component starts, and again on any frame where the rule has changed since (the reward offer
// opening over the screen, the banner being bought away). Main thread only.
class AdaptiveBannerScreenController final : public Platform::Component {
public:
    static constexpr float BANNER_DEFAULT_HEIGHT = 130.0F;
    static constexpr float BANNER_TABLET_HEIGHT = 160.0F;
    static constexpr float ASPECT_16BY9 = 0.55F;
    static constexpr float ASPECT_18BY9 = 0.49F;

    // The screen's bottom button bar.
    Platform::Handle<Platform::RectTransform> buttonContainer;
    AdaptiveBannerScreenSettings m_settings_16by9{1.0F};
    AdaptiveBannerScreenSettings m_settings_18by9{0.95F};
    AdaptiveBannerScreenSettings m_settings_OriginalResolution{0.9F};
    // Width over height of the screen, read when the component starts.
    float camAspect = 0.0F;
    // The banner rule; unset: the ad manager's (no ad manager, no banner).
    std::function<bool()> bannerRule;

    // The place of a screen's bottom bar that this controller moves: the whole parent, its pivot on the
    // bottom edge, so that a lift raises everything in it and a scale keeps its bottom edge.
    static Platform::RectLayoutSpec BarLayout();
    // Makes a screen's bottom bar ("buttonContainer", in BarLayout) under `parent` and the controller on
    // `screen` that moves it; answers the bar, for the screen to put its buttons in.
    static Platform::GameObject& AttachBar(Platform::GameObject& screen, Platform::GameObject& parent,
                                           Platform::Handle<AdaptiveBannerScreenController>& controller);

    void Refresh();
    void Apply();
    void Revert();
    void ApplySettings(AdaptiveBannerScreenSettings _settings);
    // The settings of a screen of this aspect: from 0.55 the 16:9 ones, from 0.49 the 18:9 ones, else the
    // original resolution's.
    const AdaptiveBannerScreenSettings& SettingsFor(float aspect) const;

protected:
    void Start() override;
    void Update() override;

private:
    bool BannerRuleHolds() const;
    // What the last Refresh found; unset before the first.
    int m_applied = -1;
};

} // namespace Torvane::Ads
