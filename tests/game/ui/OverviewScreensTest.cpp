// The overview after a game, the replay screen and the puzzle dialogs, each built alone over stand-in
// screens, with a test play controller and the real replay controller.

#include "ScreenFakes.h"
#include "game/data/containers/ABTest.h"
#include "game/data/containers/ABTestData.h"
#include "game/data/containers/GamesData.h"
#include "game/data/containers/UserData.h"
#include "game/data/manager/DataManager.h"
#include "game/data/screens/GameOverviewScreenData.h"
#include "game/gameplay/board/BoardPiece.h"
#include "game/gameplay/board/BoardTypes.h"
#include "game/gameplay/board/GameViewBoardRenderer.h"
#include "game/gameplay/core/ControllerFixture.h"
#include "game/gameplay/data/ChessGameData.h"
#include "game/gameplay/gameview/GameViewGameController.h"
#include "game/gameplay/puzzles/GamePuzzle.h"
#include "game/gameplay/puzzles/PuzzlesManager.h"
#include "game/localization/LocalizationManager.h"
#include "game/ui/components/UiParticleBurst.h"
#include "game/ui/dialogs/puzzles/PuzzleDialogs.h"
#include "game/ui/screens/ScreenManager.h"
#include "game/ui/screens/gameview/GameViewScreen.h"
#include "game/ui/screens/overview/GameOverviewScreen.h"
#include "game/unlockables/UnlockeableResult.h"
#include "game/unlockables/UnlockeablesController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/TweenManager.h"
#include "platform/render/text/RightToLeftShaper.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Torvane::Testing {
namespace {

using Gameplay::GameMode;
using Gameplay::GameView::GameViewGameController;
using UI::ScreenBase;
using UI::ScreenType;
using UI::Dialogs::PuzzleDialogAnswer;

// Returns the first object of that name in the order the platform lists the rect transforms, so a
// repeated name resolves to one object. An object without a RectTransform is not found, and null
// tells the callers that there was no match.
Platform::GameObject* Find(Platform::GameObject& root, const std::string& name) {
    for (Platform::RectTransform* rect : root.GetComponentsInChildren<Platform::RectTransform>(true))
        if (rect->GetGameObject().Name() == name) return &rect->GetGameObject();
    return nullptr;
}

// Eight half moves, White first, each legal from the initial position. The replay test indexes its
// expected positions by the number of moves made, from 0 for the start to 8 for the end, so a
// changed list also changes what the fixed steps there compare.
const std::vector<std::string> GAME = {"e2e4", "e7e5", "g1f3", "b8c6", "f1c4", "g8f6", "f3g5", "d7d5"};

class OverviewScreensTest : public ControllerFixture {
protected:
    void SetUp() override {
        // The base goes first: the harness, its scene and m_gameplay used below come from it.
        ControllerFixture::SetUp();
        Platform::Scene& scene = harness.ActiveScene();
        m_play = &MakeController();
        TwoHumans(*m_play);
        // Counts starts of the play controller by any route, while m_startGameCalls counts only
        // those asked for through the screen context. The subscription is kept in a member because
        // the count must go on after SetUp returns.
        m_starts = m_play->ev_OnGameStart.Subscribe([this] { ++m_playStarts; });
        m_replay = &scene.CreateObject("replay").AddComponent<GameViewGameController>();
        // Screens reach both controllers through m_gameplay, so a click on the overview can stop
        // the play controller and start the replay one without the test handing either over.
        m_gameplay->SetControllers(Platform::Handle<GameController>::From(*m_play),
                                   Platform::Handle<GameController>::From(*m_replay));
        scene.CreateObject("puzzles").AddComponent<Gameplay::Puzzles::PuzzlesManager>();

        UI::ScreenManager::Services services;
        // No back key is ever pressed in these tests. A test that needs the key's effect calls
        // ScreenGoBack on the screen itself.
        services.backKeyDown = [] { return false; };
        // The manager and the screen context share this one gate, so its asked count covers
        // requests from either side.
        services.ads = m_ads;
        m_manager = &scene.CreateObject("ScreenManager").AddComponent<UI::ScreenManager>(std::move(services));
        UI::ScreenContext context;
        context.screens = m_manager;
        context.ads = m_ads;
        // A key without a case below comes back unchanged, which is why tests compare against keys
        // such as "new_game_upper". Only texts that carry values need a template here.
        context.text = [](std::string_view key) {
            if (key == "summary_positive_value") return std::string("+{value} Elo");
            // The template brings its own minus sign, so the value has to arrive as a magnitude: a
            // change of -8 must be passed as 8 to give "-8 Elo", and passing -8 would give two
            // signs.
            if (key == "summary_negative_value") return std::string("-{value} Elo");
            if (key == "level_value_puzzles_upper") return std::string("LEVEL {level_value}");
            if (key == "won_games_progression")
                return std::string("{style_open}{value_one}/{value_two}{style_close} wins");
            if (key == "level_unlocked_value") return std::string("LEVEL {level_value} UNLOCKED");
            if (key == "your_elo_value") return std::string("Your Elo: {value}");
            if (key == "n_times_value") return std::string("x{value}");
            return std::string(key);
        };
        // The game's formatted values once a test runs the localisation, else the texts above.
        context.formattedText = [fake = context.text](std::string_view key,
                                                      const UI::ScreenContext::TextValues& values) {
            // Asked at each call and not at set-up, so a test that adds the localisation manager
            // later gets real texts from the screens built here.
            if (Localization::LocalizationManager::HasInstance())
                return Localization::LocalizationManager::GetFormattedValue(key, values);
            // A second context with nothing but the fake text. It carries no formattedText of its
            // own, so the call below fills the placeholders from the templates and cannot come
            // back into this lambda.
            UI::ScreenContext plain;
            plain.text = fake;
            return plain.FormattedText(key, values);
        };
        // The screens get the address of the fixture's record. A test can therefore refill it
        // before each showing and afterwards read what the overview cleared in it.
        context.records.gameOverview = &m_record;
        context.data = Data::DataManager::Instance();
        // Counts the request and then really starts the play controller, so a test can tell both
        // that a restart was asked for and that a game is running again.
        context.startGame = [this] {
            ++m_startGameCalls;
            m_play->StartGame();
        };
        // The view is copied into an owned string, since the text behind it need not outlive the
        // call.
        context.breadcrumb = [this](std::string_view text) { m_breadcrumbs.emplace_back(text); };
        // These are the places the tested buttons lead to. Without a registered screen for each, a
        // navigation would have nothing to land on and ActiveScreens could not show where it went.
        for (const ScreenType type :
             {ScreenType::Game, ScreenType::MainMenu, ScreenType::PuzzlesLevelSelection,
              ScreenType::PlayVSComputer, ScreenType::LearningLessonsScreen})
            Register(type, ScreenBase::Create<UI::Fakes::StandInScreen>(
                               scene.CreateObject(m_manager->NameOf(type)), 100, context, type));
        m_gameView = &ScreenBase::Create<UI::GameViewScreen>(scene.CreateObject("GameView"), 100, context);
        Register(ScreenType::GameView, *m_gameView);
        m_overview =
            &ScreenBase::Create<UI::GameOverviewScreen>(scene.CreateObject("GameOverview"), 100, context);
        Register(ScreenType::GameOverview, *m_overview);
        m_failed = &ScreenBase::Create<UI::Dialogs::PuzzleFailedDialog>(scene.CreateObject("PuzzleFailed"),
                                                                        200, context);
        Register(ScreenType::PuzzleFailedDialog, *m_failed);
        m_completed = &ScreenBase::Create<UI::Dialogs::PuzzleCompletedDialog>(
            scene.CreateObject("PuzzleCompleted"), 200, context);
        Register(ScreenType::PuzzleCompletedDialog, *m_completed);
        m_puzzleOverview = &ScreenBase::Create<UI::Dialogs::PuzzleOverviewDialog>(
            scene.CreateObject("PuzzleOverview"), 200, context);
        Register(ScreenType::PuzzleOverviewDialog, *m_puzzleOverview);
        harness.Step();
    }
    void TearDown() override { Platform::Screen::Reset(); }

