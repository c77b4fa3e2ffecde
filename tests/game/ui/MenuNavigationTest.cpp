// Pointer-only navigation in the real game scene: from the main menu to every menu screen and back, by the
// back button and by Escape, with presses at the buttons' places on the screen.
#include "fixtures/TempFolder.h"
#include "game/app/GameScene.h"
#include "game/data/containers/ABTest.h"
#include "game/data/containers/ABTestData.h"
#include "game/data/manager/DataManager.h"
#include "game/ui/screens/ScreenBase.h"
#include "game/ui/screens/ScreenManager.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/GameObject.h"
#include "platform/core/HeadlessHarness.h"
#include "platform/core/Scene.h"
#include "platform/core/Task.h"
#include "platform/io/PreferenceStore.h"
#include "platform/ui/PointerInput.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Torvane;
using UI::ScreenType;

namespace {

// Loads the game scene with its data in a temporary folder and a silent audio backend, then drives
// it through queued input only. Presses are aimed at objects found by name on the top screen, so
// renaming a button in the scene breaks the route that uses it.
class MenuNavigationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The size is global state, so it is set before the scene is laid out and put back in
        // TearDown, or it would carry over into later tests.
        Platform::Screen::SetSize(1242, 2688);
        App::GameServices services;
        services.dataFolder = m_folder.Path();
        services.preferences = std::make_shared<Platform::PreferenceStore>(m_folder / "preferences.json");
        services.audio =
            std::make_shared<Platform::AudioEngine>(std::make_shared<Platform::NullAudioBackend>());
        services.app = {"navigation", "en"};
        App::RegisterGameScene(m_harness.Scenes(), App::GAME_SCENE, std::move(services));
        ASSERT_TRUE(m_harness.Scenes().LoadScene(std::string(App::GAME_SCENE)));
        ASSERT_NE(Data::DataManager::Instance(), nullptr);
        // The load moves forward only while the harness runs, so it is stepped until the task
        // completes or the limit of 600 is reached. The menu is shown only after that.
        Platform::Task<> loading = Data::DataManager::Instance()->Initialize();
        ASSERT_TRUE(m_harness.RunUntil([&] { return loading.IsCompleted(); }, 600));
        m_input = std::make_unique<Platform::PointerInput>(m_harness.GetRuntime());
        m_screens = UI::ScreenManager::Instance();
        ASSERT_NE(m_screens, nullptr);
        m_screens->ShowScreen(ScreenType::MainMenu);
        Settle();
    }
    void TearDown() override { Platform::Screen::Reset(); }

    // Gives a screen change time to finish, so that the next press meets the new screen and not
    // one still on its way in or out.
    void Settle() { m_harness.RunFor(0.6); }

    // A press and release at the middle of the named part of the screen on top.
    void Press(const std::string& name) {
        // A failed assertion in here leaves only this helper. The check of the top screen after
        // the press is what ends the test.
        const UI::ScreenBase* top = m_screens->GetScreenRef(m_screens->currentScreen());
        ASSERT_NE(top, nullptr);
        // The search covers the children of the top screen, and if several share the name the last
        // one found is pressed.
        const Platform::RectTransform* target = nullptr;
        for (const Platform::RectTransform* rect :
             top->GetGameObject().GetComponentsInChildren<Platform::RectTransform>())
            if (rect->GetGameObject().Name() == name) target = rect;
        ASSERT_NE(target, nullptr) << name << " on " << m_screens->NameOf(m_screens->currentScreen());
        // Each corner adds a quarter of its coordinates, which gives the middle: corners at x 0,
        // 0, 100 and 100 sum to 50. Taking the screen corners accounts for the layout, so the
        // press lands where a player would touch.
        Platform::Vector2 centre{};
        for (const Platform::Vector2 corner : target->ScreenCorners()) {
            centre.x += corner.x / 4;
            centre.y += corner.y / 4;
        }
        // Press and release are both queued ahead of the single step, at the same point.
        m_input->QueuePointerDown(centre);
        m_input->QueuePointerUp(centre);
        m_harness.Step();
        Settle();
    }
    void Escape() {
        // The key enters through the input queue, the way a real one does, rather than by calling
        // the manager.
        m_input->QueueBackKey();
        m_harness.Step();
        Settle();
    }

    ScreenType Top() const { return m_screens->currentScreen(); }

    // The history must be empty as well as the menu on top, or a later back press could return to
    // a screen already left.
    void ExpectHome() const {
        EXPECT_EQ(m_screens->ActiveScreens(), (std::vector<ScreenType>{ScreenType::MainMenu}));
        EXPECT_TRUE(m_screens->ScreensHistory().empty());
    }

    // Members are destroyed in reverse order, so the input goes before the harness whose runtime
    // it was given, and the folder outlives the scene that stores its data there.
    Testing::TempFolder m_folder;
    Platform::HeadlessHarness m_harness;
    std::unique_ptr<Platform::PointerInput> m_input;
    UI::ScreenManager* m_screens = nullptr;
};

