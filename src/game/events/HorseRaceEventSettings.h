#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/settings/KeyframeCurve.h"
#include "game/events/GameEventTimePoint.h"
#include "game/utility/RandomUtil.h"

namespace Torvane::GameEvents {

// The least and the most hints of one place.
struct HintsRange {
    std::int32_t x = 0;
    std::int32_t y = 0;

    template <class Self, class Visit>
    static void JsonFields(Self& self, Visit&& visit) {
        visit("x", self.x);
        visit("y", self.y);
    }
};

// The prize ranges, indexed by the place itself: element 1 is first place; element 0 is never read.
struct HorseRaceEventRewards {
    std::vector<HintsRange> m_reward_hints;

    // x when x equals y, else a uniform draw from x to y; 0 for a place without a range.
    std::int32_t GetValue(int place, Utility::Randomness::RandomUtil::Engine& rng) const;
    bool HasPlace(int place) const {
        return place >= 1 && static_cast<std::size_t>(place) < m_reward_hints.size();
    }

    template <class Self, class Visit>
    static void JsonFields(Self& self, Visit&& visit) {
        visit("m_reward_hints", self.m_reward_hints);
    }
};

// One kind of race, chosen by the player's average games a day.
struct HorseRaceEventVariation {
    // Only won games score.
    bool winGamesOnly = false;
    // The target score, also the most any entry can have.
    std::int32_t winScore = 10;
    std::int32_t expectedAverageGamesPlayedMin = 0;
    // Negative: no upper bound.
    std::int32_t expectedAverageGamesPlayedMax = -1;
    HorseRaceEventRewards rewards;
    // The most points an opponent gains in one step.
    std::int32_t maxAddScore = 1;

    template <class Self, class Visit>
    static void JsonFields(Self& self, Visit&& visit) {
        visit("winGamesOnly", self.winGamesOnly);
        visit("winScore", self.winScore);
        visit("expectedAverageGamesPlayedMin", self.expectedAverageGamesPlayedMin);
        visit("expectedAverageGamesPlayedMax", self.expectedAverageGamesPlayedMax);
        visit("rewards", self.rewards);
        visit("maxAddScore", self.maxAddScore);
    }
};

// An opponent strength: its weight over the player's skill range and how far its steps may stretch apart.
struct HorseRaceDifficultyLevel {
    float weight = 1.0F;
    float ratio_min = 0.0F;
    float ratio_max = 1.0F;
    float delayMultiplerMax = 1.0F;

    template <class Self, class Visit>
    static void JsonFields(Self& self, Visit&& visit) {
        visit("weight", self.weight);
        visit("ratio_min", self.ratio_min);
        visit("ratio_max", self.ratio_max);
        visit("delayMultiplerMax", self.delayMultiplerMax);
    }
};

// The race's settings asset, "settings/horse_race_event.json".
class HorseRaceEventSettings {
public:
    static constexpr std::string_view ASSET = "settings/horse_race_event.json";

    std::int32_t m_maxOpponents = 5;
    std::vector<HorseRaceEventVariation> m_eventVariations;
    float m_minutesToStart = 15.0F;
    float m_opponentDelayMinutesMinimum = 0.25F;
    Data::KeyframeCurve m_opponentDelayCurve;
    GameEventTimePoint m_eventStart;
    GameEventTimePoint m_eventEnd;
    std::vector<HorseRaceDifficultyLevel> m_raceDifficultyLevels;
    Data::KeyframeCurve m_timelineDifficultyBlendCurve;

    // Reads the asset and checks it. A missing, malformed or refused asset logs one line and answers false;
    // the race then stays closed.
    static bool Load(HorseRaceEventSettings& out, std::string_view asset = ASSET);
    // Empty when the settings can run a race, else why not.
    std::string Validate() const;

    // The level of one opponent, weighted by the player's skill.
    int GetDifficultyLevelIndex(float skill, Utility::Randomness::RandomUtil::Engine& rng) const;

    template <class Self, class Visit>
    static void JsonFields(Self& self, Visit&& visit) {
        visit("m_maxOpponents", self.m_maxOpponents);
        visit("m_eventVariations", self.m_eventVariations);
        visit("m_minutesToStart", self.m_minutesToStart);
        visit("m_opponentDelayMinutesMinimum", self.m_opponentDelayMinutesMinimum);
        visit("m_opponentDelayCurve", self.m_opponentDelayCurve);
        visit("m_eventStart", self.m_eventStart);
        visit("m_eventEnd", self.m_eventEnd);
        visit("m_raceDifficultyLevels", self.m_raceDifficultyLevels);
        visit("m_timelineDifficultyBlendCurve", self.m_timelineDifficultyBlendCurve);
    }
};

} // namespace Torvane::GameEvents
