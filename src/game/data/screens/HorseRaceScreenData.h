#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Torvane::Data {

struct EventRankingRecordCache {
    std::string uid;
    std::int32_t score = 0;
};

// The race screen's cache of the scores its horses were last drawn at; memory only.
class HorseRaceScreenData {
public:
    std::vector<EventRankingRecordCache> recordsCache;

    std::int32_t GetCachedScore(std::string_view uid) const;
    // Moves an entry already cached to the end with its new score.
    void AddCache(std::string uid, std::int32_t score);
    void ResetData() { recordsCache.clear(); }
    void OnEnable() { ResetData(); }
};

} // namespace Torvane::Data
