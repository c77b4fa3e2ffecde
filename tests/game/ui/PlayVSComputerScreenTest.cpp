#include "game/ui/screens/play/PlayVSComputerScreen.h"

#include "ScreenFakes.h"
#include "fixtures/TempFolder.h"
#include "game/audio/AudioTypes.h"
#include "game/data/containers/ABTest.h"
#include "game/data/containers/ABTestData.h"
#include "game/data/containers/PlayerProgress.h"
#include "game/data/manager/DataManager.h"
#include "game/data/preferences/GamePreferences.h"
#include "game/data/screens/GameScreenData.h"
#include "game/data/screens/OfflineMenuData.h"
#include "game/data/screens/SettingsData.h"
#include "game/gameplay/core/GameplayManager.h"
#include "game/ui/screens/ScreenManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/HeadlessHarness.h"
#include "platform/core/Scene.h"
#include "platform/io/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Slider.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Torvane;
using namespace Torvane::UI;
using Data::LocalPlayAsMode;

namespace {

using Fakes::CountingAdGate;
using Fakes::StandInScreen;

// Sends press, release and click in the order of a real tap. The ASSERT returns from this helper
// only, so a missing button marks the test failed while the caller carries on.
void Click(Platform::GameObject& object) {
    Platform::Button* button = object.GetComponent<Platform::Button>();
    ASSERT_NE(button, nullptr) << object.Name();
    const Platform::PointerEventData event{};
    button->OnPointerDown(event);
    button->OnPointerUp(event);
    button->OnPointerClick(event);
}

// Returns the first match, so a name has to be unique below the root, and only objects with a
// RectTransform can be found. The search must cover inactive objects too, because tests look up
// the lock section and the play button while they are hidden.
Platform::GameObject* Find(Platform::GameObject& root, const std::string& name) {
    for (Platform::RectTransform* rect : root.GetComponentsInChildren<Platform::RectTransform>(true))
        if (rect->GetGameObject().Name() == name) return &rect->GetGameObject();
    return nullptr;
}

// The screen built alone with the live data containers, a fake ad gate and texts that are their keys.
class PlayVSComputerScreenTest : public ::testing::Test {
protected:
    // The preference store is installed before m_menuData.Load, which takes the selected level
    // from it. The manager has to exist before the context points to it, and the screen before it
    // can be registered.
    PlayVSComputerScreenTest() {
        m_store = std::make_shared<Platform::PreferenceStore>(m_folder / "preferences.json");
        Data::GamePreferences::SetStore(m_store);
        Platform::Scene& scene = m_harness.ActiveScene();
        m_data = &scene.CreateObject("data").AddComponent<Data::DataManager>();
        scene.CreateObject("gameplay").AddComponent<Gameplay::Core::GameplayManager>();
        ScreenManager::Services services;
        services.backKeyDown = [] { return false; };
        services.ads = m_ads;
        // The services are moved from here, but m_ads is a shared pointer copied into both
        // services and context, so the manager, the screen and the tests all use the same gate.
        m_manager = &scene.CreateObject("ScreenManager").AddComponent<ScreenManager>(std::move(services));
        m_menuData.Load();
        ScreenContext context;
        context.screens = m_manager;
        context.ads = m_ads;
        // Returning the key makes the expected labels independent of any translation. The Elo text
        // is the exception, because it needs a placeholder to show that the number is filled in:
        // 1000 gives "Elo 1000".
        context.text = [](std::string_view key) {
            if (key == "elo_value") return std::string("Elo {value}");
            return std::string(key);
        };
        // Reads the member at call time, so a test can change the direction after the screen is
        // built.
        context.rightToLeft = [this] { return m_rightToLeft; };
        context.playSound = [this](Audio::SoundType sound) { m_sounds.push_back(sound); };
        // The records are passed by address: the screen changes the fixture's own objects, and the
        // tests inspect them directly.
        context.records.offlineMenu = &m_menuData;
        context.records.settings = &m_settings;
        context.records.gameScreen = &m_gameScreen;
        context.data = m_data;
        context.startGame = [this] { ++m_started; };
        context.breadcrumb = [this](std::string_view text) { m_breadcrumbs.emplace_back(text); };
        m_manager->RegisterScreen(ScreenType::MainMenu, "MainMenu",
                                  ScreenBase::Create<StandInScreen>(scene.CreateObject("MainMenu"), 100,
                                                                    context, ScreenType::MainMenu));
        m_screen =
            &ScreenBase::Create<PlayVSComputerScreen>(scene.CreateObject("PlayVSComputer"), 100, context);
        m_manager->RegisterScreen(ScreenType::PlayVSComputer, "PlayVSComputer", *m_screen);
        m_harness.Step();
    }
    // Reset is static and acts on state beyond this fixture. It runs in the destructor body,
    // before the harness and the other members are destroyed.
    ~PlayVSComputerScreenTest() override { Platform::Screen::Reset(); }

