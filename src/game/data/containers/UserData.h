#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/data/containers/ContentIndicatorState.h"
#include "game/data/containers/IDataContainer.h"
#include "game/data/containers/UserInventory.h"
#include "game/data/containers/UserStats.h"
#include "game/data/json/StoredList.h"
#include "platform/core/Event.h"

namespace Torvane::Data {

// The player's record: server identity, hints, statistics and badge visits. The access token is a credential:
// it is never logged or shown.
class UserData final : public IDataContainer {
public:
    static constexpr std::string_view K_fileName = "UserData";

    Platform::Event<> OnUserInfoUpdated;

    std::string userID;
    std::string accessToken;
    std::string DPHash;

    void Load() override;
    void Save() override;
    // Keeps DPHash.
    void ResetData() override;

    bool IsValid() const { return !userID.empty() && !accessToken.empty(); }
    // The caller saves the record.
    void SetUserInfo(std::string_view newUserID, std::string_view newAccessToken);
    void ReloadDPHash();
    // The data-protection code: the truncated SHA-256 of "CHESS-" + the token's last "-" piece + "-" + the
    // user id, in URL-safe Base64 without padding. Empty when the token has no piece.
    static constexpr std::size_t DP_HASH_BYTES = 16;
    static std::string MakeDPHash(std::string_view userID, std::string_view accessToken);

    ContentIndicatorState& GetIndicatorState(ContentIndicatorID id);
    void SetIndicatorState(ContentIndicatorID id);

    UserInventory& Inventory() { return m_inventory; }
    const UserInventory& Inventory() const { return m_inventory; }
    UserStats& Stats() { return m_stats; }
    const UserStats& Stats() const { return m_stats; }
    bool updateAvailable() const { return m_updateAvailable; }
    void updateAvailable(bool value) { m_updateAvailable = value; }

    // Whether the last overlay of its file dropped (or reset) an unreadable element of a stored list.
    bool DroppedElementsOnLoad() const override { return m_droppedElementsOnLoad; }

    template <class Self, class Visit>
    static void JsonFields(Self& self, Visit&& visit) {
        const Json::DroppedElements dropped(K_fileName, self.m_droppedElementsOnLoad);
        visit("m_inventory", self.m_inventory);
        visit("m_stats", self.m_stats);
        Json::VisitStoredList(visit, "m_indicatorStates", self.m_indicatorStates, Json::StoredList::Keyed);
        visit("userID", self.userID);
        visit("accessToken", self.accessToken);
        visit("DPHash", self.DPHash);
    }

private:
    UserInventory m_inventory;
    UserStats m_stats;
    std::vector<ContentIndicatorState> m_indicatorStates;
    bool m_updateAvailable = false;
    bool m_droppedElementsOnLoad = false;
};

} // namespace Torvane::Data
