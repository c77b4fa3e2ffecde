/*
 * Starts the whole game headless, from the loading scene to the game scene, and checks what the
 * player ends up with. The tests cover a fresh data folder, saved games, puzzles and lessons that
 * resume, a hanging network module, broken core modules and the timing of the loading bar. A
 * restart is played by letting one harness go and building another over the same temporary folder,
 * so only what was saved to disk passes between them. Most tests go through Start, which registers
 * the scenes, loads the first one and steps until loading is over or the time is up.
 */
#include "game/app/GameScene.h"

#include "fixtures/TempFolder.h"
#include "game/core/GameManager.h"
#include "game/core/LoadingScreen.h"
#include "game/core/ModuleLoader.h"
#include "game/data/manager/DataManager.h"
#include "game/data/screens/GameScreenData.h"
#include "game/gameplay/core/GameController.h"
#include "game/gameplay/core/GameplayManager.h"
#include "game/gameplay/lessons/LessonPlay.h"
#include "game/gameplay/puzzles/GamePuzzleCollection.h"
#include "game/gameplay/puzzles/PuzzlesManager.h"
#include "game/localization/LocalizationManager.h"
#include "game/ui/screens/ScreenManager.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/GameObject.h"
#include "platform/core/HeadlessHarness.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/io/Files.h"
#include "platform/io/PreferenceStore.h"
#include "platform/ui/Label.h"

#include <gtest/gtest.h>

#include <iostream>

#include <algorithm>
#include <filesystem>
#include <fmt/format.h>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace Torvane;
using Core::ModuleKind;
using Core::StartupModule;
using Platform::LogCapture;
using Platform::LogLevel;

// Every file under a folder with its bytes.
std::map<std::string, std::vector<std::uint8_t>> Snapshot(const std::filesystem::path& folder) {
    // The keys are paths relative to the folder, so comparing two snapshots shows files that were
    // added, removed or changed. Folders themselves are not recorded.
    std::map<std::string, std::vector<std::uint8_t>> files;
    // A folder that does not exist gives an empty map instead of the exception the directory
    // iterator would throw.
    if (!std::filesystem::exists(folder)) return files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[std::filesystem::relative(entry.path(), folder).string()] =
                Platform::Files::ReadBytes(entry.path()).Value();
    return files;
}

// Answers every language download one frame later with a table of its own, as a reachable server would.
class FakeDownloader final : public Localization::ILanguageDownloader {
public:
    void Get(const std::string& /*url*/,
             std::function<void(Localization::LanguageDownloadReply)> done) override {
        // The reply is posted and not given inside Get, so the caller has finished its request
        // before `done` runs. The callback is moved into the closure because the parameter ends
        // with this call.
        Platform::Runtime::Current().MainThread()->Post([done = std::move(done)] {
            done({true, R"({"language_name_en":"English"})", {}});
        });
    }
};

// The main menu is on screen, or, while this build registers no main menu yet, the screen manager was asked
// for it.
void ExpectMainMenuAsked(const LogCapture& log) {
    // A fatal check in this helper leaves only the helper; the calling test goes on.
    const UI::ScreenManager* screens = UI::ScreenManager::Instance();
    ASSERT_NE(screens, nullptr);
    if (screens->GetScreenRef(UI::ScreenType::MainMenu) != nullptr) {
        EXPECT_EQ(screens->ActiveScreens(), std::vector<UI::ScreenType>{UI::ScreenType::MainMenu});
    } else {
        EXPECT_TRUE(screens->ActiveScreens().empty());
        // The message is built from the manager's own name for the screen, and exactly one is
        // expected: the menu is asked for once, not again in later frames.
        EXPECT_EQ(log.Count(fmt::format("[ScreenManager] ShowScreen({}) ignored",
                                        screens->NameOf(UI::ScreenType::MainMenu))),
                  1);
    }
}

