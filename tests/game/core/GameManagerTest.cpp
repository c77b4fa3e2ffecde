/*
 * Checks the GameManager on a headless runtime: the session and first-run values it keeps, its
 * single persistent instance, its pause and resume events and its tablet test. The fixture points
 * GamePreferences at a store in a temporary folder before a manager is made, since the manager
 * reads and overwrites those values as it starts. The board camera tests build on the same fixture
 * and check that the view size follows the shape of the window, also after a turn.
 */
#include "game/core/GameManager.h"
#include "game/core/BoardCamera.h"

#include "fixtures/TempFolder.h"
#include "game/data/preferences/GamePreferences.h"
#include "game/utility/DateTimeUtility.h"
#include "platform/core/GameObject.h"
#include "platform/core/HeadlessHarness.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/io/PreferenceStore.h"
#include "platform/ui/Screen.h"
#include "platform/world/BoxCollider2D.h"
#include "platform/world/Camera2D.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace Torvane;
using Core::GameManager;
using Data::GamePreferences;
using Platform::LogCapture;
using Utility::TimeOfDay::DateTimeUtility;

// The folder is declared first and so destroyed last, after the harness and the store that work on
// files in it.
class GameManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_store = std::make_shared<Platform::PreferenceStore>(m_folder / "preferences.json");
        GamePreferences::SetStore(m_store);
    }
    // The screen size is shared by the whole process. Without the reset, a size set by a camera
    // test would reach the tests that run after it.
    void TearDown() override { Platform::Screen::Reset(); }

    // The step lets the new component go through its start-up before the caller looks at it. When
    // a manager already exists the new copy removes itself, so the returned reference must not be
    // used then.
    GameManager& Make() {
        GameManager& manager =
            m_harness.ActiveScene().CreateObject("GameManager").AddComponent<GameManager>();
        m_harness.Step();
        return manager;
    }

    Testing::TempFolder m_folder;
    Platform::HeadlessHarness m_harness;
    std::shared_ptr<Platform::PreferenceStore> m_store;
};

TEST_F(GameManagerTest, KeepsThePreviousSessionAndTheFirstRunAndStoresTheirNewValues) {
    const auto previous = DateTimeUtility::ParseDateTime("24/12/2026 18:30:00");
    // Stored before Make(), because the manager replaces the session time with the current one
    // while it starts.
    GamePreferences::SetSessionTime(previous);
    // The manager switches the log output off while it lives. The state from before is kept here
    // to check that it is put back when the manager goes.
    const bool logOutput = Platform::Log::IsOutputEnabled();
    {
        GameManager& manager = Make();
        EXPECT_EQ(manager.PreviousSessionTime(), previous);
        // The manager holds the value it found, while the preference has already moved on:
        // IsFirstRun is true and FirstRun is false at the same moment.
        EXPECT_TRUE(manager.IsFirstRun());
        EXPECT_FALSE(GamePreferences::FirstRun());
        // The session time is stored in whole seconds, so the clock is rounded down before the
        // comparison. The elapsed time below is compared unrounded.
        EXPECT_EQ(GamePreferences::SessionTime(),
                  std::chrono::floor<std::chrono::seconds>(m_harness.GetRuntime().UtcNow()));
        EXPECT_EQ(manager.TimeElapsedSinceLastSession(), m_harness.GetRuntime().UtcNow() - previous);
        EXPECT_FALSE(Platform::Log::IsOutputEnabled());
        // It survives scene changes; a second copy removes itself.
        EXPECT_EQ(manager.GetGameObject().GetScene().Name(), Platform::SceneManager::PERSISTENT_SCENE_NAME);
        Make();
        EXPECT_EQ(GameManager::Instance(), &manager);
        EXPECT_EQ(m_harness.GetRuntime().FindObjectsByType<GameManager>().size(), 1U);
        // Only once this manager is gone can the Make() below create one that stays and reads the
        // stored first-run value.
        manager.GetGameObject().Destroy();
        m_harness.Step();
    }
    EXPECT_EQ(Platform::Log::IsOutputEnabled(), logOutput);
    // The next start is no longer the first.
    EXPECT_FALSE(Make().IsFirstRun());
}

