#include <gtest/gtest.h>

#include "game/ads/AdaptiveBannerScreenController.h"
#include "platform/core/GameObject.h"
#include "platform/core/HeadlessHarness.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

namespace Torvane::Testing {
namespace {

using Ads::AdaptiveBannerScreenController;

// The bottom bar of a game screen and its banner controller, at a screen shape and a banner rule.
struct BannerCase {
    int width;
    int height;
    bool banner;
    float scale;
    float lift;
};

TEST(AdaptiveBannerTest, TheBarMakesRoomForTheBannerByTheScreensShape) {
    AdaptiveBannerScreenController defaults;
    const float scale16 = defaults.m_settings_16by9.buttonContainerScale;
    const float scale18 = defaults.m_settings_18by9.buttonContainerScale;
    const float scaleOriginal = defaults.m_settings_OriginalResolution.buttonContainerScale;
    const BannerCase cases[] = {
        {1242, 2208, true, scale16, AdaptiveBannerScreenController::BANNER_DEFAULT_HEIGHT}, // 0.5625: 16:9
        {1000, 2000, true, scale18, AdaptiveBannerScreenController::BANNER_DEFAULT_HEIGHT}, // 0.5: 18:9
        {900, 2000, true, scaleOriginal, AdaptiveBannerScreenController::BANNER_DEFAULT_HEIGHT}, // 0.45
        {1536, 2048, true, scale16, AdaptiveBannerScreenController::BANNER_TABLET_HEIGHT},       // tablet
        {1242, 2688, false, 1.0F, 0.0F}, // no banner: the bar stays where it was
    };
    for (const BannerCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " banner " << c.banner);
        Platform::Screen::SetSize(c.width, c.height);
        Platform::HeadlessHarness harness;
        AdaptiveBannerScreenController* controller = nullptr;
        Platform::RectTransform* bar = nullptr;
        bool banner = c.banner;
        harness.Scenes().RegisterScene("Screen", [&](Platform::Scene& scene) {
            Platform::GameObject& screen = scene.CreateObject("GameScreen");
            Platform::GameObject& buttons = scene.CreateObject("Buttons", &screen);
            bar = &Platform::EnsureRectTransform(buttons);
            bar->SetAnchoredPosition({12.0F, 0.0F});
            controller = &screen.AddComponent<AdaptiveBannerScreenController>();
            controller->buttonContainer = Platform::Handle<Platform::RectTransform>::From(*bar);
            controller->bannerRule = [&banner] { return banner; };
        });
        ASSERT_TRUE(harness.Scenes().LoadScene("Screen"));
        harness.Step();
        ASSERT_NE(bar, nullptr);
        ASSERT_NE(controller, nullptr);
        EXPECT_FLOAT_EQ(bar->GetTransform().LocalScale().x, c.scale);
        EXPECT_FLOAT_EQ(bar->AnchoredPosition().y, c.lift);
        EXPECT_FLOAT_EQ(bar->AnchoredPosition().x, 12.0F) << "the horizontal place is kept";
        // The rule changes; the next refresh follows it.
        banner = !banner;
        controller->Refresh();
        // (the one case that gains a banner is the phone shape)
        EXPECT_FLOAT_EQ(bar->AnchoredPosition().y,
                        banner ? AdaptiveBannerScreenController::BANNER_DEFAULT_HEIGHT : 0.0F);
    }
    Platform::Screen::Reset();
}

} // namespace
} // namespace Torvane::Testing
