#include "ScreenFakes.h"
#include "game/data/preferences/GamePreferences.h"
#include "game/data/screens/GameScreenData.h"
#include "game/ui/screens/HeaderScreen.h"
#include "game/ui/screens/OfflineMenuScreen.h"
#include "game/ui/screens/ScreenManager.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/HeadlessHarness.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Torvane;
using namespace Torvane::UI;

namespace {

using Fakes::CountingAdGate;
using Fakes::StandInScreen;

// The main menu and the header built alone with fakes: no data, no localisation, texts are their keys.
class MainMenuTest : public ::testing::Test {
protected:
    // The manager has to exist before the context, which carries a pointer to it, and the context
    // before the screens built from it. The menu is shown last and given half a second, so each
    // test starts with it open.
    MainMenuTest() {
        Platform::Scene& scene = m_harness.ActiveScene();
        ScreenManager::Services services;
        // No back key ever comes from the input here, so screens close only when a test asks for
        // it.
        services.backKeyDown = [] { return false; };
        services.ads = m_ads;
        m_manager = &scene.CreateObject("ScreenManager").AddComponent<ScreenManager>(std::move(services));
        ScreenContext context;
        context.screens = m_manager;
        // The text is the language followed by the key in angle brackets, as in
        // ar<menu_play_computer>, so a label reveals both the key it asked for and the language it
        // asked in. The language is read on each call, so a later change to the field takes effect
        // when the menu fetches its texts again.
        context.text = [this](std::string_view key) { return fmt::format("{}<{}>", m_language, key); };
        context.subscribeLanguageChanged = [this](std::function<void()> action) {
            return m_languageChanged.Subscribe(std::move(action));
        };
        context.startGame = [this] { ++m_started; };
        context.rightToLeft = [this] { return m_rightToLeft; };
        context.breadcrumb = [this](std::string_view text) { m_breadcrumbs.emplace_back(text); };
        // The menu writes into the fixture's own record, which lets a test read the reward offer
        // flag after a game starts.
        context.records.gameScreen = &m_gameScreen;
        m_menu = &ScreenBase::Create<OfflineMenuScreen>(scene.CreateObject("MainMenu"), 100, context);
        m_manager->RegisterScreen(ScreenType::MainMenu, "MainMenu", *m_menu);
        m_manager->RegisterScreen(
            ScreenType::Game, "Game",
            ScreenBase::Create<StandInScreen>(scene.CreateObject("Game"), 100, context, ScreenType::Game));
        m_header = &ScreenBase::Create<HeaderScreen>(scene.CreateObject("Header"), 150, context);
        m_manager->SetHeader(*m_header);
        m_harness.Step();
        m_manager->ShowScreen(ScreenType::MainMenu);
        m_harness.RunFor(0.5);
    }