TEST_F(MenuNavigationTest, EveryMenuScreenIsReachedAndLeftByButtonAndByEscape) {
    struct Route {
        const char* card;
        // The screens on the way in: the card opens the first, then each press opens the next.
        std::vector<ScreenType> screens;
        // One entry fewer than the screens, because the card itself opens the first. For the
        // puzzles, the card opens the difficulty selection and the press at index 0 opens the
        // screen at index 1.
        std::vector<const char*> presses;
    };
    const std::vector<Route> routes{
        {"PlayVSComputer", {ScreenType::PlayVSComputer}, {}},
        {"PlayPuzzles",
         {ScreenType::PuzzlesDifficultySelection, ScreenType::PuzzlesLevelSelection},
         {"m_btn_intermediate"}},
        {"PlayTutorial", {ScreenType::LearningLessonsScreen}, {}},
    };
    // Every route is walked twice in the same scene, first with the back button and then with
    // Escape, so each walk also depends on the one before it having left the menu clean.
    for (const bool byEscape : {false, true})
        for (const Route& route : routes) {
            SCOPED_TRACE(std::string(route.card) + (byEscape ? " by Escape" : " by button"));
            Press(route.card);
            ASSERT_EQ(Top(), route.screens.front());
            for (std::size_t i = 0; i < route.presses.size(); ++i) {
                Press(route.presses[i]);
                ASSERT_EQ(Top(), route.screens[i + 1]);
            }
            // Back, one screen at a time, to the menu.
            for (auto screen = route.screens.rbegin(); screen != route.screens.rend(); ++screen) {
                // The screens are checked in reverse, so a back step that skips one or stays in
                // place fails at that screen.
                ASSERT_EQ(Top(), *screen);
                if (byEscape)
                    Escape();
                else
                    Press("m_btn_back");
            }
            ASSERT_EQ(Top(), ScreenType::MainMenu);
            ExpectHome();
        }
}

TEST_F(MenuNavigationTest, InTheLevelsFirstGroupThePuzzlesSkipTheDifficulty) {
    // The group is set with the menu already up, so the route has to be chosen when the card is
    // pressed.
    Data::DataManager::abTestData().SetABTest({Data::ABTestId::Puzzles_DifficultyLevels, Data::ABGroup::B});
    Press("PlayPuzzles");
    ASSERT_EQ(Top(), ScreenType::PuzzlesLevelSelection);
    Press("m_btn_back");
    ExpectHome();
    // The second visit shows that leaving the level selection goes straight home and that the
    // shortcut still holds, this time with Escape.
    Press("PlayPuzzles");
    ASSERT_EQ(Top(), ScreenType::PuzzlesLevelSelection);
    Escape();
    ExpectHome();
}

} // namespace
