/*
 * Maps an endpoint value to the script name that NetworkController logs and NetworkManager puts
 * into the request address.
 */
#include "game/network/NetworkEndpoint.h"

namespace Torvane::Network {

std::string_view EndpointName(NetworkEndpoint endpoint) {
    switch (endpoint) {
    case NetworkEndpoint::user_register: return "user_register";
    case NetworkEndpoint::user_session: return "user_session";
    case NetworkEndpoint::ad_revenue: return "ad_revenue";
    case NetworkEndpoint::ab_test: return "ab_test";
    case NetworkEndpoint::puzzle_played: return "puzzle_played";
    case NetworkEndpoint::user_identifier: return "user_identifier";
    }
    // Reached only by a value without an enumerator, such as a cast 4.
    return "unknown";
}

} // namespace Torvane::Network
