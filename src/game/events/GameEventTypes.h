#pragma once

#include <cstdint>

#include "game/data/containers/RewardsData.h"

namespace Torvane::GameEvents {

using Data::GameItemType;

enum class GameEvent : std::uint32_t { NONE = 0, HorseRace = 1 };

enum class GameEventStatus : std::uint8_t {
    // No event open for this player.
    None = 0,
    // An event is open and the player may join.
    Ready = 1,
    // Joined.
    Running = 2,
    // Ended early because the leaders reached the target, with a prize to claim.
    Finished = 3,
    // Ended at its end time, with a prize to claim.
    FinishedTimeout = 4,
};

// A prize won and not yet collected.
struct GameEventReward {
    GameEvent targetEvent = GameEvent::NONE;
    GameItemType itemType = GameItemType::NONE;
    std::int32_t quantity = 0;

    bool IsValid() const { return itemType != GameItemType::NONE && targetEvent != GameEvent::NONE; }

    template <class Self, class Visit>
    static void JsonFields(Self& self, Visit&& visit) {
        visit("targetEvent", self.targetEvent);
        visit("itemType", self.itemType);
        visit("quantity", self.quantity);
    }
};

} // namespace Torvane::GameEvents
