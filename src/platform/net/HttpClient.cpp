#include "platform/net/HttpClient.h"

#include "platform/core/Guarded.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

#include <algorithm>
#include <curl/curl.h>
#include <fmt/format.h>
#include <map>
#include <mutex>
#include <optional>

namespace Torvane::Platform {
namespace {

struct Transfer {
    HttpRequestId id = 0;
    HttpMethod method = HttpMethod::Get;
    std::string url;
    // Where the current leg goes: the request's address, or the last redirect followed.
    std::string currentUrl;
    HttpCallback callback;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    HttpResponse response;
    std::size_t maxReplyBytes = HttpRequest::DEFAULT_MAX_REPLY_BYTES;
    bool tooLarge = false;
    int redirects = 0;
    std::chrono::steady_clock::time_point deadline;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        if (easy != nullptr) curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }
};

void InitialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Curl hands over decoded bytes, so the limit bounds what a compressed reply unpacks to as well.
std::size_t CollectBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    if (bytes > transfer->maxReplyBytes - transfer->response.body.size()) {
        transfer->tooLarge = true;
        return 0; // curl ends the transfer
    }
    transfer->response.body.append(data, bytes);
    return bytes;
}

const char* MethodName(HttpMethod method) {
    switch (method) {
    case HttpMethod::Get: return "GET";
    case HttpMethod::Post: return "POST";
    case HttpMethod::Head: return "HEAD";
    }
    return "?";
}

// The query of an address can carry personal values; log lines keep only what comes before it.
std::string_view WithoutQuery(std::string_view url) {
    return url.substr(0, url.find_first_of("?#"));
}

bool HasLineBreak(const std::string& text) {
    return text.find_first_of("\r\n") != std::string::npos;
}

std::string EncodeForm(CURL* easy, const HttpFields& form) {
    std::string encoded;
    for (const auto& [key, value] : form) {
        char* k = curl_easy_escape(easy, key.data(), static_cast<int>(key.size()));
        char* v = curl_easy_escape(easy, value.data(), static_cast<int>(value.size()));
        if (!encoded.empty()) encoded += '&';
        encoded += fmt::format("{}={}", k ? k : "", v ? v : "");
        curl_free(k);
        curl_free(v);
    }
    return encoded;
}

// Sets up the easy handle; answers an error text when the request cannot even be started.
std::string Configure(Transfer& transfer, const HttpRequest& request) {
    CURL* easy = transfer.easy;
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are followed by the pump, which checks where they go (FollowTarget).
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    // A declared length over the limit is refused before any of the body arrives.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxReplyBytes));
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeout.count()));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout.count()));
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Torvane/" TORVANE_VERSION);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, CollectBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorBuffer);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);

    switch (request.method) {
    case HttpMethod::Get: break;
    case HttpMethod::Head: curl_easy_setopt(easy, CURLOPT_NOBODY, 1L); break;
    case HttpMethod::Post: {
        const std::string body = EncodeForm(easy, request.form);
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, body.c_str());
        break;
    }
    }
    for (const auto& [name, value] : request.headers) {
        // A line break would let a value add headers or a body of its own.
        if (name.empty() || HasLineBreak(name) || HasLineBreak(value)) {
            return fmt::format("header '{}' is not a single line", name);
        }
        transfer.headers = curl_slist_append(transfer.headers, fmt::format("{}: {}", name, value).c_str());
    }
    if (transfer.headers != nullptr) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headers);
    return {};
}

void Finish(Transfer& transfer, CURLcode code) {
    HttpResponse& response = transfer.response;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &response.status);
    if (code == CURLE_OK) return;
    if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        response.error = HttpError::TooLarge;
        response.errorMessage = fmt::format("the reply is larger than {} bytes", transfer.maxReplyBytes);
        response.body.clear();
        return;
    }
    response.errorMessage = transfer.errorBuffer[0] != '\0' ? transfer.errorBuffer : curl_easy_strerror(code);
    if (code == CURLE_OPERATION_TIMEDOUT) {
        // Nothing was sent yet when the clock ran out while connecting (TLS handshake included).
        curl_off_t pretransfer = 0;
        curl_easy_getinfo(transfer.easy, CURLINFO_PRETRANSFER_TIME_T, &pretransfer);
        response.error = pretransfer == 0 ? HttpError::ConnectTimeout : HttpError::Timeout;
    } else {
        response.error = HttpError::Transport;
    }
}

