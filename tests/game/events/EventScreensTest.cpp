#include <gtest/gtest.h>

#include <string>

#include "engine/ChessBoard.h"
#include "fixtures/TempFolder.h"
#include "game/app/GameScene.h"
#include "game/data/containers/UserInventory.h"
#include "game/data/manager/DataManager.h"
#include "game/data/screens/HorseRaceScreenData.h"
#include "game/events/EventContainers.h"
#include "game/events/GameEventsManager.h"
#include "game/events/HorseRaceEventHandler.h"
#include "game/gameplay/core/GameController.h"
#include "game/gameplay/core/GameplayManager.h"
#include "game/gameplay/data/ChessGameData.h"
#include "game/localization/LocalizationManager.h"
#include "game/rewards/RewardedAds.h"
#include "game/rewards/RewardsManager.h"
#include "game/ui/components/FlyingIconsController.h"
#include "game/ui/events/EventNotificationPanel.h"
#include "game/ui/events/EventPrizeCollectScreen.h"
#include "game/ui/events/HorseRaceEventDialogs.h"
#include "game/ui/events/HorseRaceEventScreen.h"
#include "game/ui/events/PrizeParticles.h"
#include "game/ui/events/RewardOfferScreen.h"
#include "game/ui/screens/OfflineMenuScreen.h"
#include "game/ui/screens/ScreenManager.h"
#include "game/ui/theme/ThemeSprites.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/HeadlessHarness.h"
#include "platform/core/Scene.h"
#include "platform/io/Files.h"
#include "platform/io/PreferenceStore.h"
#include "platform/present/SceneDrawer.h"
#include "platform/render/HeadlessRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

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

    // The opponents stand still and the player wins every game to the target: the race ends won.
    static void WinTheRace(GameEvents::HorseRaceEventHandler& race) {
        for (auto& schedule : GameEvents::EventContainers::horseRaceData().opponentsData)
            schedule.eventTriggers.clear();
        for (int game = 0; game < race.GetMaxEventScore(); ++game) race.ScorePlayerGame(true);
        EXPECT_EQ(race.status(), GameEventStatus::Finished);
    }
    // A saved game of the play controller's slot, as a game under way leaves it.
    static void SaveAGame() {
        Gameplay::Data::ChessGameData record;
        record.targetGameMode = Gameplay::GameMode::HumanVSAI;
        record.fen = std::string(TorvaneEngine::ChessBoard::FEN_INITIAL_POSITION);
        record.moves = {"e2e4"};
        Data::DataManager::gamesData().SetGame(record);
        ASSERT_TRUE(Data::DataManager::gamesData().Exists(0));
    }

    // The race screen opened from `from`, which the manager then answers as its last screen.
    void OpenRaceFrom(ScreenType from) {
        while (!screens->ActiveScreens().empty()) screens->CloseScreen(1);
        screens->ShowScreen(ScreenType::MainMenu);
        harness.RunFor(0.5);
        if (from != ScreenType::MainMenu) {
            screens->ChangeScreen(from);
            harness.RunFor(0.5);
        }
        screens->ChangeScreen(ScreenType::HorseRaceEventScreen);
        harness.RunFor(1.0);
        ASSERT_TRUE(screens->isDisplayingScreen(ScreenType::HorseRaceEventScreen, true));
        ASSERT_EQ(screens->lastScreen(), from);
    }

    UI::HorseRaceEventScreen* RaceScreen() const {
        return dynamic_cast<UI::HorseRaceEventScreen*>(
            screens->GetScreenRef(ScreenType::HorseRaceEventScreen));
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
    UI::HorseRaceEventScreen* screen = RaceScreen();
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
    WinTheRace(*race);
    UI::HorseRaceEventScreen* screen = RaceScreen();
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
    // Nothing collects while the gift opens.
    harness.RunFor(1.5);
    EXPECT_FALSE(prize->IsReady());
    prize->Collect();
    EXPECT_EQ(Data::DataManager::userData().Inventory().Hints().GetValue(), hints);
    harness.RunFor(1.5);
    ASSERT_TRUE(prize->IsReady());
    Draw("prize");
    prize->Collect();
    prize->Collect();
    const int paid = Data::DataManager::userData().Inventory().Hints().GetValue() - hints;
    EXPECT_GE(paid, 5);
    EXPECT_LE(paid, 8);
    // The hint icons fly to the counter, which counts up to the hints credited once.
    harness.RunFor(1.8);
    EXPECT_EQ(prize->IconsArrived(), UI::EventPrizeCollectScreen::FLYING_ICONS);
    const Platform::Label* counter = prize->topHints();
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->Text(), std::to_string(hints + paid));
    const Utility::UI::FlyingIconsController* icons = prize->flyingIcons();
    ASSERT_NE(icons, nullptr);
    for (const auto& icon : icons->CachedIcons())
        if (const Platform::Image* image = icon.Get()) {
            EXPECT_FALSE(image->Enabled());
        }
    EXPECT_EQ(Data::DataManager::userData().Inventory().Hints().GetValue(), hints + paid);
    harness.RunFor(1.2);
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
    const Platform::Label* accept = offer->acceptLabel();
    ASSERT_NE(accept, nullptr);
    if (std::string(GetParam()) == "en") {
        EXPECT_EQ(accept->Text(), "GET 2 HINTS");
    }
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

