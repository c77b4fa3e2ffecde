/*
 * Works out an opponent's whole race in advance as a list of dated score steps, and draws the ids
 * opponents go by. BuildOpponentSchedule moves a due time forward by random gaps from
 * GetRandomPointHours and places each step on the first grid point that reaches it. Each gap
 * depends on the time and points still left, so the pace adapts as the opponent scores. Times are
 * hours since joining until AfterHours turns them into dates.
 */
#include "game/events/HorseRaceOpponents.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace Torvane::GameEvents {

using Utility::Randomness::RandomUtil;
using Utility::TimeOfDay::DateTime;
using Utility::TimeOfDay::DateTimeUtility;

namespace {

// 0.01 h is 36 seconds.
constexpr double GRID_HOURS = 0.01;

double UniformReal(double low, double high, RandomUtil::Engine& rng) {
    return low + (high - low) * RandomUtil::Uniform01(rng);
}

DateTime AfterHours(DateTime start, double hours) {
    return start + std::chrono::milliseconds{static_cast<std::int64_t>(std::llround(hours * 3'600'000.0))};
}

} // namespace

double GetRandomPointHours(const OpponentPace& pace, double hoursLeft, int pointsLeft, double stretch,
                           RandomUtil::Engine& rng) {
    if (hoursLeft <= 0.0 || pointsLeft <= 0) return 0.0;
    const double average = hoursLeft / pointsLeft;
    // When time is short the average falls below the minimum delay, and the minimum gives way to
    // it.
    const double low = std::min(static_cast<double>(pace.minimumDelayMinutes) / 60.0, average);
    // The outer max keeps the range from reversing when the stretch is below 1 or hardly any time
    // is left.
    const double high = std::max(low, std::min(average * stretch, hoursLeft - GRID_HOURS));
    const float at = static_cast<float>(RandomUtil::Uniform01(rng));
    // Without a curve the uniform draw is the shape itself; the clamp keeps a curve that
    // overshoots from pushing the gap out of its range.
    const double shape =
        std::clamp(static_cast<double>(pace.delayCurve ? pace.delayCurve->Evaluate(at) : at), 0.0, 1.0);
    return low + (high - low) * shape;
}

std::vector<LocalEventTimeTrigger> BuildOpponentSchedule(const OpponentPace& pace, DateTime joined,
                                                         RandomUtil::Engine& rng) {
    std::vector<LocalEventTimeTrigger> steps;
    const double total = pace.remainingHours;
    if (total <= 0.0 || pace.winScore <= 0 || pace.maxAddScore <= 0) return steps;
    const double minimum = pace.minimumDelayMinutes;
    const double firstDelayMinutes = UniformReal(minimum, minimum * 2.256, rng);
    const double firstStretch = UniformReal(1.0, 1.2547, rng);
    double due = std::min(firstDelayMinutes / 60.0 +
                              GetRandomPointHours(pace, total, pace.winScore, firstStretch, rng),
                          total - GRID_HOURS);
    const double gridStart = due;
    int pointsLeft = pace.winScore;
    std::uniform_int_distribution<std::int32_t> points(1, pace.maxAddScore);
    // Whole grid steps from the first step, so that no rounding drift moves a step off the grid.
    for (std::int64_t k = 0;; ++k) {
        const double at = gridStart + static_cast<double>(k) * GRID_HOURS;
        if (at >= total) break;
        // Skips grid points before the due time: from 0.10 h with a due time of 0.125 h, 0.11 and
        // 0.12 are passed over and 0.13 is used. The tolerance absorbs floating-point error when
        // both should be equal.
        if (at < due - 1e-9) continue;
        const std::int32_t value = points(rng);
        steps.push_back({DateTimeUtility::SerializeDateTime(AfterHours(joined, at)), false, value});
        pointsLeft -= value;
        if (pointsLeft <= 0) break;
        // The gap is added to the old due time, not to the grid point used, so rounding up to the
        // grid does not pile up.
        due += GetRandomPointHours(pace, total - at, pointsLeft, pace.delayMultiplierMax, rng);
    }
    return steps;
}

std::vector<std::string> DrawOpponentIds(int count, const std::string& userId, RandomUtil::Engine& rng) {
    std::vector<std::string> ids;
    std::uniform_int_distribution<int> draw(OPPONENT_MIN_ID, OPPONENT_MAX_ID - 1);
    const int available = OPPONENT_MAX_ID - OPPONENT_MIN_ID;
    // One id is held back because `userId` may lie inside the range; without that, asking for
    // every id would loop forever.
    while (static_cast<int>(ids.size()) < std::min(count, available - 1)) {
        std::string id = std::to_string(draw(rng));
        if (id == userId || std::find(ids.begin(), ids.end(), id) != ids.end()) continue;
        ids.push_back(std::move(id));
    }
    return ids;
}

} // namespace Torvane::GameEvents
