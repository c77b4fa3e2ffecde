#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace Torvane::Network {

// The game server's scripts; only the names reach the wire ("{base}/{name}.php").
enum class NetworkEndpoint : std::int32_t {
    user_register = 0,
    user_session = 1,
    ad_revenue = 2,
    ab_test = 3,
    puzzle_played = 5,
    user_identifier = 6,
};

std::string_view EndpointName(NetworkEndpoint endpoint);

enum class NetworkErrorType : std::int32_t { None = 0, Timeout = 1, RuntimeError = 2 };

// Why a call got no usable reply. `exception` is the transport's message, empty when there is none.
struct NetworkEndpointError {
    NetworkErrorType errorType = NetworkErrorType::None;
    std::string exception;

    NetworkEndpointError(NetworkErrorType type, std::string message)
        : errorType(type), exception(std::move(message)) {}
};

} // namespace Torvane::Network