void Click(Platform::Button& button) {
    const Platform::PointerEventData event{};
    button.OnPointerDown(event);
    button.OnPointerUp(event);
    button.OnPointerClick(event);
}

// The race's panel on the menu: hidden with no race; a new race, a joined one and a won one each show
// their texts, and a tap opens the invitation or the race screen. A menu covered by a dialog keeps it in.
TEST_P(EventScreens, TheMenuPanelShowsTheRaceAndOpensIt) {
    GameEvents::HorseRaceEventHandler* race = GameEvents::GameEventsManager::horseRaceEventHandler();
    ASSERT_NE(race, nullptr);
    if (!screens->isDisplayingScreen(UI::HomeScreen, true)) screens->ShowScreen(UI::HomeScreen);
    harness.RunFor(1.0);
    auto* menu = dynamic_cast<UI::OfflineMenuScreen*>(screens->GetScreenRef(UI::HomeScreen));
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->EventPanelSlot(), nullptr);
    // The menu made its panel in its slot; attaching again answers that one.
    Platform::GameObject& slot = menu->EventPanelSlot()->GetGameObject();
    Platform::Handle<UI::EventNotificationPanel> attached = UI::EventNotificationPanel::Attach(*menu, slot);
    UI::EventNotificationPanel* panel = attached.Get();
    ASSERT_NE(panel, nullptr);
    const auto shown = [&] {
        const Platform::RectTransform* rect = panel->container();
        return rect != nullptr && rect->AnchoredPosition().x == 0.0F;
    };
    const auto hidden = [&] {
        const Platform::RectTransform* rect = panel->container();
        return rect != nullptr &&
               rect->AnchoredPosition().x == GameEvents::GameEventHandler::CONTAINER_CLOSED_X;
    };
    const auto showOnMenu = [&] {
        menu->Refresh();
        harness.RunFor(1.0);
    };
    const auto tap = [&] {
        Platform::Button* button = panel->button();
        ASSERT_NE(button, nullptr);
        Click(*button);
        harness.RunFor(1.0);
    };
    const std::string english = GetParam();

    // No race open: the panel stays out.
    Data::DataManager::userData().Stats().initialGamesPlayed = 0;
    harness.RunFor(1.5);
    ASSERT_EQ(race->status(), GameEventStatus::None);
    showOnMenu();
    EXPECT_TRUE(panel->IsBound());
    EXPECT_TRUE(hidden());
    EXPECT_FALSE(race->IsContainerDisplaying());

    // A race opens: the panel comes in by itself with "Event" / "New"; the tap closes it and shows the
    // invitation.
    Data::DataManager::userData().Stats().initialGamesPlayed = 3;
    harness.RunFor(1.5);
    ASSERT_EQ(race->status(), GameEventStatus::Ready);
    EXPECT_TRUE(slot.ActiveSelf());
    EXPECT_TRUE(shown());
    if (english == "en") {
        EXPECT_EQ(panel->topLabel()->Text(), "Event");
        EXPECT_EQ(panel->bottomLabel()->Text(), "New");
    }
    tap();
    EXPECT_TRUE(screens->isDisplayingScreen(ScreenType::HorseRaceEventDialog, true));
    EXPECT_TRUE(hidden());
    // Covered by the dialog, the menu's panel does not come in.
    menu->Refresh();
    harness.RunFor(1.0);
    EXPECT_TRUE(hidden());
    screens->CloseDialog(ScreenType::HorseRaceEventDialog, false);
    harness.RunFor(1.0);

    // Joined: the place and the time left; the tap opens the race screen in the menu's place.
    race->JoinEvent();
    ASSERT_EQ(race->status(), GameEventStatus::Running);
    ASSERT_TRUE(screens->isDisplayingScreen(UI::HomeScreen, true));
    showOnMenu();
    EXPECT_TRUE(shown());
    EXPECT_EQ(panel->topLabel()->Text(), "#1");
    Draw("event_panel");
    EXPECT_FALSE(panel->bottomLabel()->Text().empty());
    EXPECT_EQ(panel->bottomLabel()->Text(), race->PanelBottomText());
    tap();
    EXPECT_TRUE(screens->isDisplayingScreen(ScreenType::HorseRaceEventScreen, true));
    EXPECT_FALSE(screens->isDisplayingScreen(UI::HomeScreen, false));

    // Won: the place and the claim; the tap opens the race screen again.
    WinTheRace(*race);
    UI::HorseRaceEventScreen* screen = RaceScreen();
    ASSERT_NE(screen, nullptr);
    screen->ScreenGoBack();
    harness.RunFor(1.0);
    ASSERT_TRUE(screens->isDisplayingScreen(UI::HomeScreen, true));
    showOnMenu();
    EXPECT_TRUE(shown());
    EXPECT_EQ(panel->topLabel()->Text(), "#1");
    if (english == "en") {
        EXPECT_EQ(panel->bottomLabel()->Text(), "Claim");
    }
    tap();
    EXPECT_TRUE(screens->isDisplayingScreen(ScreenType::HorseRaceEventScreen, true));
    EXPECT_TRUE(hidden());

    // The panel's horse run ends with the runner hidden and the panel's horse at rest; its sparkles burst
    // with the shine and stop once the shine has held.
    bool ran = false;
    panel->PlayHorseScoreAnimation([&ran] { ran = true; });
    harness.RunFor(0.3);
    const Platform::Image* runner = panel->runningHorse();
    const Platform::Image* still = panel->panelHorse();
    ASSERT_NE(runner, nullptr);
    ASSERT_NE(still, nullptr);
    ASSERT_NE(panel->particles(), nullptr);
    EXPECT_TRUE(runner->GetGameObject().ActiveSelf());
    EXPECT_TRUE(panel->particles()->IsPlaying());
    harness.RunFor(1.2);
    EXPECT_FALSE(panel->particles()->IsPlaying());
    harness.RunFor(1.5);
    EXPECT_TRUE(ran);
    EXPECT_FALSE(runner->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(still->GetGameObject().GetTransform().LocalScale().x, 1.0F);
}

