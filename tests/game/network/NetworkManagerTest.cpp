/*
 * Sends the network manager's calls over HTTP to a loopback server and checks that a caller hears
 * back exactly once, by reply or by error, and not at all after an abort. Call passes two
 * callbacks that write into an Outcome; a test steps frames until its count moves, then compares
 * the outcome with the requests the server received and the lines the log captured. The id
 * returned by a call links it to InProcess and Abort. A last test checks the text encoding of
 * values put into addresses.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "NetworkPump.h"
#include "fixtures/LoopbackGameServer.h"
#include "game/network/NetworkManager.h"
#include "game/network/ServiceHooks.h"
#include "game/network/UrlText.h"
#include "platform/core/GameObject.h"
#include "platform/core/HeadlessHarness.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace {

using namespace Torvane;
using Network::EndpointFields;
using Network::NetworkEndpoint;
using Network::NetworkEndpointError;
using Network::NetworkErrorType;
using Network::NetworkManager;
using Platform::LogCapture;
using Platform::LogLevel;
using Testing::EndpointBehaviour;
using Testing::LoopbackGameServer;

// Both callbacks hold a reference to this, so it has to outlive the call it belongs to. They share
// one counter, so a value of 1 proves that only one of them ran, and only once.
struct Outcome {
    std::optional<Platform::OrderedJson> reply;
    std::optional<NetworkEndpointError> error;
    int calls = 0;
};

class NetworkManagerTest : public ::testing::Test {
protected:
    NetworkManager& Make(std::string apiUrl, bool withClient = true) {
        Network::NetworkTransport transport;
        // Without this the client pointer stays null, which is how a test gets a manager that
        // cannot send.
        if (withClient) transport.client = std::make_shared<Platform::HttpClient>(harness.GetRuntime());
        transport.connectTimeout = std::chrono::milliseconds(1000);
        // Short enough for a hanging endpoint to reach its time-out well within the five seconds
        // StepUntil allows.
        transport.timeout = std::chrono::milliseconds(400);
        return harness.ActiveScene().CreateObject("network").AddComponent<NetworkManager>(
            std::move(apiUrl), std::move(transport));
    }

    std::string Call(NetworkManager& manager, NetworkEndpoint endpoint, EndpointFields fields,
                     Outcome& outcome, std::optional<EndpointFields> header = std::nullopt) {
        return manager.CallEndpoint(
            endpoint, std::move(fields), std::move(header),
            [&outcome](const Platform::OrderedJson& reply) {
                outcome.reply = reply;
                ++outcome.calls;
            },
            [&outcome](const NetworkEndpointError& error) {
                outcome.error = error;
                ++outcome.calls;
            });
    }

    // Declared before the harness and therefore destroyed after it, so the server is still there
    // while the scene and its manager go down.
    LoopbackGameServer server;
    Platform::HeadlessHarness harness;
};

TEST_F(NetworkManagerTest, APostGoesToTheScriptAndItsReplyArrivesInALaterFrame) {
    // The extra slash checks the joining: the script address below must still contain a single
    // slash before the script name.
    NetworkManager& manager = Make(server.ApiUrl() + "/");
    EXPECT_EQ(manager.GetAPIUrl(NetworkEndpoint::user_session), server.ApiUrl() + "/user_session.php");
    LogCapture log;
    Outcome outcome;
    const std::string id =
        Call(manager, NetworkEndpoint::user_register,
             {{"platform", "Linux"}, {"adid", ""}, {"access_token", "tk-1-secret"}, {"language", "pt & en"}},
             outcome, EndpointFields{{"X-Test", "1"}});
    // A 36-character GUID, in flight until its reply has been handled; nothing is answered inside the send.
    ASSERT_EQ(id.size(), 36U);
    // A GUID is written in groups of 8, 4, 4, 4 and 12 digits, so the first dash is at index 8,
    // and 32 digits with four dashes make 36. The size is asserted first because this index relies
    // on it.
    EXPECT_EQ(id[8], '-');
    EXPECT_TRUE(manager.InProcess(id));
    EXPECT_FALSE(manager.InProcess(""));
    EXPECT_EQ(outcome.calls, 0);
    harness.Step();
    EXPECT_EQ(outcome.calls, 0) << "a completion never comes in the frame of its send";
    ASSERT_TRUE(Testing::StepUntil(harness, [&] { return outcome.calls > 0; }));
    EXPECT_EQ(outcome.calls, 1);
    ASSERT_TRUE(outcome.reply);
    EXPECT_EQ(outcome.reply->value("user_id", ""), "u1");
    EXPECT_FALSE(manager.InProcess(id));

    const auto requests = server.Received("user_register");
    ASSERT_EQ(requests.size(), 1U);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_TRUE(requests[0].Header("Content-Type").starts_with("application/x-www-form-urlencoded"));
    EXPECT_EQ(requests[0].Header("X-Test"), "1");
    // The ampersand also separates form fields. Sent unencoded it would cut the value after "pt ",
    // so a whole value here proves the encoding.
    EXPECT_EQ(requests[0].Field("language"), "pt & en");
    EXPECT_FALSE(requests[0].HasField("adid")) << "a field without a value is not sent";

    // One call line with the parameters (the empty one too) and the header; credentials masked everywhere.
    EXPECT_EQ(log.Count("[Network] API CALL (NetworkManager/user_register)"), 1);
    // The log shows what the caller passed, not what was sent: the empty field is listed here
    // although the request left it out.
    EXPECT_TRUE(log.Contains(R"("adid":"")"));
    EXPECT_TRUE(log.Contains("Header: {\"X-Test\":\"1\"}"));
    EXPECT_EQ(log.Count("[Network] RESPONSE FROM API (NetworkManager/user_register)"), 1);
    // Looks through all captured lines, not just the manager's two. The first word is the end of
    // the access token sent above, and the quoted u1 is the user id from the reply.
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.text.find("secret"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("s3cr3t"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("\"u1\""), std::string::npos) << line.text;
    }
}

TEST_F(NetworkManagerTest, EveryReplyThatIsNotAJsonObjectTakesTheErrorPath) {
    NetworkManager& manager = Make(server.ApiUrl());
    struct Case {
        EndpointBehaviour behaviour;
        bool success;
        NetworkErrorType type;
    };
    // Success asks only for a JSON object, so a reply with missing fields still reaches the reply
    // callback and the caller has to cope with the gaps. Among the failures only the hang has a
    // type of its own; a bad status, an unusable body and a closed connection all end as
    // RuntimeError.
    const Case cases[] = {
        {EndpointBehaviour::Normal, true, NetworkErrorType::None},
        {EndpointBehaviour::MissingFields, true, NetworkErrorType::None},
        {EndpointBehaviour::ServerError, false, NetworkErrorType::RuntimeError},
        {EndpointBehaviour::Html, false, NetworkErrorType::RuntimeError},
        {EndpointBehaviour::Empty, false, NetworkErrorType::RuntimeError},
        {EndpointBehaviour::Truncated, false, NetworkErrorType::RuntimeError},
        {EndpointBehaviour::Huge, false, NetworkErrorType::RuntimeError},
        {EndpointBehaviour::WrongShape, false, NetworkErrorType::RuntimeError},
        {EndpointBehaviour::Close, false, NetworkErrorType::RuntimeError},
        {EndpointBehaviour::Hang, false, NetworkErrorType::Timeout},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.behaviour));
        server.Set("ad_revenue", c.behaviour);
        LogCapture log;
        Outcome outcome;
        const std::string id = Call(manager, NetworkEndpoint::ad_revenue, {{"revenue", "0.100000"}}, outcome);
        ASSERT_TRUE(Testing::StepUntil(harness, [&] { return outcome.calls > 0; }));
        // Two more frames give a wrongly repeated callback the chance to show up before the count
        // is checked.
        harness.Step(2);
        EXPECT_EQ(outcome.calls, 1);
        EXPECT_FALSE(manager.InProcess(id));
        EXPECT_EQ(outcome.reply.has_value(), c.success);
        if (!c.success) {
            ASSERT_TRUE(outcome.error);
            EXPECT_EQ(outcome.error->errorType, c.type);
            EXPECT_EQ(log.Count("[Network] ERROR FROM API (NetworkManager/ad_revenue)", LogLevel::Warning),
                      1);
            // The bare tag matches any network warning, so a second one with different wording
            // would be counted too.
            EXPECT_EQ(log.Count("[Network]", LogLevel::Warning), 1) << "one warning per failed call";
            EXPECT_FALSE(log.Contains("stack trace")) << "a failing body is not logged";
        }
    }
    // Failed calls must leave the table of running requests just as successful ones do; after ten
    // calls nothing may remain.
    EXPECT_EQ(manager.RequestsInFlight(), 0U);
}

TEST_F(NetworkManagerTest, AnAbortedCallIsSilentAndWithoutAClientTheErrorComesNextFrame) {
    NetworkManager& manager = Make(server.ApiUrl());
    // A hanging endpoint guarantees that the call is still open when it is aborted.
    server.Set("puzzle_played", EndpointBehaviour::Hang);
    Outcome aborted;
    const std::string id = Call(manager, NetworkEndpoint::puzzle_played, {}, aborted);
    manager.Abort(id);
    // Aborting an id twice, or one that was never handed out, must do nothing, so callers need not
    // check InProcess first.
    manager.Abort(id);
    manager.Abort("not-an-id");
    EXPECT_FALSE(manager.InProcess(id));
    harness.Step(3);
    EXPECT_EQ(aborted.calls, 0);

    // One manager at a time: a second copy would be a duplicate.
    manager.GetGameObject().Destroy();
    harness.Step();
    // This manager has neither an address nor a client. The call still returns an id and counts as
    // in flight until a later frame delivers the error, so callers see the same order of events as
    // with a real request.
    NetworkManager& offline = Make("", false);
    int exceptions = 0;
    auto hook = Network::ServiceHooks::Current().ev_NonFatalException.Subscribe(
        [&](const std::string&) { ++exceptions; });
    Outcome failed;
    const std::string offlineId = Call(offline, NetworkEndpoint::user_session, {}, failed);
    EXPECT_EQ(failed.calls, 0);
    EXPECT_TRUE(offline.InProcess(offlineId));
    ASSERT_TRUE(Testing::StepUntil(harness, [&] { return failed.calls > 0; }));
    ASSERT_TRUE(failed.error);
    EXPECT_EQ(failed.error->errorType, NetworkErrorType::RuntimeError);
    EXPECT_FALSE(offline.InProcess(offlineId));
    // One failed call makes one non-fatal report to the service hooks.
    EXPECT_EQ(exceptions, 1);
    // Checked again at the end, after the first manager was destroyed and many more frames have
    // run, to catch a late callback.
    EXPECT_EQ(aborted.calls, 0);
}

TEST(UrlText, ValuesAppendedToAnAddressCannotChangeIt) {
    using Network::UrlText;
    struct Case {
        const char* value;
        const char* encoded;
    };
    // Letters, digits, dashes and dots pass unchanged, while separators such as & and / are
    // escaped. A space becomes %20 rather than a plus sign, and a plus sign itself becomes %2B.
    // Text outside ASCII is escaped byte by byte, so the two UTF-8 bytes of the last value give
    // two escapes.
    const Case cases[] = {
        {"GR44Xpjinjl-lEebU5dopA", "GR44Xpjinjl-lEebU5dopA"},
        {"a&b=c#d", "a%26b%3Dc%23d"},
        {"../x y/?", "..%2Fx%20y%2F%3F"},
        {"Q0hF+/=", "Q0hF%2B%2F%3D"},
        {"\xc3\xa9", "%C3%A9"},
    };
    for (const Case& c : cases) EXPECT_EQ(UrlText::PercentEncode(c.value), c.encoded) << c.value;
    // Only the value is encoded; the question mark and equals sign of the given address stay as
    // they are.
    EXPECT_EQ(UrlText::AppendValue("https://torvane.example/data?code=", "a&b"),
              "https://torvane.example/data?code=a%26b");
}

} // namespace
