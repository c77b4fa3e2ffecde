/*
 * Loads the settings for the online services and builds their scene objects from them. An empty
 * apiUrl selects offline play: the objects are still created, so callers get the same set of
 * pointers, but no HTTP client is made and the status monitor does not start by itself. The
 * network manager and the monitor share one client.
 */
#include "game/api/OnlineServices.h"

#include "game/api/ABTestAPI.h"
#include "game/api/APIManager.h"
#include "game/api/AdsAPI.h"
#include "game/api/GameplayAPI.h"
#include "game/api/UserAPI.h"
#include "game/network/NetworkManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"

namespace Torvane::API {

OnlineServicesOptions LoadOnlineServicesOptions() {
    // The client, random source and probe keep their defaults here; a caller may fill them in
    // before installing.
    OnlineServicesOptions options;
    options.settings = Network::OnlineSettings::Load();
    options.abTests = ABTestSettingsConfig::Load();
    return options;
}

OnlineServices InstallOnlineServices(Platform::Scene& scene, OnlineServicesOptions options) {
    const Network::OnlineSettings& settings = options.settings;
    const bool online = !settings.apiUrl.empty();
    if (!online) {
        Platform::Log::Info("[APIManager] No game server is configured: the game plays offline.");
    } else if (!options.client) {
        // A client supplied by the caller is kept; this one is made only when a server is set.
        options.client = std::make_shared<Platform::HttpClient>(Platform::Runtime::Current());
    }

    OnlineServices made;
    // Both timeouts are whole milliseconds in the settings, connect first and then the general
    // one.
    Network::NetworkTransport transport{options.client, std::chrono::milliseconds(settings.connectTimeoutMs),
                                        std::chrono::milliseconds(settings.timeoutMs)};
    made.network = &scene.CreateObject("NetworkManager")
                        .AddComponent<Network::NetworkManager>(online ? settings.apiUrl : std::string(),
                                                               std::move(transport));

    Network::NetworkStatusManager::Options status;
    status.probeUrl = settings.probeUrl;
    status.client = options.client;
    status.probeTimeout = std::chrono::milliseconds(settings.probeTimeoutMs);
    status.probe = std::move(options.probe);
    status.enableLogs = settings.enableConnectivityLogs;
    status.maximumRetries = settings.maximumRetries;
    status.connectionCheckInterval = settings.connectionCheckInterval;
    // Offline nobody listens to the monitor, so it sends no probes either.
    status.autoExecuteOnStart = online;
    made.status = &scene.CreateObject("NetworkStatusManager")
                       .AddComponent<Network::NetworkStatusManager>(std::move(status));

    // The modules must sit on the same object as APIManager, because its accessors look them up
    // with GetComponent on that object.
    Platform::GameObject& api = scene.CreateObject("APIManager");
    made.api = &api.AddComponent<APIManager>();
    made.ads = &api.AddComponent<AdsAPI>();
    made.gameplay = &api.AddComponent<GameplayAPI>();
    made.abTests = &api.AddComponent<ABTestAPI>(std::move(options.abTests), options.abRandom);
    made.user = &api.AddComponent<UserAPI>();
    return made;
}

} // namespace Torvane::API