// On the race screen the horses run from where the player last saw them to their scores in 0.55 s of game
// time, and the score cache then holds what they show.
TEST_P(EventScreens, TheHorsesRunToTheirScores) {
    GameEvents::HorseRaceEventHandler* race = GameEvents::GameEventsManager::horseRaceEventHandler();
    ASSERT_NE(race, nullptr);
    ASSERT_EQ(race->status(), GameEventStatus::Ready);
    race->JoinEvent();
    screens->ShowScreen(ScreenType::HorseRaceEventScreen);
    harness.RunFor(1.0);
    UI::HorseRaceEventScreen* screen = RaceScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->Rows().size(), 5U);
    const float target = static_cast<float>(race->GetMaxEventScore());

    // Two days later the opponents have moved; the player scored twice.
    harness.GetClock().SetUtcNow(Platform::UtcTime{
        std::chrono::sys_days{std::chrono::year{2026} / std::chrono::January / 6} + std::chrono::hours{9}});
    race->ScorePlayerGame(true);
    race->ScorePlayerGame(true);
    screen->Display(true, true);
    const auto& positions = GameEvents::EventContainers::horseRaceData().positions;
    bool anyMoved = false;
    harness.RunFor(0.25);
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const UI::HorseRaceEventCellView* row = screen->Rows()[i].Get();
        ASSERT_NE(row, nullptr);
        const float end = std::min(static_cast<float>(positions[i].score) / target, 1.0F);
        if (positions[i].score > 0) {
            anyMoved = true;
            EXPECT_GT(row->HorseProgress(), 0.0F) << i;
            EXPECT_LT(row->HorseProgress(), end) << i;
        }
    }
    EXPECT_TRUE(anyMoved);
    harness.RunFor(0.5);
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const UI::HorseRaceEventCellView* row = screen->Rows()[i].Get();
        const float end = std::min(static_cast<float>(positions[i].score) / target, 1.0F);
        EXPECT_FLOAT_EQ(row->HorseProgress(), end) << i;
        EXPECT_EQ(Data::DataManager::horseRaceScreenData().GetCachedScore(positions[i].player.uid),
                  positions[i].score)
            << i;
    }
    EXPECT_EQ(positions[0].score, 2);
}

