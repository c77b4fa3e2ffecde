// The puzzle level grid over small collections of its own (which part of the collection it shows, which
// puzzles it opens, what a tap starts) and the lessons screen (check marks and the start).
#include "ScreenFakes.h"
#include "game/data/SaveFixture.h"
#include "game/data/containers/PlayerProgress.h"
#include "game/data/containers/TutorialData.h"
#include "game/data/manager/DataManager.h"
#include "game/data/screens/GameScreenData.h"
#include "game/gameplay/core/GameMode.h"
#include "game/gameplay/core/GameplayManager.h"
#include "game/gameplay/lessons/LearningLessonsManager.h"
#include "game/gameplay/puzzles/PuzzleButton.h"
#include "game/gameplay/puzzles/PuzzleDataProvider.h"
#include "game/gameplay/puzzles/PuzzlesManager.h"
#include "game/ui/screens/ScreenManager.h"
#include "game/ui/screens/lessons/LearningLessonsScreen.h"
#include "game/ui/screens/puzzles/PuzzlesLevelSelectionScreen.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/io/Json.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace Torvane;
using namespace Torvane::UI;
using Gameplay::Puzzles::PuzzleButton;
using Gameplay::Puzzles::PuzzleDifficulty;
using Gameplay::Puzzles::PuzzlesManager;
using Gameplay::Puzzles::PuzzleState;

namespace {

using Fakes::CountingAdGate;
using Fakes::StandInScreen;

constexpr int GRID = PuzzlesLevelSelectionScreen::GRID_SIZE;

// Joins the prefix and a position counted from 0, so e2 is the third easy puzzle, which the grid
// labels 3.
std::string PuzzleId(const std::string& collection, int position) {
    return fmt::format("{}{}", collection, position);
}

// `count` copies of one mate in one, each with an id of its own.
std::string Collection(const std::string& name, int count) {
    // Builds the JSON by hand. Doubled braces in the format string below come out as single ones,
    // and the comma goes before each entry but the first.
    std::string text = R"({"puzzles": [)";
    for (int i = 0; i < count; ++i)
        text += fmt::format(R"({}{{"Id": "{}", "FEN": "6k1/5ppp/8/8/8/8/5PPP/3Q2K1 b - - 0 1",
                                  "moves": ["h7h6", "d1d8"], "type": 1, "perspective": 1}})",
                            i ? "," : "", PuzzleId(name, i));
    // Added outside fmt::format, so this brace is not doubled. A count of 0 gives an empty array,
    // which is still valid JSON.
    return text + "]}";
}

// The screens built with the live data containers and fakes: the level grid over an easy collection of
// EASY puzzles and an intermediate one of INTERMEDIATE, the lessons screen over the real lesson table.
class SelectionScreensTest : public Testing::SaveFixture {
protected:
    // Enough to fill the grid even from the furthest window start tested, 14.
    static constexpr int EASY = 40;
    // Fewer than the grid has buttons, so some of them must be hidden.
    static constexpr int INTERMEDIATE = 6;