class StartupTest : public ::testing::Test {
protected:
    // Each call makes a new set of services over the same folder and preference file. Scenes and
    // modules built from separate calls therefore share the files and the list of reports, not the
    // objects.
    App::GameServices Services() {
        App::GameServices services;
        services.dataFolder = m_folder.Path();
        services.preferences = std::make_shared<Platform::PreferenceStore>(m_folder / "preferences.json");
        services.audio =
            std::make_shared<Platform::AudioEngine>(std::make_shared<Platform::NullAudioBackend>());
        services.app = {"device-startup", "en"};
        // With this fake the language texts come from memory, so the tests need no network.
        services.languageDownloader = std::make_shared<FakeDownloader>();
        services.languageServerUrl = "https://texts.test/";
        services.reportNonFatal = [this](const std::string& message) { m_reports.push_back(message); };
        return services;
    }

    // Starts the game as the executable does and steps until the loading scene has gone or `seconds`.
    bool Start(Platform::HeadlessHarness& harness, std::vector<StartupModule> modules,
               double seconds = 12.0) {
        // The scenes get services of their own, while the modules come from the caller, who may
        // have replaced some of them.
        App::RegisterStartupScenes(harness.Scenes(), Services(), std::move(modules));
        EXPECT_TRUE(harness.Scenes().LoadScene(App::LOADING_SCENE));
        // False means the loading scene is still there after `seconds`. The broken module test
        // expects just that, so this is not a failure here.
        return harness.RunUntil([] { return !Core::GameManager::IsLoadingScene(); },
                                static_cast<int>(seconds * harness.FrameRate()));
    }

    // Starts the game again and steps until `top` is the topmost screen.
    bool RestartUntilOnTop(Platform::HeadlessHarness& harness, UI::ScreenType top) {
        // False covers both a loading that did not finish and a screen that did not come to the
        // top within 120 frames.
        if (!Start(harness, App::StartupModules(Services()))) return false;
        // Read only after loading has ended, since the screen manager is needed from the game
        // scene on.
        const UI::ScreenManager* screens = UI::ScreenManager::Instance();
        return screens != nullptr && harness.RunUntil(
                                         [screens, top] {
                                             return !screens->ActiveScreens().empty() &&
                                                    screens->ActiveScreens().back() == top;
                                         },
                                         120);
    }

    // One folder for each test, outliving the harnesses a test creates one after another. This is
    // what makes a second start see the first one's files.
    Testing::TempFolder m_folder;
    std::vector<std::string> m_reports;
};

TEST_F(StartupTest, AFreshDataFolderReachesTheMainMenuAfterTheMinimumTime) {
    LogCapture log;
    Platform::HeadlessHarness harness;
    // No modules are passed, so this test runs with the default ones.
    App::RegisterStartupScenes(harness.Scenes(), Services());
    ASSERT_TRUE(harness.Scenes().LoadScene(App::LOADING_SCENE));
    EXPECT_TRUE(Core::GameManager::IsLoadingScene());
    ASSERT_TRUE(harness.RunUntil([] { return !Core::GameManager::IsLoadingScene(); }, 60 * 10));

    // The modules ran in order, the bar filled, and the game scene is the one left beside the persistent
    // managers, no sooner than the minimum time.
    EXPECT_GE(harness.GetTime().RealtimeSinceStartup(), 0.1 + 2.0);
    // The upper limit leaves 0.2 s above the minimum of 2.1 s, so a start that waits for one of
    // its time-outs would fail here.
    EXPECT_LT(harness.GetTime().RealtimeSinceStartup(), 2.3);
    for (const char* module : {"CoreModule", "DataManager", "APIManager"})
        EXPECT_TRUE(log.Contains(std::string("[ModuleLoader] -------- [ Current module: ") + module));
    ASSERT_NE(harness.Scenes().GetSceneByName(App::GAME_SCENE), nullptr);
    // The game scene must be the active one too, not merely loaded.
    EXPECT_EQ(&harness.Scenes().ActiveScene(), harness.Scenes().GetSceneByName(App::GAME_SCENE));
    ASSERT_TRUE(Core::GameManager::HasInstance());
    EXPECT_TRUE(Core::GameManager::Instance()->IsFirstRun());
    EXPECT_FALSE(Core::LoadingScreen::HasInstance());
    ASSERT_TRUE(Data::DataManager::HasInstance());
    // Half a second at 60 frames a second, so that the game scene can decide what to show before
    // the menu is looked for.
    harness.Step(30);
    ExpectMainMenuAsked(log);
    // Not one warning is allowed in the whole start. If the menu is not registered, the "ignored"
    // message counted by the helper must also be below that level.
    for (const Platform::LogLine& line : log.Lines()) EXPECT_LT(line.level, LogLevel::Warning) << line.text;
    EXPECT_TRUE(m_reports.empty());
}