// Leaving the race for a game or for the prize drops the game on the board with its saved game, so the
// next game counts for the race from its first move; a race opened from the overview of a finished game
// keeps that game, whose replay the overview still offers.
TEST_P(EventScreens, LeavingTheRaceDropsTheSavedGameUnlessItCameFromTheOverview) {
    enum class Leave { NewGame, Claim, Collect };
    struct Case {
        const char* name;
        ScreenType from;
        Leave leave;
        bool savedGameKept;
    };
    const Case cases[] = {
        {"new game, from the menu", ScreenType::MainMenu, Leave::NewGame, false},
        {"new game, from the overview", ScreenType::GameOverview, Leave::NewGame, true},
        {"claim, from the menu", ScreenType::MainMenu, Leave::Claim, false},
        {"claim, from the overview", ScreenType::GameOverview, Leave::Claim, true},
        {"collect, from the menu", ScreenType::MainMenu, Leave::Collect, false},
        {"collect, from the overview", ScreenType::GameOverview, Leave::Collect, true},
    };
    GameEvents::HorseRaceEventHandler* race = GameEvents::GameEventsManager::horseRaceEventHandler();
    ASSERT_NE(race, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (race->status() != GameEventStatus::Running) {
            ASSERT_TRUE(race->CanStartEvent());
            race->JoinEvent();
        }
        if (c.leave != Leave::NewGame) WinTheRace(*race);
        ASSERT_NO_FATAL_FAILURE(OpenRaceFrom(c.from));
        UI::HorseRaceEventScreen* screen = RaceScreen();
        ASSERT_NE(screen, nullptr);
        SaveAGame();
        screen->OnPlay();
        if (c.leave == Leave::Collect) {
            // The prize screen's own step, once it has collected.
            ASSERT_TRUE(screens->isDisplayingScreen(ScreenType::EventPrizeCollect, true));
            SaveAGame();
            harness.RunFor(3.5);
            auto* prize = dynamic_cast<UI::EventPrizeCollectScreen*>(
                screens->GetScreenRef(ScreenType::EventPrizeCollect));
            ASSERT_NE(prize, nullptr);
            ASSERT_TRUE(prize->IsReady());
            prize->Collect();
            harness.RunFor(2.5);
            EXPECT_FALSE(screens->isDisplayingScreen(ScreenType::EventPrizeCollect, false));
            EXPECT_FALSE(screens->isDisplayingScreen(ScreenType::HorseRaceEventScreen, false));
        }
        harness.RunFor(0.5);
        EXPECT_EQ(Data::DataManager::gamesData().Exists(0), c.savedGameKept);
        if (c.leave == Leave::Claim) {
            // Leave the prize uncollected: the next case wins a race of its own.
            screens->CloseScreen(1);
            race->ProcessEventFinished();
        }
    }
}

