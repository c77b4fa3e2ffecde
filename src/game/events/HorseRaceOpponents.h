#pragma once

#include <string>
#include <vector>

#include "game/data/settings/KeyframeCurve.h"
#include "game/events/HorseRaceData.h"
#include "game/utility/DateTimeUtility.h"
#include "game/utility/RandomUtil.h"

namespace Torvane::GameEvents {

// The lowest opponent id and the exclusive upper bound.
inline constexpr int OPPONENT_MIN_ID = 1126;
inline constexpr int OPPONENT_MAX_ID = 98924;

// The pace of one simulated opponent, fixed when the player joins.
struct OpponentPace {
    // Hours left in the race at the moment of joining.
    double remainingHours = 0.0;
    std::int32_t winScore = 1;
    std::int32_t maxAddScore = 1;
    // The stretch of the gaps between steps (the opponent's difficulty level).
    float delayMultiplierMax = 1.0F;
    float minimumDelayMinutes = 0.25F;
    const Data::KeyframeCurve* delayCurve = nullptr;
};

// The timed score steps of one opponent: on a 0.01 h grid from the first step, at most one per grid point,
// until their values add up to the target or the race time runs out. Due times are `joined` plus the
// step's offset, as stored dates.
std::vector<LocalEventTimeTrigger> BuildOpponentSchedule(const OpponentPace& pace,
                                                         Utility::TimeOfDay::DateTime joined,
                                                         Utility::Randomness::RandomUtil::Engine& rng);

// The gap in hours before the next step with `hoursLeft` hours and `pointsLeft` points to go.
double GetRandomPointHours(const OpponentPace& pace, double hoursLeft, int pointsLeft, double stretch,
                           Utility::Randomness::RandomUtil::Engine& rng);

// `count` distinct opponent ids in [OPPONENT_MIN_ID, OPPONENT_MAX_ID), none equal to `userId`.
std::vector<std::string> DrawOpponentIds(int count, const std::string& userId,
                                         Utility::Randomness::RandomUtil::Engine& rng);

} // namespace Torvane::GameEvents
