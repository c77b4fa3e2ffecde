/*
 * Tests the full-screen and banner house ads in a scene of their own, with no ad manager involved.
 * Build sets the screen size, loads the scene and takes both views from the presenter; Show then
 * opens an ad and gathers its close answers in a list that the tests compare whole. Time passes
 * only when the harness is stepped or run, so countdowns are crossed exactly where a test says so.
 * Build must come before any other helper, because they all use the harness, presenter or view it
 * creates.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "game/ads/house/HouseAdViews.h"
#include "platform/core/HeadlessHarness.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/io/Json.h"
#include "platform/io/Resources.h"
#include "platform/present/SceneDrawer.h"
#include "platform/render/HeadlessRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerInput.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiRaycaster.h"

namespace Torvane::Testing {
namespace {

using Ads::House::HouseAdPresenter;
using Ads::House::HouseFullScreenAdView;
using Platform::Sdk::HouseAdFormat;

// The English texts of the game, looked up as the localisation would.
std::string English(std::string_view key) {
    // Loaded once, on the first lookup, and shared by all tests. A failed load or parse leaves an
    // empty object, so every lookup then gives back its key instead of failing.
    static const Platform::OrderedJson texts = [] {
        Platform::Result<std::string> text = Platform::Resources::LoadText("languages/en.json");
        Platform::Result<Platform::OrderedJson> parsed =
            text ? Platform::Json::Parse(text.Value())
                 : Platform::Result<Platform::OrderedJson>(text.GetError());
        return parsed ? parsed.Value() : Platform::OrderedJson::object();
    }();
    const auto found = texts.find(std::string(key));
    // A missing key, or one whose value is not a string, comes back as the key itself.
    return found != texts.end() && found->is_string() ? found->get<std::string>() : std::string(key);
}

// The two house-ad views alone in a scene, at a screen size of the test's choice, tapped through the
// pointer input the screens use.
class HouseAdViewsTest : public ::testing::Test {
protected:
    void Build(int width = 1242, int height = 2688, bool rightToLeft = false) {
        // The size is global and has to be set before the scene is loaded, since the views are
        // built during the load.
        Platform::Screen::SetSize(width, height);
        harness = std::make_unique<Platform::HeadlessHarness>();
        input = std::make_unique<Platform::PointerInput>(harness->GetRuntime());
        harness->Scenes().RegisterScene("Ads", [this, rightToLeft](Platform::Scene& scene) {
            UI::ScreenContext context;
            context.text = [](std::string_view key) { return English(key); };
            // The flag is captured by value because the context's function can be called after
            // Build has returned and its parameter is gone.
            context.rightToLeft = [rightToLeft] { return rightToLeft; };
            presenter = Ads::House::BuildHouseAdViews(scene, context);
        });
        ASSERT_TRUE(harness->Scenes().LoadScene("Ads"));
        harness->Step();
        ASSERT_NE(presenter, nullptr);
        view = presenter->FullScreen();
        banner = presenter->Banner();
        ASSERT_NE(view, nullptr);
        ASSERT_NE(banner, nullptr);
    }
    // The input was built on the harness's runtime, so it goes before the harness. Resetting the
    // screen keeps this size from leaking into later tests. Running this twice is harmless, as
    // resetting an empty pointer does nothing.
    void TearDown() override {
        presenter.reset();
        input.reset();
        harness.reset();
        Platform::Screen::Reset();
    }
    HouseFullScreenAdView& View() const { return *view; }
    // A missing button counts as not shown, so a false here does not prove that the button exists;
    // TapClose asserts that.
    bool CloseShown() const {
        const Platform::Button* button = view->CloseButton();
        return button != nullptr && button->GetGameObject().ActiveSelf();
    }
    // Taps where the close button stands (also when it is hidden).
    void TapClose() {
        Platform::Button* button = view->CloseButton();
        ASSERT_NE(button, nullptr);
        const Platform::Vector2 at =
            Platform::EnsureRectTransform(button->GetGameObject()).PivotScreenPosition();
        input->QueuePointerDown(at);
        input->QueuePointerUp(at);
        // Queued pointer events take effect only when frames run, so callers can check the result
        // as soon as this returns.
        harness->Step(2);
    }
    void Show(HouseAdFormat format) {
        // Dropping earlier answers lets a test show several ads and still compare the list with
        // the latest one's answer alone.
        closes.clear();
        presenter->ShowFullScreen(format, "unit", [this](bool watched) { closes.push_back(watched); });
        harness->Step();
    }
    void Shoot(const std::string& name, int width, int height) {
        const char* folder = std::getenv("TORVANE_HOUSE_AD_SHOTS");
        // Without the variable no picture is written, but the calling test still runs all its
        // other steps.
        if (folder == nullptr) return;
        std::filesystem::create_directories(folder);
        auto renderer = Platform::HeadlessRenderer::Create(width, height);
        ASSERT_TRUE(renderer);
        Platform::SceneDrawer drawer;
        drawer.DrawFrame(*renderer.Value(), harness->GetRuntime());
        ASSERT_TRUE(renderer.Value()->SavePng((std::filesystem::path(folder) / (name + ".png")).string()));
    }

    std::unique_ptr<Platform::HeadlessHarness> harness;
    std::unique_ptr<Platform::PointerInput> input;
    std::shared_ptr<HouseAdPresenter> presenter;
    HouseFullScreenAdView* view = nullptr;
    Ads::House::HouseBannerView* banner = nullptr;
    std::vector<bool> closes;
};

// The interstitial's close button appears after its countdown; a tap before does nothing, a tap after
// closes it, watched, once.
TEST_F(HouseAdViewsTest, TheInterstitialClosesOnlyAfterItsCountdown) {
    Build();
    Show(HouseAdFormat::Interstitial);
    ASSERT_TRUE(View().IsOpen());
    EXPECT_FALSE(CloseShown());
    // The tap lands where the hidden button stands, so it proves that the countdown blocks the
    // close and not merely the drawing.
    TapClose();
    EXPECT_TRUE(closes.empty());
    EXPECT_TRUE(View().IsOpen());
    harness->RunFor(HouseFullScreenAdView::INTERSTITIAL_CLOSE_DELAY + 0.1);
    EXPECT_TRUE(CloseShown());
    TapClose();
    EXPECT_EQ(closes, std::vector<bool>{true});
    EXPECT_FALSE(View().IsOpen());
    TapClose();
    EXPECT_EQ(closes, std::vector<bool>{true}) << "closed once";
}

// A rewarded ad may be closed at any time; only one watched to the end counts as watched.
TEST_F(HouseAdViewsTest, ARewardedAdClosedEarlyIsNotWatched) {
    Build();
    Show(HouseAdFormat::Rewarded);
    EXPECT_TRUE(CloseShown());
    harness->RunFor(3.0);
    // The close button works from the start here, and the early close still answers, with false,
    // so the caller always learns the outcome.
    TapClose();
    EXPECT_EQ(closes, std::vector<bool>{false});
    Show(HouseAdFormat::Rewarded);
    // The run starts after the second Show, so the 3 s spent on the first ad do not count towards
    // this one.
    harness->RunFor(HouseFullScreenAdView::REWARDED_LENGTH + 0.1);
    TapClose();
    EXPECT_EQ(closes, std::vector<bool>{true});
}

// The banner shows along the bottom and leaves the pointer to the screen beneath it.
TEST_F(HouseAdViewsTest, TheBannerTakesNoInput) {
    Build();
    presenter->ShowBanner("banner");
    harness->Step();
    ASSERT_TRUE(banner->IsOpen());
    // The middle of the banner at the default size of 1242 by 2688: 621 is half the width, and y
    // grows downwards, so half the banner's height is taken off 2688.
    const Platform::Vector2 bottom{621.0f, 2688.0f - Ads::House::HouseBannerView::HEIGHT / 2};
    // Null means that no UI element takes the pointer at this point, although the banner is open
    // there.
    EXPECT_EQ(Platform::RaycastUi(harness->GetRuntime(), bottom), nullptr);
    presenter->HideBanner();
    EXPECT_FALSE(banner->IsOpen());
}

// Pictures of the creatives for review (written when TORVANE_HOUSE_AD_SHOTS names a folder).
TEST_F(HouseAdViewsTest, TheCreativesRenderOnPhoneAndTablet) {
    struct Shape {
        const char* name;
        int width;
        int height;
        bool rightToLeft;
    };
    for (const Shape& shape : {Shape{"phone", 1242, 2688, false}, Shape{"tablet", 1536, 2048, false},
                               Shape{"phone_rtl", 1242, 2688, true}}) {
        SCOPED_TRACE(shape.name);
        Build(shape.width, shape.height, shape.rightToLeft);
        for (int creative = 0; creative < Ads::House::CREATIVE_COUNT; ++creative) {
            const bool rewarded = creative == 1;
            Show(rewarded ? HouseAdFormat::Rewarded : HouseAdFormat::Interstitial);
            presenter->ShowBanner("banner");
            // The third pass runs past the close delay so that its picture includes the close
            // button; the others are taken after one second.
            harness->RunFor(creative == 2 ? HouseFullScreenAdView::INTERSTITIAL_CLOSE_DELAY + 0.1 : 1.0);
            ASSERT_TRUE(View().IsOpen());
            Shoot(fmt::format("{}_fullscreen_{}", shape.name, creative), shape.width, shape.height);
            View().CloseByPlayer();
            // A rewarded ad closes on the first call. An interstitial still counting down does
            // not, so time runs on and the second call closes it, leaving the banner uncovered for
            // its picture.
            harness->RunFor(HouseFullScreenAdView::REWARDED_LENGTH);
            View().CloseByPlayer();
            harness->Step();
            Shoot(fmt::format("{}_banner_{}", shape.name, creative), shape.width, shape.height);
            presenter->HideBanner();
        }
        // Each shape needs a fresh scene at its own size, so the fixture is taken down here before
        // the next Build; the framework calls TearDown once more after the last shape.
        TearDown();
    }
}

} // namespace
} // namespace Torvane::Testing
