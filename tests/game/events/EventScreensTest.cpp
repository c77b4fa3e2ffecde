#include <gtest/gtest.h>

#include <string>

#include "fixtures/TempFolder.h"
#include "game/app/GameScene.h"
#include "game/data/manager/DataManager.h"
#include "game/events/EventContainers.h"
#include "game/events/GameEventsManager.h"
#include "game/events/HorseRaceEventHandler.h"
#include "game/gameplay/core/GameplayManager.h"
#include "game/localization/LocalizationManager.h"
#include "game/rewards/RewardedAds.h"
#include "game/rewards/RewardsManager.h"
#include "game/ui/events/EventPrizeCollectScreen.h"
#include "game/ui/events/HorseRaceEventDialogs.h"
#include "game/ui/events/HorseRaceEventScreen.h"
#include "game/ui/events/RewardOfferScreen.h"
#include "game/ui/screens/ScreenManager.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/HeadlessHarness.h"
#include "platform/core/Scene.h"
#include "platform/io/Files.h"
#include "platform/io/PreferenceStore.h"
#include "platform/present/SceneDrawer.h"
#include "platform/render/HeadlessRenderer.h"
#include "platform/ui/Label.h"

namespace {

using namespace Torvane;
using GameEvents::GameEventStatus;
using UI::ScreenType;

// The real game scene headless, in the language given, on a Sunday morning of a race week with three games
// started.
class EventScreens : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        harness.GetClock().SetUtcNow(
            Platform::UtcTime{std::chrono::sys_days{std::chrono::year{2026} / std::chrono::January / 4} +
                              std::chrono::hours{9}});
        App::GameServices services;
        services.dataFolder = m_folder.Path();
        services.preferences = std::make_shared<Platform::PreferenceStore>(m_folder / "preferences.json");
        services.audio =
            std::make_shared<Platform::AudioEngine>(std::make_shared<Platform::NullAudioBackend>());
        services.app = {"device-events", GetParam()};
        App::RegisterGameScene(harness.Scenes(), App::GAME_SCENE, std::move(services));
        ASSERT_TRUE(harness.Scenes().LoadScene(std::string(App::GAME_SCENE)));
        Platform::Task<> loading = Data::DataManager::Instance()->Initialize();
        ASSERT_TRUE(harness.RunUntil([&] { return loading.IsCompleted(); }, 600));
        Data::DataManager::userData().Stats().initialGamesPlayed = 3;
        Gameplay::Core::GameplayManager::Instance()->ChangeGameMode(Gameplay::GameMode::HumanVSAI);
        harness.RunFor(2.0);
        screens = UI::ScreenManager::Instance();
        ASSERT_NE(screens, nullptr);
    }

    void Draw(const std::string& name) {
        auto renderer = Platform::HeadlessRenderer::Create(414, 896);
        ASSERT_TRUE(renderer) << renderer.Message();
        Platform::SceneDrawer drawer;
        drawer.DrawFrame(*renderer.Value(), harness.GetRuntime());
        const auto file = m_folder / (name + "_" + GetParam() + ".png");
        ASSERT_TRUE(renderer.Value()->SavePng(file.string()));
        EXPECT_TRUE(Platform::Files::Exists(file));
    }

    Testing::TempFolder m_folder;
    Platform::HeadlessHarness harness;
    UI::ScreenManager* screens = nullptr;
};