// A saved game whose screen is not registered is kept and the menu opens (GameDataInitTest, with fakes);
// in this build every screen that resumes a game is there, so a saved replay resumes on the replay screen.
TEST_F(StartupTest, AnUnfinishedReplayResumesOnTheReplayScreen) {
    Gameplay::Data::ChessGameData game;
    // The stored position is the one before the first move; the moves are played from here up to
    // the cursor.
    game.fen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
    game.moves = {"e2e4", "e7e5", "g1f3"};
    // The replay's cursor: after the second move.
    game.moveIndex = 1;
    game.playerPerspective = 1;
    game.targetGameMode = Gameplay::GameMode::HumanVSAI;
    game.targetScreen = UI::ScreenType::GameView;
    {
        // The first harness ends with this block, so the second start can know the game only from
        // the saved file.
        Platform::HeadlessHarness first;
        ASSERT_TRUE(Start(first, App::StartupModules(Services())));
        Data::DataManager::gamesData().SetGame(game);
        Data::DataManager::gamesData().Save();
    }

    LogCapture log;
    Platform::HeadlessHarness harness;
    ASSERT_TRUE(RestartUntilOnTop(harness, UI::ScreenType::GameView));
    const auto* replay = Gameplay::Core::GameplayManager::gameviewController();
    ASSERT_NE(replay, nullptr);
    // Waits for both: the game has started and the start routine has ended, so the board is read
    // in its final state.
    ASSERT_TRUE(
        harness.RunUntil([replay] { return replay->gameStarted() && !replay->IsStartRunning(); }, 120));
    // Only the part before the first space is compared, the placement of the pieces. Cursor 1
    // means the moves with index 0 and 1 are on the board: both pawns have moved, and the knight
    // of g1f3 is still on g1.
    EXPECT_EQ(replay->boardFEN().substr(0, replay->boardFEN().find(' ')),
              "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR");
    ASSERT_TRUE(Data::DataManager::gamesData().Exists(0));
    // The board shows two moves, but all three must remain in the record, or the replay could not
    // go on to its end.
    EXPECT_EQ(Data::DataManager::gamesData().Find(0).moves, game.moves) << "the whole game stays stored";
}

struct ResumeCase {
    const char* name;
    // Goes into the record as its target mode and is expected back as the selected mode after the
    // restart.
    Gameplay::GameMode mode;
};

class ResumeAtStartupTest : public StartupTest, public ::testing::WithParamInterface<ResumeCase> {};

