/*
 * Turns an HTTP response into either a JSON object or a described failure, and prepares the form
 * fields, log texts and request ids of a call. ReadReply looks at the transport error first, then
 * the status, then the body, so a body is parsed only after the first two passed. The masking
 * functions write to objects of their own, which leaves the caller's fields and reply with their
 * real credentials.
 */
#include "game/network/NetworkCall.h"

#include <atomic>

#include <fmt/format.h>

#include "platform/crypto/Crypto.h"

namespace Torvane::Network {

namespace {

ReplyOutcome Failure(std::string cause, NetworkErrorType type, std::string exception = {}) {
    ReplyOutcome outcome;
    outcome.cause = std::move(cause);
    outcome.type = type;
    outcome.exception = std::move(exception);
    return outcome;
}

// Replaces the whole value under a credential key, even an object or array, and descends into
// everything else.
void Mask(Platform::OrderedJson& node) {
    if (node.is_object()) {
        for (auto it = node.begin(); it != node.end(); ++it) {
            if (NetworkCall::IsCredentialKey(it.key()))
                it.value() = std::string(NetworkCall::MASK);
            else
                Mask(it.value());
        }
    } else if (node.is_array()) {
        for (auto& element : node) Mask(element);
    }
}

} // namespace

// The match is exact and case-sensitive; both the field and the body masking depend on it, so a
// new credential key belongs here.
bool NetworkCall::IsCredentialKey(std::string_view key) {
    return key == "access_token" || key == "user_id";
}

ReplyOutcome NetworkCall::ReadReply(const Platform::HttpResponse& response) {
    using Platform::HttpError;
    switch (response.error) {
    case HttpError::ConnectTimeout: return Failure("connection_timeout", NetworkErrorType::Timeout);
    case HttpError::Timeout: return Failure("timedout", NetworkErrorType::Timeout);
    case HttpError::Transport:
    case HttpError::TooLarge:
        return Failure(response.errorMessage, NetworkErrorType::RuntimeError, response.errorMessage);
    case HttpError::None: break;
    }
    // The body of a failing status is neither logged nor passed on.
    if (!response.IsSuccess()) return Failure({}, NetworkErrorType::RuntimeError);
    Platform::Result<Platform::OrderedJson> parsed = Platform::Json::Parse(response.body);
    // The parse result is tested before its value is touched. The cause gives only size and
    // status, so an empty 304 reads "invalid_reply (0 bytes, status 304)".
    if (!parsed || !parsed.Value().is_object())
        return Failure(
            fmt::format("invalid_reply ({} bytes, status {})", response.body.size(), response.status),
            NetworkErrorType::RuntimeError);
    ReplyOutcome outcome;
    outcome.success = true;
    outcome.root = std::move(parsed).Value();
    return outcome;
}

std::string NetworkCall::MaskedFieldsText(const EndpointFields& fields) {
    Platform::OrderedJson object = Platform::OrderedJson::object();
    for (const auto& [key, value] : fields) object[key] = IsCredentialKey(key) ? std::string(MASK) : value;
    return Platform::Json::Dump(object);
}

std::string NetworkCall::MaskedBodyText(const Platform::OrderedJson& root) {
    Platform::OrderedJson copy = root;
    Mask(copy);
    std::string text = Platform::Json::Dump(copy);
    // Masking comes before the cut, so the cut never has to deal with a credential. A shortened
    // text has 2048 bytes plus three dots, 2051 in all, and is no longer complete JSON.
    if (text.size() > MAX_LOGGED_BODY) {
        text.resize(MAX_LOGGED_BODY);
        text += "...";
    }
    return text;
}

Platform::HttpFields NetworkCall::FormFields(const EndpointFields& fields) {
    Platform::HttpFields form;
    for (const auto& [key, value] : fields)
        if (!key.empty() && !value.empty()) form.emplace_back(key, value);
    return form;
}

std::string NetworkCall::NewRequestId() {
    if (Platform::Result<std::string> uuid = Platform::Crypto::RandomUuid()) return uuid.Value();
    // No secure random source: a counter still keeps the ids apart within the run.
    static std::atomic<std::uint64_t> counter{0};
    // The counter is raised before use, so the first id ends in 000000000001; twelve padded hex
    // digits keep the length at 36.
    return fmt::format("00000000-0000-4000-8000-{:012x}", ++counter);
}

} // namespace Torvane::Network
