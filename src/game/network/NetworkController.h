#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "game/core/SceneSingleton.h"
#include "game/network/NetworkCall.h"
#include "game/network/ServiceHooks.h"
#include "platform/core/Log.h"

namespace Torvane::Network {

// Form POSTs to the game server's scripts: each call is kept under a fresh request id while it is in flight
// and answers, on the main thread in a later frame, either a parsed JSON object or a typed error. T is the
// concrete controller (it names itself in T::CLASS_NAME), E the endpoint enumeration (EndpointName(E) gives
// the script's name). Nothing is retried here. Main thread only.
template <class T, class E>
class NetworkController : public Utility::SceneSingleton<T> {
public:
    virtual std::string GetAPIUrl(E endpoint) const = 0;
    // Fields every call carries unless it has its own value; none by default.
    virtual EndpointFields DefaultEndpointParams() const { return {}; }

    // Sends the call and answers its request id. Both handlers run in a later frame, never inside this
    // call; with no HTTP client the error path follows in the next frame.
    std::string CallEndpoint(E endpoint, EndpointFields fields,
                             std::optional<EndpointFields> header = std::nullopt,
                             ResponseHandler onResponse = {}, ErrorHandler onError = {});
    // Drops a call in flight: neither of its handlers runs. Unknown ids are ignored.
    void Abort(const std::string& requestId);
    bool InProcess(const std::string& requestId) const {
        return !requestId.empty() && m_requests.contains(requestId);
    }
    std::size_t RequestsInFlight() const { return m_requests.size(); }
    bool Init() { return this->RegisterSingleton(); }

protected:
    explicit NetworkController(NetworkTransport transport) : m_transport(std::move(transport)) {}
    const NetworkTransport& Transport() const { return m_transport; }

    void OnDestroy() override {
        for (const auto& [id, httpId] : m_requests)
            if (m_transport.client && httpId != 0) m_transport.client->Abort(httpId);
        m_requests.clear();
        Utility::SceneSingleton<T>::OnDestroy();
    }

private:
    struct CallContext {
        std::string endpointName;
        std::string requestId;
        ResponseHandler onResponse;
        ErrorHandler onError;
    };

    void Finish(const CallContext& call, const Platform::HttpResponse& response);
    void Fail(const CallContext& call, const ReplyOutcome& outcome);

    NetworkTransport m_transport;
    std::map<std::string, Platform::HttpRequestId> m_requests;
};

template <class T, class E>
std::string NetworkController<T, E>::CallEndpoint(E endpoint, EndpointFields fields,
                                                  std::optional<EndpointFields> header,
                                                  ResponseHandler onResponse, ErrorHandler onError) {
    for (auto& [key, value] : DefaultEndpointParams()) fields.try_emplace(key, value);
    auto call = std::make_shared<CallContext>(CallContext{std::string(EndpointName(endpoint)),
                                                          NetworkCall::NewRequestId(), std::move(onResponse),
                                                          std::move(onError)});
    const std::string url = GetAPIUrl(endpoint);

    Platform::HttpRequest request = Platform::HttpRequest::Post(url, NetworkCall::FormFields(fields));
    request.connectTimeout = m_transport.connectTimeout;
    request.timeout = m_transport.timeout;
    if (header)
        for (const auto& [key, value] : *header) request.headers.emplace_back(key, value);

    std::string text = fmt::format("[Network] API CALL ({0}/{1}): {2} \n Params: {3}\n ", T::CLASS_NAME,
                                   call->endpointName, url, NetworkCall::MaskedFieldsText(fields));
    if (header) text += "Header: " + NetworkCall::MaskedFieldsText(*header) + "\n";
    Platform::Log::Info(text);

    const auto self = Platform::Handle<T>::From(static_cast<T&>(*this));
    const auto deliver = [self, call](const Platform::HttpResponse& response) {
        if (T* controller = self.Get()) controller->Finish(*call, response);
    };
    Platform::HttpRequestId httpId = 0;
    if (m_transport.client) {
        httpId = m_transport.client->Send(request, deliver);
    } else {
        Platform::HttpResponse missing;
        missing.error = Platform::HttpError::Transport;
        missing.errorMessage = "no HTTP client";
        this->Invoke(0.0, [deliver, missing] { deliver(missing); });
    }
    m_requests.try_emplace(call->requestId, httpId);
    return call->requestId;
}

template <class T, class E>
void NetworkController<T, E>::Abort(const std::string& requestId) {
    const auto it = m_requests.find(requestId);
    if (it == m_requests.end()) return;
    if (m_transport.client && it->second != 0) m_transport.client->Abort(it->second);
    m_requests.erase(it);
}

template <class T, class E>
void NetworkController<T, E>::Finish(const CallContext& call, const Platform::HttpResponse& response) {
    // An aborted call's completion does nothing.
    if (!m_requests.contains(call.requestId)) return;
    const ReplyOutcome outcome = NetworkCall::ReadReply(response);
    if (!outcome.success) {
        Fail(call, outcome);
        return;
    }
    Platform::Log::Info(fmt::format("[Network] RESPONSE FROM API ({0}/{1}): {2}", T::CLASS_NAME,
                                    call.endpointName, NetworkCall::MaskedBodyText(outcome.root)));
    m_requests.erase(call.requestId);
    if (!call.onResponse) return;
    try {
        call.onResponse(outcome.root);
    } catch (const std::exception& e) {
        // A handler that cannot read the reply must still leave its call settled.
        Platform::Log::Warning(fmt::format("[Network] reply of ({0}/{1}) not handled: {2}", T::CLASS_NAME,
                                           call.endpointName, e.what()));
        if (call.onError) call.onError(NetworkEndpointError(NetworkErrorType::RuntimeError, e.what()));
    }
}

template <class T, class E>
void NetworkController<T, E>::Fail(const CallContext& call, const ReplyOutcome& outcome) {
    Platform::Log::Warning(fmt::format("[Network] ERROR FROM API ({0}/{1}): {2}", T::CLASS_NAME,
                                       call.endpointName, outcome.cause));
    if (!outcome.exception.empty()) ServiceHooks::Current().ev_NonFatalException.Raise(outcome.exception);
    m_requests.erase(call.requestId);
    if (call.onError) call.onError(NetworkEndpointError(outcome.type, outcome.exception));
}

} // namespace Torvane::Network