TEST_P(ResumeAtStartupTest, AnUnfinishedGameResumesOnTheGameScreen) {
    Gameplay::Data::ChessGameData game;
    game.fen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
    // Three moves with the cursor at 2, the index of the last one, so unlike the replay above the
    // whole game is on the board after the restart.
    game.moves = {"e2e4", "e7e5", "g1f3"};
    // The history cursor: the index of the last move played.
    game.moveIndex = 2;
    game.playerPerspective = 1;
    game.targetGameMode = GetParam().mode;
    game.targetScreen = UI::ScreenType::Game;
    {
        Platform::HeadlessHarness first;
        ASSERT_TRUE(Start(first, App::StartupModules(Services())));
        Data::DataManager::gamesData().SetGame(game);
        Data::DataManager::gamesData().Save();
    }

    LogCapture log;
    Platform::HeadlessHarness harness;
    ASSERT_TRUE(RestartUntilOnTop(harness, UI::ScreenType::Game));
    const auto* controller = Gameplay::Core::GameplayManager::gameplayController();
    ASSERT_NE(controller, nullptr);
    // Being on top is not enough: the screen can be up before the controller has set the position,
    // so the start of the game is awaited separately.
    ASSERT_TRUE(harness.RunUntil([controller] { return controller->gameStarted(); }, 120));
    EXPECT_EQ(Gameplay::Core::GameplayManager::Instance()->selectedGameMode(), GetParam().mode);
    // The placement has the white knight on f3, so the third move was played as well.
    EXPECT_EQ(controller->boardFEN().substr(0, controller->boardFEN().find(' ')),
              "rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R");
    // After three moves from White's start it is Black's turn, which is the value 0 here.
    EXPECT_EQ(controller->sideToMove(), 0);
    EXPECT_TRUE(Data::DataManager::gameScreenData().IsLoadedGame);
    // That message belongs to a game that is kept but not resumed, so it must not appear.
    EXPECT_EQ(log.Count("[GameDataInitManager] the saved game"), 0);
    EXPECT_TRUE(m_reports.empty());
    // The captured lines are printed only after a failure, to show how far the start got.
    if (HasFailure())
        for (const Platform::LogLine& line : log.Lines()) std::cerr << line.text << "\n";
}

INSTANTIATE_TEST_SUITE_P(Modes, ResumeAtStartupTest,
                         ::testing::Values(ResumeCase{"TwoPlayers", Gameplay::GameMode::HumanVSHuman},
                                           ResumeCase{"Computer", Gameplay::GameMode::HumanVSAI}),
                         [](const auto& param) { return std::string(param.param.name); });

class ResumeInTheMiddleTest : public StartupTest {
protected:
    // Starts the game, begins the first easy puzzle or the first lesson, and leaves it in the middle: the
    // opponent's first move of the puzzle, or the lesson's first step, has been played and saved. Answers
    // the puzzle's id.
    std::string LeaveAGameInTheMiddle(Gameplay::GameMode mode) {
        using Gameplay::GameMode;
        // Stays empty for a lesson, and also when the set-up fails early.
        std::string puzzleId;
        Platform::HeadlessHarness first;
        EXPECT_TRUE(Start(first, App::StartupModules(Services())));
        auto* controller = Gameplay::Core::GameplayManager::gameplayController();
        if (controller == nullptr) {
            // The fatal checks need a function without a result, so a failure is recorded here and
            // the function returns. The caller must look at HasFailure before it goes on.
            ADD_FAILURE() << "no play controller";
            return puzzleId;
        }
        if (mode == GameMode::Puzzles) {
            auto* puzzles = Gameplay::Puzzles::PuzzlesManager::Instance();
            // The difficulty comes first because it decides which collection GetCurrentCollection
            // answers with.
            Gameplay::Puzzles::PuzzlesManager::setSelectedDifficulty(
                Gameplay::Puzzles::PuzzleDifficulty::Easy);
            const auto* collection = puzzles->GetCurrentCollection();
            if (collection == nullptr || collection->puzzles.empty()) {
                ADD_FAILURE() << "no easy puzzles";
                return puzzleId;
            }
            puzzles->SelectPuzzle(collection->puzzles.front(), 1);
            // Kept so that the test can tell after the restart whether the same puzzle came back.
            puzzleId = collection->puzzles.front().Id;
            // The mode is switched after the puzzle is selected and before StartGame, so the
            // controller starts with both already in place.
            Gameplay::Core::GameplayManager::Instance()->ChangeGameMode(GameMode::Puzzles);
            controller->StartGame();
        } else {
            // A lesson needs just this one call; the puzzle branch has to select the puzzle,
            // switch the mode and start the game itself.
            EXPECT_TRUE(Gameplay::Lessons::LessonPlay::Instance()->StartLesson(
                Gameplay::Lessons::TutorialID::MOVES_PAWN));
        }
        EXPECT_TRUE(first.RunUntil(
            [controller, mode] {
                // A move still in the pipeline would make the saved state depend on the frame. For
                // a puzzle exactly one move must be in the history, the opponent's first; for a
                // lesson it is enough that the game has started and is at rest.
                return controller->gameStarted() && !controller->IsMoveInPipeline() &&
                       (mode != GameMode::Puzzles || controller->historyCount() == 1);
            },
            300));
        // Nothing here calls Save: the running game has to store itself, and this second gives it
        // the time.
        first.RunFor(1.0);
        EXPECT_TRUE(Data::DataManager::gamesData().Exists(0));
        return puzzleId;
    }
};

