/*
 * Reads the race's tuning from an asset, refuses values a race could not run with, and makes the
 * random choices that depend on that tuning. Load fills a temporary, puts it through Validate and
 * moves it out only when Validate returns an empty string, so a failed load leaves the caller's
 * object as it was. GetValue and GetDifficultyLevelIndex keep no random state of their own; they
 * draw from the engine the caller passes in.
 */
#include "game/events/HorseRaceEventSettings.h"

#include <algorithm>
#include <cmath>
#include <random>

#include <fmt/format.h>

#include "game/data/settings/SettingsAssets.h"
#include "platform/core/Log.h"

namespace Torvane::GameEvents {

using Utility::Randomness::RandomUtil;

namespace {

// Bounds that keep one opponent's schedule small (at most about winScore steps) and the id draw quick.
constexpr std::int32_t MAX_ENTRIES = 50;
constexpr std::int32_t MAX_WIN_SCORE = 1000;
constexpr std::int32_t MAX_PRIZE_HINTS = 1000;

// A NaN answers false to every ordered comparison, so a test such as `value < 0` alone would let
// it pass.
bool Finite(float value) {
    return std::isfinite(value);
}

// Returns the first problem found, or an empty string; `index` only serves to name the variation
// in the text.
std::string ValidateVariation(const HorseRaceEventVariation& variation, std::size_t index) {
    if (variation.winScore < 1 || variation.winScore > MAX_WIN_SCORE)
        return fmt::format("variation {} has the target score {} (1 to {})", index, variation.winScore,
                           MAX_WIN_SCORE);
    // Opponent steps are drawn from 1 up to this value; below 1 BuildOpponentSchedule returns no
    // steps, so no opponent would score.
    if (variation.maxAddScore < 1)
        return fmt::format("variation {} gives opponents {} points a step", index, variation.maxAddScore);
    // Element 0 is skipped but still takes up a slot, so three places need a vector of at least
    // four ranges. Ranges after the third place are not checked here.
    for (int place = 1; place <= 3; ++place) {
        if (!variation.rewards.HasPlace(place))
            return fmt::format("variation {} has no prize for place {}", index, place);
        const HintsRange& range = variation.rewards.m_reward_hints[static_cast<std::size_t>(place)];
        if (range.x < 0 || range.y < range.x || range.y > MAX_PRIZE_HINTS)
            return fmt::format("variation {} has the prize range {}..{} for place {}", index, range.x,
                               range.y, place);
    }
    return {};
}

} // namespace

std::int32_t HorseRaceEventRewards::GetValue(int place, RandomUtil::Engine& rng) const {
    if (!HasPlace(place)) return 0;
    const HintsRange& range = m_reward_hints[static_cast<std::size_t>(place)];
    // A fixed prize uses up no random number. The test also catches a reversed range, which the
    // distribution does not allow: 5..2 gives 5, while 10..20 draws with both ends included.
    if (range.x >= range.y) return range.x;
    return std::uniform_int_distribution<std::int32_t>(range.x, range.y)(rng);
}

std::string HorseRaceEventSettings::Validate() const {
    if (m_maxOpponents < 1 || m_maxOpponents > MAX_ENTRIES)
        return fmt::format("the race has {} entries (1 to {})", m_maxOpponents, MAX_ENTRIES);
    if (m_eventVariations.empty()) return "the race has no variation";
    for (std::size_t i = 0; i < m_eventVariations.size(); ++i)
        if (std::string refused = ValidateVariation(m_eventVariations[i], i); !refused.empty())
            return refused;
    if (!Finite(m_minutesToStart) || m_minutesToStart < 0.0F)
        return fmt::format("the minutes to start are {}", m_minutesToStart);
    if (!Finite(m_opponentDelayMinutesMinimum) || m_opponentDelayMinutesMinimum <= 0.0F)
        return fmt::format("the least opponent delay is {} minutes", m_opponentDelayMinutesMinimum);
    // Both points must be valid before their minutes of the week are compared below.
    if (!m_eventStart.IsValid() || !m_eventEnd.IsValid())
        return fmt::format("the weekly window {}/{:02}:{:02} to {}/{:02}:{:02} is not a time of the week",
                           m_eventStart.m_day, m_eventStart.m_hour, m_eventStart.m_minute, m_eventEnd.m_day,
                           m_eventEnd.m_hour, m_eventEnd.m_minute);
    // The end is looked for from the start's day forwards within one Sunday-based week.
    if (m_eventEnd.MinuteOfWeek() <= m_eventStart.MinuteOfWeek())
        return "the weekly window ends before it starts or crosses Sunday";
    if (m_raceDifficultyLevels.empty()) return "the race has no opponent difficulty level";
    for (std::size_t i = 0; i < m_raceDifficultyLevels.size(); ++i) {
        const HorseRaceDifficultyLevel& level = m_raceDifficultyLevels[i];
        // The two ratios may come in either order, because the blend in GetDifficultyLevelIndex
        // also works downwards.
        if (!Finite(level.weight) || level.weight < 0.0F || !Finite(level.ratio_min) ||
            !Finite(level.ratio_max) || !Finite(level.delayMultiplerMax) || level.delayMultiplerMax <= 0.0F)
            return fmt::format("difficulty level {} is not usable", i);
    }
    return {};
}

bool HorseRaceEventSettings::Load(HorseRaceEventSettings& out, std::string_view asset) {
    HorseRaceEventSettings read;
    if (!Data::SettingsAssets::Load(asset, read)) return false;
    if (const std::string refused = read.Validate(); !refused.empty()) {
        Platform::Log::Warning(
            fmt::format("[HorseRaceEvent] settings {} refused, the race stays closed: {}", asset, refused));
        return false;
    }
    out = std::move(read);
    return true;
}

// Scales each level's weight by the blend curve at the skill's position between the two ratios,
// then draws a level by those weights. With ratios 0.2 to 0.6 a skill of 0.5 gives t = 0.75; with
// 0.8 to 0.2 a skill of 0.65 gives t = 0.25.
int HorseRaceEventSettings::GetDifficultyLevelIndex(float skill, RandomUtil::Engine& rng) const {
    std::vector<float> weights;
    weights.reserve(m_raceDifficultyLevels.size());
    for (const HorseRaceDifficultyLevel& level : m_raceDifficultyLevels) {
        float t = 0.0F;
        // Equal ratios would divide by zero, so such a level keeps t = 0 and takes the curve's
        // value there.
        if (level.ratio_min != level.ratio_max)
            t = std::clamp((skill - level.ratio_min) / (level.ratio_max - level.ratio_min), 0.0F, 1.0F);
        // A NaN skill passes through the clamp unchanged, since both of its comparisons are false.
        if (!Finite(t)) t = 0.0F;
        // The curve may dip below zero; a negative weight counts as 0.
        weights.push_back(std::max(0.0F, level.weight * m_timelineDifficultyBlendCurve.Evaluate(t)));
    }
    const int index = RandomUtil::ChooseWeightedIndex(weights, rng);
    // A negative answer from the chooser becomes level 0, which exists because Validate refuses an
    // empty level list.
    return std::max(index, 0);
}

} // namespace Torvane::GameEvents
