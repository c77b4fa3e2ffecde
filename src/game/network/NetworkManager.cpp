/*
 * Builds script addresses from one normalized base address and gives callers null-tolerant access
 * to the registered manager.
 */
#include "game/network/NetworkManager.h"

namespace Torvane::Network {

// Trailing slashes go because GetAPIUrl adds its own: "base/api//" becomes "base/api". An address
// of slashes alone ends up empty, hence unconfigured.
NetworkManager::NetworkManager(std::string apiUrl, NetworkTransport transport)
    : NetworkController(std::move(transport)), m_apiUrl(std::move(apiUrl)) {
    while (!m_apiUrl.empty() && m_apiUrl.back() == '/') m_apiUrl.pop_back();
}

std::string NetworkManager::GetAPIUrl(NetworkEndpoint endpoint) const {
    return fmt::format("{0}/{1}.php", m_apiUrl, EndpointName(endpoint));
}

NetworkManager* NetworkManager::Live() {
    return HasInstance() ? Instance() : nullptr;
}

bool NetworkManager::IsOnline() {
    const NetworkManager* live = Live();
    return live != nullptr && live->IsConfigured();
}

} // namespace Torvane::Network
