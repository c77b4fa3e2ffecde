/*
 * Pins down what one frame of the runtime does and in which order: time, pause and resume,
 * registered services, component callbacks, posted actions and per-runtime state. A headless
 * harness owns a runtime with a manual clock, and stepping it advances that clock by one frame
 * interval and runs a frame, so the times below can be worked out exactly. Many tests append to a
 * journal from their callbacks and compare its full contents, which checks order and absence
 * together. The journal is declared before the harness because callbacks hold references to it.
 */
#include "LifecycleRecorder.h"

#include "platform/core/GameObject.h"
#include "platform/core/HeadlessHarness.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace Torvane::Platform;
using ::testing::ElementsAre;
using Torvane::Platform::Testing::LifecycleRecorder;

namespace {

TEST(FrameLoop, TimeFollowsTheManualClockWithScaleAndClamp) {
    // At 50 frames per second a step is 0.02 s, so ten steps make 0.2 s.
    HeadlessHarness harness(50);
    const Time& time = harness.GetTime();
    harness.Step(10);
    EXPECT_EQ(time.FrameCount(), 10);
    EXPECT_NEAR(time.GameTime(), 0.2, 1e-9);
    EXPECT_NEAR(time.DeltaTime(), 0.02f, 1e-6f);

    // Half speed adds 10 * 0.01 s to game time, giving 0.3, while unscaled time goes on to 0.4.
    harness.GetRuntime().GetTime().SetTimeScale(0.5f);
    harness.Step(10);
    EXPECT_NEAR(time.GameTime(), 0.3, 1e-6);
    EXPECT_NEAR(time.UnscaledTime(), 0.4, 1e-9);
    harness.GetRuntime().GetTime().SetTimeScale(1.0f);

    // A hitch of two seconds advances game time by the clamp only.
    harness.GetClock().Advance(2.0);
    // The step adds its own 0.02 s to the hitch, so the unscaled delta is 2.02 s and real time
    // reaches 0.4 + 2.02 = 2.42 s. The scaled delta stops at a third of a second.
    harness.Step();
    EXPECT_NEAR(time.DeltaTime(), 1.0f / 3.0f, 1e-6f);
    EXPECT_NEAR(time.UnscaledDeltaTime(), 2.02f, 1e-5f);
    EXPECT_NEAR(time.RealtimeSinceStartup(), 2.42, 1e-9);
}

TEST(FrameLoop, WallClocksMoveWithTheManualClock) {
    HeadlessHarness harness;
    const UtcTime start = harness.GetRuntime().UtcNow();
    // The offset changes local time only, so UTC still moves by exactly the 1.5 s that were run.
    harness.GetClock().SetLocalOffset(std::chrono::minutes{120});
    harness.RunFor(1.5);
    EXPECT_EQ(harness.GetRuntime().UtcNow() - start, std::chrono::milliseconds{1500});
    EXPECT_EQ(harness.GetRuntime().LocalNow().time_since_epoch() -
                  harness.GetRuntime().UtcNow().time_since_epoch(),
              std::chrono::hours{2});
    harness.GetClock().SetUtcNow(UtcTime{std::chrono::milliseconds{0}});
    EXPECT_EQ(harness.GetRuntime().UtcNow().time_since_epoch().count(), 0);
}

TEST(FrameLoop, PauseIsReportedAtOnceAndResumeAtTheEndOfTheReturningFrame) {
    std::vector<std::string> journal;
    HeadlessHarness harness;
    Runtime& runtime = harness.GetRuntime();
    harness.ActiveScene().CreateObject("o").AddComponent<LifecycleRecorder>(journal, "c");
    auto onPause = runtime.ev_OnApplicationPause.Subscribe([&] { journal.push_back("event.Pause"); });
    auto onResume = runtime.ev_OnApplicationResume.Subscribe(
        [&] { journal.push_back("event.Resume@" + std::to_string(runtime.GetTime().FrameCount())); });
    auto render =
        runtime.RegisterService(ServicePhase::Render, "render", [&] { journal.push_back("render"); });
    // The first frame delivers the start-up callbacks, which are then cleared so that the journal
    // holds only what pausing causes.
    harness.Step();
    journal.clear();
    // Compared after resuming: the 30 s gap must be skipped, not merely clamped, as a clamped
    // delta of 1/3 s would exceed the 0.1 s limit.
    const double gameTime = runtime.GetTime().GameTime();

    runtime.SetApplicationPaused(true);
    // Both entries appear without a step, the component's before the event's.
    EXPECT_THAT(journal, ElementsAre("c.Pause", "event.Pause"));
    journal.clear();
    harness.GetClock().Advance(30.0);
    harness.Step(3); // nothing runs while in the background
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(runtime.GetTime().FrameCount(), 1);

    runtime.SetApplicationPaused(false);
    // Clearing the flag reports nothing yet; the next frame that runs delivers the resume.
    EXPECT_TRUE(journal.empty());
    harness.Step();
    // The component hears of it before rendering and event subscribers after, still within frame
    // 2.
    EXPECT_THAT(journal, ElementsAre("c.Resume", "render", "event.Resume@2"));
    // Only the frame interval since the last frame before the pause counts (plus the steps while paused).
    EXPECT_LT(runtime.GetTime().GameTime() - gameTime, 0.1);
    // Five intervals: one step before the pause, three during it and one after. Real time counts
    // them all, though no frame ran while paused.
    EXPECT_NEAR(runtime.GetTime().RealtimeSinceStartup(), 30.0 + 5 * harness.FrameInterval(), 1e-9);
}

TEST(FrameLoop, ServicesRunInTheirPhasesUntilUnregistered) {
    std::vector<std::string> journal;
    HeadlessHarness harness;
    Runtime& runtime = harness.GetRuntime();
    struct Updater : Component {
        std::vector<std::string>* journal = nullptr;
        void Update() override { journal->push_back("update"); }
    };
    // The pointer is set before the first step, because Update uses it without a check.
    harness.ActiveScene().CreateObject("o").AddComponent<Updater>().journal = &journal;
    ServiceRegistration input =
        runtime.RegisterService(ServicePhase::Input, "input", [&] { journal.push_back("input"); });
    // Declared empty first, so that the callback can capture the variable by reference and find
    // the finished registration in it when it runs.
    ServiceRegistration render;
    render = runtime.RegisterService(ServicePhase::Render, "render", [&] {
        journal.push_back("render");
        render.Unregister(); // a service may unregister itself
    });
    // The exception is caught and logged under the service name, and the step still returns
    // normally.
    ServiceRegistration end = runtime.RegisterService(ServicePhase::EndOfFrame, "end", [&] {
        journal.push_back("end");
        throw std::runtime_error("boom");
    });
    LogCapture capture;
    harness.Step();
    EXPECT_THAT(journal, ElementsAre("input", "update", "render", "end"));
    EXPECT_TRUE(capture.Contains("service 'end' failed: boom", LogLevel::Error));
    journal.clear();
    input.Unregister();
    EXPECT_FALSE(input.IsRegistered());
    { ServiceRegistration dropped = std::move(end); }
    harness.Step();
    EXPECT_THAT(journal, ElementsAre("update"));
}

TEST(FrameLoop, CallbackFailuresAreLoggedAndTheFrameGoesOn) {
    HeadlessHarness harness;
    // Counts before it throws, so the counter shows how often Update was entered rather than
    // completed.
    struct Faulty : Component {
        int updates = 0;
        void Start() override { throw std::runtime_error("start failed"); }
        void Update() override {
            ++updates;
            throw std::logic_error("update failed");
        }
    };
    auto& faulty = harness.ActiveScene().CreateObject("faulty").AddComponent<Faulty>();
    LogCapture capture;
    harness.Step(2);
    // A failed Start does not keep the component from being updated, and a failed Update does not
    // stop the next one.
    EXPECT_EQ(faulty.updates, 2);
    EXPECT_TRUE(capture.Contains("Start of 'faulty' failed: start failed", LogLevel::Error));
    EXPECT_EQ(capture.Count("update failed", LogLevel::Error), 2);
}

TEST(FrameLoop, RunForStepsWholeFramesAtTheFrameRate) {
    HeadlessHarness harness(30);
    harness.RunFor(1.0);
    // One second at 30 frames per second is 30 whole frames.
    EXPECT_EQ(harness.GetTime().FrameCount(), 30);
    int frames = 0;
    EXPECT_TRUE(harness.RunUntil([&] { return ++frames == 5; }));
    // The second argument limits the number of frames, so a condition that stays false ends with
    // false instead of looping forever.
    EXPECT_FALSE(harness.RunUntil([] { return false; }, 3));
}

TEST(FrameLoop, PostedActionsRunInTheMainThreadPhaseAndOwnedOnesDropWithTheirOwner) {
    std::vector<std::string> journal;
    HeadlessHarness harness;
    Runtime& runtime = harness.GetRuntime();
    auto& owner = harness.ActiveScene().CreateObject("owner");
    auto& gone = harness.ActiveScene().CreateObject("gone");
    // An action posted with a handle is tied to that object, and whether the object still exists
    // is decided when the queue is drained, not when the action is posted.
    runtime.MainThread()->Post(owner.GetHandle(), [&] { journal.push_back("owned"); });
    runtime.MainThread()->Post(gone.GetHandle(), [&] { journal.push_back("dropped"); });
    runtime.MainThread()->Post([&] {
        journal.push_back("first");
        // Posting from inside an action must not extend the current drain, or an action that
        // reposts itself would hold up the frame for good.
        runtime.MainThread()->Post([&] { journal.push_back("nested"); });
    });
    gone.Destroy();
    harness.Step(); // `gone` is freed at the end of this frame, after the drain
    // Despite its label, "dropped" does run: Destroy only marks the object, which still exists
    // when the queue is drained.
    EXPECT_THAT(journal, ElementsAre("owned", "dropped", "first"));
    harness.Step(); // posted during the drain: the next frame's drain runs it
    EXPECT_THAT(journal, ElementsAre("owned", "dropped", "first", "nested"));
    journal.clear();
    auto& late = harness.ActiveScene().CreateObject("late");
    runtime.MainThread()->Post(late.GetHandle(), [&] { journal.push_back("late"); });
    late.Destroy();
    harness.Step(); // drained before destruction
    // An empty handle refers to no object, so the action is discarded and the journal gains
    // nothing.
    runtime.MainThread()->Post(Handle<GameObject>(), [&] { journal.push_back("never"); });
    harness.Step();
    EXPECT_THAT(journal, ElementsAre("late"));
}

TEST(FrameLoop, RuntimesMayEndInAnyOrder) {
    auto first = std::make_unique<HeadlessHarness>();
    auto second = std::make_unique<HeadlessHarness>();
    // The runtime created last is the current one.
    EXPECT_EQ(Runtime::TryCurrent(), &second->GetRuntime());
    // Ending a runtime that is not current must leave the current one in place.
    first.reset();
    EXPECT_EQ(Runtime::TryCurrent(), &second->GetRuntime());
    second.reset();
    // After the second ends, the result is null and not a pointer to the first, which is already
    // gone.
    EXPECT_EQ(Runtime::TryCurrent(), nullptr);
}

// Records its own destruction. The runtime creates the object itself, so the journal is passed
// through a static pointer that must be set before any instance is destroyed.
struct CountedState {
    static inline std::vector<std::string>* journal = nullptr;
    std::string name = "unnamed";
    ~CountedState() { journal->push_back("gone: " + name); }
};
struct OtherState {
    int value = 7;
    ~OtherState() { CountedState::journal->push_back("other gone"); }
};

TEST(FrameLoop, StateBelongsToItsRuntimeAndEndsWithIt) {
    std::vector<std::string> journal;
    CountedState::journal = &journal;
    {
        // Lives in an inner scope so that its state is destroyed before the journal is compared.
        HeadlessHarness harness;
        Runtime& runtime = harness.GetRuntime();
        // FindState only looks and gives null when nothing is there; State creates the object on
        // first use and returns the same one afterwards.
        EXPECT_EQ(runtime.FindState<CountedState>(), nullptr);
        runtime.State<CountedState>().name = "first";
        EXPECT_EQ(runtime.State<OtherState>().value, 7);
        EXPECT_EQ(&runtime.State<CountedState>(), runtime.FindState<CountedState>());
        EXPECT_EQ(runtime.State<CountedState>().name, "first");
        {
            HeadlessHarness fresh; // a second engine instance starts from fresh state
            EXPECT_EQ(fresh.GetRuntime().State<CountedState>().name, "unnamed");
        }
        // Only the inner runtime has ended, so the state named "first" must not have been
        // destroyed yet.
        EXPECT_THAT(journal, ElementsAre("gone: unnamed"));
    }
    // Destroyed in reverse order of creation.
    EXPECT_THAT(journal, ElementsAre("gone: unnamed", "other gone", "gone: first"));
    // The journal is a local about to go out of scope, so the static pointer must not keep its
    // address.
    CountedState::journal = nullptr;
}

} // namespace