// A puzzle and a lesson left in the middle are played on where they stood after a restart.
TEST_F(ResumeInTheMiddleTest, AnUnfinishedPuzzleAndLessonResumeOnTheGameScreen) {
    using Gameplay::GameMode;
    // Both rounds use the same folder, so the lesson round starts over the files the puzzle round
    // left, its unfinished game included.
    for (const GameMode mode : {GameMode::Puzzles, GameMode::LearningLessons}) {
        // Adds the mode's number to a failure message, as both rounds run the same lines.
        SCOPED_TRACE(static_cast<int>(mode));
        const std::string puzzleId = LeaveAGameInTheMiddle(mode);
        // Ends the test if the helper recorded a failure, because the restart would then have no
        // game to resume.
        ASSERT_FALSE(HasFailure());

        Platform::HeadlessHarness harness;
        ASSERT_TRUE(RestartUntilOnTop(harness, UI::ScreenType::Game));
        const std::vector<UI::ScreenType>& active = UI::ScreenManager::Instance()->ActiveScreens();
        // The screen must be in the list once; a second entry would mean it was opened again on
        // top of itself.
        EXPECT_EQ(std::count(active.begin(), active.end(), UI::ScreenType::Game), 1);
        const auto* controller = Gameplay::Core::GameplayManager::gameplayController();
        ASSERT_TRUE(harness.RunUntil([controller] { return controller->gameStarted(); }, 120));
        EXPECT_EQ(Gameplay::Core::GameplayManager::Instance()->selectedGameMode(), mode);
        if (mode == GameMode::Puzzles) {
            EXPECT_EQ(Gameplay::Puzzles::PuzzlesManager::Instance()->selectedPuzzle().Id, puzzleId);
            // One move was in the history when the game was left. If the start of the puzzle ran
            // anew on the resumed game, there would be two.
            EXPECT_EQ(controller->historyCount(), 1) << "the opponent's move is not played twice";
        } else {
            EXPECT_TRUE(Gameplay::Lessons::LessonPlay::Instance()->IsLessonGame());
        }
        EXPECT_TRUE(Data::DataManager::gameScreenData().IsLoadedGame);
    }
}

// A puzzle game whose puzzle has left the collection since (an update, another A/B group) is not resumed: the
// record goes and the player lands on the puzzle selection, with the menu below it.
TEST_F(ResumeInTheMiddleTest, AnUnfinishedPuzzleThatIsGoneOpensThePuzzleSelection) {
    // The puzzle's id is not needed here, since the test replaces the stored one.
    LeaveAGameInTheMiddle(Gameplay::GameMode::Puzzles);
    ASSERT_FALSE(HasFailure());
    {
        // The stored selection now names a puzzle no collection holds.
        Platform::HeadlessHarness edit;
        ASSERT_TRUE(Start(edit, App::StartupModules(Services())));
        Data::PuzzlesData& stored = Data::DataManager::puzzlesData();
        // Only the selection changes; the record of the unfinished game stays, so the next start
        // finds a game whose puzzle cannot be looked up.
        stored.selectedPuzzleID = "puzzle-that-left";
        stored.Save();
    }

    Platform::HeadlessHarness harness;
    ASSERT_TRUE(RestartUntilOnTop(harness, UI::ScreenType::PuzzlesLevelSelection));
    // The list runs from bottom to top, so leaving the selection brings the player back to the
    // menu.
    EXPECT_EQ(UI::ScreenManager::Instance()->ActiveScreens(),
              (std::vector<UI::ScreenType>{UI::ScreenType::MainMenu, UI::ScreenType::PuzzlesLevelSelection}));
    EXPECT_FALSE(Gameplay::Core::GameplayManager::gameplayController()->gameStarted());
    // The record must be gone, or each further start would try the missing puzzle again.
    EXPECT_FALSE(Data::DataManager::gamesData().Exists(0));
    EXPECT_FALSE(Data::DataManager::gameScreenData().IsLoadedGame);
}

