/*
 * Drives HttpClient against real servers on the loopback interface: scripted replies, stalled
 * connections, redirects and a TLS server with its own certificate. A test sends a request with a
 * callback and then calls Pump, or steps a harness whose runtime the client is attached to, until
 * the callback has run. Transport trouble arrives as an error value in the response, while a reply
 * with any HTTP status counts as received. Network time is real, so each wait has a limit on the
 * steady clock.
 */
#include "platform/net/HttpClient.h"
#include "fixtures/LoopbackServer.h"
#include "fixtures/TempFolder.h"
#include "platform/core/HeadlessHarness.h"
#include "platform/core/Log.h"

#include <arpa/inet.h>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <optional>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <zlib.h>

using namespace Torvane::Platform;
using namespace std::chrono_literals;
using Torvane::Testing::LoopbackServer;
using Torvane::Testing::ScriptedReply;

namespace {

// Pumps (as the frame loop would) until the condition holds; network time is real, so the bound is too.
bool PumpUntil(HttpClient& client, const std::function<bool()>& condition,
               std::chrono::milliseconds limit = 3s) {
    // The steady clock does not jump when the system time is set, so the limit holds.
    const auto end = std::chrono::steady_clock::now() + limit;
    // The condition is tested before the clock and before the first pump: one that already holds
    // returns true without pumping.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        client.Pump();
        // Leaves the server's threads time to work instead of spinning.
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// The count is kept beside the response because a callback that runs twice would otherwise look
// the same as one that runs once.
struct Outcome {
    std::optional<HttpResponse> response;
    int calls = 0;
};

// The callback holds a reference, so the Outcome must outlive any pump that may still deliver to
// it.
HttpCallback Into(Outcome& outcome) {
    return [&outcome](const HttpResponse& response) {
        outcome.response = response;
        ++outcome.calls;
    };
}

// Turns the callback style into a plain call by pumping until the answer is there. If none comes
// within three seconds the test is marked failed, and the caller gets a default response.
HttpResponse Fetch(HttpClient& client, const HttpRequest& request) {
    Outcome outcome;
    client.Send(request, Into(outcome));
    EXPECT_TRUE(PumpUntil(client, [&] { return outcome.calls > 0; }));
    return outcome.response.value_or(HttpResponse{});
}

// The gzip form of `text`, as a server sends it with "Content-Encoding: gzip".
std::string Gzip(const std::string& text) {
    z_stream stream{};
    // 15 selects the largest window, and adding 16 asks zlib for a gzip header and trailer instead
    // of its own format.
    EXPECT_EQ(deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY), Z_OK);
    // deflateBound gives an upper limit for packing the input in one go, so the single Z_FINISH
    // call below has room to reach Z_STREAM_END.
    std::string out(deflateBound(&stream, static_cast<uLong>(text.size())), '\0');
    // zlib declares next_in without const by default, but deflate only reads from it.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    // The buffer was sized for the worst case; total_out is what was really written.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

} // namespace

TEST(HttpClient, RepliesOfTheServer) {
    LoopbackServer server;
    server.Script("/api/user_session.php", ScriptedReply::Answer(200, R"({"update_available":0})"));
    server.Script("/empty", ScriptedReply::Answer(304, ""));
    server.Script("/broken", ScriptedReply::Answer(500, "stack trace"));
    server.Script("/portal", ScriptedReply::Answer(200, "<html>captive portal</html>", "text/html"));
    struct Case {
        const char* path;
        long status;
        const char* body;
        // Judged apart from error: the 500 and 404 replies arrive without an HttpError and still
        // are no success, while 304 is one. An HTML page with status 200 also counts as success,
        // so callers expecting JSON must look at the body.
        bool success;
    };
    const Case cases[] = {
        {"/api/user_session.php", 200, R"({"update_available":0})", true},
        {"/empty", 304, "", true},
        {"/broken", 500, "stack trace", false},
        {"/portal", 200, "<html>captive portal</html>", true},
        {"/unscripted", 404, "not found", false},
    };
    HttpClient client;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const HttpResponse response = Fetch(client, HttpRequest::Get(server.Url(c.path)));
        EXPECT_EQ(response.error, HttpError::None) << response.errorMessage;
        EXPECT_EQ(response.status, c.status);
        EXPECT_EQ(response.body, c.body);
        EXPECT_EQ(response.IsSuccess(), c.success);
    }
    // Answered requests must leave the client's list, whatever their status was.
    EXPECT_EQ(client.InFlightCount(), 0u);
}