    // Replaces the whole record, so counts that are not passed go back to zero. The index must
    // exist in the progress table. The change reaches the labels only when the screen next reads
    // the level, so call this before Open or before a slider move.
    void SetLevel(int index, bool locked, int won = 0, int draw = 0, int lost = 0) {
        Data::LevelProgress* level = Data::DataManager::playerProgress().GetLevelProgress(index);
        ASSERT_NE(level, nullptr);
        *level = Data::LevelProgress(locked);
        level->GamesWon = won;
        level->GamesDraw = draw;
        level->GamesLost = lost;
    }

    // The main menu is shown first so that going back has a screen to return to. The half second
    // lets the change finish before the current screen is checked.
    void Open() {
        m_manager->ShowScreen(ScreenType::MainMenu);
        m_manager->ChangeScreen(ScreenType::PlayVSComputer);
        m_harness.RunFor(0.5);
        ASSERT_EQ(m_manager->currentScreen(), ScreenType::PlayVSComputer);
    }

    // Returns a reference and so cannot report a missing part as null: it records a failure and
    // falls back to the screen's own object, which lets the test run on without a crash.
    Platform::GameObject& Part(const std::string& name) {
        Platform::GameObject* found = Find(m_screen->GetGameObject(), name);
        EXPECT_NE(found, nullptr) << name;
        return found != nullptr ? *found : m_screen->GetGameObject();
    }
    std::string TextOf(const std::string& name) {
        const Platform::Label* label = Part(name).GetComponent<Platform::Label>();
        return label != nullptr ? label->Text() : "<no label " + name + ">";
    }
    // Throws because the ASSERT macros cannot be used in a function that returns a value; gtest
    // reports the exception as a failure of the running test.
    Platform::Slider& Slider() {
        Platform::Slider* slider = m_screen->DifficultySlider();
        if (slider == nullptr) throw std::logic_error("no slider");
        return *slider;
    }