    // The manager supplies the name for the type, so a screen cannot be registered under a name
    // that belongs to another type.
    void Register(ScreenType type, ScreenBase& screen) {
        m_manager->RegisterScreen(type, m_manager->NameOf(type), screen);
    }

    // Group B takes part in the Elo display and group A does not. The choice is stored in the
    // shared data manager and lasts until the next call, so a loop over both groups must set it on
    // every pass.
    static void SetEloGroup(bool inGroup) {
        Data::DataManager::abTestData().SetABTest(
            {Data::ABTestId::ELO_RATINGS, inGroup ? Data::ABGroup::B : Data::ABGroup::A});
    }

    // A game of the mode under way on the play controller, with a saved record.
    void PlayGame(GameMode mode) {
        // The mode is set before the start because the game begins under it and the saved record
        // is expected to belong to it.
        m_gameplay->ChangeGameMode(mode);
        // A failed ASSERT leaves only this helper, not the calling test, which goes on and reports
        // its own failures after this one.
        ASSERT_TRUE(Start(*m_play));
        ASSERT_TRUE(Play(*m_play, "e2e4"));
        // One move is enough to make the save appear in slot 0. Tests rely on that when they later
        // check whether a button kept the game or dropped it.
        ASSERT_TRUE(Data::DataManager::gamesData().Exists(0));
    }

    // The overview over the game screen as the end of a game shows it.
    void ShowOverview() {
        // The game screen comes first so that ChangeScreen has something to replace. The stack
        // must then hold the overview alone, which also means that a caller has to close earlier
        // screens before calling this again.
        m_manager->ShowScreen(ScreenType::Game);
        harness.RunFor(0.3);
        m_manager->ChangeScreen(ScreenType::GameOverview);
        // On return the overview has been up for about 0.5 s. Tests that wait for a moment in its
        // animations count from there: a further 0.4 s brings them to 0.9 s.
        harness.RunFor(0.5);
        ASSERT_EQ(m_manager->ActiveScreens(), std::vector<ScreenType>{ScreenType::GameOverview});
    }

    // The events go straight to the button without a hit test, so a second click reaches it even
    // when another screen already covers it. The tests for double taps depend on this.
    void Click(ScreenBase& screen, const std::string& name) {
        Platform::GameObject* object = Find(screen.GetGameObject(), name);
        ASSERT_NE(object, nullptr) << name;
        Platform::Button* button = object->GetComponent<Platform::Button>();
        ASSERT_NE(button, nullptr) << name;
        const Platform::PointerEventData event{};
        // Down, up, click is the order in which a real tap delivers its events, so a button that
        // keeps a pressed state goes through the whole cycle.
        button->OnPointerDown(event);
        button->OnPointerUp(event);
        button->OnPointerClick(event);
    }
    // Looks only inside the replay screen. A missing object, an object without a button and a
    // disabled button all read as false, so a true result is the one that proves the name as well.
    bool Interactable(const std::string& name) {
        Platform::GameObject* object = Find(m_gameView->GetGameObject(), name);
        const Platform::Button* button =
            object != nullptr ? object->GetComponent<Platform::Button>() : nullptr;
        return button != nullptr && button->Interactable();
    }
    // Reads the object's own flag and not that of its parents, so the result tells what was done
    // to this object even while the screen around it is hidden.
    static bool Active(ScreenBase& screen, const std::string& name) {
        const Platform::GameObject* object = Find(screen.GetGameObject(), name);
        return object != nullptr && object->ActiveSelf();
    }
    bool BoardShown() const {
        // The root is held through a handle that can be empty, and a board without a root counts
        // as not shown.
        const Platform::GameObject* root = m_gameView->boardView().root.Get();
        return root != nullptr && root->ActiveSelf();
    }
    std::string TextOf(ScreenBase& screen, const std::string& name) {
        Platform::GameObject* object = Find(screen.GetGameObject(), name);
        const Platform::Label* label = object != nullptr ? object->GetComponent<Platform::Label>() : nullptr;
        // A missing label yields a text no screen shows, with the name in it, so the failed
        // comparison itself says which object was absent.
        return label != nullptr ? label->Text() : "<no label " + name + ">";
    }

    // Writes the record a replay starts from, always with the initial position as its beginning.
    // The ending is stored as given and is not derived from the moves, so a test can claim a
    // checkmate after two harmless moves.
    void StoreReplay(const std::vector<std::string>& moves, GameMode mode,
                     Gameplay::Core::EndGameState ending) {
        Gameplay::Data::ChessGameData record;
        record.targetScreen = ScreenType::GameView;
        record.targetGameMode = mode;
        record.fen = std::string(TorvaneEngine::ChessBoard::FEN_INITIAL_POSITION);
        record.moves = moves;
        // The index of the last move made: 7 for eight moves and -1 for none. The cast comes
        // before the subtraction, since subtracting from an empty list's unsigned size would wrap
        // to a huge number.
        record.moveIndex = static_cast<std::int32_t>(moves.size()) - 1;
        record.playerPerspective = 1;
        record.endGameResult = EndGameResult(ending, 1, 1, 0, 0);
        Data::DataManager::gamesData().SetGame(record);
    }

    void OpenReplay() {
        // The controller starts before the screen shows, so the screen finds either a replay under
        // way or a refused record and can choose its layout. StoreReplay and the game mode must be
        // in place before this.
        m_replay->StartGame();
        m_manager->ShowScreen(ScreenType::GameView);
        harness.RunFor(1.0);
    }

