/*
 * Checks coroutine routines run by the runtime's scheduler on the harness's manual clock. A
 * routine runs up to its first wait inside Start and is resumed by later calls to Step; a journal
 * notes the frame at which each part ran, so the expected strings pin down both order and timing.
 * Further tests end routines by handle, tag or owner, and cover refusal, exceptions, delayed calls
 * and pausing. Frame counts begin at 0 before the first Step.
 */
#include "platform/core/GameObject.h"
#include "platform/core/HeadlessHarness.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

using namespace Torvane::Platform;
using ::testing::ElementsAre;

namespace {

// Records the frame count at which each step of a routine ran.
struct Journal {
    // Held by reference so that the frame count is read at the moment of each note.
    HeadlessHarness& harness;
    std::vector<std::string> lines;
    void Note(const std::string& what) {
        lines.push_back(what + "@" + std::to_string(harness.GetTime().FrameCount()));
    }
};

Routine Steps(Journal& journal) {
    journal.Note("start");
    co_await NextFrame{};
    journal.Note("next");
    co_await WaitFrames{3};
    journal.Note("frames");
    co_await WaitForSeconds{0.5};
    journal.Note("seconds");
    co_await WaitForEndOfFrame{};
    journal.Note("end");
}

TEST(Routine, StartsSynchronouslyAndEachWaitResumesOnTheManualClock) {
    HeadlessHarness harness(10); // 0.1 s per frame
    Journal journal{harness, {}};
    harness.Step();
    RoutineHandle handle = harness.GetRuntime().Routines().Start(Steps(journal));
    // No frame has passed since Start, so this entry was written during the call itself.
    EXPECT_THAT(journal.lines, ElementsAre("start@1"));
    EXPECT_TRUE(handle.IsRunning());
    harness.Step(20);
    // next at 2; three frames later at 5 (t = 0.5); half a second later at 10, then the end of frame 10.
    EXPECT_THAT(journal.lines, ElementsAre("start@1", "next@2", "frames@5", "seconds@10", "end@10"));
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(harness.GetRuntime().Routines().RunningCount(), 0u);
}

TEST(Routine, ScaledAndUnscaledSecondsAndConditions) {
    HeadlessHarness harness(10);
    Journal journal{harness, {}};
    auto& routines = harness.GetRuntime().Routines();
    // At half speed a 0.1 s frame adds 0.05 s of scaled time, so waiting for 0.5 s takes 10
    // frames, while the realtime wait takes 5.
    harness.GetRuntime().GetTime().SetTimeScale(0.5f);
    bool flag = false;
    // The journal is passed as a parameter rather than captured: captures live in the lambda
    // object, a temporary that is gone before the routine resumes, whereas parameters are kept in
    // the coroutine's own frame. The other routine lambdas here follow the same rule.
    routines.Start([](Journal& j) -> Routine {
        co_await WaitForSeconds{0.5};
        j.Note("scaled");
    }(journal));
    routines.Start([](Journal& j) -> Routine {
        co_await WaitForSecondsRealtime{0.5};
        j.Note("unscaled");
    }(journal));
    routines.Start([](Journal& j, bool& f) -> Routine {
        co_await WaitUntil{[&f] { return f; }};
        j.Note("until");
        co_await WaitWhile{[&f] { return f; }};
        j.Note("while");
    }(journal, flag));
    // The flag changes between frames, so each condition is met in the frame after it: set after 7
    // resumes at 8, cleared after 10 resumes at 11.
    harness.Step(7);
    flag = true;
    harness.Step(3);
    flag = false;
    harness.Step(1);
    EXPECT_THAT(journal.lines, ElementsAre("unscaled@5", "until@8", "scaled@10", "while@11"));
}

TEST(Routine, WaitingForAnotherRoutineAndNestedRoutines) {
    HeadlessHarness harness;
    Journal journal{harness, {}};
    auto& routines = harness.GetRuntime().Routines();
    auto inner = [](Journal& j, int frames) -> Routine {
        j.Note("inner");
        co_await WaitFrames{frames};
        j.Note("inner-done");
    };
    RoutineHandle worker = routines.Start(inner(journal, 2));
    // The handle and the nested routine's lambda are taken by value, so the coroutine keeps its
    // own copies across its waits.
    routines.Start([](Journal& j, RoutineHandle w, auto make) -> Routine {
        co_await w;
        j.Note("after-worker");
        co_await make(j, 1); // nested: started with the same owner and waited for
        j.Note("after-nested");
        co_await w; // an ended routine does not wait
        j.Note("done");
    }(journal, worker, inner));
    harness.Step(4);
    // The worker waits two frames and ends at 2, which lets the waiting routine go on in the same
    // frame. The nested routine starts at once and takes one more frame, to 3; the last wait adds
    // none because the worker has already ended.
    EXPECT_THAT(journal.lines, ElementsAre("inner@0", "inner-done@2", "after-worker@2", "inner@2",
                                           "inner-done@3", "after-nested@3", "done@3"));
}

TEST(Routine, KilledByHandleTagOwnerDeathAndDeactivationMidWait) {
    struct Case {
        const char* name;
        std::function<void(HeadlessHarness&, GameObject&, RoutineHandle&)> kill;
    };
    // Each entry ends the same pair of routines in a different way. Killing by tag reports 2
    // because the nested routine counts along with the one that waits for it.
    const std::vector<Case> cases = {
        {"handle", [](HeadlessHarness&, GameObject&, RoutineHandle& h) { h.Kill(); }},
        {"tag", [](HeadlessHarness& harness, GameObject&,
                   RoutineHandle&) { EXPECT_EQ(harness.GetRuntime().Routines().KillByTag("blink"), 2u); }},
        {"owner destroyed", [](HeadlessHarness&, GameObject& o, RoutineHandle&) { o.Destroy(); }},
        {"owner inactive", [](HeadlessHarness&, GameObject& o, RoutineHandle&) { o.SetActive(false); }},
        {"component stop", [](HeadlessHarness&, GameObject& o,
                              RoutineHandle&) { o.GetComponent<Component>()->StopAllRoutines(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessHarness harness;
        auto& object = harness.ActiveScene().CreateObject("owner");
        auto& component = object.AddComponent<Component>();
        int ticks = 0;
        int nestedTicks = 0;
        auto nested = [](int& n) -> Routine {
            for (;;) {
                ++n;
                co_await NextFrame{};
            }
        };
        RoutineHandle handle = component.StartRoutine(
            [](int& t, int& n, auto make) -> Routine {
                ++t;
                co_await make(n);
                // Reached just if the endless nested routine were to end and resume this one, so
                // ticks staying at 1 shows that a kill does not let the outer routine run on.
                ++t;
            }(ticks, nestedTicks, nested),
            "blink");
        harness.Step(2);
        // One pass runs inside StartRoutine, before any frame, and two frames add one each.
        EXPECT_EQ(nestedTicks, 3);
        c.kill(harness, object, handle);
        // A destroyed owner is freed at the end of a frame, not at once, yet its routine must not
        // resume even in the first of these frames.
        harness.Step(3);
        EXPECT_EQ(ticks, 1);
        EXPECT_EQ(nestedTicks, 3);
        EXPECT_FALSE(handle.IsRunning());
        EXPECT_EQ(harness.GetRuntime().Routines().RunningCount(), 0u);
    }
}

TEST(Routine, RefusedOnADeadOwnerAndFailuresAreLogged) {
    HeadlessHarness harness;
    LogCapture capture;
    auto& object = harness.ActiveScene().CreateObject("owner");
    // Made inactive before the component is added, so the start below is refused and the routine's
    // body never runs.
    object.SetActive(false);
    auto& component = object.AddComponent<Component>();
    bool ran = false;
    RoutineHandle refused = component.StartRoutine([](bool& r) -> Routine {
        r = true;
        co_return;
    }(ran));
    EXPECT_FALSE(ran);
    EXPECT_FALSE(refused.IsRunning());
    EXPECT_TRUE(capture.Contains("not started", LogLevel::Warning));

    harness.GetRuntime().Routines().Start(
        []() -> Routine {
            co_await NextFrame{};
            throw std::runtime_error("broken step");
        }(),
        {}, "faulty");
    // The exception must end in the log rather than leave Step, so the test carries on past this
    // call.
    harness.Step(2);
    EXPECT_TRUE(capture.Contains("routine 'faulty' failed: broken step", LogLevel::Error));
    RoutineHandle().Kill(); // an empty handle is harmless
    EXPECT_EQ(harness.GetRuntime().Routines().KillByTag("unknown"), 0u);
}

TEST(Routine, DelayedCallsPauseAndSelfKill) {
    HeadlessHarness harness(10);
    Journal journal{harness, {}};
    auto& routines = harness.GetRuntime().Routines();
    auto& object = harness.ActiveScene().CreateObject("owner");
    routines.DelayedCall(0.3, [&] { journal.Note("delayed"); });
    routines.DelayedCall(
        0.3, [&] { journal.Note("owned"); }, object.GetHandle());
    // Destroyed before any frame runs, so the delayed call it owns must never fire.
    object.Destroy();
    RoutineHandle self;
    self = routines.Start([](Journal& j, RoutineHandle& me) -> Routine {
        co_await NextFrame{};
        // The reference names the local that Start's result is assigned to; by the time this runs,
        // one frame later, it holds this routine's handle. Killing before the first wait would act
        // on a handle that is still empty.
        me.Kill();
        j.Note("after-self-kill"); // runs on until the next wait
        co_await NextFrame{};
        j.Note("never");
    }(journal, self));
    routines.PauseAll();
    // Five paused frames are 0.5 s, longer than the 0.3 s delay, and still nothing may run.
    harness.Step(5);
    EXPECT_TRUE(journal.lines.empty());
    routines.ResumeAll();
    harness.Step(1);
    // The delay ran out during the pause, so the call fires in the first frame after resuming
    // instead of waiting another 0.3 s.
    EXPECT_THAT(journal.lines, ElementsAre("delayed@6", "after-self-kill@6"));
    harness.Step(2);
    EXPECT_EQ(journal.lines.size(), 2u);
}

} // namespace
