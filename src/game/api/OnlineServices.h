#pragma once

#include <memory>

#include "game/api/ABTestSettings.h"
#include "game/network/NetworkStatusManager.h"
#include "game/network/OnlineSettings.h"
#include "platform/net/HttpClient.h"

namespace Torvane::Platform {
class Random;
class Scene;
} // namespace Torvane::Platform

namespace Torvane::Network {
class NetworkManager;
}

namespace Torvane::API {

class APIManager;
class ABTestAPI;
class AdsAPI;
class GameplayAPI;
class UserAPI;

struct OnlineServicesOptions {
    Network::OnlineSettings settings;
    ABTestSettingsConfig abTests;
    // The HTTP client of the game; made on the current runtime when none is given and a server is set.
    std::shared_ptr<Platform::HttpClient> client;
    // The source of the A/B draws (the shared source when null); it must outlive the scene.
    Platform::Random* abRandom = nullptr;
    // Tests put their own probe in place of the HEAD request.
    Network::NetworkStatusManager::Probe probe;
};

// What InstallOnlineServices made; the objects belong to the scene.
struct OnlineServices {
    Network::NetworkManager* network = nullptr;
    Network::NetworkStatusManager* status = nullptr;
    APIManager* api = nullptr;
    UserAPI* user = nullptr;
    ABTestAPI* abTests = nullptr;
    AdsAPI* ads = nullptr;
    GameplayAPI* gameplay = nullptr;
};

// The settings assets "settings/online_services.json" and "settings/ab_tests.json".
OnlineServicesOptions LoadOnlineServicesOptions();

// Adds the online services to a scene: "NetworkManager" (persistent), "NetworkStatusManager", and
// "APIManager" with its modules. With no API address everything is idle and one log line says so. The data
// manager must exist before these start; the start-up then runs APIManager::Initialize.
OnlineServices InstallOnlineServices(Platform::Scene& scene, OnlineServicesOptions options);

} // namespace Torvane::API
