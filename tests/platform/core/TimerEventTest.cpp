/*
 * Checks when timers fire and who may stop them, and how an event behaves when its handlers change
 * the subscriptions or throw. Timers run on a headless loop of 0.1 s frames and write the frame
 * number to a journal, so due times can be read as frames. Events need no loop: Raise calls the
 * handlers directly, and the subscription handles decide how long these stay registered.
 */
#include "platform/core/Event.h"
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

TEST(Timers, DelayedAndRepeatingCallsStopWithTheirOwnerOrOnCancel) {
    HeadlessHarness harness(10);
    auto& object = harness.ActiveScene().CreateObject("ticker");
    auto& component = object.AddComponent<Component>();
    std::vector<std::string> journal;
    // The inner lambda copies what, since the parameter is gone when the timer fires; journal and
    // harness are shared by reference.
    auto note = [&](const char* what) {
        return [&journal, &harness, what] {
            journal.push_back(std::string(what) + "@" + std::to_string(harness.GetTime().FrameCount()));
        };
    };
    component.InvokeRepeating(0.2, 0.3, note("tick"));
    component.Invoke(0.5, note("once"));
    TimerHandle cancelled = harness.GetRuntime().Timers().Invoke({}, 0.1, note("cancelled"));
    cancelled.Cancel();
    harness.GetRuntime().Timers().Invoke({}, 0.0, note("zero")); // not in the frame it was made: next one
    object.SetActive(false);                                     // an inactive owner keeps its timers
    harness.Step(9);
    // The first tick is due at 0.2 s, frame 2, and then every 0.3 s: frames 5 and 8. On frame 5
    // "tick" precedes "once", the order in which they were made.
    EXPECT_THAT(journal, ElementsAre("zero@1", "tick@2", "tick@5", "once@5", "tick@8"));
    journal.clear();
    object.Destroy();
    // Frames 10 to 14 include frame 11, where the next tick would have been due.
    harness.Step(5);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(cancelled.IsActive());
    EXPECT_EQ(harness.GetRuntime().Timers().ActiveCount(), 0u);

    auto& other = harness.ActiveScene().CreateObject("other").AddComponent<Component>();
    TimerHandle kept = other.InvokeRepeating(0.0, 0.1, note("other"));
    EXPECT_TRUE(kept.IsActive());
    // Returns the number of timers cancelled for this component.
    EXPECT_EQ(other.CancelInvoke(), 1u);
    harness.Step(2);
    EXPECT_TRUE(journal.empty());
}

TEST(Events, RaiseWorksOnASnapshotSoHandlersMayUnsubscribeDuringIt) {
    Event<int> event;
    std::vector<std::string> journal;
    // Declared before the handlers because these capture the handles by reference and use them
    // during Raise.
    EventSubscription first, second, third;
    first = event.Subscribe([&](int v) {
        journal.push_back("first " + std::to_string(v));
        first.Unsubscribe(); // itself
    });
    second = event.Subscribe([&](int v) {
        journal.push_back("second " + std::to_string(v));
        third.Unsubscribe(); // a later handler: not called after its removal
        throw std::runtime_error("handler broke");
    });
    third = event.Subscribe([&](int v) { journal.push_back("third " + std::to_string(v)); });
    EventSubscription added;
    EventSubscription adder = event.Subscribe([&](int) {
        if (!added.IsActive())
            added = event.Subscribe([&](int v) { journal.push_back("added " + std::to_string(v)); });
    });
    LogCapture capture;
    event.Raise(1);
    event.Raise(2);
    // In the first Raise, "second" removes "third" before its turn, and "added" is not in the
    // snapshot yet. The second Raise finds second, adder and added. The exception from "second" is
    // logged and does not keep adder from running.
    EXPECT_THAT(journal, ElementsAre("first 1", "second 1", "second 2", "added 2"));
    EXPECT_EQ(capture.Count("handler broke", LogLevel::Error), 2);
    EXPECT_EQ(event.HandlerCount(), 3u);
    {
        EventSubscription scoped = event.Subscribe([](int) {});
        EXPECT_EQ(event.HandlerCount(), 4u);
    }
    EXPECT_EQ(event.HandlerCount(), 3u);
    // Without Detach the temporary subscription would unsubscribe at the end of this statement.
    event.Subscribe([](int) {}).Detach(); // lives as long as the event
    EXPECT_EQ(event.HandlerCount(), 4u);
}

TEST(Events, SubscriptionsMayOutliveTheirEvent) {
    EventSubscription subscription;
    {
        Event<> event;
        subscription = event.Subscribe([] {});
    }
    // The handle must cope with its event being destroyed already.
    subscription.Unsubscribe();
    EXPECT_FALSE(subscription.IsActive());
}

} // namespace
