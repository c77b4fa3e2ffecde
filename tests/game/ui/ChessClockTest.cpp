/*
 * Runs a chess clock's count-down in a headless runtime and checks its face, its pause and its
 * time-out event. Game time drives the count while the application runs; time spent in the
 * background is taken off when the application resumes. The set-up therefore needs a game manager,
 * which has the resume event, and a preference store put in place before it. The clock is used in
 * a fixed order: set the seconds, start, then pause, reset or let it time out.
 */
#include "game/ui/components/ChessClockController.h"

#include "fixtures/TempFolder.h"
#include "game/core/GameManager.h"
#include "game/data/preferences/GamePreferences.h"
#include "platform/core/GameObject.h"
#include "platform/core/HeadlessHarness.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/io/PreferenceStore.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

using namespace Torvane;
using Utility::UI::ChessClockController;

namespace {

class ChessClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Preferences go to a temporary folder, so a test neither reads nor changes a user's real
        // settings.
        m_store = std::make_shared<Platform::PreferenceStore>(m_folder / "preferences.json");
        Data::GamePreferences::SetStore(m_store);
        m_manager = &m_harness.ActiveScene().CreateObject("GameManager").AddComponent<Core::GameManager>();
        Platform::GameObject& object = m_harness.ActiveScene().CreateObject("WhiteClock");
        object.AddComponent<Platform::RectTransform>();
        m_label = &object.AddComponent<Platform::Label>();
        m_clock = &object.AddComponent<ChessClockController>();
        m_clock->m_text = Platform::Handle<Platform::Label>::From(*m_label);
        m_timeout = m_clock->ev_OnTimeout.Subscribe([this] { ++m_timeouts; });
        m_harness.Step();
    }
    // The screen state is static and outlives the fixture, so it is reset here to keep one test
    // from affecting the next.
    void TearDown() override { Platform::Screen::Reset(); }

    // Steps frame by frame for `seconds` and notes every face that was shown, without repeats.
    std::vector<std::string> FacesOver(double seconds) {
        // The list begins with the face already shown, so two calls in a row repeat the face on
        // which the first one ended.
        std::vector<std::string> faces{m_label->Text()};
        const double end = m_harness.GetTime().GameTime() + seconds;
        while (m_harness.GetTime().GameTime() < end) {
            m_harness.Step();
            if (m_label->Text() != faces.back()) faces.push_back(m_label->Text());
        }
        return faces;
    }

    Testing::TempFolder m_folder;
    Platform::HeadlessHarness m_harness;
    std::shared_ptr<Platform::PreferenceStore> m_store;
    Core::GameManager* m_manager = nullptr;
    Platform::Label* m_label = nullptr;
    ChessClockController* m_clock = nullptr;
    Platform::EventSubscription m_timeout;
    int m_timeouts = 0;
};

TEST(ChessClockFace, ShowsMinutesAndTwoDigitSeconds) {
    // 75 s is one minute and 15 s. Minutes are not padded, seconds are, and a negative count shows
    // as 0:00.
    const struct {
        int seconds;
        const char* face;
    } cases[] = {{75, "1:15"}, {5, "0:05"}, {600, "10:00"}, {0, "0:00"}, {-30, "0:00"}, {59, "0:59"}};
    for (const auto& c : cases) EXPECT_EQ(ChessClockController::Face(c.seconds), c.face) << c.seconds;
}

TEST_F(ChessClockTest, CountsDownASecondAtATimeAndTimesOutOnceAfterZeroIsShown) {
    EXPECT_EQ(m_label->Text(), "");
    m_clock->SetSeconds(3);
    // Setting the seconds doesn't touch the label; the face first appears on start.
    EXPECT_EQ(m_label->Text(), "");
    m_clock->StartTimer();
    m_clock->StartTimer();
    EXPECT_TRUE(m_clock->IsRunning());
    EXPECT_EQ(m_label->Text(), "0:03");

    // One count-down although started twice: a face a second, and no time-out before the last.
    EXPECT_EQ(FacesOver(2.95), (std::vector<std::string>{"0:03", "0:02", "0:01"}));
    EXPECT_EQ(m_timeouts, 0);
    EXPECT_EQ(FacesOver(2.0), (std::vector<std::string>{"0:01", "0:00"}));
    EXPECT_EQ(m_timeouts, 1);
    EXPECT_TRUE(m_clock->IsTimeout());
    EXPECT_FALSE(m_clock->IsRunning());
    m_harness.RunFor(2.0);
    EXPECT_EQ(m_timeouts, 1);
}