    Platform::HeadlessHarness m_harness;
    std::shared_ptr<CountingAdGate> m_ads = std::make_shared<CountingAdGate>();
    Data::GameScreenData m_gameScreen;
    ScreenManager* m_manager = nullptr;
    OfflineMenuScreen* m_menu = nullptr;
    HeaderScreen* m_header = nullptr;
    int m_started = 0;
    bool m_rightToLeft = false;
    std::string m_language;
    Platform::Event<> m_languageChanged;
    std::vector<std::string> m_breadcrumbs;
};

// The labels are compared in the order the component search returns them, so moving a button in
// the hierarchy changes the expected list. The header sits on its own object and adds no labels
// here.
TEST_F(MainMenuTest, TheMenuShowsItsTextsAndTheHeaderStaysUp) {
    std::vector<std::string> texts;
    for (const Platform::Label* label : m_menu->GetGameObject().GetComponentsInChildren<Platform::Label>())
        texts.push_back(label->Text());
    EXPECT_EQ(texts, (std::vector<std::string>{"<menu_play_computer>", "<menu_puzzles>", "<menu_two_players>",
                                               "<menu_lessons>", "<promo_ombrel>", "<promo_fennick>",
                                               "<promo_sarnot>", "<promo_quessa>", "<promo_lintrap>",
                                               "<more_games>"}));
    EXPECT_TRUE(m_header->isDisplaying());
    EXPECT_EQ(m_manager->ActiveScreens(), (std::vector<ScreenType>{ScreenType::MainMenu}));
}

TEST_F(MainMenuTest, RightToLeftMirrorsTheLayoutButNotTheTextsOrTheLogo) {
    auto turn = [](const Platform::Component& c) { return c.GetTransform().LocalEulerAngles().y; };
    const Platform::RectTransform* panel = m_menu->screenObj();
    ASSERT_NE(panel, nullptr);
    Platform::GameObject* logo = m_harness.GetRuntime().FindObjectByName("Logo");
    ASSERT_NE(logo, nullptr);
    EXPECT_FLOAT_EQ(turn(*panel), 0.0f);

    m_rightToLeft = true;
    // The flag is changed without raising the language event, so closing and showing the menu
    // again is what makes it read the new direction.
    m_manager->CloseScreen(1);
    m_manager->ShowScreen(ScreenType::MainMenu);
    EXPECT_TRUE(m_menu->IsMirrored());
    EXPECT_FLOAT_EQ(turn(*panel), -180.0f);
    // The logo's own half turn cancels that of the panel: -180 and -180 make a full turn. The
    // labels below are turned back in the same way.
    EXPECT_FLOAT_EQ(logo->GetTransform().LocalEulerAngles().y, -180.0f) << "turned back, so it reads";
    for (const Platform::Label* label : m_menu->GetGameObject().GetComponentsInChildren<Platform::Label>())
        EXPECT_FLOAT_EQ(turn(*label), -180.0f) << label->Text();

    m_rightToLeft = false;
    m_manager->CloseScreen(1);
    m_manager->ShowScreen(ScreenType::MainMenu);
    EXPECT_FLOAT_EQ(turn(*panel), 0.0f);
    EXPECT_FLOAT_EQ(logo->GetTransform().LocalEulerAngles().y, 0.0f);
}

TEST_F(MainMenuTest, AChangeOfLanguageRewritesTheTextsAndTheDirection) {
    m_language = "ar";
    m_rightToLeft = true;
    // Both fields are set before the event is raised, since the menu reads them while handling it.
    // The menu is not reopened, so the new text and direction come from the event alone.
    m_languageChanged.Raise();
    const Platform::Label* first = m_menu->GetGameObject().GetComponentsInChildren<Platform::Label>().front();
    EXPECT_EQ(first->Text(), "ar<menu_play_computer>");
    EXPECT_TRUE(m_menu->IsMirrored());
}

TEST_F(MainMenuTest, TwoPlayersStartAfterTheInterstitial) {
    // The first pass has the ad shown and the second has it refused. The game opens in both, and
    // only the reward offer flag differs: an ad that was shown turns it off.
    for (const bool shown : {true, false}) {
        m_ads->answer = shown;
        // The second pass begins on the game screen left by the first, so the menu is brought back
        // before the next tap.
        m_manager->CloseScreen(1);
        m_manager->ShowScreen(ScreenType::MainMenu);
        m_menu->PlayLocal();
        EXPECT_EQ(m_manager->ActiveScreens(), (std::vector<ScreenType>{ScreenType::Game}));
        EXPECT_EQ(m_gameScreen.RewardOfferAllowedOnDisplay, !shown) << "the reward offer waits after an ad";
    }
    // One request and one start per pass, so a refused ad neither blocks the game nor is asked for
    // again.
    EXPECT_EQ(m_ads->asked, 2);
    EXPECT_EQ(m_started, 2);
}

TEST_F(MainMenuTest, ButtonsOfScreensNotBuiltLeaveTheMenuUp) {
    Platform::LogCapture log;
    m_menu->PlayVSComputer();
    m_menu->PlayPuzzles();
    m_menu->PlayTutorial();
    EXPECT_EQ(m_manager->ActiveScreens(), (std::vector<ScreenType>{ScreenType::MainMenu}));
    // One line for each of the three taps: the manager turns the request down and leaves the menu
    // as the active screen.
    EXPECT_EQ(log.Count("not a registered screen"), 3);
    EXPECT_EQ(m_ads->asked, 0) << "no ad for menu screens";
    // Of the three handlers only the puzzles one leaves a breadcrumb through the context.
    EXPECT_EQ(m_breadcrumbs, (std::vector<std::string>{"Tap: Puzzles"}));
}

// The settings screen is not registered here, so the logged line is the sign that a tap got
// through. None may appear during the lock of 0.15 seconds, and exactly one after the wait of 0.2.
TEST_F(MainMenuTest, TheHeaderSettingsButtonWaitsForTheBackKeyLock) {
    Platform::LogCapture log;
    m_manager->LockAndroidBackButton(0.15);
    m_header->OnSettingsTap();
    EXPECT_EQ(log.Count("not a registered screen"), 0) << "nothing happens within the lock";
    m_harness.RunFor(0.2);
    m_header->OnSettingsTap();
    EXPECT_EQ(log.Count("not a registered screen"), 1);
    EXPECT_EQ(m_manager->ActiveScreens(), (std::vector<ScreenType>{ScreenType::MainMenu}));
}

TEST_F(MainMenuTest, WithOneAvatarTheAvatarButtonKeepsIndexZero) {
    m_header->OnAvatarTap();
    m_header->OnAvatarTap();
    EXPECT_EQ(Data::GamePreferences::AvatarIndex(), 0);
    // The two breadcrumbs prove that both taps were handled, so the index of 0 is not just the
    // result of ignored input.
    EXPECT_EQ(m_breadcrumbs, (std::vector<std::string>{"Tap: Avatar (Header)", "Tap: Avatar (Header)"}));
}

} // namespace