// The invitation joins the race and opens the race screen with the player's row first; the dialog never
// enters the history of full screens. Both draw headless.
TEST_P(EventScreens, TheInvitationJoinsAndTheRaceScreenShowsTheRows) {
    GameEvents::HorseRaceEventHandler* race = GameEvents::GameEventsManager::horseRaceEventHandler();
    ASSERT_NE(race, nullptr);
    ASSERT_EQ(race->status(), GameEventStatus::Ready);
    screens->ShowScreen(ScreenType::HorseRaceEventDialog);
    harness.RunFor(1.0);
    auto* dialog =
        dynamic_cast<UI::HorseRaceEventDialog*>(screens->GetScreenRef(ScreenType::HorseRaceEventDialog));
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(screens->isDisplayingScreen(ScreenType::HorseRaceEventDialog, true));
    const Platform::Label* description = dialog->description();
    ASSERT_NE(description, nullptr);
    EXPECT_NE(description->Text().find("<style=\"gold_text\">"), std::string::npos);
    Draw("race_dialog");

    dialog->OnStart();
    harness.RunFor(1.0);
    EXPECT_EQ(race->status(), GameEventStatus::Running);
    ASSERT_TRUE(screens->isDisplayingScreen(ScreenType::HorseRaceEventScreen, true));
    for (ScreenType closed : screens->ScreensHistory()) EXPECT_FALSE(UI::IsDialog(closed));
    auto* screen =
        dynamic_cast<UI::HorseRaceEventScreen*>(screens->GetScreenRef(ScreenType::HorseRaceEventScreen));
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->Rows().size(), 5U);
    const UI::HorseRaceEventCellView* first = screen->Rows()[0].Get();
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(first->HorseProgress(), 0.0F);
    const Platform::Label* instructions = screen->instructions();
    const Platform::Label* remaining = screen->remainingTime();
    ASSERT_NE(instructions, nullptr);
    ASSERT_NE(remaining, nullptr);
    // The shipped race for a new player: finish 8 games (in Arabic, its own words around the 8).
    EXPECT_NE(instructions->Text().find(std::string(GetParam()) == "en" ? "8 games" : "8"), std::string::npos)
        << instructions->Text();
    EXPECT_FALSE(remaining->Text().empty());
    Draw("race_screen");

    // Leaving a running race keeps it.
    screen->ScreenGoBack();
    harness.RunFor(1.0);
    EXPECT_EQ(race->status(), GameEventStatus::Running);
}

// A won race is collected from the race screen: the prize screen pays on a tap once it is ready, then the
// race screen goes and the next race is offered.
TEST_P(EventScreens, AWonRaceIsCollectedThroughThePrizeScreen) {
    GameEvents::HorseRaceEventHandler* race = GameEvents::GameEventsManager::horseRaceEventHandler();
    ASSERT_NE(race, nullptr);
    screens->ShowScreen(ScreenType::HorseRaceEventDialog);
    harness.RunFor(1.0);
    auto* dialog =
        dynamic_cast<UI::HorseRaceEventDialog*>(screens->GetScreenRef(ScreenType::HorseRaceEventDialog));
    ASSERT_NE(dialog, nullptr);
    dialog->OnStart();
    harness.RunFor(1.0);
    for (auto& schedule : GameEvents::EventContainers::horseRaceData().opponentsData)
        schedule.eventTriggers.clear();
    for (int game = 0; game < race->GetMaxEventScore(); ++game) race->ScorePlayerGame(true);
    ASSERT_EQ(race->status(), GameEventStatus::Finished);
    auto* screen =
        dynamic_cast<UI::HorseRaceEventScreen*>(screens->GetScreenRef(ScreenType::HorseRaceEventScreen));
    ASSERT_NE(screen, nullptr);
    screen->Refresh();
    const Platform::Label* play = screen->playLabel();
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->Text(), Localization::LocalizationManager::GetValue("claim_upper"));
    if (std::string(GetParam()) == "en") {
        EXPECT_EQ(play->Text(), "CLAIM");
    }
    const int hints = Data::DataManager::userData().Inventory().Hints().GetValue();
    screen->OnPlay();
    auto* prize =
        dynamic_cast<UI::EventPrizeCollectScreen*>(screens->GetScreenRef(ScreenType::EventPrizeCollect));
    ASSERT_NE(prize, nullptr);
    EXPECT_TRUE(screens->isDisplayingScreen(ScreenType::EventPrizeCollect, true));
    prize->Collect();
    EXPECT_EQ(Data::DataManager::userData().Inventory().Hints().GetValue(), hints);
    harness.RunFor(1.0);
    ASSERT_TRUE(prize->IsReady());
    Draw("prize");
    prize->Collect();
    prize->Collect();
    const int paid = Data::DataManager::userData().Inventory().Hints().GetValue() - hints;
    EXPECT_GE(paid, 5);
    EXPECT_LE(paid, 8);
    harness.RunFor(3.0);
    EXPECT_FALSE(screens->isDisplayingScreen(ScreenType::EventPrizeCollect, false));
    EXPECT_FALSE(screens->isDisplayingScreen(ScreenType::HorseRaceEventScreen, false));
    EXPECT_TRUE(screens->isDisplayingScreen(ScreenType::HorseRaceEventDialog, true));
    EXPECT_EQ(race->status(), GameEventStatus::Ready);
    EXPECT_EQ(Data::DataManager::userData().Inventory().Hints().GetValue(), hints + paid);
}

