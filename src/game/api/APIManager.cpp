#include "game/api/APIManager.h"

#include "game/api/ABTestAPI.h"
#include "game/api/AdsAPI.h"
#include "game/api/GameplayAPI.h"
#include "game/api/UserAPI.h"
#include "game/network/NetworkManager.h"
#include "platform/core/GameObject.h"

namespace Torvane::API {

template <class M>
M* APIManager::Module() {
    APIManager* live = Instance();
    return live != nullptr ? live->GetGameObject().GetComponent<M>() : nullptr;
}

AdsAPI* APIManager::adsAPI() {
    return Module<AdsAPI>();
}

GameplayAPI* APIManager::gameplayAPI() {
    return Module<GameplayAPI>();
}

ABTestAPI* APIManager::abTestAPI() {
    return Module<ABTestAPI>();
}

UserAPI* APIManager::userAPI() {
    return Module<UserAPI>();
}

Platform::Task<> APIManager::Initialize() {
    const auto self = Platform::Handle<APIManager>::From(*this);
    co_await Platform::Yield();
    APIManager* live = self.Get();
    if (live == nullptr) co_return;
    // Offline the installation has said so once; every module stays idle.
    if (!Network::NetworkManager::IsOnline()) co_return;
    if (UserAPI* user = live->GetGameObject().GetComponent<UserAPI>()) {
        // Started, not awaited: the loader goes on while the session is under way.
        [[maybe_unused]] Platform::Task<> started = user->Initialize();
    }
}

} // namespace Torvane::API