// Scheme, host and port of an address (the port filled in from the scheme), lower case; none when the
// address does not parse.
std::optional<std::string> Origin(const std::string& url) {
    CURLU* parsed = curl_url();
    if (parsed == nullptr) return std::nullopt;
    std::optional<std::string> origin;
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char* scheme = nullptr;
        char* host = nullptr;
        char* port = nullptr;
        if (curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
            curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
            curl_url_get(parsed, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK) {
            origin = fmt::format("{}://{}:{}", scheme, host, port);
            std::transform(origin->begin(), origin->end(), origin->begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        }
        curl_free(scheme);
        curl_free(host);
        curl_free(port);
    }
    curl_url_cleanup(parsed);
    return origin;
}

bool IsRedirect(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Where a finished leg should go next: only GET and HEAD follow, and only to the same scheme, host and
// port, so custom headers stay with their server and https is never given up for http.
std::optional<std::string> FollowTarget(Transfer& transfer, CURLcode code) {
    if (code != CURLE_OK || !IsRedirect(transfer.response.status)) return std::nullopt;
    char* location = nullptr;
    curl_easy_getinfo(transfer.easy, CURLINFO_REDIRECT_URL, &location);
    if (location == nullptr) return std::nullopt;
    const std::string target = location;
    std::string_view refusal;
    if (transfer.method == HttpMethod::Post) {
        refusal = "a POST is not redirected";
    } else if (transfer.redirects >= HttpRequest::MAX_REDIRECTS) {
        refusal = "too many redirects";
    } else if (const auto from = Origin(transfer.currentUrl), to = Origin(target);
               !from || !to || *from != *to) {
        refusal = "it leads to another scheme, host or port";
    }
    if (!refusal.empty()) {
        Log::Warning(fmt::format("[Http] {} {}: redirect to {} not followed: {}", MethodName(transfer.method),
                                 WithoutQuery(transfer.url), WithoutQuery(target), refusal));
        return std::nullopt;
    }
    return target;
}

// Sends the transfer on to `url` within what is left of its time. False, with the reason in the response,
// when that cannot happen.
bool Restart(CURLM* multi, Transfer& transfer, const std::string& url) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(transfer.deadline -
                                                                            std::chrono::steady_clock::now());
    transfer.response = HttpResponse{};
    if (left.count() <= 0) {
        transfer.response.error = HttpError::Timeout;
        transfer.response.errorMessage = "timed out while following a redirect";
        return false;
    }
    ++transfer.redirects;
    transfer.currentUrl = url;
    transfer.errorBuffer[0] = '\0';
    curl_easy_setopt(transfer.easy, CURLOPT_URL, transfer.currentUrl.c_str());
    curl_easy_setopt(transfer.easy, CURLOPT_TIMEOUT_MS, static_cast<long>(left.count()));
    if (curl_multi_add_handle(multi, transfer.easy) == CURLM_OK) return true;
    transfer.response.error = HttpError::Transport;
    transfer.response.errorMessage = "cannot follow the redirect";
    return false;
}

} // namespace

struct HttpClient::State {
    CURLM* multi = nullptr;
    HttpRequestId lastId = 0;
    std::map<HttpRequestId, std::unique_ptr<Transfer>> transfers;
    // Finished transfers waiting for the next pump to deliver them.
    std::vector<HttpRequestId> ready;
    ServiceRegistration pump;
    // Cleared when the client dies, so that a completion which destroys its own client ends the pump.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);

    ~State() {
        for (auto& [id, transfer] : transfers) {
            if (transfer->easy != nullptr) curl_multi_remove_handle(multi, transfer->easy);
        }
        transfers.clear();
        if (multi != nullptr) curl_multi_cleanup(multi);
    }
};

