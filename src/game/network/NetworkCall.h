#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "game/network/NetworkEndpoint.h"
#include "platform/io/Json.h"
#include "platform/net/HttpClient.h"

namespace Torvane::Network {

// Form fields and headers of a call, in key order.
using EndpointFields = std::map<std::string, std::string>;
using ResponseHandler = std::function<void(const Platform::OrderedJson&)>;
using ErrorHandler = std::function<void(const NetworkEndpointError&)>;

// The HTTP client and the time-outs every call gets.
struct NetworkTransport {
    std::shared_ptr<Platform::HttpClient> client;
    std::chrono::milliseconds connectTimeout = Platform::HttpRequest::DEFAULT_CONNECT_TIMEOUT;
    std::chrono::milliseconds timeout = Platform::HttpRequest::DEFAULT_TIMEOUT;
};

// What one reply amounts to: the JSON object of a success, or the error path's cause, type and exception.
struct ReplyOutcome { // NOLINT(bugprone-exception-escape): the JSON tree's moves do not throw
    bool success = false;
    Platform::OrderedJson root;
    std::string cause;
    NetworkErrorType type = NetworkErrorType::None;
    std::string exception;
};

// The pieces of a call that do not depend on the controller's type.
class NetworkCall {
public:
    // Values of these keys never reach a log line.
    static constexpr std::string_view MASK = "********";
    static constexpr std::size_t MAX_LOGGED_BODY = 2048;

    // A success needs a 2xx or 304 status and a body that is one JSON object; anything else (an HTML page
    // with 200, an empty 304, a truncated or wrong-shaped body) takes the error path.
    static ReplyOutcome ReadReply(const Platform::HttpResponse& response);
    // The fields as a JSON object of strings, credentials masked.
    static std::string MaskedFieldsText(const EndpointFields& fields);
    // The reply as one-line JSON, credentials masked at any depth, cut to MAX_LOGGED_BODY characters.
    static std::string MaskedBodyText(const Platform::OrderedJson& root);
    // Pairs with an empty key or value are left out of the form.
    static Platform::HttpFields FormFields(const EndpointFields& fields);
    // A random GUID, 36 lower-case characters.
    static std::string NewRequestId();
    static bool IsCredentialKey(std::string_view key);
};

} // namespace Torvane::Network
