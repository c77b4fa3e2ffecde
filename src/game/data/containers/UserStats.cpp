/*
 * Keeps the player's game counts and turns them into a skill figure. RegisterGamePlayed maintains
 * one entry per recorded day, newest last, while victories and defeats go into per-level lists
 * through one shared helper. The ratio methods read those lists, weighting results with curves
 * from the settings, and GetSkillRatio blends both figures. ClampCounts brings a record just read
 * from a file back within the limits. Nothing here saves, so the caller must.
 */
#include "game/data/containers/UserStats.h"

#include <algorithm>
#include <limits>
#include <numeric>

#include "game/data/containers/IDataContainer.h"
#include "game/data/settings/UserSettings.h"

namespace Torvane::Data {

namespace {

// Adds `count` results at a level, as `count` single additions would; the list grows only when a result is
// added, and a count stops at the 32-bit maximum rather than wrapping to 0.
void AddResults(std::vector<std::uint32_t>& list, int index, std::int64_t count) {
    if (index < 0 || index >= COMPUTER_LEVEL_COUNT || count <= 0) return;
    // A first result at level 3 turns an empty list into four entries, the first three 0. The
    // lists can therefore be shorter than the level table, and readers must check the size before
    // indexing.
    if (static_cast<int>(list.size()) <= index) list.resize(static_cast<std::size_t>(index) + 1, 0U);
    std::uint32_t& total = list[static_cast<std::size_t>(index)];
    total = static_cast<std::uint32_t>(
        std::min<std::int64_t>(std::int64_t{total} + count, std::numeric_limits<std::uint32_t>::max()));
}

} // namespace

void UserStats::ResetUserStats() {
    hasCompletedRating = false;
    ratingCooldown = Utility::TimeOfDay::CooldownData{};
    games_played_day = -1;
    player_elo = RESET_ELO;
    initialGamesPlayed = Security::SafeInt(0);
    games_played_data.clear();
    games_played_data.reserve(31);
    games_won.clear();
    games_lost.clear();
}

void UserStats::RegisterGamePlayed(Utility::TimeOfDay::DateTime nowUtc) {
    if (initialGamesPlayed.GetValue() < INITIAL_GAMES_COUNTED)
        initialGamesPlayed = initialGamesPlayed + Security::SafeInt(1);
    const int day = Utility::TimeOfDay::DateTimeUtility::DayOfMonth(nowUtc);
    // The day can match while the list is empty, for instance after a load; back() would then be
    // undefined, so a new entry is started instead.
    if (day == games_played_day && !games_played_data.empty()) {
        std::int32_t& today = games_played_data.back();
        if (today < std::numeric_limits<std::int32_t>::max()) ++today;
        return;
    }
    // Leaves the newest 29 entries so that the push below makes 30. With exactly 30 stored, only
    // the oldest one goes.
    if (static_cast<int>(games_played_data.size()) >= AVG_GAMES_MAX_DAYS)
        games_played_data.erase(games_played_data.begin(),
                                games_played_data.end() - (AVG_GAMES_MAX_DAYS - 1));
    games_played_data.push_back(1);
    games_played_day = day;
}

void UserStats::RegisterVictory(int difficultyIndex) {
    AddResults(games_won, difficultyIndex, 1);
}

void UserStats::RegisterDefeat(int difficultyIndex) {
    AddResults(games_lost, difficultyIndex, 1);
}

void UserStats::RegisterVictories(int difficultyIndex, std::int64_t count) {
    AddResults(games_won, difficultyIndex, count);
}

void UserStats::RegisterDefeats(int difficultyIndex, std::int64_t count) {
    AddResults(games_lost, difficultyIndex, count);
}

void UserStats::ClampCounts() {
    initialGamesPlayed = initialGamesPlayed.Clamped(0, INITIAL_GAMES_COUNTED);
    // At most AVG_GAMES_MAX_DAYS days are kept, the newest.
    if (static_cast<int>(games_played_data.size()) > AVG_GAMES_MAX_DAYS)
        games_played_data.erase(games_played_data.begin(), games_played_data.end() - AVG_GAMES_MAX_DAYS);
    for (std::int32_t& games : games_played_data) games = std::max(games, 0);
}

float UserStats::GetAvgGamesPlayed() const {
    const long long sum = std::accumulate(games_played_data.begin(), games_played_data.end(), 0LL);
    // The divisor is the full 30 even when fewer days are recorded: 60 games over 10 entries give
    // 2, not 6. It also keeps an empty list from dividing by zero.
    return static_cast<float>(sum) / static_cast<float>(AVG_GAMES_MAX_DAYS);
}

// Adds up one term per level that has an entry in games_won; losses at a level beyond the end of
// that list have no effect.
float UserStats::GetVictoryDefeatRatio(const UserSettings& settings) const {
    const int levels = COMPUTER_LEVEL_COUNT;
    float sum = 0.0F;
    for (int i = 0; i < levels && i < static_cast<int>(games_won.size()); ++i) {
        // Spreads the level index over 0 to 1 as the curve position; a table with a single level
        // would otherwise divide by zero.
        const float t = levels == 1
                            ? 0.0F
                            : std::clamp(static_cast<float>(i) / static_cast<float>(levels - 1), 0.0F, 1.0F);
        float a = settings.winExperienceGainCurve().Evaluate(t) *
                  static_cast<float>(games_won[static_cast<std::size_t>(i)]);
        // Weighted wins of 6 against weighted losses of 3 add 2. With no losses, or a weighted
        // loss of 0 or less, the 6 is added undivided.
        if (i < static_cast<int>(games_lost.size()) && games_lost[static_cast<std::size_t>(i)] > 0) {
            const float d = settings.lostExperiencePenaltyCurve().Evaluate(t) *
                            settings.experiencePenaltyMultipler() *
                            static_cast<float>(games_lost[static_cast<std::size_t>(i)]);
            if (d > 0.0F) a /= d;
        }
        sum += a;
    }
    return sum;
}

float UserStats::GetSkillRatio(const UserSettings& settings) const {
    // A victory ratio of 2 and an average of 2 games give (1.6 + 2.2) * 0.5 = 1.9.
    return (GetVictoryDefeatRatio(settings) * 0.8F + GetAvgGamesPlayed() * 1.1F) * 0.5F;
}

} // namespace Torvane::Data