// The player's row of a won race shows the gift of its place as a button, with the prize particles as
// the horse arrives; the gift claims the prize, which is paid once however often it is tapped. An
// opponent's gift shows as claimed.
TEST_P(EventScreens, ThePlayersGiftClaimsThePrizeOnce) {
    GameEvents::HorseRaceEventHandler* race = GameEvents::GameEventsManager::horseRaceEventHandler();
    ASSERT_NE(race, nullptr);
    race->JoinEvent();
    WinTheRace(*race);
    const int place = race->GetSelfPosition();
    ASSERT_GE(place, 1);
    ASSERT_LE(place, 3);
    screens->ShowScreen(ScreenType::HorseRaceEventScreen);
    UI::HorseRaceEventScreen* screen = RaceScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_FALSE(screen->Rows().empty());
    UI::HorseRaceEventCellView* self = screen->Rows()[0].Get();
    ASSERT_NE(self, nullptr);
    const Platform::Button* gift = self->prizeButton();
    ASSERT_NE(gift, nullptr);
    // Running to the finish: no gift yet.
    harness.RunFor(0.3);
    EXPECT_FALSE(gift->GetGameObject().ActiveSelf());
    harness.RunFor(0.4);
    EXPECT_TRUE(gift->GetGameObject().ActiveSelf());
    ASSERT_NE(self->prizeParticles(), nullptr);
    EXPECT_TRUE(self->prizeParticles()->IsPlaying());
    ASSERT_NE(self->prizeButtonGraphic(), nullptr);
    const auto& gifts = Data::DataManager::uiResources().gifts();
    ASSERT_GE(gifts.size(), static_cast<std::size_t>(place));
    EXPECT_EQ(self->prizeButtonGraphic()->GetSprite().texture,
              UI::Theme::UiSprite(gifts[static_cast<std::size_t>(place - 1)]).texture);
    ASSERT_NE(self->prizeClaimedContainer(), nullptr);
    EXPECT_FALSE(self->prizeClaimedContainer()->ActiveSelf());
    harness.RunFor(1.0);
    EXPECT_FALSE(self->prizeParticles()->IsPlaying());
    Draw("race_won");

    // An opponent at the target in second place.
    ASSERT_GE(screen->Rows().size(), 2U);
    UI::HorseRaceEventCellView* other = screen->Rows()[1].Get();
    ASSERT_NE(other, nullptr);
    other->SetData(false, 0, "rival", race->GetMaxEventScore(), 2, false);
    ASSERT_NE(other->prizeClaimedContainer(), nullptr);
    EXPECT_TRUE(other->prizeClaimedContainer()->ActiveSelf());
    EXPECT_FALSE(other->prizeButton()->GetGameObject().ActiveSelf());
    EXPECT_TRUE(other->GiftShown());

    const int hints = Data::DataManager::userData().Inventory().Hints().GetValue();
    auto* button = const_cast<Platform::Button*>(gift);
    Click(*button);
    Click(*button);
    ASSERT_TRUE(screens->isDisplayingScreen(ScreenType::EventPrizeCollect, true));
    auto* prize =
        dynamic_cast<UI::EventPrizeCollectScreen*>(screens->GetScreenRef(ScreenType::EventPrizeCollect));
    ASSERT_NE(prize, nullptr);
    harness.RunFor(3.5);
    ASSERT_TRUE(prize->IsReady());
    prize->Collect();
    prize->Collect();
    const int paid = Data::DataManager::userData().Inventory().Hints().GetValue() - hints;
    EXPECT_GT(paid, 0);
    harness.RunFor(3.0);
    EXPECT_FALSE(screens->isDisplayingScreen(ScreenType::HorseRaceEventScreen, false));
    // The race is closed: the gift of a row claims nothing more.
    Click(*button);
    harness.RunFor(1.0);
    EXPECT_FALSE(screens->isDisplayingScreen(ScreenType::EventPrizeCollect, false));
    EXPECT_EQ(Data::DataManager::userData().Inventory().Hints().GetValue(), hints + paid);
}