TEST_F(StartupTest, AHangingNetworkModuleTimesOutAndTheGameStillStarts) {
    LogCapture log;
    Platform::HeadlessHarness harness;
    Platform::TaskSource<> never;
    std::vector<StartupModule> modules = App::StartupModules(Services());
    // Replaces the last module by one of the same name and kind whose task never ends, so the
    // loader's time-out for network modules applies.
    modules.back() = {"APIManager", ModuleKind::NetworkWaiting, [&never] { return never.GetTask(); }};
    ASSERT_TRUE(Start(harness, std::move(modules)));
    EXPECT_EQ(log.Count("[ModuleLoader] timeout reached!", LogLevel::Warning), 1);
    // The loader waits out its 5 s budget, which is well inside the 12 s that Start allows.
    EXPECT_GE(harness.GetTime().RealtimeSinceStartup(), 5.0);
    EXPECT_TRUE(Data::DataManager::HasInstance());
}

struct BrokenModuleCase {
    const char* name;
    // Position in the list from App::StartupModules: 0 is CoreModule and 1 is DataManager.
    std::size_t index;
    // True for a task that never ends, false for a call that throws.
    bool hangs;
};

class BrokenCoreModuleTest : public StartupTest, public ::testing::WithParamInterface<BrokenModuleCase> {};

TEST_P(BrokenCoreModuleTest, ShowsTheErrorAndLeavesThePlayersFilesAsTheyWere) {
    // A first run leaves the player's files: an unfinished game among them.
    {
        Platform::HeadlessHarness first;
        ASSERT_TRUE(Start(first, App::StartupModules(Services())));
        Gameplay::Data::ChessGameData game;
        game.fen = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1";
        game.moves = {"e2e4"};
        game.moveIndex = 1;
        game.targetGameMode = Gameplay::GameMode::HumanVSAI;
        Data::DataManager::gamesData().SetGame(game);
        Data::DataManager::gamesData().Save();
        // Writes the player's progress as well, so the comparison covers more than the game
        // record.
        Data::DataManager::playerProgress().Save();
        first.Step(10);
    }
    // Taken after the first harness has ended, so anything written as it closes is already
    // included.
    const auto before = Snapshot(m_folder / "Data");
    // Makes sure the snapshot holds the saved game. Two empty maps would be equal too and prove
    // nothing.
    ASSERT_TRUE(before.contains("gamesData.tvsave"));

    LogCapture log;
    Platform::HeadlessHarness harness;
    std::vector<StartupModule> modules = App::StartupModules(Services());
    Platform::TaskSource<> never;
    // Only the module's function is replaced; its name and kind stay, so the loader still treats
    // it as a core module.
    modules.at(GetParam().index).initialize = [&never, hangs = GetParam().hangs]() -> Platform::Task<> {
        if (hangs) return never.GetTask();
        throw std::runtime_error("the tables could not be built");
    };
    // False is the wanted result: the loading scene must not give way to the game. The 40 s have
    // to be longer than the loader's wait for a core module, or the hanging case would be checked
    // before it was reported.
    EXPECT_FALSE(Start(harness, std::move(modules), 40.0));

    ASSERT_TRUE(Core::LoadingScreen::HasInstance());
    EXPECT_TRUE(Core::LoadingScreen::Instance()->HasFailed());
    Platform::GameObject* panel = harness.GetRuntime().FindObjectByName("ErrorPanel");
    ASSERT_NE(panel, nullptr);
    // The panel must be visible, not merely present, which includes the objects above it.
    EXPECT_TRUE(panel->ActiveInHierarchy());
    const Platform::Label* text = panel->GetComponentInChildren<Platform::Label>();
    ASSERT_NE(text, nullptr);
    EXPECT_NE(text->Text().find("could not start"), std::string::npos) << text->Text();
    EXPECT_TRUE(log.Contains("[LoadingScreen] the game cannot start", LogLevel::Error));
    // One broken module makes one report; a fatal check, because m_reports[0] is read next.
    ASSERT_EQ(m_reports.size(), 1U);
    EXPECT_NE(m_reports[0].find("failed"), std::string::npos);
    // Another 60 frames after the error, so a write that came late would still show in the
    // comparison.
    harness.Step(60);
    // Same files with the same bytes: a start that fails must not write defaults over the player's
    // data.
    EXPECT_EQ(Snapshot(m_folder / "Data"), before);
}

