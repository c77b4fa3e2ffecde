#pragma once

#include <string>
#include <string_view>

#include "game/network/NetworkController.h"
#include "game/network/NetworkEndpoint.h"

namespace Torvane::Network {

// The game's one network controller. It survives scene changes and registers when it wakes. With no API
// address it is offline: the API modules check IsOnline() and send nothing.
class NetworkManager final : public NetworkController<NetworkManager, NetworkEndpoint> {
public:
    static constexpr std::string_view CLASS_NAME = "NetworkManager";

    NetworkManager(std::string apiUrl, NetworkTransport transport);

    bool Persistent() const override { return true; }
    // "{ApiUrl}/{endpoint}.php".
    std::string GetAPIUrl(NetworkEndpoint endpoint) const override;
    const std::string& ApiUrl() const { return m_apiUrl; }
    bool IsConfigured() const { return !m_apiUrl.empty() && Transport().client != nullptr; }

    // The registered manager, or null (quietly: offline builds and tests have none).
    static NetworkManager* Live();
    static bool IsOnline();

protected:
    void Awake() override { Init(); }

private:
    std::string m_apiUrl;
};

} // namespace Torvane::Network