TEST_F(ChessClockTest, PauseHoldsTheCountAndOnlyAppliesToARunningClock) {
    Platform::LogCapture log;
    // The clock hasn't been started, so the pause is neither applied nor logged.
    m_clock->PauseTimer(true);
    EXPECT_FALSE(m_clock->IsPaused());
    EXPECT_FALSE(log.Contains("[ChessClock]"));

    m_clock->SetSeconds(10);
    m_clock->StartTimer();
    m_harness.RunFor(2.0);
    m_clock->PauseTimer(true);
    EXPECT_TRUE(log.Contains("[ChessClock] Pause Timer (WhiteClock) Value: True"));
    const int held = m_clock->Seconds();
    m_harness.RunFor(5.0);
    // The second under way when the pause came may still finish; nothing more.
    EXPECT_GE(m_clock->Seconds(), held - 1);
    const int resumedAt = m_clock->Seconds();
    m_clock->PauseTimer(false);
    EXPECT_TRUE(log.Contains("[ChessClock] Pause Timer (WhiteClock) Value: False"));
    // A frame to see the pause lifted, then a second a step.
    m_harness.RunFor(3.1);
    EXPECT_EQ(m_clock->Seconds(), resumedAt - 3);

    m_clock->ResetTimer();
    EXPECT_FALSE(m_clock->IsRunning());
    // A reset empties the label instead of showing 0:00, and ends the count without a time-out.
    EXPECT_EQ(m_label->Text(), "");
    m_harness.RunFor(3.0);
    EXPECT_EQ(m_timeouts, 0);
}

TEST_F(ChessClockTest, TimeInTheBackgroundCountsByTheMonotonicClock) {
    m_clock->SetSeconds(60);
    m_clock->StartTimer();
    // A wall-clock change while away (a daylight-saving switch, the player setting the clock back) is not
    // time spent.
    m_harness.GetRuntime().SetApplicationPaused(true);
    // 20.4 s away takes 20 whole seconds off the 60. The clock changes below would give a very
    // different result if local or UTC time were used.
    m_harness.GetClock().Advance(20.4);
    m_harness.GetClock().SetLocalOffset(std::chrono::minutes{-120});
    m_harness.GetClock().SetUtcNow(m_harness.GetClock().UtcNow() - std::chrono::hours{5});
    m_harness.GetRuntime().SetApplicationPaused(false);
    m_harness.Step(2);
    EXPECT_EQ(m_clock->Seconds(), 40);
    EXPECT_EQ(m_label->Text(), "0:40");

    // A resume with no pause before it (no previous time) takes nothing off.
    m_manager->OnApplicationResume.Raise();
    EXPECT_EQ(m_clock->Seconds(), 40);

    // Away longer than the time left: the count goes below zero, the face holds 0:00 and the clock times
    // out on its next step.
    m_harness.PauseFor(90.0);
    m_harness.Step(2);
    // 40 - 90 = -50: the count keeps the true overrun, and the face alone is held at zero.
    EXPECT_EQ(m_clock->Seconds(), -50);
    EXPECT_EQ(m_label->Text(), "0:00");
    m_harness.RunFor(1.1);
    EXPECT_EQ(m_timeouts, 1);
    EXPECT_FALSE(m_clock->IsRunning());
}

TEST_F(ChessClockTest, ATimeOutHandlerMayStartTheNextCountDown) {
    Platform::EventSubscription restart = m_clock->ev_OnTimeout.Subscribe([this] {
        // Relies on the fixture's own handler, subscribed earlier, having counted this time-out
        // already: 1 lets the restart go ahead, 2 ends the chain.
        if (m_timeouts > 1) return;
        m_clock->ResetTimer();
        m_clock->SetSeconds(2);
        m_clock->StartTimer();
    });
    m_clock->SetSeconds(1);
    m_clock->StartTimer();
    m_harness.RunFor(1.1);
    EXPECT_EQ(m_timeouts, 1);
    EXPECT_TRUE(m_clock->IsRunning());
    // The restarted clock is already running, so this call must not add a second count-down beside
    // the one begun in the handler.
    m_clock->StartTimer();
    m_harness.RunFor(2.0);
    EXPECT_EQ(m_timeouts, 2);
    EXPECT_FALSE(m_clock->IsRunning());
}

TEST_F(ChessClockTest, APausedClockKeepsItsTimeAcrossTheBackground) {
    m_clock->SetSeconds(30);
    m_clock->StartTimer();
    m_clock->PauseTimer(true);
    // The long absence must take nothing off a paused clock, and resuming the application must not
    // lift the player's pause.
    m_harness.PauseFor(1000.0);
    m_harness.Step(2);
    EXPECT_EQ(m_clock->Seconds(), 30);
    EXPECT_TRUE(m_clock->IsPaused());
}

} // namespace