    // Declared first, so the folder exists before the store is given a path in it and is removed
    // after the members below are gone.
    Testing::TempFolder m_folder;
    Platform::HeadlessHarness m_harness;
    std::shared_ptr<Platform::PreferenceStore> m_store;
    // Tests set the gate's answer and read how often it was asked.
    std::shared_ptr<CountingAdGate> m_ads = std::make_shared<CountingAdGate>();
    Data::DataManager* m_data = nullptr;
    Data::OfflineMenuData m_menuData;
    Data::SettingsData m_settings;
    Data::GameScreenData m_gameScreen;
    ScreenManager* m_manager = nullptr;
    PlayVSComputerScreen* m_screen = nullptr;
    bool m_rightToLeft = false;
    int m_started = 0;
    std::vector<Audio::SoundType> m_sounds;
    std::vector<std::string> m_breadcrumbs;
};

// Progress is set so that each rate has a different cause: level 2 won 2 of 3 games (66.7%), level
// 3 won 1 and drew 1 (50%, so a draw counts as a game played), level 0 has no games and must give
// 0% without a division by zero.
TEST_F(PlayVSComputerScreenTest, TheSliderShowsTheLevelsNameEloAndRecord) {
    SetLevel(0, false);
    SetLevel(2, false, 2, 0, 1);
    SetLevel(3, false, 1, 1, 0);
    SetLevel(9, true, 0, 0, 4);
    Open();
    struct Case {
        float slider;
        bool rightToLeft;
        bool elo;
        const char* level;
        const char* won;
        const char* rate;
        bool locked;
    };
    // The number shown is the index plus one, so slider 3 reads "4". Right to left swaps number
    // and name, and count and caption, but leaves the Elo line alone. For 2.5, rounding to even
    // picks index 2 and shows "3"; rounding up would show level 4.
    const Case cases[] = {
        {0.0f, false, false, "1 - difficulty_name_1_upper", "games_won 0", "win_rate 0%", false},
        {2.0f, false, false, "3 - difficulty_name_3_upper", "games_won 2", "win_rate 66.7%", false},
        {3.0f, false, true, "4 - difficulty_name_4_upper\nElo 1000", "games_won 1", "win_rate 50%", false},
        {3.0f, true, true, "difficulty_name_4_upper - 4\nElo 1000", "1 games_won", "50% win_rate", false},
        // The slider stops at the table's end: Elo and name of the last level, not past it.
        {14.0f, false, true, "10 - difficulty_name_10_upper\nElo 2300", "games_won 0", "win_rate 0%", true},
        {2.5f, false, false, "3 - difficulty_name_3_upper", "games_won 2", "win_rate 66.7%", false},
    };
    for (const Case& c : cases) {
        m_rightToLeft = c.rightToLeft;
        Data::DataManager::abTestData().SetABTest(
            {Data::ABTestId::ELO_RATINGS, c.elo ? Data::ABGroup::B : Data::ABGroup::A});
        // Moving the slider silently and then calling the handler runs it exactly once per row,
        // even where two rows in succession use the same value, as the two with 3.0 do. The
        // direction and test group are set before this because the handler writes the labels.
        Slider().SetValueWithoutNotify(c.slider);
        // The slider reports its value as it is; the level takes it rounded halves to even.
        m_screen->OnDifficultyChanged(c.slider);
        const std::string label = "slider " + std::to_string(c.slider) + (c.rightToLeft ? " rtl" : "");
        EXPECT_EQ(TextOf("m_label_difficulty"), c.level) << label;
        EXPECT_EQ(TextOf("m_text_gamesWon"), c.won) << label;
        EXPECT_EQ(TextOf("m_text_winRate"), c.rate) << label;
        EXPECT_EQ(Part("m_LockSection").ActiveSelf(), c.locked) << label;
        EXPECT_EQ(Part("m_btn_play").ActiveSelf(), !c.locked) << label;
    }
    // The last row went back to index 2, so these are that level's counts: one loss, no draws.
    EXPECT_EQ(TextOf("m_text_gamesLost"), "games_lost 1");
    EXPECT_EQ(TextOf("m_text_gamesDraw"), "games_draw 0");
    // One decimal at most, and a zero decimal is dropped: 66.67 becomes "66.7", while 100 stays
    // "100".
    EXPECT_EQ(PlayVSComputerScreen::FormatRate(200.0 / 3.0), "66.7");
    EXPECT_EQ(PlayVSComputerScreen::FormatRate(100.0 / 3.0), "33.3");
    EXPECT_EQ(PlayVSComputerScreen::FormatRate(100.0), "100");
}

// The table ends at index 9, so a stored 200 has to come out as 9 in the record, in the label and
// in the stored preference after a start.
TEST_F(PlayVSComputerScreenTest, AStoredLevelPastTheTableShowsTheLastLevel) {
    Data::GamePreferences::SetSelectedAILevelIndex(200);
    m_menuData.Load();
    SetLevel(9, false, 3, 0, 0);
    Open();
    EXPECT_EQ(m_menuData.selectedDifficultyIndex, 9);
    EXPECT_EQ(TextOf("m_label_difficulty"), "10 - difficulty_name_10_upper");
    EXPECT_EQ(TextOf("m_text_gamesWon"), "games_won 3");

    // Again with the slider already at the last level (nothing moves it): the start stores the last level.
    m_screen->ScreenGoBack();
    m_harness.RunFor(0.5);
    // Written straight into the record, so this time Load has no chance to correct the value.
    m_menuData.selectedDifficultyIndex = 200;
    Open();
    m_screen->Play();
    EXPECT_EQ(m_started, 1);
    EXPECT_EQ(Data::GamePreferences::SelectedAILevelIndex(), 9);
}

TEST_F(PlayVSComputerScreenTest, ALockedLevelShowsTheLockStoresNothingAndRefusesTheStart) {
    SetLevel(0, false);
    SetLevel(1, false);
    SetLevel(5, true);
    Open();
    Slider().SetValue(1.0f);
    EXPECT_EQ(Data::GamePreferences::SelectedAILevelIndex(), 1);
    // Drops the sounds of opening and of the first move, leaving exactly one expected for the move
    // to the locked level.
    m_sounds.clear();
    Slider().SetValue(5.0f);
    EXPECT_EQ(m_sounds, std::vector<Audio::SoundType>{Audio::SoundType::Slider});
    EXPECT_TRUE(m_screen->IsSelectedLevelLocked());
    EXPECT_TRUE(Part("m_LockSection").ActiveSelf());
    EXPECT_FALSE(Part("m_btn_play").ActiveSelf());
    // The record follows the slider to 5 while the preference stays at 1, the last unlocked level
    // chosen, so a locked level is never what gets stored.
    EXPECT_EQ(m_menuData.selectedDifficultyIndex, 5);
    EXPECT_EQ(Data::GamePreferences::SelectedAILevelIndex(), 1);

    // Called directly because the button is hidden. The refusal therefore has to sit in Play
    // itself, and it must come before the ad gate is asked.
    m_screen->Play();
    m_harness.RunFor(0.5);
    EXPECT_EQ(m_ads->asked, 0);
    EXPECT_EQ(m_started, 0);
    EXPECT_EQ(m_manager->currentScreen(), ScreenType::PlayVSComputer);
}

TEST_F(PlayVSComputerScreenTest, PlayStartsTheGameAtTheChosenLevelAndColour) {
    for (int i = 0; i < 5; ++i) SetLevel(i, false);
    Data::GamePreferences::SetDecreaseAIDifficultyIndex(2);
    Open();
    Slider().SetValue(4.0f);
    Click(Part("m_btn_PlayAs_black"));
    EXPECT_EQ(m_menuData.playAsMode, LocalPlayAsMode::Black);
    // The colour alone is not stored until the game starts (or the level moves).
    EXPECT_EQ(Data::GamePreferences::SelectedModeIndex(), static_cast<int>(LocalPlayAsMode::White));

    // With no interstitial the game must still start: the gate is asked once, and its answer does
    // not hold the start back.
    m_ads->answer = false;
    Click(Part("m_btn_play"));
    EXPECT_EQ(m_ads->asked, 1);
    EXPECT_EQ(m_started, 1);
    EXPECT_EQ(Data::GamePreferences::SelectedAILevelIndex(), 4);
    EXPECT_EQ(Data::GamePreferences::SelectedModeIndex(), static_cast<int>(LocalPlayAsMode::Black));
    // The decrease held for another level: cleared.
    EXPECT_EQ(Data::GamePreferences::DecreaseAIDifficultyIndex(), Data::GamePreferences::NONE_INDEX);
    // The flag is the opposite of the gate's answer: false here allows the reward offer, and true
    // in the second start below withdraws it.
    EXPECT_TRUE(m_gameScreen.RewardOfferAllowedOnDisplay);
    EXPECT_EQ(Gameplay::Core::GameplayManager::Instance()->selectedGameMode(), Gameplay::GameMode::HumanVSAI);
    // The slider move leaves no breadcrumb; only the two taps do, in order.
    EXPECT_EQ(m_breadcrumbs, (std::vector<std::string>{"Tap: PlayAsBlack", "Tap: Play"}));
    // No game screen yet: the manager keeps this screen up.
    m_harness.RunFor(0.5);
    EXPECT_EQ(m_manager->currentScreen(), ScreenType::PlayVSComputer);

    // With one, the start closes this screen into it after the interstitial.
    m_manager->RegisterScreen(ScreenType::Game, "Game",
                              ScreenBase::Create<StandInScreen>(m_harness.ActiveScene().CreateObject("Game"),
                                                                100, m_screen->Context(), ScreenType::Game));
    m_ads->answer = true;
    Click(Part("m_btn_play"));
    m_harness.RunFor(0.5);
    EXPECT_EQ(m_ads->asked, 2);
    EXPECT_EQ(m_started, 2);
    EXPECT_FALSE(m_gameScreen.RewardOfferAllowedOnDisplay);
    EXPECT_EQ(m_manager->currentScreen(), ScreenType::Game);
}

// Starting from Random, the clicks go to White, Random and Black, so each one changes the mode and
// a button that does nothing would be noticed.
TEST_F(PlayVSComputerScreenTest, TheColourButtonsAndBackReachTheirRecordsAndTheMenu) {
    SetLevel(0, false);
    m_menuData.playAsMode = LocalPlayAsMode::Random;
    Open();
    // The trailing space in the white button's breadcrumb is part of the expected text, as the
    // comparison is exact.
    const struct {
        const char* button;
        LocalPlayAsMode mode;
        const char* crumb;
    } cases[] = {{"m_btn_PlayAs_white", LocalPlayAsMode::White, "Tap: PlayAsWhite "},
                 {"m_btn_PlayAs_random", LocalPlayAsMode::Random, "Tap: PlayAsRandom"},
                 {"m_btn_PlayAs_black", LocalPlayAsMode::Black, "Tap: PlayAsBlack"}};
    for (const auto& c : cases) {
        Click(Part(c.button));
        EXPECT_EQ(m_menuData.playAsMode, c.mode) << c.button;
        EXPECT_EQ(m_breadcrumbs.back(), c.crumb);
    }
    m_screen->ScreenGoBack();
    m_harness.RunFor(0.5);
    EXPECT_EQ(m_manager->currentScreen(), ScreenType::MainMenu);
}

} // namespace
