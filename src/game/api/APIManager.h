#pragma once

#include "game/core/SceneSingleton.h"
#include "platform/core/Task.h"

namespace Torvane::API {

class ABTestAPI;
class AdsAPI;
class GameplayAPI;
class UserAPI;

// The start-up module that holds the API modules (components of its own object) and starts the user API.
// It never registers; the lookup finds it. Start-up never waits for the network.
class APIManager final : public Utility::SceneSingleton<APIManager> {
public:
    // The modules of the live manager, or null when there is none.
    static AdsAPI* adsAPI();
    static GameplayAPI* gameplayAPI();
    static ABTestAPI* abTestAPI();
    static UserAPI* userAPI();

    // One yield, then the user API's Initialize without waiting for it. Offline (no API address) every
    // module stays idle.
    Platform::Task<> Initialize();

private:
    template <class M>
    static M* Module();
};

} // namespace Torvane::API