    // Builds from the bottom up: the save folder and the scene, the data manager, the gameplay,
    // puzzle and lesson managers, then the screen manager and the screens. The screen context
    // takes the data manager's instance and the screen manager's address, so both must exist
    // before it is filled.
    void SetUp() override {
        SaveFixture::SetUp();
        Platform::Scene& scene = harness.ActiveScene();
        scene.CreateObject("data").AddComponent<Data::DataManager>();
        scene.CreateObject("gameplay").AddComponent<Gameplay::Core::GameplayManager>();
        PuzzlesManager::Services puzzles;
        // The configuration has to hold a value before the overlay below writes the two collection
        // names into it.
        puzzles.configuration.emplace();
        ASSERT_TRUE(Platform::Json::OverlayText(
            R"({"m_puzzles_easy": "easy", "m_puzzles_intermediate": "intermediate"})", *puzzles.configuration,
            "test configuration"));
        // Stands in for the asset files: the names set in the configuration select a generated
        // collection, and any other name is an error.
        puzzles.loadText = [](std::string_view asset) -> Platform::Result<std::string> {
            if (asset == "easy") return Collection("e", EASY);
            if (asset == "intermediate") return Collection("i", INTERMEDIATE);
            return Platform::Error{"no such asset"};
        };
        m_puzzles = &scene.CreateObject("puzzles").AddComponent<PuzzlesManager>(std::move(puzzles));
        Gameplay::Lessons::LearningLessonsManager::Services lessons;
        // If the table fails to load, the settings keep their default and the set-up goes on.
        if (auto table = Gameplay::Lessons::TutorialLessonSettings::Load())
            lessons.tutorialSettings = std::move(table).Value();
        scene.CreateObject("lessons").AddComponent<Gameplay::Lessons::LearningLessonsManager>(
            std::move(lessons));

        ScreenManager::Services services;
        services.backKeyDown = [] { return false; };
        services.ads = m_ads;
        m_manager = &scene.CreateObject("ScreenManager").AddComponent<ScreenManager>(std::move(services));
        ScreenContext context;
        context.screens = m_manager;
        context.ads = m_ads;
        // The screens get a pointer to the fixture's own record, so a test can read what starting
        // a puzzle wrote there.
        context.records.gameScreen = &m_gameScreen;
        context.data = Data::DataManager::Instance();
        // Only counts the starts; no game is played.
        context.startGame = [this] { ++m_started; };
        context.breadcrumb = [this](std::string_view text) { m_breadcrumbs.emplace_back(text); };
        for (const ScreenType type :
             {ScreenType::MainMenu, ScreenType::PuzzlesDifficultySelection, ScreenType::Game})
            m_manager->RegisterScreen(
                type, fmt::format("{}", static_cast<int>(type)),
                ScreenBase::Create<StandInScreen>(
                    scene.CreateObject(fmt::format("stand-in {}", static_cast<int>(type))), 100, context,
                    type));
        m_levels = &ScreenBase::Create<PuzzlesLevelSelectionScreen>(
            scene.CreateObject("PuzzlesLevelSelection"), 100, context);
        m_manager->RegisterScreen(ScreenType::PuzzlesLevelSelection, "PuzzlesLevelSelection", *m_levels);
        m_lessons = &ScreenBase::Create<LearningLessonsScreen>(scene.CreateObject("LearningLessonsScreen"),
                                                               100, context);
        m_manager->RegisterScreen(ScreenType::LearningLessonsScreen, "LearningLessonsScreen", *m_lessons);
        harness.Step();
        // Leaves one open screen, which the first CloseScreen(1) in OpenLevels takes off.
        m_manager->ShowScreen(ScreenType::MainMenu);
    }

    static Data::PlayerProgress& Progress() { return Data::DataManager::playerProgress(); }

    // The end is exclusive: from 3 to 4 changes position 3 alone. The difficulty is fixed to easy,
    // so a test of the intermediate collection writes its progress directly.
    void SetStates(const std::string& collection, int from, int to, PuzzleState state) {
        for (int i = from; i < to; ++i)
            Progress().SetPuzzleProgress(PuzzleId(collection, i), state, PuzzleDifficulty::Easy);
    }

    // The difficulty is set before the show because the grid is filled for the selected one. The
    // close takes off whatever is on top: the menu on the first call and the level screen itself
    // on later ones. Without it a repeated show would be ignored as already open and the grid
    // would keep its old contents.
    void OpenLevels(PuzzleDifficulty difficulty) {
        PuzzlesManager::setSelectedDifficulty(difficulty);
        m_manager->CloseScreen(1);
        m_manager->ShowScreen(ScreenType::PuzzlesLevelSelection);
        harness.RunFor(0.3);
    }

    // What the grid shows, button by button: "" for a hidden button, else "<number><L|U|C>".
    std::vector<std::string> Grid() const {
        std::vector<std::string> shown;
        for (int j = 0; j < GRID; ++j) {
            const PuzzleButton* button = m_levels->ButtonAt(j);
            // A missing button reads the same as a hidden one. The check covers the parents too,
            // so a button under an inactive object counts as hidden.
            if (button == nullptr || !button->GetGameObject().ActiveInHierarchy()) {
                shown.emplace_back();
                continue;
            }
            // Indexed by the value of the state, so the letters must keep the order of
            // PuzzleState: locked, unlocked, completed.
            static constexpr const char* STATES = "LUC";
            const Platform::Label* number = button->tmp_text();
            shown.push_back(fmt::format("{}{}", number != nullptr ? number->Text() : "?",
                                        STATES[static_cast<int>(button->currentState())]));
        }
        return shown;
    }

    std::shared_ptr<CountingAdGate> m_ads = std::make_shared<CountingAdGate>();
    Data::GameScreenData m_gameScreen;
    PuzzlesManager* m_puzzles = nullptr;
    ScreenManager* m_manager = nullptr;
    PuzzlesLevelSelectionScreen* m_levels = nullptr;
    LearningLessonsScreen* m_lessons = nullptr;
    int m_started = 0;
    std::vector<std::string> m_breadcrumbs;
};

