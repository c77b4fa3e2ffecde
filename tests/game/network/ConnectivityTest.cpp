/*
 * Tests the connection monitor on two levels. The fixture replaces the probe with a lambda and
 * moves game time by hand, so a minute of rounds and retries passes quickly; a test sets `online`,
 * runs the clock, then reads the probe times and the event counters. Make has to come first,
 * because it both creates the monitor and subscribes the counters. The separate probe test leaves
 * the lambda out and lets CheckConnection send its real request to a loopback server, stepping
 * frames until the task completes.
 */
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

#include "NetworkPump.h"
#include "fixtures/LoopbackGameServer.h"
#include "game/network/NetworkStatusManager.h"
#include "platform/app/AppInfo.h"
#include "platform/core/GameObject.h"
#include "platform/core/HeadlessHarness.h"
#include "platform/core/Scene.h"

namespace {

using namespace Torvane;
using Network::NetworkStatusManager;
using Testing::EndpointBehaviour;

// The monitor on a scripted probe: each probe answers the next scripted result in the next frame, and the
// game time of every probe is recorded.
class ConnectivityTest : public ::testing::Test {
protected:
    NetworkStatusManager& Make(bool autoStart = true) {
        NetworkStatusManager::Options options;
        options.autoExecuteOnStart = autoStart;
        options.probe = [this] {
            probeTimes.push_back(harness.GetTime().GameTime());
            // The answer is fixed when the probe starts, so flipping `online` afterwards changes
            // only later probes.
            const bool answer = online;
            auto source = std::make_shared<Platform::TaskSource<bool>>();
            // Posting the result means the monitor first receives an unfinished task. The closure
            // holds its own shared pointer, which keeps the source alive after this lambda has
            // returned.
            harness.GetRuntime().MainThread()->Post([source, answer] { source->SetResult(answer); });
            return source->GetTask();
        };
        NetworkStatusManager& monitor =
            harness.ActiveScene().CreateObject("status").AddComponent<NetworkStatusManager>(
                std::move(options));
        // The events belong to the class, not to the instance. Subscribing after AddComponent is
        // still early enough, because the first answer has to come through the posted callback.
        connected = NetworkStatusManager::ev_OnConnected().Subscribe([this] { ++connects; });
        disconnected = NetworkStatusManager::ev_OnDisconnected().Subscribe([this] { ++disconnects; });
        return monitor;
    }

