/*
 * Reads and writes the race record as one file, clears it, ranks its entries and finds an
 * opponent's schedule by uid. Ranking sorts a list of indices and writes the places back, so
 * indices and pointers held into the lists during a replay stay good.
 */
#include "game/events/HorseRaceData.h"

#include <algorithm>
#include <numeric>

#include "game/data/manager/SaveFiles.h"
#include "game/utility/DateTimeUtility.h"

namespace Torvane::GameEvents {

using Utility::TimeOfDay::DateTime;
using Utility::TimeOfDay::DateTimeUtility;

void HorseRaceData::Load() {
    (void)Data::SaveFiles::LoadFromFileOverride(FILE_NAME, *this);
    // Set whatever the load returned, so a race whose file could not be read still counts as
    // loaded and can begin.
    m_loaded = true;
}

void HorseRaceData::Save() {
    (void)Data::SaveFiles::SaveToFile(FILE_NAME, *this);
}

void HorseRaceData::ResetData() {
    end_date.clear();
    eventIndex = 0;
    opponentsData.clear();
    positions.clear();
    status = GameEventStatus::None;
}

void HorseRaceData::SortPositions() {
    std::vector<DateTime> dates;
    dates.reserve(positions.size());
    for (const EventRankingPosition& entry : positions)
        dates.push_back(DateTimeUtility::ParseDateTime(entry.score_date));
    std::vector<std::size_t> order(positions.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (positions[a].score != positions[b].score) return positions[a].score > positions[b].score;
        return dates[a] < dates[b];
    });
    // Scores 5, 7, 5 with the first dated later than the third get places 3, 1, 2.
    for (std::size_t rank = 0; rank < order.size(); ++rank)
        positions[order[rank]].position = static_cast<std::int32_t>(rank + 1);
}

int HorseRaceData::GetOpponentDataIndex(std::string_view opponentID) const {
    const auto it =
        std::find_if(opponentsData.begin(), opponentsData.end(),
                     [&](const HorseRaceOpponentData& data) { return data.opponentID == opponentID; });
    return it == opponentsData.end() ? -1 : static_cast<int>(it - opponentsData.begin());
}

} // namespace Torvane::GameEvents