    // Shared ownership lets the fixture read the count while the manager and the context hold the
    // same gate.
    std::shared_ptr<UI::Fakes::CountingAdGate> m_ads = std::make_shared<UI::Fakes::CountingAdGate>();
    Data::GameOverviewScreenData m_record;
    // The pointers from here to m_puzzleOverview refer to components on objects of the harness
    // scene. The fixture only observes them and must not delete them.
    TestController* m_play = nullptr;
    GameViewGameController* m_replay = nullptr;
    UI::ScreenManager* m_manager = nullptr;
    UI::GameOverviewScreen* m_overview = nullptr;
    UI::GameViewScreen* m_gameView = nullptr;
    UI::Dialogs::PuzzleFailedDialog* m_failed = nullptr;
    UI::Dialogs::PuzzleCompletedDialog* m_completed = nullptr;
    UI::Dialogs::PuzzleOverviewDialog* m_puzzleOverview = nullptr;
    Platform::EventSubscription m_starts;
    int m_playStarts = 0;
    int m_startGameCalls = 0;
    std::vector<std::string> m_breadcrumbs;
};

// All cases run on the same screen object, one after another, so each also checks that nothing of
// the previous game stays on display.
TEST_F(OverviewScreensTest, TheOverviewShowsTheRecordOfTheFinishedGame) {
    using Top = UI::GameOverviewScreen::TopLayoutType;
    using Bottom = UI::GameOverviewScreen::BottomLayoutType;
    struct Case {
        const char* name;
        GameMode mode;
        bool victory;
        bool draw;
        bool eloGroup;
        std::int32_t eloChange;
        // A zero-based level index, with -1 for no unlock: 3 appears to the player as "LEVEL 4".
        std::int32_t unlocked;
        Top top;
        Bottom bottom;
        // Empty whenever the top layout is not the Elo one, since the change is then not shown at
        // all.
        const char* eloText;
        const char* playOn;
        bool replay;
        bool gold;
        bool unlockShown;
    };
    // The less obvious rows: a draw counts as a gain of zero and is written in gold, only a win
    // against the computer leads to the gift layout, a win between two humans gets neither the
    // victory colour nor the unlock although level 3 was passed in, and a lesson has the victory
    // colour without a victory but no replay.
    const std::vector<Case> cases = {
        {"computer win", GameMode::HumanVSAI, true, false, true, 12, 3, Top::ELo, Bottom::Gifts,
         "<style=gold_text>+12 Elo</style>", "new_game_upper", true, true, true},
        {"computer loss", GameMode::HumanVSAI, false, false, true, -8, -1, Top::ELo, Bottom::Main,
         "<style=red_text>-8 Elo</style>", "new_game_upper", true, false, false},
        {"computer draw", GameMode::HumanVSAI, false, true, true, 0, -1, Top::ELo, Bottom::Main,
         "<style=gold_text>+0 Elo</style>", "new_game_upper", true, false, false},
        {"computer win outside the Elo group", GameMode::HumanVSAI, true, false, false, 0, -1, Top::Main,
         Bottom::Gifts, "", "new_game_upper", true, true, false},
        {"two players", GameMode::HumanVSHuman, true, false, true, 0, 3, Top::Main, Bottom::Main, "",
         "new_game_upper", true, false, false},
        {"puzzle solved", GameMode::Puzzles, true, false, true, 0, -1, Top::Main, Bottom::Main, "",
         "next_level_upper", true, true, false},
        {"puzzle failed", GameMode::Puzzles, false, false, true, 0, -1, Top::Main, Bottom::Main, "",
         "try_again_upper", true, false, false},
        {"lesson", GameMode::LearningLessons, false, false, true, 0, -1, Top::Main, Bottom::Main, "",
         "next_lesson_upper", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Group, mode, stored rating and record are all set before the overview shows, because the
        // screen picks its layouts and texts at that moment.
        SetEloGroup(c.eloGroup);
        m_gameplay->ChangeGameMode(c.mode);
        // The judge stored the new rating before the overview shows.
        Data::DataManager::userData().Stats().player_elo = 1000 + c.eloChange;
        // The two blanks in the description are deliberate: the screen is expected to join the
        // parts with a single one. The last argument is the rating before the game, from which the
        // display starts counting.
        m_record.FillData(c.victory, c.draw, "game_won_title", "description_a  description_b", c.eloChange,
                          1000);
        m_record.SetUnlockedLevel(c.unlocked);
        ShowOverview();
        const UI::GameOverviewScreen::Shown& shown = m_overview->shown();
        EXPECT_EQ(shown.title, "game_won_title");
        EXPECT_EQ(shown.description, "description_a description_b");
        EXPECT_EQ(shown.top, c.top);
        EXPECT_EQ(shown.bottom, c.bottom);
        EXPECT_EQ(shown.eloChange, c.eloText);
        EXPECT_EQ(shown.playOnKey, c.playOn);
        EXPECT_EQ(TextOf(*m_overview, "Label"), c.playOn) << "the play-on button's label";
        EXPECT_EQ(shown.replayShown, c.replay);
        EXPECT_EQ(Active(*m_overview, "m_button_main_gameView"), c.replay);
        EXPECT_EQ(shown.victoryColour, c.gold);
        EXPECT_EQ(!shown.levelUnlocked.empty(), c.unlockShown);
        EXPECT_EQ(Active(*m_overview, "m_levelUnlock"), c.unlockShown);
        // Showing uses the record up: the first-display flag falls and the unlocked level returns
        // to -1. That is how a later overview knows the news has already been told.
        EXPECT_FALSE(m_record.InitialDisplay);
        EXPECT_EQ(m_record.UnlockedLevel, -1) << "an unlock is shown with its own game only";
        if (c.top == Top::ELo) {
            EXPECT_EQ(TextOf(*m_overview, "m_text_elo_player"), "Your Elo: 1000")
                << "the rating starts on the old one";
            // The rating changes between two and three seconds into the display. With the half
            // second from ShowOverview this wait ends at about 3.5 s, so a loss of 8 must by then
            // read 992.
            harness.RunFor(3.0);
            EXPECT_EQ(TextOf(*m_overview, "m_text_elo_player"),
                      "Your Elo: " + std::to_string(1000 + c.eloChange))
                << "the rating ends on the stored one";
        }
        if (c.unlockShown) {
            // Sixteen characters of "LEVEL 4 UNLOCKED" and the line break make 17. What follows
            // the break is left open here.
            EXPECT_EQ(shown.levelUnlocked.substr(0, 17), "LEVEL 4 UNLOCKED\n");
            // Back from a dialog the screen only refreshes: the unlock stays on for this game.
            m_manager->ShowScreen(ScreenType::PuzzleOverviewDialog);
            harness.RunFor(0.5);
            m_manager->CloseScreen(1);
            harness.RunFor(0.5);
            EXPECT_FALSE(m_overview->shown().levelUnlocked.empty());
        }
        // The stack must be empty again before the next case, for ShowOverview expects the
        // overview to be the only active screen.
        m_manager->CloseScreen(1);
        harness.RunFor(0.5);
    }
    // The next game's overview does not show the old unlock again.
    m_gameplay->ChangeGameMode(GameMode::HumanVSAI);
    // No unlocked level is set this time, so anything shown would have to come from an earlier
    // case.
    m_record.FillData(true, false, "t", "d", 5, 1000);
    ShowOverview();
    EXPECT_TRUE(m_overview->shown().levelUnlocked.empty());
    EXPECT_FALSE(Active(*m_overview, "m_levelUnlock"));
}

// Each case plays a real game, shows the overview over it, taps one button twice and then looks at
// the screen stack, the two controllers and the saved game.
TEST_F(OverviewScreensTest, EachNextStepLandsOnItsScreenWithItsGame) {
    struct Case {
        const char* name;
        GameMode mode;
        bool victory;
        const char* button;
        ScreenType screen;
        // Compared only where no replay starts; in the replay rows the value is not read.
        bool savedGameKept;
        int gamesStarted;
        bool replayStarted;
    };
    // A win against the computer brings up the gift layout with its own pair of buttons, hence the
    // different names in those rows. Of the rows without a replay only the failed puzzle keeps its
    // save, because trying again starts a new game at once while the others leave the game behind.
    const std::vector<Case> cases = {
        {"two players, new game", GameMode::HumanVSHuman, true, "m_button_main_NewGame", ScreenType::MainMenu,
         false, 0, false},
        {"computer, new game", GameMode::HumanVSAI, false, "m_button_main_NewGame",
         ScreenType::PlayVSComputer, false, 0, false},
        {"puzzle solved, next level", GameMode::Puzzles, true, "m_button_main_NewGame",
         ScreenType::PuzzlesLevelSelection, false, 0, false},
        {"puzzle failed, try again", GameMode::Puzzles, false, "m_button_main_NewGame", ScreenType::Game,
         true, 1, false},
        {"lesson, next lesson", GameMode::LearningLessons, true, "m_button_main_NewGame",
         ScreenType::LearningLessonsScreen, false, 0, false},
        {"computer, replay", GameMode::HumanVSAI, false, "m_button_main_gameView", ScreenType::GameView, true,
         0, true},
        {"computer win, replay from the gift layout", GameMode::HumanVSAI, true, "m_button_gift_gameView",
         ScreenType::GameView, true, 0, true},
        {"computer win, new game from the gift layout", GameMode::HumanVSAI, true, "m_button_gift_NewGame",
         ScreenType::PlayVSComputer, false, 0, false},
        {"computer, menu", GameMode::HumanVSAI, true, "m_button_menu", ScreenType::MainMenu, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh game for every case, since the button of the previous one may have stopped the
        // controller and removed the save.
        PlayGame(c.mode);
        // Victory or defeat comes from this record alone. The game on the board has seen one move
        // and is not over.
        m_record.FillData(c.victory, false, "t", "d", 0, 0);
        ShowOverview();
        // Reset just before the tap, so the count holds only what the button caused. Were the
        // second tap handled too, "try again" would give 2 instead of 1.
        m_startGameCalls = 0;
        Click(*m_overview, c.button);
        // A second tap in the same frame changes nothing.
        Click(*m_overview, c.button);
        harness.RunFor(1.0);
        // The whole stack is compared, so the overview must have gone and no second screen may lie
        // underneath.
        EXPECT_EQ(m_manager->ActiveScreens(), std::vector<ScreenType>{c.screen});
        EXPECT_EQ(m_startGameCalls, c.gamesStarted);
        // PlayGame left the controller running, so false here means that the button stopped it.
        // Only "try again" may leave a game running.
        EXPECT_EQ(m_play->gameStarted(), c.gamesStarted > 0) << "the play controller stopped or restarted";
        EXPECT_EQ(m_replay->gameStarted(), c.replayStarted);
        if (c.replayStarted) {
            // The play controller has been stopped by now but still reports its last position,
            // which serves as the reference for the replay.
            EXPECT_EQ(m_replay->boardFEN(), m_play->boardFEN())
                << "the replay shows the game's last position";
        } else {
            EXPECT_EQ(Data::DataManager::gamesData().Exists(0), c.savedGameKept);
        }
        // Both controllers are stopped whichever the case used, so the next one starts from the
        // same state.
        m_replay->StopGame(true);
        m_play->StopGame(true);
        m_manager->CloseScreen(1);
        harness.RunFor(0.5);
    }
}

// Walks the replay by hand and then on its own, comparing the board with positions worked out
// separately from the replay controller.
TEST_F(OverviewScreensTest, TheReplayControlsStepThroughTheGame) {
    m_gameplay->ChangeGameMode(GameMode::HumanVSAI);
    StoreReplay(GAME, GameMode::HumanVSAI, Gameplay::Core::EndGameState::None);
    OpenReplay();
    ASSERT_TRUE(m_replay->gameStarted());
    ASSERT_TRUE(m_manager->isDisplayingScreen(ScreenType::GameView, true));
    EXPECT_FALSE(m_gameView->IsShowingRetry());
    EXPECT_TRUE(Active(*m_gameView, "m_controlsContainer"));

    // The position after each number of moves, by a fresh replay of the record.
    std::vector<std::string> fens;
    TorvaneEngine::ChessBoard position;
    position.LoadPosition();
    // The start position takes index 0, so fens[n] is the board after n moves and the eight moves
    // give nine entries.
    fens.push_back(FenOf(position));
    for (const std::string& text : GAME) {
        // The move is parsed against a copy, so whatever parsing does to its board cannot disturb
        // the position being built.
        TorvaneEngine::ChessBoard copy = position;
        position.MakeMove(TorvaneEngine::MoveUtility::ParseLegalMove(copy, text));
        fens.push_back(FenOf(position));
    }
    // Waits a second for the step to finish before comparing. Undo and beginning are off only at
    // the start; redo, last and play are off only at the end.
    const auto expectAt = [&](std::size_t plies, bool first, bool last) {
        SCOPED_TRACE("after " + std::to_string(plies) + " moves");
        harness.RunFor(1.0);
        EXPECT_EQ(m_replay->boardFEN(), fens[plies]);
        EXPECT_EQ(Interactable("m_buttonUndo"), !first);
        EXPECT_EQ(Interactable("m_buttonBeginning"), !first);
        EXPECT_EQ(Interactable("m_buttonRedo"), !last);
        EXPECT_EQ(Interactable("m_buttonLast"), !last);
        EXPECT_EQ(Interactable("m_buttonPlay"), !last);
    };
    // A replay opens on the final position, so there is nothing to play until the user goes back.
    expectAt(GAME.size(), false, true);
    Click(*m_gameView, "m_buttonBeginning");
    expectAt(0, true, false);
    // Three single steps forward, each with both directions open, leave the board at 3; the undo
    // below brings it to 2 and the jump to the end goes from there to 8.
    for (std::size_t plies = 1; plies <= 3; ++plies) {
        Click(*m_gameView, "m_buttonRedo");
        expectAt(plies, false, false);
    }
    Click(*m_gameView, "m_buttonUndo");
    expectAt(2, false, false);
    Click(*m_gameView, "m_buttonLast");
    expectAt(GAME.size(), false, true);
    Click(*m_gameView, "m_buttonBeginning");
    expectAt(0, true, false);

    // Play runs on its own with the pause sign; undo stops it.
    Click(*m_gameView, "m_buttonPlay");
    // A short wait lets the screen take over the running state before the icon is read.
    harness.RunFor(0.1);
    EXPECT_TRUE(m_replay->replayRunning());
    EXPECT_TRUE(Active(*m_gameView, "m_pauseIcon"));
    // Two step delays and a little more. The first move does not wait for a full delay, so three
    // moves have been made by now, and the undo goes from 3 back to 2.
    harness.RunFor(GameViewGameController::STEP_DELAY * 2 + 0.1);
    Click(*m_gameView, "m_buttonUndo");
    EXPECT_FALSE(m_replay->replayRunning());
    EXPECT_FALSE(Active(*m_gameView, "m_pauseIcon"));
    expectAt(2, false, false);
    // The breadcrumb records the board as it was when the button was tapped, which is after three
    // moves, and not the position the undo leads to.
    EXPECT_EQ(m_breadcrumbs.back(), "Tap: Undo (GameView) | Board: " + fens[3]);

    // Back: the replay and its record go, and the computer's screen comes.
    Click(*m_gameView, "m_buttonBack");
    harness.RunFor(0.5);
    EXPECT_EQ(m_manager->ActiveScreens(), std::vector<ScreenType>{ScreenType::PlayVSComputer});
    EXPECT_FALSE(m_replay->gameStarted());
    EXPECT_FALSE(Data::DataManager::gamesData().Exists(0));
    EXPECT_FALSE(BoardShown()) << "the board hides with its screen";
}

// In these modes a single button replaces the step controls. Its text and its target depend on the
// mode and, for puzzles, on the stored ending.
TEST_F(OverviewScreensTest, AReplayOfAPuzzleOrLessonOffersOneNextStep) {
    struct Case {
        const char* name;
        GameMode mode;
        // For a puzzle, checkmate counts as solved and stalemate as failed.
        Gameplay::Core::EndGameState ending;
        const char* key;
        ScreenType next;
        int gamesStarted;
    };
    const std::vector<Case> cases = {
        {"puzzle solved", GameMode::Puzzles, Gameplay::Core::EndGameState::Checkmate, "next_level_upper",
         ScreenType::PuzzlesLevelSelection, 0},
        {"puzzle failed", GameMode::Puzzles, Gameplay::Core::EndGameState::Stalemate, "try_again_upper",
         ScreenType::Game, 1},
        {"lesson done", GameMode::LearningLessons, Gameplay::Core::EndGameState::Checkmate,
         "next_lesson_upper", ScreenType::LearningLessonsScreen, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_gameplay->ChangeGameMode(c.mode);
        // The two opening moves end nothing on the board. The offered step therefore has to follow
        // the ending in the record.
        StoreReplay({"e2e4", "e7e5"}, c.mode, c.ending);
        m_startGameCalls = 0;
        // The gate's count runs on through all cases, so only the difference matters. It is taken
        // before the replay opens, which also shows that opening one asks for no interstitial.
        const int asked = m_ads->asked;
        OpenReplay();
        EXPECT_TRUE(m_gameView->IsShowingRetry());
        EXPECT_FALSE(Active(*m_gameView, "m_controlsContainer"));
        EXPECT_EQ(m_gameView->RetryKey(), c.key);
        Click(*m_gameView, "m_buttonRetry");
        harness.RunFor(0.5);
        EXPECT_EQ(m_ads->asked, asked + 1) << "an interstitial first";
        EXPECT_EQ(m_manager->ActiveScreens(), std::vector<ScreenType>{c.next});
        EXPECT_EQ(m_startGameCalls, c.gamesStarted);
        EXPECT_FALSE(m_replay->gameStarted());
        // Trying again has started the play controller; it is stopped here so that no game runs on
        // into the next case.
        m_play->StopGame(true);
        m_manager->CloseScreen(1);
        harness.RunFor(0.5);
    }
}

// A replay is accepted or refused as a whole: moves before the illegal one are not offered for
// stepping.
TEST_F(OverviewScreensTest, ARecordThatDoesNotReplayIsSaidAndTheScreenGoesBack) {
    m_gameplay->ChangeGameMode(GameMode::HumanVSHuman);
    // The third move is not legal: the whole record is refused.
    StoreReplay({"e2e4", "e7e5", "e1e3", "b8c6"}, GameMode::HumanVSHuman, Gameplay::Core::EndGameState::None);
    OpenReplay();
    EXPECT_TRUE(m_gameView->IsShowingRefusal());
    EXPECT_TRUE(Active(*m_gameView, "m_refusedNotice"));
    EXPECT_FALSE(Active(*m_gameView, "m_controlsContainer"));
    // The step controls do nothing meanwhile.
    m_gameView->DoUndo();
    m_gameView->DoPlay();
    EXPECT_FALSE(m_replay->replayRunning());
    // The notice was still up after the second OpenReplay waited, so the delay must stay longer
    // than that for the checks above to hold. The extra half second leaves time for the change of
    // screen.
    harness.RunFor(UI::GameViewScreen::REFUSED_BACK_DELAY + 0.5);
    EXPECT_EQ(m_manager->ActiveScreens(), std::vector<ScreenType>{ScreenType::MainMenu});

    // The next record that replays shows the board again, without the notice.
    StoreReplay(GAME, GameMode::HumanVSHuman, Gameplay::Core::EndGameState::None);
    m_manager->CloseScreen(1);
    harness.RunFor(0.5);
    OpenReplay();
    EXPECT_FALSE(m_gameView->IsShowingRefusal());
    EXPECT_TRUE(BoardShown());
    // An enabled undo shows that the second record really loaded and stands at its end.
    EXPECT_TRUE(Interactable("m_buttonUndo"));
}

// Every dialog is opened over a running puzzle and answered through its own button. The dialog
// tells the answer to its listeners and then carries it out, unless a handler takes it over.
TEST_F(OverviewScreensTest, ThePuzzleDialogsAnswers) {
    struct Case {
        const char* name;
        ScreenType dialog;
        const char* button;
        PuzzleDialogAnswer answer;
        // The complete list of active screens afterwards, so it also tells whether the game screen
        // under the dialog stayed.
        std::vector<ScreenType> stack;
        bool playRunning;
        bool savedGameKept;
        bool replayStarted;
        int ads;
    };
    // Retry and close both leave the game screen with a running game. They differ in that retry
    // asks for an ad and starts the puzzle anew, while close only uncovers the game already under
    // way.
    const std::vector<Case> cases = {
        {"failed, retry",
         ScreenType::PuzzleFailedDialog,
         "ButtonYes",
         PuzzleDialogAnswer::Retry,
         {ScreenType::Game},
         true,
         true,
         false,
         1},
        {"failed, replay",
         ScreenType::PuzzleFailedDialog,
         "ButtonNo",
         PuzzleDialogAnswer::Replay,
         {ScreenType::GameView},
         false,
         true,
         true,
         1},
        {"completed, next",
         ScreenType::PuzzleCompletedDialog,
         "ButtonYes",
         PuzzleDialogAnswer::Next,
         {ScreenType::PuzzlesLevelSelection},
         false,
         false,
         false,
         1},
        {"completed, replay",
         ScreenType::PuzzleCompletedDialog,
         "ButtonNo",
         PuzzleDialogAnswer::Replay,
         {ScreenType::GameView},
         false,
         true,
         true,
         1},
        {"overview, ok",
         ScreenType::PuzzleOverviewDialog,
         "m_okButton",
         PuzzleDialogAnswer::Close,
         {ScreenType::Game},
         true,
         true,
         false,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayGame(GameMode::Puzzles);
        // ShowScreen is used for both, not ChangeScreen, so that the dialog lies over the game
        // screen and closing it uncovers the game.
        m_manager->ShowScreen(ScreenType::Game);
        m_manager->ShowScreen(c.dialog);
        harness.RunFor(0.5);
        // The manager hands out the common screen type; the cast reaches the answer event that the
        // three dialogs share and gives null for any other screen.
        auto* dialog = dynamic_cast<UI::Dialogs::PuzzleDialog*>(m_manager->GetScreenRef(c.dialog));
        ASSERT_NE(dialog, nullptr);
        // Declared before the subscription that writes into it, so it is destroyed after it at the
        // end of each pass.
        std::vector<PuzzleDialogAnswer> answers;
        Platform::EventSubscription told =
            dialog->ev_OnAnswer.Subscribe([&answers](PuzzleDialogAnswer a) { answers.push_back(a); });
        const int asked = m_ads->asked;
        // PlayGame has started the controller as well, so only the starts after this point count.
        const int starts = m_playStarts;
        Click(*dialog, c.button);
        Click(*dialog, c.button);
        harness.RunFor(1.0);
        EXPECT_EQ(answers, std::vector<PuzzleDialogAnswer>{c.answer}) << "one answer per showing";
        EXPECT_EQ(m_manager->ActiveScreens(), c.stack);
        EXPECT_EQ(m_ads->asked - asked, c.ads);
        EXPECT_EQ(m_play->gameStarted(), c.playRunning);
        if (c.answer == PuzzleDialogAnswer::Retry) {
            // A running game alone would not prove a restart, since the puzzle was running before
            // the dialog opened. The extra start does.
            EXPECT_EQ(m_playStarts, starts + 1) << "the puzzle restarted";
        }
        EXPECT_EQ(m_replay->gameStarted(), c.replayStarted);
        if (!c.replayStarted) {
            EXPECT_EQ(Data::DataManager::gamesData().Exists(0), c.savedGameKept);
        }
        m_replay->StopGame(true);
        m_play->StopGame(true);
        // Closes whatever the answer left, one screen at a time, with time for each to go.
        while (!m_manager->ActiveScreens().empty()) {
            m_manager->CloseScreen(1);
            harness.RunFor(0.4);
        }
    }

    // A handler of the puzzle play takes an answer over: the dialog then only closes.
    PlayGame(GameMode::Puzzles);
    // The handler refers to this local list and stays set on the dialog, so this part comes last:
    // a later failed dialog in the same test would still go through it.
    std::vector<PuzzleDialogAnswer> handled;
    m_failed->SetAnswerHandler([&handled](ScreenType dialog, PuzzleDialogAnswer answer) {
        EXPECT_EQ(dialog, ScreenType::PuzzleFailedDialog);
        handled.push_back(answer);
        // Returning true claims the answer. The dialog then asks for no ad, starts no replay and
        // leaves the game running, which the checks below confirm.
        return true;
    });
    m_manager->ShowScreen(ScreenType::Game);
    m_manager->ShowScreen(ScreenType::PuzzleFailedDialog);
    harness.RunFor(0.5);
    const int asked = m_ads->asked;
    Click(*m_failed, "ButtonNo");
    harness.RunFor(0.5);
    EXPECT_EQ(handled, std::vector<PuzzleDialogAnswer>{PuzzleDialogAnswer::Replay});
    EXPECT_EQ(m_manager->ActiveScreens(), std::vector<ScreenType>{ScreenType::Game});
    EXPECT_EQ(m_ads->asked, asked);
    EXPECT_TRUE(m_play->gameStarted());
}

TEST_F(OverviewScreensTest, ThePuzzleOverviewNamesTheLevelTheSideAndTheMate) {
    // The puzzle is chosen before the dialog opens, as the dialog takes its texts from the
    // manager's current puzzle. Black is to move in the given position and makes the first listed
    // move, so the player has White.
    Gameplay::Puzzles::PuzzlesManager::Instance()->SelectPuzzle(
        Gameplay::Puzzles::GamePuzzle("p1", "6k1/5ppp/8/8/8/8/5PPP/R5K1 b - - 0 1",
                                      Gameplay::Puzzles::PuzzleType::MateIn1, 0, 0, 1, {"h7h6", "a1a8"}),
        7);
    m_manager->ShowScreen(ScreenType::Game);
    m_manager->ShowScreen(ScreenType::PuzzleOverviewDialog);
    harness.RunFor(0.5);
    // The level is shown as passed, 7 for 7, unlike the unlocked level on the overview, which is
    // counted from zero.
    EXPECT_EQ(m_puzzleOverview->TitleText(), "LEVEL 7");
    EXPECT_EQ(m_puzzleOverview->DescriptionText(), "puzzle_overview_color_white\n puzzle_overview_1");
    EXPECT_EQ(TextOf(*m_puzzleOverview, "Title"), "LEVEL 7");
    // The back key closes it like its OK.
    m_puzzleOverview->ScreenGoBack();
    harness.RunFor(0.5);
    EXPECT_EQ(m_manager->ActiveScreens(), std::vector<ScreenType>{ScreenType::Game});
}

namespace OverviewGift {

// A won game against the computer that reached the hint gift: the judge already added the three hints.
void WinTheGift(Data::GameOverviewScreenData& record, bool reward) {
    // The bar runs from 0.8 to 1.0, that is from four to five of five wins. Without the reward the
    // bar ends at the same place, but the amount is 0 and no gift may open.
    Unlockeables::UnlockeablesController::Default().result().SetData(nullptr, "ui/icons/hint", 0.8f, 1.0f,
                                                                     reward ? 3 : 0, 5, 5, 5, reward);
    // The ten already include the gift's three, so the counter can start at 10 - 3 = 7 and must
    // end at 10.
    Data::DataManager::userData().Inventory().Hints(Data::Security::SafeInt(10));
    // The rating after the game: the 1000 before it and the change of 12, the same numbers the
    // record receives below.
    Data::DataManager::userData().Stats().player_elo = 1012;
    record.FillData(true, false, "t", "d", 12, 1000);
}

// The group's alpha; -1 without the group.
float GroupAlpha(ScreenBase& screen, const std::string& name) {
    // A real alpha is never negative, so a missing group cannot pass for one that has faded out to
    // 0.
    const Platform::GameObject* object = Find(screen.GetGameObject(), name);
    const auto* group = object != nullptr ? object->GetComponent<Platform::CanvasGroup>() : nullptr;
    return group != nullptr ? group->Alpha() : -1.0f;
}

// Takes the screen as an argument, whereas the fixture's method of the same name looks only at the
// replay screen. Inside a test the plain name means the fixture's.
bool Interactable(ScreenBase& screen, const std::string& name) {
    const Platform::GameObject* object = Find(screen.GetGameObject(), name);
    const auto* button = object != nullptr ? object->GetComponent<Platform::Button>() : nullptr;
    return button != nullptr && button->Interactable();
}

Platform::Vector2 Anchored(ScreenBase& screen, const std::string& name) {
    const Platform::GameObject* object = Find(screen.GetGameObject(), name);
    const auto* rect = object != nullptr ? object->GetComponent<Platform::RectTransform>() : nullptr;
    // The fallback lies far outside any layout, so a missing object fails a comparison with a real
    // position.
    return rect != nullptr ? rect->AnchoredPosition() : Platform::Vector2{-1e6f, -1e6f};
}

// Works on an object already found, so a test can follow one label over time without searching for
// it at each reading.
float LabelAlpha(const Platform::GameObject& object) {
    const auto* label = object.GetComponent<Platform::Label>();
    return label != nullptr ? label->Alpha() : -1.0f;
}

} // namespace OverviewGift

// Follows the gift from waiting to collected, outside the Elo group and in it, where the rating
// sequence has to finish first.
TEST_F(OverviewScreensTest, TheGiftOpensAfterTheBarAndTheEloAndItsCollectOnlyShowsTheHintsArrive) {
    m_gameplay->ChangeGameMode(GameMode::HumanVSAI);
    for (const bool eloGroup : {false, true}) {
        SCOPED_TRACE(eloGroup ? "in the Elo group" : "outside the Elo group");
        SetEloGroup(eloGroup);
        OverviewGift::WinTheGift(m_record, true);
        ShowOverview();
        const std::string gift(UI::GameOverviewScreen::ID_ANIM_GIFT);
        EXPECT_EQ(m_overview->shown().giftAmount, "x3");
        // The inventory already holds 10. The counter holds back the three from the gift so that
        // they can be seen arriving.
        EXPECT_EQ(TextOf(*m_overview, "m_label_hints"), "7") << "the counter waits for the gift's hints";
        // About 0.9 s into the display, before the bar fills: neither the collect button nor the
        // play-on buttons may be there yet.
        harness.RunFor(0.4);
        EXPECT_FALSE(Active(*m_overview, "m_button_gift_NewGame")) << "the play-on waits for the collect";
        EXPECT_FALSE(Active(*m_overview, "m_button_gift_gameView"));
        EXPECT_FALSE(Active(*m_overview, "m_button_gift_collect"));
        // The bar fills 1.1 s after the display; the Elo sequence ends at about 2.5 s.
        harness.RunFor(0.5);
        // At about 1.4 s the bar is full. Outside the Elo group the gift is already opening; in
        // the group the rating sequence still has about a second to go, so nothing may run under
        // this id.
        EXPECT_EQ(harness.GetRuntime().Tweens().IsTweening(gift), !eloGroup);
        // Long enough for both groups: about 7.4 s into the display the gift has opened and gone
        // in either case.
        harness.RunFor(6.0);
        EXPECT_FALSE(harness.GetRuntime().Tweens().IsTweening(gift));
        ASSERT_TRUE(Active(*m_overview, "m_button_gift_collect"));
        EXPECT_TRUE(OverviewGift::Interactable(*m_overview, "m_button_gift_collect"));
        EXPECT_FLOAT_EQ(OverviewGift::GroupAlpha(*m_overview, "m_giftCoinGroup"), 1.0f) << "the coin is out";
        EXPECT_FLOAT_EQ(OverviewGift::GroupAlpha(*m_overview, "m_giftGroup"), 0.0f) << "the gift is gone";
        const auto* stream = m_overview->giftParticles();
        EXPECT_TRUE(stream != nullptr && !stream->IsEmitting()) << "the gift's confetti stopped with it";

        Click(*m_overview, "m_button_gift_collect");
        // The second tap must neither start the flight again nor change the number of hints.
        Click(*m_overview, "m_button_gift_collect");
        harness.RunFor(3.0);
        EXPECT_EQ(Data::DataManager::userData().Inventory().Hints().GetValue(), 10)
            << "collecting adds nothing to what the judge gave";
        // Only the displayed number moves, from 7 up to the 10 the inventory held all along.
        EXPECT_EQ(TextOf(*m_overview, "m_label_hints"), "10");
        EXPECT_FALSE(Active(*m_overview, "m_button_gift_collect"));
        EXPECT_TRUE(Active(*m_overview, "m_button_gift_NewGame"));
        EXPECT_TRUE(Active(*m_overview, "m_button_gift_gameView"));
        EXPECT_TRUE(OverviewGift::Interactable(*m_overview, "m_button_gift_NewGame"));
        EXPECT_FLOAT_EQ(OverviewGift::GroupAlpha(*m_overview, "m_gift_button_group_newGame"), 1.0f);
        if (eloGroup) {
            EXPECT_FLOAT_EQ(OverviewGift::GroupAlpha(*m_overview, "m_eloGroup"), 1.0f) << "the Elo is back";
        }
        m_manager->CloseScreen(1);
        harness.RunFor(0.5);
    }

    // A win short of the gift keeps the buttons up, opens nothing and offers nothing to collect.
    SetEloGroup(false);
    // The same full bar but no reward, which shows that the reward flag decides and not the bar's
    // end value.
    OverviewGift::WinTheGift(m_record, false);
    ShowOverview();
    harness.RunFor(5.0);
    EXPECT_TRUE(Active(*m_overview, "m_button_gift_NewGame"));
    EXPECT_FALSE(Active(*m_overview, "m_button_gift_collect"));
    EXPECT_TRUE(m_overview->shown().giftAmount.empty());
    // With a gift amount of 0 nothing is held back, so the counter shows the full 10.
    EXPECT_EQ(TextOf(*m_overview, "m_label_hints"), "10");
}

TEST_F(OverviewScreensTest, TheEloChangeFliesIntoTheRatingWhichPopsToItsNewValue) {
    SetEloGroup(true);
    m_gameplay->ChangeGameMode(GameMode::HumanVSAI);
    Data::DataManager::userData().Stats().player_elo = 985;
    m_record.FillData(false, false, "t", "d", -15, 1000);
    // The steps of ShowOverview are repeated here with a shorter last wait, because that helper
    // returns only after half a second and the first sample is due at 0.1 s.
    m_manager->ShowScreen(ScreenType::Game);
    harness.RunFor(0.3);
    m_manager->ChangeScreen(ScreenType::GameOverview);
    harness.RunFor(0.1);
    Platform::GameObject* change = Find(m_overview->GetGameObject(), "m_text_elo_change");
    Platform::GameObject* player = Find(m_overview->GetGameObject(), "m_text_elo_player");
    ASSERT_NE(change, nullptr);
    ASSERT_NE(player, nullptr);
    // Reads the label anew at each call, so every use gives the alpha at that moment.
    const auto alpha = [change] { return OverviewGift::LabelAlpha(*change); };
    EXPECT_EQ(m_overview->shown().eloChange, "<style=red_text>-15 Elo</style>");
    EXPECT_FLOAT_EQ(alpha(), 0.0f) << "the change waits unseen";
    EXPECT_FLOAT_EQ(change->GetTransform().LocalScale().x, 0.85f);
    // 1.2 s: fading in, risen and grown.
    harness.RunFor(1.1);
    // The bounds from here on are loose on purpose: they catch the movement while it is under way,
    // without fixing its curve. The start and end values are compared exactly.
    EXPECT_GT(alpha(), 0.3f);
    EXPECT_GT(change->GetTransform().LocalScale().x, 1.3f);
    EXPECT_EQ(TextOf(*m_overview, "m_text_elo_player"), "Your Elo: 1000");
    // 2.1 s: the rating pops while the change reaches it, still on the old value.
    harness.RunFor(0.9);
    EXPECT_GT(player->GetTransform().LocalScale().x, 1.05f);
    EXPECT_EQ(TextOf(*m_overview, "m_text_elo_player"), "Your Elo: 1000");
    // 2.8 s: the new value, back at its size; the change has gone into it.
    harness.RunFor(0.7);
    EXPECT_EQ(TextOf(*m_overview, "m_text_elo_player"), "Your Elo: 985");
    EXPECT_FLOAT_EQ(player->GetTransform().LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(alpha(), 0.0f);
    // The target is an object in the layout, so the check still holds when the layout moves it.
    const Platform::Vector2 target = OverviewGift::Anchored(*m_overview, "m_animTarget_elo_change");
    const Platform::Vector2 reached = OverviewGift::Anchored(*m_overview, "m_text_elo_change");
    EXPECT_NEAR(reached.x, target.x, 0.5f);
    EXPECT_NEAR(reached.y, target.y, 0.5f);
}

// Puzzle mode is used so that neither the Elo sequence nor the gift layout takes part.
TEST_F(OverviewScreensTest, AVictoryThrowsEveryConfettiBurstWithItsSoundAndHidingClearsThem) {
    m_gameplay->ChangeGameMode(GameMode::Puzzles);
    for (const bool victory : {true, false}) {
        SCOPED_TRACE(victory ? "victory" : "defeat");
        m_record.FillData(victory, false, "t", "d", 0, 0);
        m_manager->ShowScreen(ScreenType::Game);
        harness.RunFor(0.3);
        m_manager->ChangeScreen(ScreenType::GameOverview);
        harness.RunFor(0.1);
        const auto bursts = m_overview->particles();
        // Checked first, because the loops below would pass without looking at anything if the
        // list were empty.
        ASSERT_EQ(bursts.size(), 2U);
        for (const auto* burst : bursts) EXPECT_FALSE(burst->IsPlaying()) << "not before the sound";
        // Brings the display to about 0.4 s. After a victory the bursts must be running by then,
        // and after a defeat they must still be idle.
        harness.RunFor(0.3);
        for (const auto* burst : bursts) EXPECT_EQ(burst->IsPlaying(), victory);
        m_manager->CloseScreen(1);
        // Only a tenth of a second, so the bursts must be cleared by the hiding itself and cannot
        // simply have run out during a long wait.
        harness.RunFor(0.1);
        for (const auto* burst : bursts) EXPECT_FALSE(burst->IsPlaying()) << "hiding clears them";
        harness.RunFor(0.5);
    }
}

// Runs the overview with the real localisation and the real right-to-left shaping, since
// reordering a text can tear a style tag away from what it encloses.
TEST_F(OverviewScreensTest, TheGiftProgressInArabicKeepsItsNumbersInsideTheGoldSpan) {
    using Localization::LocalizationManager;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("torvane-overview-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(folder);
    Localization::ApplicationLanguage selected = Localization::ApplicationLanguage::English;
    LocalizationManager::Services services;
    services.dataFolder = folder;
    // Supplies just the one text the test needs. Any other language gets an empty string.
    services.builtInJson = [](Localization::ApplicationLanguage language) -> std::string {
        if (language == Localization::ApplicationLanguage::Arabic)
            return R"({"won_games_progression":"{style_open}{value_one}/{value_two}{style_close} انتصارات حتى هديتك التالية"})";
        if (language == Localization::ApplicationLanguage::English)
            return R"({"won_games_progression":"{style_open}{value_one}/{value_two}{style_close} wins to your next gift"})";
        return {};
    };
    // Refers to the local variable, so the loop can switch the language by assigning to it.
    services.selectedLanguage = [&selected] { return selected; };
    services.shapeArabic = [](std::string_view text) {
        return Platform::RightToLeftShaper::ShapeRichText(text);
    };
    // Once this component exists the context's formattedText uses the localisation manager in
    // place of the fake templates.
    harness.ActiveScene().CreateObject("localization").AddComponent<LocalizationManager>(std::move(services));
    harness.Step();
    m_gameplay->ChangeGameMode(GameMode::HumanVSAI);
    SetEloGroup(false);
    struct Case {
        Localization::ApplicationLanguage language;
        // Null for Arabic: the shaped text is not compared letter by letter, only for the order
        // and content of its parts.
        const char* expected;
    };
    for (const Case& c : {Case{Localization::ApplicationLanguage::English,
                               "<style=\"gold_text\">3/5</style> wins to your next gift"},
                          Case{Localization::ApplicationLanguage::Arabic, nullptr}}) {
        // Set before the change of language, so the service and the manager agree on it.
        selected = c.language;
        LocalizationManager::ChangeLanguageLocal(c.language);
        harness.Step();
        // Two of five wins before and three after, hence the bar from 0.4 to 0.6 and the "3/5" in
        // the text. The gift is not reached, so there is no amount and no reward.
        Unlockeables::UnlockeablesController::Default().result().SetData(nullptr, "ui/icons/hint", 0.4f, 0.6f,
                                                                         0, 5, 3, 5, false);
        m_record.FillData(true, false, "t", "d", 0, 0);
        ShowOverview();
        const std::string text = m_overview->shown().giftProgress;
        EXPECT_EQ(TextOf(*m_overview, "m_label_gift_progress"), text);
        if (c.expected != nullptr) {
            EXPECT_EQ(text, c.expected);
        } else {
            SCOPED_TRACE(text);
            const auto open = text.find("<style=\"gold_text\">");
            const auto close = text.find("</style>");
            ASSERT_NE(open, std::string::npos);
            ASSERT_NE(close, std::string::npos);
            // Shaping must keep the opening tag before the closing one; in the opposite order the
            // numbers would lose their style.
            ASSERT_LT(open, close);
            // The piece begins with the opening tag and stops short of the closing one. The
            // opening tag has no digit and no slash in it, so finding 3, 5 and the slash proves
            // that the numbers lie inside.
            const std::string span = text.substr(open, close - open);
            EXPECT_NE(span.find('3'), std::string::npos);
            EXPECT_NE(span.find('5'), std::string::npos);
            EXPECT_NE(span.find('/'), std::string::npos);
            // Nothing of the formatting may be left over: neither of these two markers, nor a
            // brace from an unfilled placeholder.
            EXPECT_EQ(text.find("@@"), std::string::npos);
            EXPECT_EQ(text.find("$$"), std::string::npos);
            EXPECT_EQ(text.find('{'), std::string::npos);
        }
        m_manager->CloseScreen(1);
        harness.RunFor(0.5);
    }
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace Torvane::Testing