TEST(HttpClient, FormFieldsArriveDecodedInOrder) {
    LoopbackServer server;
    server.Script("/api/user_register.php", ScriptedReply::Answer(200, "{}"));
    server.Script("/probe", ScriptedReply::Answer(200, "body not sent for HEAD"));
    HttpClient client;
    HttpRequest post = HttpRequest::Post(server.Url("/api/user_register.php"), {});
    // The values hold characters with a meaning of their own in form encoding, such as space, &,
    // =, + and %, as well as text outside ASCII. One left unescaped would split or change a field,
    // and the comparison with post.form would fail.
    post.form = {{"platform", "Linux 6.1 x86_64"},
                 {"language", "pt"},
                 {"name", "Ünal & Söhne = 100%+"},
                 {"empty", ""},
                 {"emoji", "♞🙂"}};
    post.headers = {{"X-Test", "yes"}};
    EXPECT_EQ(Fetch(client, post).status, 200);
    // The script has a body for this path, but a reply to HEAD carries none.
    EXPECT_EQ(Fetch(client, HttpRequest::Head(server.Url("/probe"))).body, "");
    EXPECT_EQ(Fetch(client, HttpRequest::Get(server.Url("/probe?lang=id"))).body, "body not sent for HEAD");

    // Each Fetch waits for its answer before the next one is sent, so the recorded order is the
    // sending order.
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].form, post.form);
    EXPECT_EQ(requests[0].Header("X-Test"), "yes");
    EXPECT_TRUE(requests[0].Header("Content-Type").starts_with("application/x-www-form-urlencoded"));
    EXPECT_EQ(requests[1].method, "HEAD");
    EXPECT_EQ(requests[2].method, "GET");
    EXPECT_EQ(requests[2].query, "lang=id");
}

