/*
 * Checks that a screen's bottom bar is scaled and raised to make room for a banner, and put back
 * when the banner may not show. One test builds a bare scene with a single bar and a rule it flips
 * by hand, which isolates how the screen shape picks scale and lift. The other loads the real game
 * scene on the house ad network and breaks the banner's conditions one at a time. Both set the
 * global screen size before the harness and scene exist, and then let frames run or call a refresh
 * before they read the bar.
 */
#include <gtest/gtest.h>

#include "fixtures/TempFolder.h"
#include "game/ads/AdaptiveBannerScreenController.h"
#include "game/ads/AdsManager.h"
#include "game/app/GameScene.h"
#include "game/data/containers/RewardsData.h"
#include "game/data/containers/UserData.h"
#include "game/data/manager/DataManager.h"
#include "game/gameplay/core/GameController.h"
#include "game/gameplay/core/GameplayManager.h"
#include "game/rewards/RewardsManager.h"
#include "game/ui/screens/ScreenManager.h"
#include "game/ui/screens/game/GameScreen.h"
#include "game/ui/screens/gameview/GameViewScreen.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/GameObject.h"
#include "platform/core/HeadlessHarness.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/io/PreferenceStore.h"
#include "platform/sdk/HouseAdNetwork.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Torvane::Testing {
namespace {

using Ads::AdaptiveBannerScreenController;

// The bottom bar of a game screen and its banner controller, at a screen shape and a banner rule.
struct BannerCase {
    int width;
    int height;
    bool banner;
    // Expected local x scale of the bar, 1 when there is no banner.
    float scale;
    // Expected anchored y of the bar, 0 when there is no banner.
    float lift;
};

TEST(AdaptiveBannerTest, TheBarMakesRoomForTheBannerByTheScreensShape) {
    // This instance belongs to no scene; it only supplies the default scales, so the expectations
    // follow any change to those defaults.
    AdaptiveBannerScreenController defaults;
    const float scale16 = defaults.m_settings_16by9.buttonContainerScale;
    const float scale18 = defaults.m_settings_18by9.buttonContainerScale;
    const float scaleOriginal = defaults.m_settings_OriginalResolution.buttonContainerScale;
    // The ratio is width over height. 1536 / 2048 = 0.75 is wider than 16:9 and shares its scale,
    // yet takes the tablet banner height, so scale and lift are chosen separately.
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
        // The rule installed below reads this local by reference, so flipping it changes the
        // controller's answer without touching the controller.
        bool banner = c.banner;
        // The builder runs when the scene is loaded, so both pointers stay null until then. The
        // scene owns the objects; the pointers are good only while it lives.
        harness.Scenes().RegisterScene("Screen", [&](Platform::Scene& scene) {
            Platform::GameObject& screen = scene.CreateObject("GameScreen");
            Platform::GameObject& buttons = scene.CreateObject("Buttons", &screen);
            bar = &Platform::EnsureRectTransform(buttons);
            // A non-zero x reveals a lift that overwrites the whole position instead of y alone.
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
        // No frame runs between this call and the check, so the refresh has to move the bar at
        // once. Four cases drop from their lift to 0, and 1242x2688 rises from 0.
        controller->Refresh();
        // (the one case that gains a banner is the phone shape)
        EXPECT_FLOAT_EQ(bar->AnchoredPosition().y,
                        banner ? AdaptiveBannerScreenController::BANNER_DEFAULT_HEIGHT : 0.0F);
    }
    // The screen size is global and would otherwise carry over into later tests of the same
    // process.
    Platform::Screen::Reset();
}

// The game and the replay screens carry the controller over their bottom bars. In the real game scene,
// on a phone and on a tablet, the bar is lifted only while the banner rule holds, and put back as soon as
// any part of it fails.
TEST(AdaptiveBannerTest, TheGameAndReplayBarsAreLiftedOnlyUnderTheBannerRule) {
    struct Shape {
        int width;
        int height;
        float lift;
    };
    // Each shape gets its own folder, harness and scene, so games played or items changed in the
    // phone pass do not reach the tablet pass.
    for (const Shape shape : {Shape{1242, 2688, AdaptiveBannerScreenController::BANNER_DEFAULT_HEIGHT},
                              Shape{1536, 2048, AdaptiveBannerScreenController::BANNER_TABLET_HEIGHT}}) {
        SCOPED_TRACE(testing::Message() << shape.width << "x" << shape.height);
        Platform::Screen::SetSize(shape.width, shape.height);
        // Declared before the harness and therefore destroyed after it, so the data and preference
        // files outlast the scene that uses them.
        TempFolder folder;
        Platform::HeadlessHarness harness;
        App::GameServices services;
        services.dataFolder = folder.Path();
        services.preferences = std::make_shared<Platform::PreferenceStore>(folder / "preferences.json");
        services.audio =
            std::make_shared<Platform::AudioEngine>(std::make_shared<Platform::NullAudioBackend>());
        services.app = {"banner-bar", "en"};
        Platform::Sdk::HouseAdSettings settings;
        // The ad network has its own tablet flag, which must agree with the screen shape set
        // above; the expected lift tells which device is meant.
        settings.tablet = shape.lift == AdaptiveBannerScreenController::BANNER_TABLET_HEIGHT;
        auto house = std::make_shared<Platform::Sdk::HouseAdNetwork>(settings);
        services.sdk.mediation = house;
        services.sdk.house = house;
        App::RegisterGameScene(harness.Scenes(), App::GAME_SCENE, std::move(services));
        ASSERT_TRUE(harness.Scenes().LoadScene(std::string(App::GAME_SCENE)));
        Platform::Task<> data = Data::DataManager::Instance()->Initialize();
        // Loading finishes only while the harness runs. The test edits the user data further down,
        // so the load has to be over first.
        ASSERT_TRUE(harness.RunUntil([&] { return data.IsCompleted(); }, 600));
        harness.Step(5);
        UI::ScreenManager* screens = UI::ScreenManager::Instance();
        ASSERT_NE(screens, nullptr);
        ASSERT_TRUE(Ads::AdsManager::HasInstance());

        // A game against a friend, after three games played.
        Data::UserData& user = Data::DataManager::userData();
        user.Stats().initialGamesPlayed = 3;
        auto* gameplay = Gameplay::Core::GameplayManager::Instance();
        gameplay->ChangeGameMode(Gameplay::GameMode::HumanVSHuman);
        Gameplay::Core::GameController* controller = Gameplay::Core::GameplayManager::gameplayController();
        ASSERT_NE(controller, nullptr);
        controller->StartGame();
        // The start is not taken as immediate: frames run until the controller reports it, and the
        // game screen is shown only then.
        ASSERT_TRUE(harness.RunUntil([controller] { return controller->gameStarted(); }, 120));
        screens->ShowScreen(UI::ScreenType::Game);
        harness.RunFor(0.6);
        auto* game = dynamic_cast<UI::GameScreen*>(screens->GetScreenRef(UI::ScreenType::Game));
        ASSERT_NE(game, nullptr);
        ASSERT_NE(game->BannerController(), nullptr);
        Platform::RectTransform* bar = game->BannerController()->buttonContainer.Get();
        ASSERT_NE(bar, nullptr);
        EXPECT_FLOAT_EQ(bar->AnchoredPosition().y, shape.lift);

        // One way to make the banner rule fail, and its exact reversal. An undo that left
        // something broken would keep the bar down, and the next entry would no longer test its
        // own condition.
        struct Break {
            const char* what;
            std::function<void()> apply;
            std::function<void()> undo;
        };
        // Three games played, ads not removed, a friend game and the game screen in front together
        // allow the banner; each entry takes away just one of these.
        const std::vector<Break> breaks = {
            {"two games played", [&] { user.Stats().initialGamesPlayed = 2; },
             [&] { user.Stats().initialGamesPlayed = 3; }},
            {"ads removed", [&] { user.Inventory().adsRemoved(true); },
             [&] { user.Inventory().adsRemoved(false); }},
            {"lessons", [&] { gameplay->ChangeGameMode(Gameplay::GameMode::LearningLessons); },
             [&] { gameplay->ChangeGameMode(Gameplay::GameMode::HumanVSHuman); }},
            {"reward offer",
             [&] {
                 if (Rewards::RewardsManager::HasInstance())
                     Rewards::RewardsManager::Instance()->currentRewardedItem = Data::GameItemType::HINT;
                 // The offer opens over the game screen without ending the game, so only the
                 // screen in front changes.
                 screens->ShowScreen(UI::ScreenType::RewardOffer);
             },
             [&] { screens->CloseScreen(1); }},
        };
        for (const Break& rule : breaks) {
            SCOPED_TRACE(rule.what);
            rule.apply();
            harness.RunFor(0.6);
            // No refresh was called after the break: the bar has to come down by itself within the
            // 0.6 s, in scale as well as in position.
            EXPECT_FLOAT_EQ(bar->AnchoredPosition().y, 0.0F);
            EXPECT_FLOAT_EQ(bar->GetTransform().LocalScale().x, 1.0F);
            rule.undo();
            harness.RunFor(0.6);
            // The way back up is refreshed by hand, so this check does not show that the bar rises
            // unaided; the replay part below does.
            game->Refresh();
            EXPECT_FLOAT_EQ(bar->AnchoredPosition().y, shape.lift);
        }

        // The replay screen: its bar follows the same rule from its first display.
        user.Stats().initialGamesPlayed = 2;
        // The replay screen opens with only two games played, so its first display must leave the
        // bar at 0.
        screens->ShowScreen(UI::ScreenType::GameView);
        harness.RunFor(0.3);
        auto* replay = dynamic_cast<UI::GameViewScreen*>(screens->GetScreenRef(UI::ScreenType::GameView));
        ASSERT_NE(replay, nullptr);
        ASSERT_NE(replay->BannerController(), nullptr);
        Platform::RectTransform* replayBar = replay->BannerController()->buttonContainer.Get();
        ASSERT_NE(replayBar, nullptr);
        EXPECT_FLOAT_EQ(replayBar->AnchoredPosition().y, 0.0F);
        user.Stats().initialGamesPlayed = 3;
        // With the third game counted, two frames are enough to lift the bar, with no refresh and
        // without showing the screen again.
        harness.Step(2);
        EXPECT_FLOAT_EQ(replayBar->AnchoredPosition().y, shape.lift);
    }
    Platform::Screen::Reset();
}

} // namespace
} // namespace Torvane::Testing
