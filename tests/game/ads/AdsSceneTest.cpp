/*
 * Runs the game scene from start-up to a closed ad: the services go into the scene, the data, API
 * and ad managers are waited for in that order, and a screen transition then opens an
 * interstitial. Each stage is stepped until it reports completion before the next one is used. The
 * transition callbacks append to one list of answers, so the list shows both whether an ad was
 * shown and how often a callback ran.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "fixtures/TempFolder.h"
#include "game/ads/AdsManager.h"
#include "game/ads/house/HouseAdViews.h"
#include "game/api/APIManager.h"
#include "game/app/GameScene.h"
#include "game/data/manager/DataManager.h"
#include "game/rewards/RewardedAds.h"
#include "game/ui/screens/BlockerScreen.h"
#include "game/ui/screens/ScreenManager.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/HeadlessHarness.h"
#include "platform/core/Scene.h"
#include "platform/io/PreferenceStore.h"
#include "platform/sdk/HouseAdNetwork.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerInput.h"
#include "platform/ui/RectTransform.h"

namespace Torvane::Testing {
namespace {

// The real game scene with the house network as its ad SDKs: the composition root hands the screens the
// ad gate and the house network its views, and a transition that asks for an interstitial shows one that
// the player closes with the pointer.
TEST(AdsSceneTest, TheGameSceneShowsHouseAdsThroughTheGate) {
    TempFolder folder;
    Platform::HeadlessHarness harness;
    Platform::PointerInput input(harness.GetRuntime());
    Platform::Sdk::HouseAdSettings settings;
    settings.loadLatency = 0.0;
    auto house = std::make_shared<Platform::Sdk::HouseAdNetwork>(settings);
    App::GameServices services;
    services.dataFolder = folder.Path();
    services.preferences = std::make_shared<Platform::PreferenceStore>(folder / "preferences.json");
    services.audio = std::make_shared<Platform::AudioEngine>(std::make_shared<Platform::NullAudioBackend>());
    services.app = {"ads-scene", "en"};
    // One shared object fills all four SDK roles, so every role works on the same network state.
    services.sdk.mediation = house;
    services.sdk.headerBidding = house;
    services.sdk.secondNetwork = house;
    services.sdk.house = house;
    services.consentFlowWithoutServer = true;
    App::RegisterGameScene(harness.Scenes(), App::GAME_SCENE, std::move(services));
    ASSERT_TRUE(harness.Scenes().LoadScene(std::string(App::GAME_SCENE)));
    // The task advances only as the harness steps, so it is held in a local and polled, here for
    // at most 100 frames.
    Platform::Task<> data = Data::DataManager::Instance()->Initialize();
    ASSERT_TRUE(harness.RunUntil([&] { return data.IsCompleted(); }, 100));
    Platform::Task<> online = API::APIManager::Instance()->Initialize();
    ASSERT_TRUE(harness.RunUntil([&] { return online.IsCompleted(); }, 100));
    // HasInstance comes first so that Instance is not dereferenced before the manager exists.
    ASSERT_TRUE(harness.RunUntil(
        [] { return Ads::AdsManager::HasInstance() && Ads::AdsManager::Instance()->Initialized(); }, 600));
    harness.Step(10);
    EXPECT_TRUE(Rewards::RewardedAds::IsReady_Rewarded()) << "the rewards' seam reaches the ads";

    UI::ScreenManager* screens = UI::ScreenManager::Instance();
    ASSERT_NE(screens, nullptr);
    Platform::GameObject* viewObject = harness.GetRuntime().FindObjectByName("HouseFullScreenAdView");
    ASSERT_NE(viewObject, nullptr);
    auto* view = viewObject->GetComponent<Ads::House::HouseFullScreenAdView>();
    ASSERT_NE(view, nullptr);
    Platform::GameObject* blockerObject = harness.GetRuntime().FindObjectByName("BlockerScreen");
    ASSERT_NE(blockerObject, nullptr);
    auto* blocker = blockerObject->GetComponent<UI::BlockerScreen>();
    ASSERT_NE(blocker, nullptr);

    std::vector<bool> answers;
    screens->Navigate(UI::ScreenTransition::EnterGame, [&](bool shown) { answers.push_back(shown); });
    harness.RunFor(0.5);
    ASSERT_TRUE(view->IsOpen());
    EXPECT_TRUE(blocker->IsRequestedShown()) << "the screen beneath waits behind the blocker";
    // Half a second has already run since the transition, so the ad is past its close delay by
    // more than the extra 0.1 s.
    harness.RunFor(Ads::House::HouseFullScreenAdView::INTERSTITIAL_CLOSE_DELAY + 0.1);
    Platform::Button* close = view->CloseButton();
    ASSERT_NE(close, nullptr);
    // The tap point is read from the button itself, so the test holds when the layout moves.
    const Platform::Vector2 at = Platform::EnsureRectTransform(close->GetGameObject()).PivotScreenPosition();
    input.QueuePointerDown(at);
    input.QueuePointerUp(at);
    harness.Step(3);
    EXPECT_FALSE(view->IsOpen());
    // Comparing the whole list also proves that the callback ran exactly once.
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_FALSE(blocker->IsRequestedShown());

    // The next transition within the gap goes on at once without an ad.
    screens->Navigate(UI::ScreenTransition::LeaveGame, [&](bool shown) { answers.push_back(shown); });
    // No frame is stepped after Navigate, so the callback must have run inside the call; the
    // leading true is still the first transition's answer.
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
}

} // namespace
} // namespace Torvane::Testing
