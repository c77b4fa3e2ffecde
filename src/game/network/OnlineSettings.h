#pragma once

#include <string>
#include <string_view>

namespace Torvane::Network {

// The game server and the connectivity probe, read from "settings/online_services.json". With no API
// address the online modules stay idle and the game plays offline.
struct OnlineSettings {
    static constexpr std::string_view ASSET = "settings/online_services.json";

    // The API's base address (HTTPS, path ending in "/api"); empty = offline.
    std::string apiUrl;
    // A public address answered by a HEAD request; empty = no probes.
    std::string probeUrl;
    int connectTimeoutMs = 10'000;
    int timeoutMs = 30'000;
    int probeTimeoutMs = 5'000;
    float connectionCheckInterval = 20.0F;
    int maximumRetries = 3;
    bool enableConnectivityLogs = false;

    // Reads the asset; a missing or malformed file leaves the defaults (offline) with one warning.
    static OnlineSettings Load();

    template <class Self, class Visit>
    static void JsonFields(Self& self, Visit&& visit) {
        visit("apiUrl", self.apiUrl);
        visit("probeUrl", self.probeUrl);
        visit("connectTimeoutMs", self.connectTimeoutMs);
        visit("timeoutMs", self.timeoutMs);
        visit("probeTimeoutMs", self.probeTimeoutMs);
        visit("connectionCheckInterval", self.connectionCheckInterval);
        visit("maximumRetries", self.maximumRetries);
        visit("enableConnectivityLogs", self.enableConnectivityLogs);
    }
};

} // namespace Torvane::Network
