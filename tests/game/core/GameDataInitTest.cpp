/*
 * Runs the start-up step that decides what becomes of a saved game against a table of cases. A
 * case with a stored game first writes it to a temporary folder through one harness; a second
 * harness then loads that folder. There the scene's own GameDataInitManager is replaced by one
 * whose hooks are fakes driven by the case. The hooks record the screens shown and the games
 * started, and the test compares these with the case. It also checks the game record, first in
 * memory and then read back from disk.
 */
#include "game/core/GameDataInitManager.h"

#include "fixtures/TempFolder.h"
#include "game/app/GameScene.h"
#include "game/core/GameManager.h"
#include "game/data/manager/DataManager.h"
#include "game/gameplay/core/GameplayManager.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/GameObject.h"
#include "platform/core/HeadlessHarness.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/io/PreferenceStore.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace Torvane;
using Data::GameDataInitManager;
using Outcome = GameDataInitManager::ResumeOutcome;
using Gameplay::GameMode;
using Gameplay::Core::EndGameState;
using Gameplay::Data::ChessGameData;
using Platform::LogCapture;
using UI::ScreenType;

// Black is to move here, which fits the single move e2e4 that Game() stores beside it.
constexpr const char* AFTER_E4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1";

struct SavedGameCase {
    const char* name;
    // No stored game when empty.
    std::optional<ChessGameData> stored;
    // The screens the screen manager can show and what a controller answers when handed the game (no
    // controller bound when empty).
    std::set<ScreenType> screens;
    std::optional<Outcome> controllers;
    // What the set-up does: the screens shown, whether the game is started and whether it stays stored.
    std::vector<ScreenType> shown;
    // Also the value expected of IsLoadedGame, so the flag must be set exactly when a game was
    // handed over and accepted.
    bool started;
    // Checked twice, in memory and after a reload. A record can be kept without being started: the
    // game then waits for a later start that can show it.
    bool kept;
};

// The moves and the index are the same in every case, so cases differ only in screen, mode, ending
// and position. The position is a parameter for the sake of the one case that stores text which is
// not a position.
ChessGameData Game(ScreenType screen, GameMode mode, EndGameState ending, const char* fen = AFTER_E4) {
    ChessGameData game;
    game.targetScreen = screen;
    game.targetGameMode = mode;
    game.endGameResult.endingState = ending;
    game.fen = fen;
    game.moves = {"e2e4"};
    game.moveIndex = 1;
    return game;
}

// A set, because it answers which screens can be shown; MENU below is a vector, because it gives
// the screens expected in the order they are shown.
const std::set<ScreenType> ALL_SCREENS{ScreenType::MainMenu, ScreenType::Game, ScreenType::GameView,
                                       ScreenType::PuzzlesLevelSelection};
const std::vector<ScreenType> MENU{ScreenType::MainMenu};
const std::set<ScreenType> MENU_ONLY{ScreenType::MainMenu};

class GameDataInitTest : public ::testing::TestWithParam<SavedGameCase> {
protected:
    // Each call makes new stores over the same folder and preference file. This is how the second
    // harness finds what the first one saved.
    App::GameServices Services() {
        App::GameServices services;
        services.dataFolder = m_folder.Path();
        services.preferences = std::make_shared<Platform::PreferenceStore>(m_folder / "preferences.json");
        services.audio =
            std::make_shared<Platform::AudioEngine>(std::make_shared<Platform::NullAudioBackend>());
        services.app = {"device-init", "en"};
        return services;
    }

    Testing::TempFolder m_folder;
};

// The order matters: store the game, build the scene again, remove its own set-up, load the data,
// mark the scene ready and only then add the component under test.
TEST_P(GameDataInitTest, ResumesTheUnfinishedGameOrOpensTheMainMenu) {
    const SavedGameCase& c = GetParam();
    // The block ends the first harness before the second is built, so the two runs share nothing
    // but the files. Without a stored game the folder stays as it was and the second run is a
    // first start.
    if (c.stored) {
        Platform::HeadlessHarness first;
        App::BuildGameScene(first.ActiveScene(), Services());
        first.Step();
        Data::DataManager::gamesData().SetGame(*c.stored);
        Data::DataManager::gamesData().Save();
    }

    // Created after the first run, so its messages do not enter the count at the end, and before
    // the second harness, so the whole second start is captured.
    LogCapture log;
    Platform::HeadlessHarness harness;
    const App::GameScene scene = App::BuildGameScene(harness.ActiveScene(), Services());
    // This test's own set-up, with fakes for the screens and the controllers, takes the scene's place.
    ASSERT_NE(scene.dataInit.Get(), nullptr);
    // This has to happen before the harness runs a frame. Otherwise the scene's own set-up could
    // act on the stored game before the one with the fakes.
    scene.dataInit->GetGameObject().Destroy();
    // The component decides by the stored game, so the data must be loaded before it is added; the
    // wait is limited to 100 frames.
    Platform::Task<> loaded = Data::DataManager::Instance()->Initialize();
    ASSERT_TRUE(harness.RunUntil([&] { return loaded.IsCompleted(); }, 100));

    std::vector<ScreenType> shown;
    std::vector<ChessGameData> started;
    GameDataInitManager::Hooks hooks;
    hooks.canShowScreen = [&c](ScreenType screen) { return c.screens.contains(screen); };
    hooks.showScreen = [&shown](ScreenType screen) { shown.push_back(screen); };
    // When the case names no answer the hook stays empty, which is how the component meets a
    // missing controller.
    if (c.controllers)
        hooks.startSavedGame = [&started, &c](const ChessGameData& game) {
            // Only accepted games are recorded. With NotYet or Dropped the hook is still called,
            // but `started` stays empty.
            if (*c.controllers == Outcome::Started) started.push_back(game);
            return *c.controllers;
        };
    Core::GameManager::MarkGameSceneReady();
    auto& init =
        harness.ActiveScene().CreateObject("GameDataInitManager").AddComponent<GameDataInitManager>(hooks);
    ASSERT_TRUE(harness.RunUntil([&] { return init.IsDone(); }, 10));

    EXPECT_EQ(shown, c.shown);
    // Fatal on a mismatch, because started[0] is read below.
    ASSERT_EQ(started.size(), c.started ? 1U : 0U);
    EXPECT_EQ(Data::DataManager::gameScreenData().IsLoadedGame, c.started);
    if (c.started) {
        EXPECT_EQ(started[0].fen, c.stored->fen);
        // The fake hook does not touch the game mode, so the value must have been set by the code
        // around the hook.
        EXPECT_EQ(Gameplay::Core::GameplayManager::Instance()->selectedGameMode(), c.stored->targetGameMode);
    }
    EXPECT_EQ(Data::DataManager::gamesData().Exists(0), c.kept);
    // What the set-up decided is on disk too.
    Data::DataManager::gamesData().Load();
    // Load reads the record again, so a change made only in memory would show as a difference from
    // the check above.
    EXPECT_EQ(Data::DataManager::gamesData().Exists(0), c.kept);
    // The message is due once when a stored game is neither started nor dropped. ScreenNotBuiltYet
    // gives 1; FinishedGame gives 0 because its record goes, and VsComputerInPlay gives 0 because
    // it starts.
    EXPECT_EQ(log.Count("[GameDataInitManager] the saved game"), c.stored && c.kept && !c.started ? 1 : 0);
}

