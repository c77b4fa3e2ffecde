/*
 * Drives the consent dialog in a headless runtime: a scene is loaded, the platform is initialised,
 * frames are stepped, and buttons are found by name and clicked. The callbacks write into the
 * fixture, and the tests read the result after stepping, because initialisation reports in a later
 * frame and not inside the call. The last test also draws the first layer and compares two of its
 * pixels with the expected colours.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/HeadlessHarness.h"
#include "platform/core/Scene.h"
#include "platform/present/SceneDrawer.h"
#include "platform/render/HeadlessRenderer.h"
#include "platform/sdk/DialogConsentPlatform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace Torvane::Platform::Sdk {
namespace {

class ConsentLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The scene builder adds nothing, so the layer under test doesn't have to share the scene
        // with game objects.
        harness.Scenes().RegisterScene("Game", [](Scene&) {});
        ASSERT_TRUE(harness.Scenes().LoadScene("Game"));
    }

    std::shared_ptr<DialogConsentPlatform> Make(DialogConsentSettings settings = {}) {
        auto platform = std::make_shared<DialogConsentPlatform>(std::move(settings));
        // Both callbacks capture the fixture and write to the same two fields for every platform
        // made, so a test that makes a second one must reset ready before reading it again.
        platform->Initialize([this](bool collect) { ready = collect; },
                             [this](const std::string& message) { error = message; });
        return platform;
    }

    // Clicks the button of that name on the layer, as a tap would.
    bool Click(const std::string& name) {
        for (Button* button : harness.GetRuntime().FindObjectsByType<Button>()) {
            // A button waiting for destruction can still be found. Skipping it keeps a click from
            // landing on a layer that has just been replaced or closed.
            if (button->GetGameObject().Name() != name || button->IsDestroyRequested()) continue;
            button->ev_OnClick.Raise();
            // One frame passes before returning, so the caller sees the state after the click has
            // taken effect.
            harness.Step();
            return true;
        }
        return false;
    }

    std::vector<std::string> Captions() {
        std::vector<std::string> texts;
        // Without a panel the list stays empty, so a closed layer simply has no captions.
        if (GameObject* panel = harness.GetRuntime().FindObjectByName(DialogConsentPlatform::PANEL_NAME))
            for (Label* label : panel->GetComponentsInChildren<Label>()) texts.push_back(label->Text());
        return texts;
    }

    HeadlessHarness harness;
    // The optional separates "no answer yet" from an answer of false.
    std::optional<bool> ready;
    std::optional<std::string> error;
    std::vector<ConsentAnswer> answers;
};

TEST_F(ConsentLayerTest, InitialisationAnswersLaterWithTheEuSetting) {
    DialogConsentSettings outsideEu;
    outsideEu.collectConsent = false;
    const auto platform = Make(outsideEu);
    EXPECT_FALSE(ready.has_value()) << "never inside the call";
    harness.Step(2);
    // An empty optional doesn't equal false, so this checks both that the answer came and that it
    // was false.
    EXPECT_EQ(ready, false);
    EXPECT_TRUE(platform->IsInitialized());

    ready.reset();
    DialogConsentSettings failing;
    failing.initError = "no network";
    const auto broken = Make(failing);
    harness.Step(2);
    EXPECT_EQ(error, "no network");
    EXPECT_FALSE(broken->IsInitialized());
    // Showing a layer after a failed initialisation is treated as an error of the caller and
    // throws.
    EXPECT_THROW(broken->ShowFirstLayer({}), std::logic_error);

    DialogConsentSettings silent;
    // A negative delay means that the platform never answers, which lets callers be tested against
    // an SDK that stays silent.
    silent.initDelay = -1.0;
    ready.reset();
    const auto mute = Make(silent);
    harness.RunFor(60.0);
    EXPECT_FALSE(ready.has_value());
    EXPECT_FALSE(mute->IsInitialized());
}

TEST_F(ConsentLayerTest, TheLayersAreDrawnAndTheirButtonsAnswerOnce) {
    const auto platform = Make();
    harness.Step(2);
    ASSERT_EQ(ready, true);
    platform->ShowFirstLayer([this](const ConsentAnswer& answer) { answers.push_back(answer); });
    harness.Step();
    EXPECT_EQ(platform->Shown(), DialogConsentPlatform::Layer::First);
    const std::vector<std::string> first = Captions();
    EXPECT_NE(std::find(first.begin(), first.end(), "Your privacy"), first.end());
    EXPECT_NE(std::find(first.begin(), first.end(), "Accept all"), first.end());

    // Settings opens the second layer in place; its purposes tick, and saving is a granular answer.
    ASSERT_TRUE(Click("Settings"));
    EXPECT_EQ(platform->Shown(), DialogConsentPlatform::Layer::Second);
    EXPECT_TRUE(answers.empty());
    ASSERT_TRUE(Click("AnalyticsPurpose"));
    EXPECT_TRUE(platform->AnalyticsTicked());
    ASSERT_TRUE(Click("Save"));
    ASSERT_EQ(answers.size(), 1U);
    EXPECT_EQ(answers[0].interaction, UserInteraction::Granular);
    EXPECT_TRUE(answers[0].analytics);
    // Only the analytics purpose was clicked, so this also shows that the ads purpose starts
    // unticked.
    EXPECT_FALSE(answers[0].personalisedAds);
    EXPECT_EQ(platform->Shown(), DialogConsentPlatform::Layer::None);
    EXPECT_EQ(harness.GetRuntime().FindObjectByName(DialogConsentPlatform::PANEL_NAME), nullptr);
    // Answering directly, without a button, returns false once no layer is shown, and the callback
    // isn't called again.
    EXPECT_FALSE(platform->Answer({UserInteraction::AcceptAll}));
    EXPECT_EQ(answers.size(), 1U) << "a closed layer answers nothing more";

    // The same platform can be shown again, and the second layer opens without passing through the
    // first. The list still holds the earlier answer, hence the count of two.
    platform->ShowSecondLayer([this](const ConsentAnswer& answer) { answers.push_back(answer); });
    harness.Step();
    ASSERT_TRUE(Click("DenyAll"));
    ASSERT_EQ(answers.size(), 2U);
    EXPECT_EQ(answers[1].interaction, UserInteraction::DenyAll);
}

// The first layer as a player sees it: the dimmed game behind a panel with a gold primary button. Set
// TORVANE_SHOT_DIR to keep the frame as a PNG.
TEST_F(ConsentLayerTest, TheFirstLayerIsDrawnInTheGameWindow) {
    constexpr int WIDTH = 414;
    constexpr int HEIGHT = 896;
    // The screen size is state outside the fixture, so it is set before the layer is built and
    // reset at the end.
    Screen::SetSize(WIDTH, HEIGHT);
    auto renderer = HeadlessRenderer::Create(WIDTH, HEIGHT).ValueOr(nullptr);
    ASSERT_TRUE(renderer);
    const auto platform = Make();
    harness.Step(2);
    platform->ShowFirstLayer([](const ConsentAnswer&) {});
    harness.Step();
    SceneDrawer drawer;
    drawer.DrawFrame(*renderer, harness.GetRuntime());
    if (const char* folder = std::getenv("TORVANE_SHOT_DIR")) {
        EXPECT_TRUE(renderer->SavePng(std::string(folder) + "/consent_first_layer.png"));
    }
    // The accept button's centre is gold (0xF2C14E), the panel around the text is the raised panel colour.
    const float scale = static_cast<float>(HEIGHT) / 2688.0f;
    // Takes design units from the screen centre with y upwards and turns them into pixels counted
    // from the top left. The scale is 896 / 2688 = 1/3, so (-400, -230) becomes x = 207 - 133.3,
    // cut to 73, and y = 448 + 76.7, cut to 524.
    const auto pixel = [&](float x, float y) {
        return renderer->PixelAt(static_cast<int>(WIDTH / 2.0f + x * scale),
                                 static_cast<int>(HEIGHT / 2.0f - y * scale));
    };
    // The shift drops the lowest byte, so only red, green and blue are compared.
    EXPECT_EQ(pixel(-400.0f, -230.0f) >> 8, 0xF2C14EU);
    EXPECT_EQ(pixel(-520.0f, 600.0f) >> 8, 0x3A3550U);
    Screen::Reset();
}

} // namespace
} // namespace Torvane::Platform::Sdk
