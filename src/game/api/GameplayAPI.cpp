/*
 * Sends one puzzle_played call under the stored user's id and token; offline or without a valid
 * user the puzzle goes unreported and is not queued.
 */
#include "game/api/GameplayAPI.h"

#include "game/data/manager/DataManager.h"
#include "game/network/NetworkManager.h"

namespace Torvane::API {

void GameplayAPI::CallAPI_PuzzlePlayed() {
    const Data::UserData& user = Data::DataManager::userData();
    if (!Network::NetworkManager::IsOnline() || !user.IsValid()) return;
    Network::NetworkManager::Live()->CallEndpoint(
        Network::NetworkEndpoint::puzzle_played,
        {{"user_id", user.userID}, {"access_token", user.accessToken}});
}

} // namespace Torvane::API