// The grid a window start shows with the states of the positions given (the rest locked).
std::vector<std::string> Expected(int start, int shown, const std::map<int, char>& states) {
    std::vector<std::string> grid;
    for (int j = 0; j < GRID; ++j) {
        if (j >= shown) {
            grid.emplace_back();
            continue;
        }
        // The states are keyed by position in the collection, counted from 0, while the label is
        // one higher: with a start of 9 and position 9 completed, the first button reads 10C.
        // Positions outside the window are left out.
        const auto found = states.find(start + j);
        grid.push_back(fmt::format("{}{}", start + j + 1, found != states.end() ? found->second : 'L'));
    }
    return grid;
}

// Adds a range, end exclusive, to the states passed in, so calls can be nested to describe several
// ranges. Where ranges overlap, the outer call wins.
std::map<int, char> Positions(int from, int to, char state, std::map<int, char> states = {}) {
    for (int i = from; i < to; ++i) states[i] = state;
    return states;
}

TEST_F(SelectionScreensTest, TheGridWindowFollowsTheCompletedRunAndKeepsFourPuzzlesOpen) {
    struct Case {
        const char* name;
        int completed;             // positions 0 .. completed-1 completed
        std::vector<int> unlocked; // stored open before the screen shows
        std::vector<int> notDone;  // holes in the completed run
        int start;
        std::map<int, char> shown;
        // Whether opening the screen should write the progress file. It should not when four
        // puzzles are open already.
        bool saves;
    };
    // With 14 completed the window still starts at 0; with 15 it starts at 9 and with 20 at 14,
    // six before the first puzzle not completed. In the gap row the run ends at position 3, so the
    // window stays at 0, and the four puzzles opened are 3, 18, 19 and 20.
    const std::vector<Case> cases{
        {"fresh", 0, {}, {}, 0, Positions(0, 4, 'U'), true},
        {"14 completed", 14, {}, {}, 0, Positions(14, 18, 'U', Positions(0, 14, 'C')), true},
        {"15 completed", 15, {}, {}, 9, Positions(15, 19, 'U', Positions(9, 15, 'C')), true},
        {"20 completed", 20, {}, {}, 14, Positions(14, 20, 'C', Positions(20, 24, 'U')), true},
        {"a gap stops the scan",
         18,
         {},
         {3},
         0,
         Positions(3, 4, 'U', Positions(18, 21, 'U', Positions(4, 18, 'C', Positions(0, 3, 'C')))),
         true},
        {"four already open", 0, {5, 7, 9, 11}, {}, 0, {{5, 'U'}, {7, 'U'}, {9, 'U'}, {11, 'U'}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one fixture, so the progress of the row before has to go first.
        Progress().ResetData();
        SetStates("e", 0, c.completed, PuzzleState::Completed);
        // Written after the completed run, because each hole overwrites a position inside it.
        for (const int hole : c.notDone) SetStates("e", hole, hole + 1, PuzzleState::Locked);
        for (const int open : c.unlocked) SetStates("e", open, open + 1, PuzzleState::Unlocked);
        // Removed just before the screen opens, so a file found afterwards was written by the
        // opening and not by an earlier step.
        std::filesystem::remove(SaveFile(std::string(Data::PlayerProgress::K_FILENAME)));
        OpenLevels(PuzzleDifficulty::Easy);
        EXPECT_EQ(Grid(), Expected(c.start, GRID, c.shown));
        EXPECT_EQ(std::filesystem::exists(SaveFile(std::string(Data::PlayerProgress::K_FILENAME))), c.saves)
            << "progress is saved exactly when a puzzle was opened";
        const auto* first = m_levels->ButtonAt(0)->dataProvider();
        ASSERT_NE(first, nullptr);
        // Checks the puzzle behind the button as well as its label: for a start of 9 the first
        // button must hold e9 as level 10.
        EXPECT_EQ(first->targetPuzzle.Id, PuzzleId("e", c.start));
        EXPECT_EQ(first->levelNumber, c.start + 1);
    }
}

TEST_F(SelectionScreensTest, AShortCollectionHidesTheRestOfTheGridAndClearsItsPuzzles) {
    // Four of six completed: at most two open (the limit is the puzzles left), the other buttons hidden.
    for (int i = 0; i < 4; ++i)
        Progress().SetPuzzleProgress(PuzzleId("i", i), PuzzleState::Completed,
                                     PuzzleDifficulty::Intermediate);
    // Fills each button with an easy puzzle first, so that the switch to the short collection has
    // something to clear.
    OpenLevels(PuzzleDifficulty::Easy);
    ASSERT_EQ(Grid()[GRID - 1], fmt::format("{}L", GRID)) << "the long collection fills the grid first";

    OpenLevels(PuzzleDifficulty::Intermediate);
    // Positions 4 and 5 are all that is left, so two puzzles open instead of four.
    EXPECT_EQ(Grid(), Expected(0, INTERMEDIATE, Positions(4, 6, 'U', Positions(0, 4, 'C'))));
    for (int j = INTERMEDIATE; j < GRID; ++j) {
        const auto* provider = m_levels->ButtonAt(j)->dataProvider();
        ASSERT_NE(provider, nullptr);
        // Hiding the button is not enough: its provider must also drop the easy puzzle, or a late
        // tap could still start it.
        EXPECT_TRUE(provider->targetPuzzle.Id.empty()) << "button " << j + 1;
        EXPECT_EQ(provider->levelNumber, 0);
    }
    // A stale tap on a hidden button starts nothing.
    m_levels->OnPuzzleTap(GRID - 1);
    EXPECT_EQ(m_ads->asked, 0);
    EXPECT_EQ(m_started, 0);
    EXPECT_EQ(m_manager->currentScreen(), ScreenType::PuzzlesLevelSelection);
}

TEST_F(SelectionScreensTest, AnOpenPuzzleStartsAfterTheInterstitialALockedOneDoesNot) {
    OpenLevels(PuzzleDifficulty::Easy);
    // With fresh progress positions 0 to 3 are open, so 6 is locked and 2, tapped below, is not.
    m_levels->OnPuzzleTap(6);
    EXPECT_EQ(m_ads->asked, 0) << "locked";

    // The gate answers that no ad was shown. The puzzle must start all the same, and the reward
    // offer is then allowed on the game screen.
    m_ads->answer = false;
    m_levels->OnPuzzleTap(2);
    EXPECT_EQ(m_ads->asked, 1);
    // No time needs to run first, because the fake gate answers inside the request.
    EXPECT_EQ(m_started, 1);
    EXPECT_EQ(m_puzzles->selectedPuzzle().Id, PuzzleId("e", 2));
    EXPECT_EQ(m_puzzles->selectedLevelNumber(), 3);
    EXPECT_TRUE(m_gameScreen.RewardOfferAllowedOnDisplay) << "no ad was shown";
    EXPECT_EQ(m_manager->ActiveScreens(), (std::vector<ScreenType>{ScreenType::Game}));
    // One entry for two taps: the tap on the locked puzzle leaves no breadcrumb.
    EXPECT_EQ(m_breadcrumbs, (std::vector<std::string>{"Tap: Puzzle Level: 3 Id: e2"}));
}

TEST_F(SelectionScreensTest, TheLessonsShowTheirCheckMarksAndStartWithoutAnAd) {
    using Gameplay::Lessons::TutorialID;
    Progress().SetTutorialCompleted(TutorialID::CHECKMATE);
    m_manager->ChangeScreen(ScreenType::LearningLessonsScreen);
    harness.RunFor(0.3);
    for (const auto& lesson : LearningLessonsScreen::Lessons()) {
        const Platform::Image* check = nullptr;
        // Finds the check mark by object name among the images below the screen; a name without a
        // match leaves the pointer null and fails the assertion with that name.
        for (const auto* image : m_lessons->GetGameObject().GetComponentsInChildren<Platform::Image>(true))
            if (image->GetGameObject().Name() == lesson.check) check = image;
        ASSERT_NE(check, nullptr) << lesson.check;
        // Checked for each lesson, so a mark that is on for a lesson not completed fails as well
        // as a missing one.
        EXPECT_EQ(check->Enabled(), lesson.id == TutorialID::CHECKMATE) << lesson.check;
    }
    EXPECT_EQ(Progress().GetTutorialProgress(TutorialID::MOVES_PAWN).completed, false);

    // A lesson the table does not have changes nothing.
    m_lessons->PlayTutorial(TutorialID::None);
    EXPECT_EQ(m_started, 0);
    EXPECT_EQ(m_manager->currentScreen(), ScreenType::LearningLessonsScreen);

    // A step left over from an earlier lesson. Starting a lesson must set it back to 0, or the new
    // one would begin in the middle.
    Data::DataManager::tutorialData().tutorialStepIndex = 3;
    m_lessons->PlayTutorial(TutorialID::CASTLING_QUEEN);
    EXPECT_EQ(m_ads->asked, 0) << "lessons start without an ad";
    EXPECT_EQ(m_started, 1);
    EXPECT_EQ(Data::DataManager::tutorialData().selectedTutorial, TutorialID::CASTLING_QUEEN);
    EXPECT_EQ(Data::DataManager::tutorialData().tutorialStepIndex, 0);
    EXPECT_EQ(Gameplay::Core::GameplayManager::Instance()->selectedGameMode(),
              Gameplay::GameMode::LearningLessons);
    // The lessons screen is closed by the start, which leaves the game alone on the stack.
    EXPECT_EQ(m_manager->ActiveScreens(), (std::vector<ScreenType>{ScreenType::Game}));
}

} // namespace
