#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "game/core/SceneSingleton.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"
#include "platform/core/Task.h"
#include "platform/net/HttpClient.h"

namespace Torvane::Network {

// Watches the internet connection for the whole run: a HEAD probe of the configured address every interval,
// three retries a second apart before the connection counts as lost, and an event when it comes or goes.
// Main thread only; the checking routine runs on the frame scheduler.
class NetworkStatusManager final : public Utility::SceneSingleton<NetworkStatusManager> {
public:
    static constexpr std::string_view K_ConnectionCheck = "INTERNET_CONNECTION_CHECK";

    // One probe; answers whether the connection works. Tests put their own in place of the HEAD request.
    using Probe = std::function<Platform::Task<bool>()>;

    struct Options {
        std::string probeUrl;
        std::shared_ptr<Platform::HttpClient> client;
        std::chrono::milliseconds probeTimeout{5'000};
        Probe probe;
        bool enableLogs = false;
        int maximumRetries = 3;
        float connectionCheckInterval = 20.0F;
        bool autoExecuteOnStart = true;
        bool checkOnceOnStart = false;
    };

    explicit NetworkStatusManager(Options options);

    // Raised when the state turns to connected / disconnected (per runtime).
    static Platform::Event<>& ev_OnConnected();
    static Platform::Event<>& ev_OnDisconnected();

    // False at once when the platform reports no network or no probe address is set; otherwise the HEAD
    // request's success (a time-out, an error or a failing status is false).
    Platform::Task<bool> CheckConnection();
    void StartConnectionCheck();
    void StopConnectionChecking();

    bool IsConnected() const { return m_isConnected; }
    bool ConnectionChecking() const { return m_connectionChecking; }

protected:
    void Start() override;

private:
    Platform::Routine I_CheckConnection();
    void LogLine(std::string_view text) const;

    Options m_options;
    bool m_isConnected = false;
    bool m_connectionChecking = false;
};

// The name the rest of the game knows the monitor by.
using ConnectivityMonitor = NetworkStatusManager;

} // namespace Torvane::Network