// A finished game is dropped when its target is the Game screen but resumes when its target is
// GameView, where a replay may well have an ending. A missing screen, a missing controller or
// NotYet keeps the record and opens the menu, while a finished game, an unreadable position or
// Dropped removes it. After Dropped the puzzle selection is added above the menu only if that
// screen can be shown.
INSTANTIATE_TEST_SUITE_P(
    SavedGames, GameDataInitTest,
    ::testing::Values(
        SavedGameCase{"None", std::nullopt, ALL_SCREENS, Outcome::Started, MENU, false, false},
        SavedGameCase{"VsComputerInPlay",
                      Game(ScreenType::Game, GameMode::HumanVSAI, EndGameState::None),
                      ALL_SCREENS,
                      Outcome::Started,
                      {ScreenType::Game},
                      true,
                      true},
        SavedGameCase{"TwoPlayersInPlay",
                      Game(ScreenType::Game, GameMode::HumanVSHuman, EndGameState::None),
                      ALL_SCREENS,
                      Outcome::Started,
                      {ScreenType::Game},
                      true,
                      true},
        SavedGameCase{"PuzzleInPlay",
                      Game(ScreenType::Game, GameMode::Puzzles, EndGameState::None),
                      ALL_SCREENS,
                      Outcome::Started,
                      {ScreenType::Game},
                      true,
                      true},
        SavedGameCase{"LessonInPlay",
                      Game(ScreenType::Game, GameMode::LearningLessons, EndGameState::None),
                      ALL_SCREENS,
                      Outcome::Started,
                      {ScreenType::Game},
                      true,
                      true},
        SavedGameCase{"ReplayOfAFinishedGame",
                      Game(ScreenType::GameView, GameMode::HumanVSAI, EndGameState::Checkmate),
                      ALL_SCREENS,
                      Outcome::Started,
                      {ScreenType::GameView},
                      true,
                      true},
        SavedGameCase{"FinishedGame", Game(ScreenType::Game, GameMode::HumanVSAI, EndGameState::Stalemate),
                      ALL_SCREENS, Outcome::Started, MENU, false, false},
        SavedGameCase{"UnreadablePosition",
                      Game(ScreenType::Game, GameMode::HumanVSAI, EndGameState::None, "not a position"),
                      ALL_SCREENS, Outcome::Started, MENU, false, false},
        SavedGameCase{"ScreenNotBuiltYet", Game(ScreenType::Game, GameMode::HumanVSAI, EndGameState::None),
                      MENU_ONLY, Outcome::Started, MENU, false, true},
        SavedGameCase{"NoControllerYet",
                      Game(ScreenType::GameView, GameMode::HumanVSHuman, EndGameState::None), ALL_SCREENS,
                      std::nullopt, MENU, false, true},
        SavedGameCase{"ControllerNotReadyForIt",
                      Game(ScreenType::Game, GameMode::HumanVSHuman, EndGameState::None), ALL_SCREENS,
                      Outcome::NotYet, MENU, false, true},
        // A puzzle that left its collection: the player picks a puzzle again, with the menu below.
        SavedGameCase{"PuzzleNoLongerThere",
                      Game(ScreenType::Game, GameMode::Puzzles, EndGameState::None),
                      ALL_SCREENS,
                      Outcome::Dropped,
                      {ScreenType::MainMenu, ScreenType::PuzzlesLevelSelection},
                      false,
                      false},
        SavedGameCase{"PuzzleNoLongerThereWithoutItsSelection",
                      Game(ScreenType::Game, GameMode::Puzzles, EndGameState::None),
                      {ScreenType::MainMenu, ScreenType::Game},
                      Outcome::Dropped,
                      MENU,
                      false,
                      false}),
    [](const auto& param) { return std::string(param.param.name); });

} // namespace