// Past the start window the invitation shows the expired notice instead of joining.
TEST_P(EventScreens, ALateStartShowsTheExpiredNotice) {
    screens->ShowScreen(ScreenType::HorseRaceEventDialog);
    harness.RunFor(1.0);
    Data::DataManager::userData().Stats().initialGamesPlayed = 0;
    auto* dialog =
        dynamic_cast<UI::HorseRaceEventDialog*>(screens->GetScreenRef(ScreenType::HorseRaceEventDialog));
    ASSERT_NE(dialog, nullptr);
    dialog->OnStart();
    harness.RunFor(1.0);
    EXPECT_TRUE(screens->isDisplayingScreen(ScreenType::HorseRaceEventExpiredDialog, true));
    EXPECT_FALSE(screens->isDisplayingScreen(ScreenType::HorseRaceEventDialog, false));
    EXPECT_TRUE(GameEvents::EventContainers::horseRaceData().positions.empty());
    Draw("race_expired");
}

// The hint offer is a dialog: it never enters the history. Its decline shows after 2 s; accepting with a
// ready ad pays two hints once, declining books a day of cool-down.
TEST_P(EventScreens, TheHintOfferPaysAfterTheAd) {
    int shown = 0;
    Rewards::RewardedAds::Install(
        {[] { return true; },
         [&shown](const Rewards::RewardedAds::Action& close, const Rewards::RewardedAds::Action& reward) {
             ++shown;
             close();
             reward();
         }});
    Rewards::RewardsManager& rewards = *Rewards::RewardsManager::Instance();
    EXPECT_FALSE(rewards.CanGetReward(Data::GameItemType::HINT));
    ASSERT_TRUE(rewards.CanGetReward(Data::GameItemType::HINT));
    screens->ShowScreen(ScreenType::RewardOffer);
    harness.RunFor(1.0);
    auto* offer = dynamic_cast<UI::RewardOfferScreen*>(screens->GetScreenRef(ScreenType::RewardOffer));
    ASSERT_NE(offer, nullptr);
    ASSERT_TRUE(screens->isDisplayingScreen(ScreenType::RewardOffer, true));
    EXPECT_FALSE(offer->DeclineVisible());
    const Platform::Label* quantity = offer->quantity();
    ASSERT_NE(quantity, nullptr);
    EXPECT_EQ(quantity->Text(), "x2");
    harness.RunFor(1.5);
    EXPECT_TRUE(offer->DeclineVisible());
    Draw("hint_offer");

    const int hints = Data::DataManager::userData().Inventory().Hints().GetValue();
    offer->Accept();
    harness.RunFor(3.0);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(Data::DataManager::userData().Inventory().Hints().GetValue(), hints + 2);
    EXPECT_FALSE(screens->isDisplayingScreen(ScreenType::RewardOffer, false));
    for (ScreenType closed : screens->ScreensHistory()) EXPECT_NE(closed, ScreenType::RewardOffer);

    ASSERT_TRUE(rewards.CanGetReward(Data::GameItemType::HINT));
    screens->ShowScreen(ScreenType::RewardOffer);
    harness.RunFor(2.5);
    offer->Decline();
    harness.RunFor(1.0);
    EXPECT_FALSE(rewards.CanGetReward(Data::GameItemType::HINT));
    EXPECT_EQ(Data::DataManager::userData().Inventory().Hints().GetValue(), hints + 2);
}

INSTANTIATE_TEST_SUITE_P(Languages, EventScreens, ::testing::Values("en", "ar"));

} // namespace