// Hints earned while the offer shows fly to its counter 0.3 s later, which then counts up to them; a loss
// of hints or a change while it is hidden flies nothing. The decline fades in 2 s after it shows, with
// its dashes under the text.
TEST_P(EventScreens, TheOfferCountsUpTheHintsEarned) {
    Data::UserInventory& inventory = Data::DataManager::userData().Inventory();
    const int hints = inventory.Hints().GetValue();
    screens->ShowScreen(ScreenType::RewardOffer);
    auto* offer = dynamic_cast<UI::RewardOfferScreen*>(screens->GetScreenRef(ScreenType::RewardOffer));
    ASSERT_NE(offer, nullptr);
    harness.RunFor(0.3);
    ASSERT_NE(offer->particles(), nullptr);
    EXPECT_TRUE(offer->particles()->IsPlaying());
    harness.RunFor(0.7);
    const Platform::Label* counter = offer->hintsCounter();
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->Text(), std::to_string(hints));
    EXPECT_FLOAT_EQ(offer->DeclineAlpha(), 0.0F);
    EXPECT_FALSE(offer->DeclineVisible());

    inventory.Hints(Data::Security::SafeInt(hints - 1));
    harness.RunFor(1.0);
    EXPECT_EQ(offer->IconsArrived(), 0);
    // 2.3 s after showing: the decline is fading in.
    harness.RunFor(0.3);
    EXPECT_GT(offer->DeclineAlpha(), 0.0F);
    EXPECT_LT(offer->DeclineAlpha(), 1.0F);
    harness.RunFor(0.5);
    EXPECT_FLOAT_EQ(offer->DeclineAlpha(), 1.0F);
    EXPECT_TRUE(offer->DeclineVisible());
    const Platform::Label* decline = offer->declineLabel();
    const Platform::Label* lines = offer->declineLines();
    ASSERT_NE(decline, nullptr);
    ASSERT_NE(lines, nullptr);
    if (std::string(GetParam()) == "en") {
        EXPECT_EQ(decline->Text(), "NO, THANKS");
        EXPECT_EQ(lines->Text(), std::string(16, '-'));
    }
    EXPECT_FALSE(lines->Text().empty());
    Draw("hint_offer_decline");

    inventory.Hints(Data::Security::SafeInt(hints + 2));
    harness.RunFor(0.25);
    EXPECT_EQ(offer->IconsArrived(), 0);
    // A loss flies nothing and leaves the counter as it was.
    EXPECT_EQ(counter->Text(), std::to_string(hints));
    harness.RunFor(2.0);
    EXPECT_EQ(offer->IconsArrived(), UI::RewardOfferScreen::FLYING_ICONS);
    EXPECT_EQ(counter->Text(), std::to_string(hints + 2));

    offer->Decline();
    harness.RunFor(1.0);
    ASSERT_FALSE(screens->isDisplayingScreen(ScreenType::RewardOffer, false));
    inventory.Hints(Data::Security::SafeInt(hints + 4));
    harness.RunFor(2.0);
    EXPECT_EQ(offer->IconsArrived(), UI::RewardOfferScreen::FLYING_ICONS);
}

INSTANTIATE_TEST_SUITE_P(Languages, EventScreens, ::testing::Values("en", "ar"));

} // namespace
