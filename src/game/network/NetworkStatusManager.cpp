/*
 * Turns single connectivity probes into a steady connected or disconnected state. Start either
 * launches the repeating routine or makes one probe, depending on the options. The routine awaits
 * each CheckConnection task, filters short failures through its retry count and raises an event
 * only when the stored state flips. The events live in the current runtime's state, not in the
 * manager, so subscribing needs no manager instance.
 */
#include "game/network/NetworkStatusManager.h"

#include <fmt/format.h>

#include "platform/app/AppInfo.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace Torvane::Network {

namespace {
struct ConnectivityEvents {
    Platform::Event<> connected;
    Platform::Event<> disconnected;
};
} // namespace

NetworkStatusManager::NetworkStatusManager(Options options) : m_options(std::move(options)) {}

Platform::Event<>& NetworkStatusManager::ev_OnConnected() {
    return Platform::Runtime::Current().State<ConnectivityEvents>().connected;
}

Platform::Event<>& NetworkStatusManager::ev_OnDisconnected() {
    return Platform::Runtime::Current().State<ConnectivityEvents>().disconnected;
}

void NetworkStatusManager::LogLine(std::string_view text) const {
    if (m_options.enableLogs) Platform::Log::Info(text);
}

void NetworkStatusManager::Start() {
    if (m_options.autoExecuteOnStart) {
        StartConnectionCheck();
    } else if (m_options.checkOnceOnStart) {
        // The probe may finish after this object is gone, so the continuation goes through a
        // handle. This path sets the state without raising either event.
        const auto self = Platform::Handle<NetworkStatusManager>::From(*this);
        Platform::Task<bool> probe = CheckConnection();
        probe.ContinueWith([self, probe] {
            if (NetworkStatusManager* live = self.Get())
                live->m_isConnected = probe.IsCompletedSuccessfully() && probe.Result();
        });
    }
}

Platform::Task<bool> NetworkStatusManager::CheckConnection() {
    Platform::TaskSource<bool> source;
    // A custom probe replaces everything below, including the reachability check.
    if (m_options.probe) return m_options.probe();
    if (Platform::AppInfo::InternetReachability() == Platform::Reachability::NotReachable ||
        m_options.probeUrl.empty() || !m_options.client) {
        source.SetResult(false);
        return source.GetTask();
    }
    Platform::HttpRequest request = Platform::HttpRequest::Head(m_options.probeUrl);
    request.connectTimeout = m_options.probeTimeout;
    request.timeout = m_options.probeTimeout;
    // The handler's copy of the source completes the task that was already returned to the caller.
    m_options.client->Send(request, [source](const Platform::HttpResponse& response) mutable {
        source.SetResult(response.IsSuccess());
    });
    return source.GetTask();
}

void NetworkStatusManager::StartConnectionCheck() {
    if (m_connectionChecking) return;
    LogLine("[NetworkStatusManager] Start-Check");
    m_connectionChecking = true;
    StartRoutine(I_CheckConnection(), std::string(K_ConnectionCheck));
}

void NetworkStatusManager::StopConnectionChecking() {
    if (!m_connectionChecking) return;
    // Clearing the flag also lets a later StartConnectionCheck pass its guard.
    m_connectionChecking = false;
    GetRuntime().Routines().KillByTag(K_ConnectionCheck);
}

Platform::Routine NetworkStatusManager::I_CheckConnection() {
    int retries = 0;
    while (m_connectionChecking) {
        LogLine("[NetworkStatusManager] Checking connection...");
        const Platform::Task<bool> probe = CheckConnection();
        // Frame by frame rather than a condition wait: g++ 12 mishandles a capturing lambda inside co_await.
        while (!probe.IsCompleted()) co_await Platform::NextFrame{};
        // Result is read only after success; a probe that ended any other way counts as not
        // connected.
        const bool connected = probe.IsCompletedSuccessfully() && probe.Result();
        LogLine(fmt::format("[NetworkStatusManager] Connetion result: {0}", connected ? "True" : "False"));
        if (connected) {
            retries = 0;
            if (!m_isConnected) {
                LogLine("[NetworkStatusManager] Updated Connection: TRUE");
                // The state changes before the event, so handlers that ask IsConnected see the new
                // value.
                m_isConnected = true;
                ev_OnConnected().Raise();
            }
        } else if (retries < m_options.maximumRetries) {
            // With maximumRetries at 3, failures one to three each wait a second and the fourth
            // reports the loss. The count then stays at 3 until a probe succeeds, so further
            // failures wait the full interval.
            ++retries;
            co_await Platform::WaitForSeconds{1.0};
            continue;
        } else if (m_isConnected) {
            LogLine("[NetworkStatusManager] Updated Connection: FALSE");
            m_isConnected = false;
            ev_OnDisconnected().Raise();
        }
        co_await Platform::WaitForSeconds{m_options.connectionCheckInterval};
    }
}

} // namespace Torvane::Network
