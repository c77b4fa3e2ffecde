#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Torvane::Platform {

class Runtime;

enum class HttpMethod : std::uint8_t { Get = 0, Post = 1, Head = 2 };

// Why a request got no HTTP answer. A reply with any status, 500 included, is not an error here.
// TooLarge: the reply's body, after decoding, would pass the request's maxReplyBytes.
enum class HttpError : std::uint8_t {
    None = 0,
    ConnectTimeout = 1,
    Timeout = 2,
    Transport = 3,
    TooLarge = 4
};

using HttpFields = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    static constexpr std::chrono::milliseconds DEFAULT_CONNECT_TIMEOUT{10'000};
    static constexpr std::chrono::milliseconds DEFAULT_TIMEOUT{30'000};
    static constexpr std::size_t DEFAULT_MAX_REPLY_BYTES = std::size_t{4} * 1024 * 1024;
    static constexpr int MAX_REDIRECTS = 8;

    HttpMethod method = HttpMethod::Get;
    std::string url;
    // POST only: sent URL-encoded (application/x-www-form-urlencoded) in this order.
    HttpFields form;
    HttpFields headers;
    std::chrono::milliseconds connectTimeout = DEFAULT_CONNECT_TIMEOUT;
    // The whole request, connection and redirects included.
    std::chrono::milliseconds timeout = DEFAULT_TIMEOUT;
    // The most body bytes the reply may have once decoded (a compressed reply counts what it unpacks to);
    // a larger reply ends as HttpError::TooLarge, and no more than this is ever held.
    std::size_t maxReplyBytes = DEFAULT_MAX_REPLY_BYTES;

    static HttpRequest Get(std::string url) { return Make(HttpMethod::Get, std::move(url), {}); }
    static HttpRequest Head(std::string url) { return Make(HttpMethod::Head, std::move(url), {}); }
    static HttpRequest Post(std::string url, HttpFields form) {
        return Make(HttpMethod::Post, std::move(url), std::move(form));
    }

private:
    static HttpRequest Make(HttpMethod method, std::string url, HttpFields form) {
        HttpRequest request;
        request.method = method;
        request.url = std::move(url);
        request.form = std::move(form);
        return request;
    }
};

struct HttpResponse {
    long status = 0;
    std::string body;
    HttpError error = HttpError::None;
    std::string errorMessage;

    // An answer with status 200 to 299, or 304.
    bool IsSuccess() const {
        return error == HttpError::None && ((status >= 200 && status < 300) || status == 304);
    }
};

using HttpRequestId = std::uint64_t;
using HttpCallback = std::function<void(const HttpResponse&)>;

// HTTP on libcurl's multi interface, driven by Pump() on the main thread. A completion is never delivered
// inside Send(), nor in the pump that saw the transfer finish, but in a later pump, on the pumping thread.
// TLS certificate and host checks are always on. Attached to a runtime, the client pumps itself once per
// frame in the input phase; otherwise its owner calls Pump().
// Redirects of GET and HEAD are followed (up to MAX_REDIRECTS) only to the same scheme, host and port, so
// the request's headers never reach another server and https never turns into http; a POST is never
// redirected. A redirect that is not followed is delivered as the reply it is (status 3xx).
// Threads: one thread, the one that pumps (the main thread with a runtime); the client holds no lock.
class HttpClient {
public:
    HttpClient();
    explicit HttpClient(Runtime& runtime);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts a request and answers its id (never 0). Every failure, even a malformed URL, arrives through
    // the callback on a later pump.
    HttpRequestId Send(const HttpRequest& request, HttpCallback onComplete);
    // Drops a request in flight; its callback never runs. Unknown or finished ids are ignored.
    bool Abort(HttpRequestId id);
    bool InFlight(HttpRequestId id) const;
    std::size_t InFlightCount() const;

    void Pump();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace Torvane::Platform