TEST(HttpClient, CompletionComesOnALaterPumpNeverInsideSend) {
    LoopbackServer server;
    server.Script("/a", ScriptedReply::Answer(200, "a"));
    server.Script("/b", ScriptedReply::Answer(200, "b"));
    HttpClient client;
    // Numbers the pumps, starting at 1 for the first, so that each delivery can be placed before
    // or after a send.
    int pump = 0;
    // True only while a call of Send is running. A callback that sees it set was called from
    // inside Send.
    bool inSend = false;
    std::vector<std::pair<std::string, int>> deliveries; // body, pump number
    int sentInPump = -1;
    auto record = [&](const HttpResponse& response) {
        EXPECT_FALSE(inSend);
        deliveries.emplace_back(response.body, pump);
        // The reply to /a sends /b from within its own callback, which checks that Send may be
        // called while the client is delivering.
        if (response.body == "a") {
            inSend = true;
            client.Send(HttpRequest::Get(server.Url("/b")), [&](const HttpResponse& second) {
                EXPECT_FALSE(inSend);
                deliveries.emplace_back(second.body, pump);
            });
            inSend = false;
            sentInPump = pump;
        }
    };
    inSend = true;
    const HttpRequestId id = client.Send(HttpRequest::Get(server.Url("/a")), record);
    inSend = false;
    EXPECT_NE(id, 0u);
    EXPECT_TRUE(client.InFlight(id));
    // Even a request that fails at once waits for a pump.
    Outcome failed;
    // This text cannot be requested at all, so the failure is known early, yet calls must still be
    // 0 right after Send.
    client.Send(HttpRequest::Get("not a url"), Into(failed));
    EXPECT_EQ(failed.calls, 0);

    const auto end = std::chrono::steady_clock::now() + 3s;
    // Written out instead of using PumpUntil, because the counter has to go up before each pump.
    while (deliveries.size() < 2 && std::chrono::steady_clock::now() < end) {
        ++pump;
        client.Pump();
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_EQ(deliveries.size(), 2u);
    EXPECT_GE(deliveries[0].second, 2) << "finished in one pump, delivered in the next";
    // Strictly greater: if /b was sent during pump 5, pump 6 is the earliest that may deliver it.
    EXPECT_GT(deliveries[1].second, sentInPump);
    EXPECT_EQ(failed.calls, 1);
    EXPECT_EQ(failed.response->error, HttpError::Transport);
    EXPECT_FALSE(client.InFlight(id));
}

TEST(HttpClient, TransportFailuresAreErrorValuesWithALogLine) {
    LoopbackServer server;
    server.Script("/close", ScriptedReply::Close());
    HttpClient client;
    HttpRequest badHeader = HttpRequest::Get(server.Url("/close"));
    // The line break would end this header and start a second one, so the client has to refuse the
    // request before sending it.
    badHeader.headers = {{"X-Injected", "a\r\nEvil: 1"}};
    struct Case {
        const char* name;
        HttpRequest request;
    };
    const Case cases[] = {
        {"refused",
         HttpRequest::Get("http://127.0.0.1:" + std::to_string(LoopbackServer::UnusedPort()) + "/x")},
        {"closed without a reply", HttpRequest::Post(server.Url("/close"), {})},
        {"no such scheme", HttpRequest::Get("file:///etc/hostname")},
        {"header with a line break", badHeader},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, so a warning from the case before cannot satisfy the check.
        LogCapture log;
        const HttpResponse response = Fetch(client, c.request);
        EXPECT_EQ(response.error, HttpError::Transport);
        EXPECT_FALSE(response.errorMessage.empty());
        EXPECT_FALSE(response.IsSuccess());
        EXPECT_TRUE(log.Contains("[Http]", LogLevel::Warning));
    }
    // Only the POST to /close gets through. The refused case goes to another port and the file URL
    // to no server. A count of 2 would also mean that the POST had been repeated.
    EXPECT_EQ(server.RequestCount(), 1u) << "the line-break header never left the client";
}

TEST(HttpClient, HungServerEndsInTimeout) {
    LoopbackServer server;
    // Two kinds of lateness: /hang does not answer, while /slow would answer after 1500 ms, well
    // past its timeout.
    server.Script("/hang", ScriptedReply::Hang());
    server.Script("/slow", ScriptedReply{ScriptedReply::Kind::Answer, 200, "late", "text/plain", 1500ms});
    HttpClient client;
    HttpRequest hang = HttpRequest::Get(server.Url("/hang"));
    // Far below the three seconds Fetch waits, so it is the client's own timeout that ends the
    // request.
    hang.timeout = 300ms;
    const HttpResponse response = Fetch(client, hang);
    EXPECT_EQ(response.error, HttpError::Timeout) << response.errorMessage;
    HttpRequest slow = HttpRequest::Post(server.Url("/slow"), {});
    slow.timeout = 200ms;
    EXPECT_EQ(Fetch(client, slow).error, HttpError::Timeout);
}

TEST(HttpClient, AbortedRequestNeverCallsBack) {
    LoopbackServer server;
    server.Script("/hang", ScriptedReply::Hang());
    server.Script("/ok", ScriptedReply::Answer(200, "ok"));
    server.Script("/slow", ScriptedReply{ScriptedReply::Kind::Answer, 200, "late", "text/plain", 300ms});
    HttpClient client;
    Outcome hung, slow, done;
    const HttpRequestId hangId = client.Send(HttpRequest::Get(server.Url("/hang")), Into(hung));
    const HttpRequestId slowId = client.Send(HttpRequest::Get(server.Url("/slow")), Into(slow));
    // Waits until the server has seen both requests, so the aborts hit transfers that are under
    // way and not ones still waiting to start.
    ASSERT_TRUE(PumpUntil(client, [&] { return server.RequestCount() == 2; }));
    EXPECT_TRUE(client.Abort(hangId));
    EXPECT_TRUE(client.Abort(slowId));
    EXPECT_FALSE(client.InFlight(hangId));
    // A second abort finds nothing to stop and says so.
    EXPECT_FALSE(client.Abort(hangId));
    // A later request still completes, and the aborted ones stay silent.
    const HttpRequestId doneId = client.Send(HttpRequest::Get(server.Url("/ok")), Into(done));
    ASSERT_TRUE(PumpUntil(client, [&] { return done.calls == 1; }));
    EXPECT_FALSE(client.Abort(doneId)) << "an answered request is no longer in flight";
    // /slow answers 300 ms after it was asked, and that was before this point. Pumping for another
    // 400 ms therefore covers the moment its reply would arrive.
    const auto afterSlowReply = std::chrono::steady_clock::now() + 400ms;
    while (std::chrono::steady_clock::now() < afterSlowReply) {
        client.Pump();
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(hung.calls, 0);
    EXPECT_EQ(slow.calls, 0);
}

TEST(HttpClient, ThrowingCallbackIsLoggedAndContained) {
    LoopbackServer server;
    server.Script("/ok", ScriptedReply::Answer(200, "ok"));
    HttpClient client;
    LogCapture log;
    bool called = false;
    client.Send(HttpRequest::Get(server.Url("/ok")), [&](const HttpResponse&) {
        // Set before the throw, or the pump loop would not see that the callback ran.
        called = true;
        throw std::runtime_error("handler bug");
    });
    // Reaching this result also shows that the exception stayed inside Pump; otherwise it would
    // leave through PumpUntil.
    EXPECT_TRUE(PumpUntil(client, [&] { return called; }));
    EXPECT_TRUE(log.Contains("handler bug", LogLevel::Error));
}

TEST(HttpClient, FrameLoopPumpsAClientAttachedToTheRuntime) {
    LoopbackServer server;
    server.Script("/api/user_session.php", ScriptedReply::Answer(200, "{}"));
    HeadlessHarness harness;
    Runtime& runtime = harness.GetRuntime();
    Outcome outcome;
    // Starts with a value the check does not expect, as mainThread does, so a callback that did
    // not run cannot pass.
    FramePhase phase = FramePhase::Idle;
    bool mainThread = false;
    {
        // A client given a runtime is pumped by the frame loop. The test only steps the harness
        // and does not call Pump itself.
        HttpClient client(runtime);
        client.Send(HttpRequest::Post(server.Url("/api/user_session.php"), {}),
                    [&](const HttpResponse& response) {
                        outcome.response = response;
                        ++outcome.calls;
                        phase = runtime.CurrentPhase();
                        mainThread = runtime.IsMainThread();
                    });
        const auto end = std::chrono::steady_clock::now() + 3s;
        while (outcome.calls == 0 && std::chrono::steady_clock::now() < end) {
            harness.Step();
            std::this_thread::sleep_for(1ms);
        }
        ASSERT_EQ(outcome.calls, 1);
        EXPECT_EQ(outcome.response->status, 200);
        EXPECT_EQ(phase, FramePhase::Input);
        EXPECT_TRUE(mainThread);
        // Left unanswered on purpose: no frame runs before the scope ends and destroys the client.
        client.Send(HttpRequest::Get(server.Url("/api/user_session.php")), Into(outcome));
    }
    // The client is gone with a request in flight: later frames neither pump it nor call back.
    harness.Step(5);
    EXPECT_EQ(outcome.calls, 1);
}

TEST(HttpClient, ListenerThatNeverAcceptsEndsInConnectTimeout) {
    // Its connections do not complete, so the connect limit ends the request. That is reported as
    // ConnectTimeout, distinct from the Timeout of a server that accepts and then stays silent.
    Torvane::Testing::StalledListener listener;
    HttpClient client;
    HttpRequest request = HttpRequest::Get("http://127.0.0.1:" + std::to_string(listener.Port()) + "/");
    request.connectTimeout = 300ms;
    const HttpResponse response = Fetch(client, request);
    EXPECT_EQ(response.error, HttpError::ConnectTimeout) << response.errorMessage;
}

TEST(HttpClient, CompletionMayDestroyItsOwnClient) {
    LoopbackServer server;
    server.Script("/ok", ScriptedReply::Answer(200, "ok"));
    // Held by pointer so that the callback can destroy the client while its Pump is still on the
    // stack. Pump must not touch its members after such a callback returns.
    auto client = std::make_unique<HttpClient>();
    int calls = 0;
    auto destroy = [&](const HttpResponse&) {
        ++calls;
        client.reset();
    };
    client->Send(HttpRequest::Get(server.Url("/ok")), destroy);
    // A second request is pending when the first callback destroys the client. Its callback must
    // then be dropped, which is why one call is expected and not two.
    client->Send(HttpRequest::Get("not a url"), destroy);
    const auto end = std::chrono::steady_clock::now() + 3s;
    // The pointer is checked on each turn because the client may vanish during a pump. PumpUntil
    // would go on using a dangling reference.
    while (client && std::chrono::steady_clock::now() < end) {
        client->Pump();
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(client, nullptr);
    EXPECT_EQ(calls, 1);
}

namespace {

// `openssl s_server` with a self-signed certificate, on a loopback port, for as long as the value lives.
class SelfSignedTlsServer {
public:
    // Makes a key and certificate in its own folder, then starts the server as a child process. If
    // openssl cannot make them, m_pid stays -1: Ready() answers false and the destructor has
    // nothing to stop.
    SelfSignedTlsServer() : m_port(LoopbackServer::UnusedPort()) {
        const std::string cert = (m_folder / "cert.pem").string();
        const std::string key = (m_folder / "key.pem").string();
        const std::string make =
            "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=localhost -keyout '" + key +
            "' -out '" + cert + "' >/dev/null 2>&1";
        if (std::system(make.c_str()) != 0) return;
        const std::string accept = "127.0.0.1:" + std::to_string(m_port);
        // The strings are built before the fork, so the child only has to start the new program.
        // If that fails it leaves through _exit, which skips the exit handlers and buffers copied
        // from the test process.
        m_pid = ::fork();
        if (m_pid == 0) {
            ::execlp("openssl", "openssl", "s_server", "-quiet", "-www", "-accept", accept.c_str(), "-cert",
                     cert.c_str(), "-key", key.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    // Waiting after the signal collects the child so that it does not stay behind as a zombie. The
    // folder member is destroyed after this body, when the server no longer runs.
    ~SelfSignedTlsServer() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }

    // Waits (in real time, briefly) until the server accepts connections.
    bool Ready() const {
        // Up to 200 tries with 10 ms between them, about two seconds. Without a child process the
        // loop does not start, and the answer is false at once.
        for (int attempt = 0; m_pid > 0 && attempt < 200; ++attempt) {
            // Each try takes a new socket, since one whose connect has failed cannot be relied on
            // for another attempt.
            const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            // Port and address go into the structure in network byte order.
            address.sin_port = htons(m_port);
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
            ::close(fd);
            if (connected) return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }
    std::string Url() const { return "https://127.0.0.1:" + std::to_string(m_port) + "/"; }

private:
    Torvane::Testing::TempFolder m_folder;
    std::uint16_t m_port;
    pid_t m_pid = -1;
};

} // namespace

TEST(HttpClient, UntrustedCertificateIsRefused) {
    SelfSignedTlsServer server;
    // Without this wait the request could fail because nothing listens yet, which is a Transport
    // error too.
    ASSERT_TRUE(server.Ready());
    HttpClient client;
    const HttpResponse response = Fetch(client, HttpRequest::Get(server.Url()));
    EXPECT_EQ(response.error, HttpError::Transport);
    // No HTTP reply was read, so there is no status.
    EXPECT_EQ(response.status, 0);
    // Transport covers many failures; the text shows that the certificate was the reason.
    EXPECT_NE(response.errorMessage.find("certificate"), std::string::npos) << response.errorMessage;
}

TEST(HttpClient, RepliesOverTheSizeLimitAreTooLargeAlsoWhenCompressed) {
    LoopbackServer server;
    constexpr std::size_t MIB = std::size_t{1024} * 1024;
    server.Script("/five-mib", ScriptedReply::Answer(200, std::string(5 * MIB, 'x'), "text/plain"));
    server.Script("/two-kib", ScriptedReply::Answer(200, std::string(2048, 'y'), "text/plain"));
    server.Script("/one-kib", ScriptedReply::Answer(200, std::string(1024, 'z'), "text/plain"));
    // 8 MiB that pack into a few kilobytes: the limit counts what the reply unpacks to.
    const std::string bomb = Gzip(std::string(8 * MIB, '\0'));
    // Makes sure the packed form is far below the 1 MiB limit used later. A client that counted
    // only the bytes received would let it pass.
    ASSERT_LT(bomb.size(), 64u * 1024);
    server.Script("/bomb", ScriptedReply::Answer(200, bomb, "application/octet-stream"),
                  {{"Content-Encoding", "gzip"}});
    server.Script("/small-gzip", ScriptedReply::Answer(200, Gzip("{\"ok\":1}")),
                  {{"Content-Encoding", "gzip"}});
    struct Case {
        const char* path;
        std::size_t limit;
        HttpError error;
        // Zero for a refused reply: the part that had already arrived is not handed to the caller.
        std::size_t bodySize;
    };
    // The limit is inclusive: 1024 bytes pass with a limit of 1024, and 2048 do not. The 5 MiB
    // reply fails under the default but passes once the request raises its limit to 6 MiB.
    // {"ok":1} has 8 characters, the size expected after unpacking.
    const Case cases[] = {
        {"/five-mib", HttpRequest::DEFAULT_MAX_REPLY_BYTES, HttpError::TooLarge, 0},
        {"/five-mib", 6 * MIB, HttpError::None, 5 * MIB},
        {"/two-kib", 1024, HttpError::TooLarge, 0},
        {"/one-kib", 1024, HttpError::None, 1024},
        {"/bomb", 1 * MIB, HttpError::TooLarge, 0},
        {"/bomb", HttpRequest::DEFAULT_MAX_REPLY_BYTES, HttpError::TooLarge, 0},
        {"/small-gzip", 1024, HttpError::None, 8},
    };
    HttpClient client;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " limit " + std::to_string(c.limit));
        HttpRequest request = HttpRequest::Get(server.Url(c.path));
        request.maxReplyBytes = c.limit;
        LogCapture log;
        const HttpResponse response = Fetch(client, request);
        EXPECT_EQ(response.error, c.error) << response.errorMessage;
        EXPECT_EQ(response.body.size(), c.bodySize);
        EXPECT_EQ(response.IsSuccess(), c.error == HttpError::None);
        if (c.error == HttpError::TooLarge) {
            EXPECT_TRUE(log.Contains("larger than", LogLevel::Warning));
        }
    }
    // The sizes above do not show the content, so one packed reply is compared as text.
    EXPECT_EQ(Fetch(client, HttpRequest::Get(server.Url("/small-gzip"))).body, "{\"ok\":1}");
}

TEST(HttpClient, RedirectsAreFollowedOnlyWithinTheSameOriginAndNeverForPost) {
    LoopbackServer server;
    LoopbackServer other;
    const std::string port = std::to_string(server.Port());
    server.ScriptRedirect("/old", 302, "/new");
    // A full URL is followed like a path when it names the same server.
    server.ScriptRedirect("/moved", 301, server.Url("/new"));
    server.Script("/new", ScriptedReply::Answer(200, "here"));
    server.ScriptRedirect("/to-other-port", 302, other.Url("/new"));
    server.ScriptRedirect("/to-other-host", 307, "http://localhost:" + port + "/new");
    server.ScriptRedirect("/to-https", 308, "https://127.0.0.1:" + port + "/new");
    server.ScriptRedirect("/post-307", 307, "/new");
    server.ScriptRedirect("/post-308", 308, "/new");
    server.ScriptRedirect("/post-303", 303, "/new");
    // Points at itself, so only the redirect limit ends it.
    server.ScriptRedirect("/loop", 302, "/loop");
    other.Script("/new", ScriptedReply::Answer(200, "elsewhere"));
    struct Case {
        HttpMethod method;
        const char* path;
        long status;
        const char* body;
        // A followed redirect takes 2 requests and one that is not followed takes 1. The loop
        // takes the first request plus MAX_REDIRECTS more.
        std::size_t requests; // that reach the server
    };
    const Case cases[] = {
        {HttpMethod::Get, "/old", 200, "here", 2},
        {HttpMethod::Head, "/old", 200, "", 2},
        {HttpMethod::Get, "/moved", 200, "here", 2},
        {HttpMethod::Get, "/to-other-port", 302, "moved", 1},
        {HttpMethod::Get, "/to-other-host", 307, "moved", 1},
        {HttpMethod::Get, "/to-https", 308, "moved", 1},
        {HttpMethod::Post, "/post-307", 307, "moved", 1},
        {HttpMethod::Post, "/post-308", 308, "moved", 1},
        {HttpMethod::Post, "/post-303", 303, "moved", 1},
        {HttpMethod::Get, "/loop", 302, "moved", 1 + HttpRequest::MAX_REDIRECTS},
    };
    HttpClient client;
    // The server's record grows over all cases, so this marks where the current case begins.
    std::size_t seen = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The form field matters for POST only: even 307 and 308, which ask for the body to be
        // sent again, are not followed.
        HttpRequest request = c.method == HttpMethod::Post
                                  ? HttpRequest::Post(server.Url(c.path), {{"secret", "1"}})
                              : c.method == HttpMethod::Head ? HttpRequest::Head(server.Url(c.path))
                                                             : HttpRequest::Get(server.Url(c.path));
        request.headers = {{"X-Session", "token"}};
        const HttpResponse response = Fetch(client, request);
        // A redirect that is not followed is no error. The caller gets the 3xx reply itself, with
        // its status and body.
        EXPECT_EQ(response.error, HttpError::None) << response.errorMessage;
        EXPECT_EQ(response.status, c.status);
        EXPECT_EQ(response.body, c.body);
        const auto requests = server.Requests();
        // Must stop the test on a mismatch, because the loop and back() below rely on these
        // requests being there.
        ASSERT_EQ(requests.size(), seen + c.requests);
        // A followed leg keeps the method and the headers: it stays with the same server.
        for (std::size_t i = seen; i < requests.size(); ++i)
            EXPECT_EQ(requests[i].Header("X-Session"), "token");
        // Only a chain that ended with 200 has moved on to /new; the loop also makes several
        // requests but stays on its own path.
        if (c.requests > 1 && c.status == 200) {
            EXPECT_EQ(requests.back().path, "/new");
        }
        seen = requests.size();
    }
    EXPECT_EQ(other.RequestCount(), 0u) << "another server never sees the request or its headers";
}
