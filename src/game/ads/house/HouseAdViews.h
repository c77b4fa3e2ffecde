#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "game/ui/screens/ScreenBase.h"
#include "platform/sdk/HouseAdPresenter.h"

namespace Torvane::Platform {
class Button;
class Image;
class Label;
class Scene;
} // namespace Torvane::Platform

namespace Torvane::Ads::House {

// What the house ads advertise: the game's own modes.
enum class Creative : std::uint8_t { PuzzleOfTheDay = 0, Lesson = 1, Race = 2 };
inline constexpr int CREATIVE_COUNT = 3;

// The art and the text keys of one creative.
struct CreativeArt {
    std::string_view sprite;
    std::string_view titleKey;
    std::string_view bodyKey;
};
const CreativeArt& ArtOf(Creative creative);

// The banner strip along the bottom of the screens that carry one. It takes no input: the screen's own
// controls above it stay usable. Main thread only.
class HouseBannerView final : public UI::ScreenBase {
public:
    static constexpr float HEIGHT = 130.0f;

    using ScreenBase::ScreenBase;
    UI::ScreenType screenType() const override { return UI::ScreenType::None; }

    void Open(Creative creative);
    void CloseBanner();
    bool IsOpen() const { return m_open; }
    void Refresh() override;

protected:
    void Build() override;

private:
    Creative m_creative = Creative::PuzzleOfTheDay;
    Platform::Handle<Platform::Image> m_art;
    Platform::Handle<Platform::Label> m_title;
    bool m_open = false;
};

// The full-screen house ad: the creative with a countdown. An interstitial's close button appears when its
// countdown ends; a rewarded ad may be closed at any time but is watched to the end only when its
// countdown ran out. It sits over the blocker and takes the pointer like every screen. Main thread only.
class HouseFullScreenAdView final : public UI::ScreenBase {
public:
    static constexpr double INTERSTITIAL_CLOSE_DELAY = 5.0;
    static constexpr double REWARDED_LENGTH = 15.0;

    using ScreenBase::ScreenBase;
    UI::ScreenType screenType() const override { return UI::ScreenType::None; }

    // Shows the creative; `closed` runs once, when the player closes it, with whether it was watched to the
    // end.
    void Open(Creative creative, bool rewarded, std::function<void(bool)> closed);
    // What the close button does.
    void CloseByPlayer();
    bool IsOpen() const { return m_open; }
    bool IsRewarded() const { return m_rewarded; }
    // Seconds left on the countdown; 0 once it ran out.
    double Remaining() const;
    bool CanClose() const;
    Platform::Button* CloseButton() const { return m_closeButton.Get(); }
    void Refresh() override;

protected:
    void Build() override;
    void Start() override;
    void Update() override;

private:
    void RefreshCountdown();
    double Now() const;

    Platform::Handle<Platform::Image> m_art;
    Platform::Handle<Platform::Label> m_title;
    Platform::Handle<Platform::Label> m_body;
    Platform::Handle<Platform::Label> m_countdown;
    Platform::Handle<Platform::Button> m_closeButton;
    std::function<void(bool)> m_closed;
    Creative m_creative = Creative::PuzzleOfTheDay;
    bool m_open = false;
    bool m_rewarded = false;
    double m_openedAt = 0.0;
};

// Puts the house network's ads on the two views, one creative after the other.
class HouseAdPresenter final : public Platform::Sdk::IHouseAdPresenter {
public:
    HouseAdPresenter(HouseBannerView& banner, HouseFullScreenAdView& fullScreen);

    void ShowFullScreen(Platform::Sdk::HouseAdFormat format, const std::string& adUnit,
                        std::function<void(bool)> closed) override;
    void ShowBanner(const std::string& adUnit) override;
    void HideBanner() override;

    HouseBannerView* Banner() const { return m_banner.Get(); }
    HouseFullScreenAdView* FullScreen() const { return m_fullScreen.Get(); }

private:
    Creative Next();

    Platform::Handle<HouseBannerView> m_banner;
    Platform::Handle<HouseFullScreenAdView> m_fullScreen;
    int m_next = 0;
};

// Sort orders: the banner over the screens and the header, under the dialogs; the full-screen ad over the
// blocker.
inline constexpr int SORT_BANNER = 160;
inline constexpr int SORT_FULL_SCREEN_AD = 1100;

// Both views on root objects of their own ("HouseBannerView", "HouseFullScreenAdView") with the screens'
// context, and the presenter over them.
std::shared_ptr<HouseAdPresenter> BuildHouseAdViews(Platform::Scene& scene, const UI::ScreenContext& context);

} // namespace Torvane::Ads::House
