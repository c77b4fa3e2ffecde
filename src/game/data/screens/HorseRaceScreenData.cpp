/*
 * Keeps one score per uid in a flat vector with a linear search, where a uid that is not cached
 * reads as 0.
 */
#include "game/data/screens/HorseRaceScreenData.h"

#include <algorithm>

namespace Torvane::Data {

std::int32_t HorseRaceScreenData::GetCachedScore(std::string_view uid) const {
    auto it =
        std::find_if(recordsCache.begin(), recordsCache.end(), [&](const auto& r) { return r.uid == uid; });
    return it == recordsCache.end() ? 0 : it->score;
}

void HorseRaceScreenData::AddCache(std::string uid, std::int32_t score) {
    auto it =
        std::find_if(recordsCache.begin(), recordsCache.end(), [&](const auto& r) { return r.uid == uid; });
    // Erasing first keeps uids unique, so GetCachedScore cannot stop at an older score.
    if (it != recordsCache.end()) recordsCache.erase(it);
    recordsCache.push_back({std::move(uid), score});
}

} // namespace Torvane::Data