HttpClient::HttpClient() : m_state(std::make_unique<State>()) {
    InitialiseCurlOnce();
    m_state->multi = curl_multi_init();
}

HttpClient::HttpClient(Runtime& runtime) : HttpClient() {
    m_state->pump = runtime.RegisterService(ServicePhase::Input, "http", [this] { Pump(); });
}

HttpClient::~HttpClient() {
    *m_state->alive = false;
}

HttpRequestId HttpClient::Send(const HttpRequest& request, HttpCallback onComplete) {
    auto transfer = std::make_unique<Transfer>();
    transfer->id = ++m_state->lastId;
    transfer->method = request.method;
    transfer->url = request.url;
    transfer->currentUrl = request.url;
    transfer->maxReplyBytes = request.maxReplyBytes;
    transfer->deadline = std::chrono::steady_clock::now() + request.timeout;
    transfer->callback = std::move(onComplete);
    transfer->easy = curl_easy_init();

    std::string problem =
        transfer->easy == nullptr ? "cannot create a request" : Configure(*transfer, request);
    if (problem.empty() &&
        (m_state->multi == nullptr || curl_multi_add_handle(m_state->multi, transfer->easy) != CURLM_OK)) {
        problem = "cannot start the request";
    }
    const HttpRequestId id = transfer->id;
    if (!problem.empty()) {
        transfer->response.error = HttpError::Transport;
        transfer->response.errorMessage = std::move(problem);
        if (transfer->easy != nullptr) {
            curl_easy_cleanup(transfer->easy);
            transfer->easy = nullptr;
        }
        m_state->ready.push_back(id);
    }
    m_state->transfers.emplace(id, std::move(transfer));
    return id;
}

bool HttpClient::Abort(HttpRequestId id) {
    const auto it = m_state->transfers.find(id);
    if (it == m_state->transfers.end()) return false;
    if (it->second->easy != nullptr) curl_multi_remove_handle(m_state->multi, it->second->easy);
    m_state->transfers.erase(it);
    return true;
}

bool HttpClient::InFlight(HttpRequestId id) const {
    return m_state->transfers.contains(id);
}

std::size_t HttpClient::InFlightCount() const {
    return m_state->transfers.size();
}

void HttpClient::Pump() {
    // 1. Deliver what finished before this pump. Callbacks may send or abort; the list is a snapshot.
    std::vector<HttpRequestId> deliver;
    deliver.swap(m_state->ready);
    const std::shared_ptr<bool> alive = m_state->alive;
    for (const HttpRequestId id : deliver) {
        const auto it = m_state->transfers.find(id);
        if (it == m_state->transfers.end()) continue; // aborted after it finished
        std::unique_ptr<Transfer> transfer = std::move(it->second);
        m_state->transfers.erase(it);
        if (transfer->response.error != HttpError::None) {
            Log::Warning(fmt::format("[Http] {} {} failed: {}", MethodName(transfer->method),
                                     WithoutQuery(transfer->url), transfer->response.errorMessage));
        }
        if (!transfer->callback) continue;
        Guarded(fmt::format("[Http] completion of {}", WithoutQuery(transfer->url)),
                [&] { transfer->callback(transfer->response); });
        if (!*alive) return;
    }

    // 2. Move the transfers on and collect the ones that finished, for the next pump.
    if (m_state->multi == nullptr) return;
    int running = 0;
    curl_multi_perform(m_state->multi, &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(m_state->multi, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        Transfer* transfer = nullptr;
        CURL* easy = message->easy_handle;
        const CURLcode code = message->data.result;
        curl_easy_getinfo(easy, CURLINFO_PRIVATE, &transfer);
        Finish(*transfer, code);
        curl_multi_remove_handle(m_state->multi, easy);
        if (std::optional<std::string> next = FollowTarget(*transfer, code);
            next && Restart(m_state->multi, *transfer, *next))
            continue;
        m_state->ready.push_back(transfer->id);
    }
}

} // namespace Torvane::Platform
