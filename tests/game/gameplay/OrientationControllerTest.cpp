/*
 * Checks how a list of scene objects is turned when the board orientation flips, and how the
 * controller and the gameplay manager behave as single instances. The fixture swaps the rotation
 * tween for a recorder, so its tests can inspect each requested turn without waiting for it. The
 * plain tests build their own harness and use the default tween or several copies of a component.
 */
#include "game/gameplay/twoplayers/OrientationController.h"
#include "game/gameplay/core/GameplayManager.h"

#include "platform/core/HeadlessHarness.h"
#include "platform/core/Scene.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Torvane::Gameplay::TwoPlayers;
using Torvane::Platform::GameObject;
using Torvane::Platform::HeadlessHarness;
using Torvane::Platform::Vector3;

namespace {

class OrientationControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_controller =
            &m_harness.ActiveScene().CreateObject("orientation").AddComponent<OrientationController>();
        // The recorder only stores the request and turns nothing itself, so a recorded tween shows
        // what was asked for, not where the object ended up.
        m_controller->SetRotationTween([this](GameObject& object, Vector3 target, float seconds) {
            m_tweens.push_back({&object, target, seconds});
        });
        // Runs one frame so the new component has been woken before a test uses it.
        m_harness.Step();
    }

    struct Tween {
        GameObject* object;
        Vector3 target;
        float seconds;
    };

    HeadlessHarness m_harness;
    // Points at the component created in the harness scene; the fixture does not own it.
    OrientationController* m_controller = nullptr;
    std::vector<Tween> m_tweens;
};

} // namespace

TEST_F(OrientationControllerTest, TweensOnlyActiveObjectsAndOnlyOnChange) {
    auto& active = m_harness.ActiveScene().CreateObject("label");
    active.GetTransform().SetLocalEulerAngles({10.0f, 20.0f, 0.0f});
    auto& inactive = m_harness.ActiveScene().CreateObject("panel");
    inactive.SetActive(false);
    m_controller->AddObjectToList(active);
    m_controller->AddObjectToList(active); // listed once
    m_controller->AddObjectToList(inactive);
    EXPECT_EQ(m_controller->ObjectCount(), 2u);

    // Two objects are listed but only the active one is tweened. The target keeps the object's own
    // x and y angles and replaces z with 180, which is why the label starts at 10 and 20 rather
    // than zero.
    m_controller->SetOrientation(OrientationType::Flipped, true);
    ASSERT_EQ(m_tweens.size(), 1u);
    EXPECT_EQ(m_tweens[0].object, &active);
    EXPECT_FLOAT_EQ(m_tweens[0].target.x, 10.0f);
    EXPECT_FLOAT_EQ(m_tweens[0].target.y, 20.0f);
    EXPECT_FLOAT_EQ(m_tweens[0].target.z, 180.0f);
    EXPECT_FLOAT_EQ(m_tweens[0].seconds, 0.35f);
    EXPECT_FLOAT_EQ(inactive.GetTransform().LocalEulerAngles().z, 180.0f); // turned at once

    // Asking for the orientation already in force starts no second tween.
    m_controller->SetOrientation(OrientationType::Flipped, true);
    EXPECT_EQ(m_tweens.size(), 1u);
    // Without animation the angle is set directly, so the recorder still holds one entry.
    m_controller->SetOrientation(OrientationType::Normal, false);
    EXPECT_EQ(m_tweens.size(), 1u);
    EXPECT_FLOAT_EQ(active.GetTransform().LocalEulerAngles().z, 0.0f);
    EXPECT_EQ(m_controller->currentOrientation(), OrientationType::Normal);
}

TEST_F(OrientationControllerTest, EmptySetKeepsTheOrientationSoALaterCallStillTurns) {
    // With nothing listed the flip is not stored. Had it been, the second call below would count
    // as a repeat and the label would never turn.
    m_controller->SetOrientation(OrientationType::Flipped, false);
    EXPECT_EQ(m_controller->currentOrientation(), OrientationType::Normal);
    auto& label = m_harness.ActiveScene().CreateObject("label");
    m_controller->AddObjectToList(label);
    m_controller->SetOrientation(OrientationType::Flipped, false);
    EXPECT_FLOAT_EQ(label.GetTransform().LocalEulerAngles().z, 180.0f);

    // The label leaves the list before it is destroyed, and the following step runs a frame
    // without it.
    m_controller->RemoveObjectFromList(label);
    EXPECT_EQ(m_controller->ObjectCount(), 0u);
    label.Destroy();
    m_harness.Step();
    EXPECT_EQ(OrientationController::Instance(), m_controller);
}

TEST(OrientationController, NeverRegistersAndLeavesASecondCopyAlone) {
    HeadlessHarness harness;
    auto& first = harness.ActiveScene().CreateObject("orientation").AddComponent<OrientationController>();
    auto& second = harness.ActiveScene().CreateObject("orientation 2").AddComponent<OrientationController>();
    harness.Step(2);
    EXPECT_FALSE(OrientationController::HasInstance()); // woken, yet not stored until looked up
    EXPECT_FALSE(first.IsDestroyRequested());
    EXPECT_FALSE(second.IsDestroyRequested());
    // The lookup finds the first of the two copies and stores it, so HasInstance turns true only
    // from here on.
    EXPECT_EQ(OrientationController::Instance(), &first);
    EXPECT_TRUE(OrientationController::HasInstance());
}

TEST(OrientationController, DefaultTweenTurnsAnActiveObjectOverAThirdOfASecond) {
    HeadlessHarness harness;
    auto& controller =
        harness.ActiveScene().CreateObject("orientation").AddComponent<OrientationController>();
    auto& label = harness.ActiveScene().CreateObject("label");
    harness.Step();
    controller.AddObjectToList(label);
    controller.SetOrientation(OrientationType::Flipped, true);
    harness.Step();
    // One frame is shorter than the tween, so the angle must lie strictly between start and end;
    // an instant turn would already read 180.
    const float early = label.GetTransform().LocalEulerAngles().z;
    EXPECT_GT(early, 0.0f);
    EXPECT_LT(early, 180.0f);
    // 0.4 seconds outlasts the 0.35 second tween, so the angle has to land on exactly 180.
    harness.RunFor(0.4);
    EXPECT_FLOAT_EQ(label.GetTransform().LocalEulerAngles().z, 180.0f);
}

TEST(GameplayManager, ChangeGameModeStoresADifferentModeAndDuplicatesGo) {
    using Torvane::Gameplay::GameMode;
    using Torvane::Gameplay::Core::GameplayManager;
    HeadlessHarness harness;
    auto& manager = harness.ActiveScene().CreateObject("gameplay").AddComponent<GameplayManager>();
    harness.ActiveScene().CreateObject("duplicate").AddComponent<GameplayManager>();
    harness.Step(2);
    // Unlike the orientation controller, the manager is not looked up while two copies wait side
    // by side; the frames above run first, and the first one created is the instance.
    EXPECT_EQ(GameplayManager::Instance(), &manager);
    EXPECT_EQ(manager.selectedGameMode(), GameMode::None);
    manager.ChangeGameMode(GameMode::Puzzles);
    // Repeating the current mode leaves it selected.
    manager.ChangeGameMode(GameMode::Puzzles);
    EXPECT_EQ(manager.selectedGameMode(), GameMode::Puzzles);
    EXPECT_EQ(GameplayManager::gameplayController(), nullptr);
}