    Platform::HeadlessHarness harness{10};
    bool online = true;
    std::vector<double> probeTimes;
    int connects = 0;
    int disconnects = 0;
    Platform::EventSubscription connected;
    Platform::EventSubscription disconnected;
};

TEST_F(ConnectivityTest, ProbesDriveTheStateAndItsEvents) {
    NetworkStatusManager& monitor = Make();
    harness.Step(2);
    EXPECT_TRUE(monitor.ConnectionChecking());
    EXPECT_TRUE(monitor.IsConnected());
    EXPECT_EQ(connects, 1);
    // Later successful rounds raise nothing; one every 20 s.
    harness.RunFor(45.0);
    EXPECT_EQ(connects, 1);
    // Probes near 0, 20 and 40 s make three; the next is due only near 60 s.
    EXPECT_EQ(probeTimes.size(), 3U);

    // Offline: the first failure and three retries about a second apart, then the loss.
    online = false;
    probeTimes.clear();
    // The clock stands near 45 s, so the round due near 60 s and its three retries, ending near 64
    // s, all fit before 65 s.
    harness.RunFor(20.0);
    ASSERT_GE(probeTimes.size(), 4U);
    // Only the first four probes are compared, since any later one belongs to a new round and is
    // much further away.
    for (std::size_t i = 1; i < 4; ++i) EXPECT_NEAR(probeTimes[i] - probeTimes[i - 1], 1.2, 0.25) << i;
    EXPECT_FALSE(monitor.IsConnected());
    EXPECT_EQ(disconnects, 1);
    // While it lasts, one probe a round and no retries.
    probeTimes.clear();
    harness.RunFor(41.0);
    EXPECT_EQ(probeTimes.size(), 2U);

    // Back online: the next round raises the event again.
    online = true;
    // Slightly longer than one 20 s round, so a probe falls inside wherever the round currently
    // stands.
    harness.RunFor(21.0);
    EXPECT_TRUE(monitor.IsConnected());
    EXPECT_EQ(connects, 2);
    EXPECT_EQ(disconnects, 1);
}

TEST_F(ConnectivityTest, ARetryThatSucceedsRaisesNothingAndARestartBeginsAfresh) {
    NetworkStatusManager& monitor = Make();
    harness.Step(2);
    ASSERT_EQ(connects, 1);
    // Stops just short of the round at 20 s. The one-second outage then covers that probe, and its
    // retry about 1.2 s later already finds the connection back.
    harness.RunFor(19.5);
    online = false;
    harness.RunFor(1.0);
    online = true;
    harness.RunFor(2.0);
    EXPECT_TRUE(monitor.IsConnected());
    EXPECT_EQ(disconnects, 0);

    monitor.StopConnectionChecking();
    EXPECT_FALSE(monitor.ConnectionChecking());
    probeTimes.clear();
    harness.RunFor(30.0);
    EXPECT_TRUE(probeTimes.empty());
    monitor.StartConnectionCheck();
    // No frame has been stepped since the start, so the probe must have been called from within
    // StartConnectionCheck.
    EXPECT_EQ(probeTimes.size(), 1U) << "a fresh routine probes at once";
}

// The HEAD request itself, against the loopback server: success, a failing status, a hang past the
// probe's time-out, and a machine without a network.
TEST(ConnectivityProbe, TheHeadRequestAnswersWhetherTheConnectionWorks) {
    Testing::LoopbackGameServer server;
    server.Raw().Script("/ok", Testing::ScriptedReply::Answer(204, ""));
    server.Raw().Script("/down", Testing::ScriptedReply::Answer(503, "down", "text/plain"));
    server.Raw().Script("/hang", Testing::ScriptedReply::Hang());
    Platform::HeadlessHarness harness;
    auto client = std::make_shared<Platform::HttpClient>(harness.GetRuntime());
    struct Case {
        const char* path;
        bool reachable;
        bool expected;
    };
    // The last case repeats the path that succeeded first, so its false can come only from the
    // reachability setting.
    const Case cases[] = {
        {"/ok", true, true}, {"/down", true, false}, {"/hang", true, false}, {"/ok", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Platform::AppInfo::SetReachabilityOverride(c.reachable ? Platform::Reachability::Reachable
                                                               : Platform::Reachability::NotReachable);
        NetworkStatusManager::Options options;
        // Without the automatic start, the request made by CheckConnection is the only one to
        // count.
        options.autoExecuteOnStart = false;
        options.probeUrl = server.Url(c.path);
        options.client = client;
        // Ends the hanging case long before StepUntil gives up after five real seconds.
        options.probeTimeout = std::chrono::milliseconds(300);
        auto& monitor =
            harness.ActiveScene().CreateObject("status").AddComponent<NetworkStatusManager>(options);
        const std::size_t before = server.Raw().RequestCount();
        Platform::Task<bool> probe = monitor.CheckConnection();
        ASSERT_TRUE(Testing::StepUntil(harness, [&] { return probe.IsCompleted(); }));
        EXPECT_EQ(probe.Result(), c.expected);
        // The server's count runs on across the cases, hence the difference. An unreachable
        // machine must answer without sending anything.
        EXPECT_EQ(server.Raw().RequestCount() - before, c.reachable ? 1U : 0U);
        if (c.reachable) {
            EXPECT_EQ(server.Raw().Requests().back().method, "HEAD");
        }
        monitor.GetGameObject().Destroy();
        harness.Step();
    }
    // The override is set through the class and would outlast this test's objects, so it is
    // cleared for the tests that follow.
    Platform::AppInfo::SetReachabilityOverride(std::nullopt);
}

} // namespace
