#include "platform/net/HttpClient.h"

#include "platform/core/Guarded.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

#include <curl/curl.h>
#include <fmt/format.h>
#include <map>
#include <mutex>

namespace Torvane::Platform {
namespace {

struct Transfer {
    HttpRequestId id = 0;
    HttpMethod method = HttpMethod::Get;
    std::string url;
    HttpCallback callback;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    HttpResponse response;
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

std::size_t CollectBody(char* data, std::size_t size, std::size_t count, void* user) {
    static_cast<Transfer*>(user)->response.body.append(data, size * count);
    return size * count;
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
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 8L);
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

HttpRequestId HttpClient::Send(HttpRequest request, HttpCallback onComplete) {
    auto transfer = std::make_unique<Transfer>();
    transfer->id = ++m_state->lastId;
    transfer->method = request.method;
    transfer->url = request.url;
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
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        Finish(*transfer, message->data.result);
        curl_multi_remove_handle(m_state->multi, message->easy_handle);
        m_state->ready.push_back(transfer->id);
    }
}

} // namespace Torvane::Platform
