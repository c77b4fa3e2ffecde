#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/containers/IDataContainer.h"
#include "game/data/json/StoredList.h"
#include "game/events/GameEventTypes.h"

namespace Torvane::GameEvents {

struct EventRankingPlayer {
    std::string uid;
    // Index into the interface avatars.
    std::int32_t avatarid = 0;

    template <class Self, class Visit>
    static void JsonFields(Self& self, Visit&& visit) {
        visit("uid", self.uid);
        visit("avatarid", self.avatarid);
    }
};

// One entry of the ranking. Dates are local times, "dd/MM/yyyy HH:mm:ss".
struct EventRankingPosition {
    EventRankingPlayer player;
    // 1 = first.
    std::int32_t position = 0;
    std::int32_t score = 0;
    // When the score last changed.
    std::string score_date;

    template <class Self, class Visit>
    static void JsonFields(Self& self, Visit&& visit) {
        visit("player", self.player);
        visit("position", self.position);
        visit("score", self.score);
        visit("score_date", self.score_date);
    }
};

// One timed score step of a simulated opponent.
struct LocalEventTimeTrigger {
    // Local due time.
    std::string datestr;
    bool triggered = false;
    std::int32_t value = 0;

    template <class Self, class Visit>
    static void JsonFields(Self& self, Visit&& visit) {
        visit("datestr", self.datestr);
        visit("triggered", self.triggered);
        visit("value", self.value);
    }
};

struct HorseRaceOpponentData {
    // The opponent's ranking uid.
    std::string opponentID;
    std::vector<LocalEventTimeTrigger> eventTriggers;

    template <class Self, class Visit>
    static void JsonFields(Self& self, Visit&& visit) {
        visit("opponentID", self.opponentID);
        visit("eventTriggers", self.eventTriggers);
    }
};

// The joined race ("event_HorseRace"): the entries (the player's always first; the list keeps its order of
// creation and ranking only rewrites `position`), the opponents' schedules, the end, the status and the
// variation. Callers save it after their changes. Main thread only.
class HorseRaceData final : public Data::IDataContainer {
public:
    static constexpr std::string_view DEFAULT_FILE_NAME = "event_HorseRace";
    // The player's entry.
    static constexpr std::size_t SELF_INDEX = 0;

    std::string FILE_NAME{DEFAULT_FILE_NAME};

    std::vector<HorseRaceOpponentData> opponentsData;
    std::vector<EventRankingPosition> positions;
    std::string end_date;
    GameEventStatus status = GameEventStatus::None;
    std::int32_t eventIndex = 0;

    HorseRaceData() { ResetData(); }

    void Load() override;
    void Save() override;
    void ResetData() override;

    // Places by score, highest first, then by the earlier score date; entries equal in both keep their list
    // order. The list itself keeps its order.
    void SortPositions();
    int GetOpponentDataIndex(std::string_view opponentID) const;
    const EventRankingPosition* Self() const { return positions.empty() ? nullptr : &positions[SELF_INDEX]; }

    // Whether Load has run; nothing saves the race before its file was read.
    bool IsLoaded() const { return m_loaded; }
    bool DroppedElementsOnLoad() const override { return m_droppedElementsOnLoad; }

    template <class Self, class Visit>
    static void JsonFields(Self& self, Visit&& visit) {
        using Data::Json::StoredList;
        const Data::Json::DroppedElements dropped(self.FILE_NAME, self.m_droppedElementsOnLoad);
        Data::Json::VisitStoredList(visit, "opponentsData", self.opponentsData, StoredList::Keyed);
        Data::Json::VisitStoredList(visit, "positions", self.positions, StoredList::Positional);
        visit("end_date", self.end_date);
        visit("status", self.status);
        visit("eventIndex", self.eventIndex);
    }

private:
    bool m_droppedElementsOnLoad = false;
    bool m_loaded = false;
};

} // namespace Torvane::GameEvents