// One case for each way of failing, and each at a different place in the list: the first module
// throws, the second hangs.
INSTANTIATE_TEST_SUITE_P(Modules, BrokenCoreModuleTest,
                         ::testing::Values(BrokenModuleCase{"CoreModuleThrows", 0, false},
                                           BrokenModuleCase{"DataManagerHangs", 1, true}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(StartupTest, TheBarsLastMoveGetsItsTimeBeforeTheSwitch) {
    Platform::HeadlessHarness harness;
    std::vector<StartupModule> modules = App::StartupModules(Services());
    double endedAt = 0.0;
    modules.back().initialize = [&harness, &endedAt] {
        // 2500 ms is longer than the minimum of 2 s, so the end of loading is set by this module
        // and the time for the bar's last move can be measured alone.
        Platform::Task<> task = Platform::Delay(2500);
        // Notes the moment the module ends; the bar's time is counted from here.
        task.ContinueWith([&] { endedAt = harness.GetTime().RealtimeSinceStartup(); });
        return task;
    };
    ASSERT_TRUE(Start(harness, std::move(modules)));
    // The last module ends past the minimum time: the bar fills then, and the switch follows 0.35 s later.
    EXPECT_GT(endedAt, 2.5);
    EXPECT_GE(harness.GetTime().RealtimeSinceStartup(), endedAt + 0.35);
    // The extra 0.1 s allows for the frames between the end of the module, the last progress value
    // and the switch.
    EXPECT_LT(harness.GetTime().RealtimeSinceStartup(), endedAt + 0.35 + 0.1);
}

TEST_F(StartupTest, LoadGameStartsTheLoadingOnce) {
    Platform::HeadlessHarness harness;
    std::vector<StartupModule> modules = App::StartupModules(Services());
    // The count of calls to the first module stands for the number of times loading was started.
    int coreCalls = 0;
    modules[0].initialize = [&coreCalls] {
        ++coreCalls;
        return Platform::Delay(1);
    };
    // Start is not used here because it would run to the end of loading, and this test has to step
    // in while loading is under way.
    App::RegisterStartupScenes(harness.Scenes(), Services(), std::move(modules));
    ASSERT_TRUE(harness.Scenes().LoadScene(App::LOADING_SCENE));
    // After 3 frames, about 0.05 s at 60 frames a second, the loader is still in its opening wait
    // of 0.1 s. The second call comes 30 frames later, when the first module has already been
    // called.
    harness.Step(3);
    Core::LoadingScreen::Instance()->LoadGame();
    harness.Step(30);
    Core::LoadingScreen::Instance()->LoadGame();
    ASSERT_TRUE(harness.RunUntil([] { return !Core::GameManager::IsLoadingScene(); }, 60 * 10));
    // Both extra calls must have been ignored; a restarted loading would have called the module
    // again.
    EXPECT_EQ(coreCalls, 1);
}

} // namespace