TEST_F(GameManagerTest, PauseRaisesAtOnceAndResumeAtTheEndOfTheFrameOfTheReturn) {
    GameManager& manager = Make();
    std::vector<std::string> heard;
    auto paused = manager.OnApplicationPaused.Subscribe([&] { heard.push_back("paused"); });
    auto resumed = manager.OnApplicationResume.Subscribe([&] { heard.push_back("resumed"); });
    std::int64_t resumeFrame = -1;
    // Records the frame in which the platform's own resume event arrives, for the comparison with
    // the frame count below.
    auto platformResume = m_harness.GetRuntime().ev_OnApplicationResume.Subscribe(
        [&] { resumeFrame = m_harness.GetTime().FrameCount(); });

    m_harness.GetRuntime().SetApplicationPaused(true);
    EXPECT_EQ(heard, std::vector<std::string>{"paused"});
    m_harness.GetRuntime().SetApplicationPaused(false);
    // Still only "paused": ending the pause raises nothing by itself, and "resumed" comes with the
    // next step.
    EXPECT_EQ(heard.size(), 1U);
    const std::int64_t before = m_harness.GetTime().FrameCount();
    m_harness.Step();
    EXPECT_EQ(heard, (std::vector<std::string>{"paused", "resumed"}));
    EXPECT_EQ(resumeFrame, before + 1);
}

struct ShapeCase {
    int width;
    int height;
    bool tablet;
    // Half the height of the view in world units. A phone shape fits the board's half width of 2,
    // a tablet shape its half height of 2.5.
    float orthographicSize;
};

class BoardCameraTest : public GameManagerTest, public ::testing::WithParamInterface<ShapeCase> {};

// The board area is 8 x 10 units at scale 0.5: 2 units half width, 2.5 units half height.
TEST_P(BoardCameraTest, FitsTheBoardAreaToThePhoneOrTabletShape) {
    const ShapeCase shape = GetParam();
    // Set before Make(), so the manager meets this shape from its first frame.
    Platform::Screen::SetSize(shape.width, shape.height);
    EXPECT_EQ(GameManager::IsTabletShape(shape.width, shape.height), shape.tablet);
    EXPECT_EQ(Make().IsTablet(), shape.tablet);

    Platform::Scene& scene = m_harness.ActiveScene();
    Platform::GameObject& areaObject = scene.CreateObject("BoardArea");
    areaObject.GetTransform().SetLocalScale({0.5f, 0.5f, 1.0f});
    auto& area = areaObject.AddComponent<Platform::BoxCollider2D>();
    area.SetSize({8.0f, 10.0f});
    Platform::GameObject& cameraObject = scene.CreateObject("Main Camera");
    auto& camera = cameraObject.AddComponent<Platform::Camera2D>();
    auto& fit = cameraObject.AddComponent<Core::Rendering::BoardCamera>();
    fit.preferredArea = Platform::Handle<Platform::BoxCollider2D>::From(area);
    fit.cam = Platform::Handle<Platform::Camera2D>::From(camera);
    m_harness.Step();
    // For 1242 x 2688 the size is 2688 / 1242 * 2, about 4.33. Multiplied back by 1242 / 2688 this
    // gives a half width of exactly 2 units, the board's own.
    EXPECT_FLOAT_EQ(camera.OrthographicSize(), shape.orthographicSize);

    // The desktop window turns to the other shape: the camera follows.
    Platform::Screen::SetSize(shape.height, shape.width);
    m_harness.Step();
    // Width and height have changed places, so height over width of the turned window is
    // shape.width / shape.height. IsTabletShape is asked again because the turn can change the
    // answer.
    const float turned = GameManager::IsTabletShape(shape.height, shape.width)
                             ? 2.5f
                             : static_cast<float>(shape.width) / static_cast<float>(shape.height) * 2.0f;
    EXPECT_FLOAT_EQ(camera.OrthographicSize(), turned);
}

// 600 x 1000 and 599 x 1000 stand on the two sides of the limit: a ratio of 0.6 counts as a tablet
// and gets 2.5, while one pixel less in width counts as a phone and gets about 3.34.
INSTANTIATE_TEST_SUITE_P(Shapes, BoardCameraTest,
                         ::testing::Values(ShapeCase{1242, 2688, false, 2688.0f / 1242.0f * 2.0f},
                                           ShapeCase{600, 1000, true, 2.5f}, // exactly 0.6
                                           ShapeCase{599, 1000, false, 1000.0f / 599.0f * 2.0f},
                                           ShapeCase{1536, 2048, true, 2.5f}));

} // namespace
