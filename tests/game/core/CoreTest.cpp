/*
 * Checks the two pieces that other managers build on: a registry holding one live instance per
 * manager type, and a queue that moves actions from any thread into the next frame. A manager
 * registers when it wakes, and a lookup can also find one that never woke. Each queued action
 * carries an owner, tested both when it is posted and when the queue is drained, so work for a
 * destroyed object is dropped. The tests step the harness by hand, because destruction and
 * draining both happen in frames.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "game/core/EventExecutor.h"
#include "game/core/SceneSingleton.h"
#include "platform/core/GameObject.h"
#include "platform/core/HeadlessHarness.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace {

using namespace Torvane;
using Platform::GameObject;
using Platform::HeadlessHarness;
using Platform::LogCapture;
using Platform::Scene;
using Utility::EventExecutor;
using Utility::SceneSingleton;

// Keeps the result of the registration, so a test can see whether this copy won the slot.
struct SomeManager : SceneSingleton<SomeManager> {
    bool registered = false;
    void Awake() override { registered = RegisterSingleton(); }
};

struct KeptManager : SceneSingleton<KeptManager> {
    // Asks to outlive scene loads. As the test below shows, the request is honoured only for an
    // object without a parent.
    bool Persistent() const override { return true; }
    void Awake() override { RegisterSingleton(); }
};

struct Target : Platform::Component {};

// Posts an action bound to itself and destroys its object in the same update.
struct SelfPoster : Platform::Component {
    int* ran = nullptr;
    int* posted = nullptr;
    void Update() override {
        // Posting comes first, while the owner is still alive, so the action is accepted. The
        // lambda copies the counter's pointer instead of capturing the component, which is gone
        // when the action would be due.
        if (EventExecutor::ExecuteInUpdate(Platform::Owner(*this), [r = ran] { ++*r; })) ++*posted;
        GetGameObject().Destroy();
    }
};

TEST(SceneSingleton, TheFirstCopyStaysAndADuplicateLeavesItsSlotAlone) {
    HeadlessHarness harness;
    harness.Scenes().RegisterScene("Menu", [](Scene& scene) {
        scene.CreateObject("first").AddComponent<SomeManager>();
        // Wakes after the first copy and finds the slot taken. Its component is removed, but it
        // must not clear the slot on its way out.
        scene.CreateObject("second").AddComponent<SomeManager>();
    });
    ASSERT_TRUE(harness.Scenes().LoadScene("Menu"));
    GameObject* first = harness.GetRuntime().FindObjectByName("first");
    GameObject* second = harness.GetRuntime().FindObjectByName("second");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    SomeManager* kept = first->GetComponent<SomeManager>();
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(kept->registered);
    EXPECT_EQ(second->GetComponent<SomeManager>(), nullptr); // its component is being destroyed
    harness.Step();
    EXPECT_TRUE(SomeManager::HasInstance());
    EXPECT_EQ(SomeManager::Instance(), kept);
    EXPECT_NE(harness.GetRuntime().FindObjectByName("second"), nullptr); // the object itself stays

    first->Destroy();
    // Destroying the registered copy empties the slot. A later lookup then returns null and logs a
    // warning.
    harness.Step();
    EXPECT_FALSE(SomeManager::HasInstance());
    LogCapture log;
    EXPECT_EQ(SomeManager::Instance(), nullptr);
    EXPECT_TRUE(log.Contains("[SceneSingleton] No instance of SomeManager can be found",
                             Platform::LogLevel::Warning));
}

TEST(SceneSingleton, LookupFindsAnInactiveManager) {
    HeadlessHarness harness;
    harness.Scenes().RegisterScene("Menu", [](Scene& scene) {
        GameObject& object = scene.CreateObject("hidden");
        // Switched off before the component is added, so the manager never wakes and never
        // registers itself.
        object.SetActive(false);
        object.AddComponent<SomeManager>();
    });
    ASSERT_TRUE(harness.Scenes().LoadScene("Menu"));
    EXPECT_FALSE(SomeManager::HasInstance()); // never woke, never looked up
    // The lookup searches inactive objects too and remembers what it finds, which is why
    // HasInstance turns true afterwards.
    ASSERT_NE(SomeManager::Instance(), nullptr);
    EXPECT_TRUE(SomeManager::HasInstance());
}

TEST(SceneSingleton, APersistentManagerSurvivesSceneLoadsOnlyAtTheRoot) {
    // The first round puts the manager at the root, where it survives the second load. The second
    // round puts it under a parent, and it is lost together with the old scene.
    for (const bool underParent : {false, true}) {
        HeadlessHarness harness;
        harness.Scenes().RegisterScene("Start", [underParent](Scene& scene) {
            GameObject* parent = underParent ? &scene.CreateObject("parent") : nullptr;
            scene.CreateObject("kept", parent).AddComponent<KeptManager>();
        });
        harness.Scenes().RegisterScene("Game", [](Scene&) {});
        ASSERT_TRUE(harness.Scenes().LoadScene("Start"));
        ASSERT_TRUE(harness.Scenes().LoadScene("Game"));
        harness.Step();
        EXPECT_EQ(KeptManager::HasInstance(), !underParent);
    }
}

class EventExecutorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The callback runs during LoadScene and fills both pointers, so they are null until the
        // assertion below has passed.
        harness.Scenes().RegisterScene("Main", [this](Scene& scene) {
            executor = &scene.CreateObject("executor").AddComponent<EventExecutor>();
            target = &scene.CreateObject("target").AddComponent<Target>();
        });
        ASSERT_TRUE(harness.Scenes().LoadScene("Main"));
    }

    Platform::Owner TargetOwner() { return Platform::Owner(*target); }

    HeadlessHarness harness;
    EventExecutor* executor = nullptr;
    Target* target = nullptr;
};

TEST_F(EventExecutorTest, ActionsFromAnotherThreadRunInOrderInTheNextFrame) {
    std::vector<int> ran;
    std::thread poster([&] {
        for (int i = 1; i <= 3; ++i)
            EventExecutor::ExecuteInUpdate(TargetOwner(), [&ran, i] { ran.push_back(i); });
    });
    // After the join all three actions are queued and the other thread no longer touches anything.
    // The vector is still empty, which shows that posting does not run them.
    poster.join();
    EXPECT_TRUE(ran.empty());
    harness.Step();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

TEST_F(EventExecutorTest, DropsActionsWithoutALiveTarget) {
    int ran = 0;
    // An empty owner, an empty action and, further down, an owner whose object is destroyed are
    // each refused at once, so the caller learns of it from the return value.
    EXPECT_FALSE(EventExecutor::ExecuteInUpdate(Platform::Owner{}, [&] { ++ran; }));
    EXPECT_FALSE(EventExecutor::ExecuteInUpdate(TargetOwner(), {}));
    const Platform::Owner owner = TargetOwner();
    target->GetGameObject().Destroy();
    harness.Step();
    EXPECT_FALSE(EventExecutor::ExecuteInUpdate(owner, [&] { ++ran; }));

    // Queued while its target lived, gone by the drain of the next frame.
    int posted = 0;
    SelfPoster& poster = harness.ActiveScene().CreateObject("poster").AddComponent<SelfPoster>();
    poster.ran = &ran;
    poster.posted = &posted;
    const Platform::Handle<SelfPoster> posterHandle = Platform::Handle<SelfPoster>::From(poster);
    // The first frame posts the action and destroys the poster: posted becomes 1 and the handle
    // dies. The next frame finds the owner dead, so ran stays 0 and the queue ends up empty.
    harness.Step();
    EXPECT_EQ(posted, 1);
    EXPECT_FALSE(posterHandle.IsAlive());
    harness.Step();
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(executor->PendingCount(), 0U);
}

TEST_F(EventExecutorTest, AnActionPostedDuringTheDrainRunsInTheNextFrame) {
    std::vector<std::string> ran;
    std::function<void()> again;
    // The function captures itself by reference and posts a copy each time, so the variable must
    // stay alive until the last frame of the test.
    again = [&] {
        ran.push_back("again");
        EventExecutor::ExecuteInUpdate(TargetOwner(), again); // would never end within one drain
    };
    // Queued ahead of the other action on purpose: the exception has to be logged and must not
    // keep the rest of the queue from running.
    EventExecutor::ExecuteInUpdate(TargetOwner(), [&] { throw std::runtime_error("boom"); });
    EventExecutor::ExecuteInUpdate(TargetOwner(), again);
    LogCapture log;
    harness.Step();
    // One run and no more: the action posted during the drain waits, and the second step below
    // brings the count to 2.
    EXPECT_EQ(ran.size(), 1U);
    EXPECT_TRUE(log.Contains("[EventExecutor] An action failed: boom", Platform::LogLevel::Error));
    harness.Step();
    EXPECT_EQ(ran.size(), 2U);
}

TEST(EventExecutor, WithoutAnExecutorTheActionIsDroppedWithAWarning) {
    HeadlessHarness harness;
    harness.Scenes().RegisterScene("Empty",
                                   [](Scene& scene) { scene.CreateObject("target").AddComponent<Target>(); });
    ASSERT_TRUE(harness.Scenes().LoadScene("Empty"));
    // The target is alive and the action is valid, so the missing executor is the only possible
    // reason for the refusal.
    Target* target = harness.GetRuntime().FindFirstObjectByType<Target>();
    LogCapture log;
    int ran = 0;
    EXPECT_FALSE(EventExecutor::ExecuteInUpdate(Platform::Owner(*target), [&] { ++ran; }));
    harness.Step();
    EXPECT_EQ(ran, 0);
    EXPECT_TRUE(log.Contains("[EventExecutor] No executor", Platform::LogLevel::Warning));
}

} // namespace
