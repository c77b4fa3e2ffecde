#pragma once

#include <cstdint>
#include <vector>

#include "game/data/json/StoredList.h"
#include "game/data/security/SafeInt.h"
#include "game/utility/CooldownData.h"
#include "game/utility/DateTimeUtility.h"

namespace Torvane::Data {

class UserSettings;

// Games started per day, results per computer level, the Elo against the computer and the review prompt.
struct UserStats {
    static constexpr int AVG_GAMES_MAX_DAYS = 30;
    static constexpr std::int32_t RESET_ELO = 200;
    // Games started are counted up to this number and then left.
    static constexpr std::int32_t INITIAL_GAMES_COUNTED = 5;

    Security::SafeInt initialGamesPlayed{0};
    std::vector<std::int32_t> games_played_data;
    std::int32_t games_played_day = -1;
    std::int32_t player_elo = RESET_ELO;
    std::vector<std::uint32_t> games_won;
    std::vector<std::uint32_t> games_lost;
    Utility::TimeOfDay::CooldownData ratingCooldown;
    bool hasCompletedRating = false;

    void ResetUserStats();
    void RegisterGamePlayed() { RegisterGamePlayed(Utility::TimeOfDay::DateTimeUtility::UtcNow()); }
    // Only the UTC day of the month is compared with the last recorded day.
    void RegisterGamePlayed(Utility::TimeOfDay::DateTime nowUtc);
    // Levels outside the computer's level table are ignored.
    void RegisterVictory(int difficultyIndex);
    void RegisterDefeat(int difficultyIndex);
    // As many results at once as that many single calls (a count of 0 or less changes nothing). A level's
    // count stops at the 32-bit maximum.
    void RegisterVictories(int difficultyIndex, std::int64_t count);
    void RegisterDefeats(int difficultyIndex, std::int64_t count);
    float GetAvgGamesPlayed() const;
    float GetVictoryDefeatRatio(const UserSettings& settings) const;
    float GetSkillRatio(const UserSettings& settings) const;

    template <class Self, class Visit>
    static void JsonFields(Self& self, Visit&& visit) {
        using Json::StoredList;
        visit("initialGamesPlayed", self.initialGamesPlayed);
        Json::VisitStoredList(visit, "games_played_data", self.games_played_data, StoredList::Positional);
        visit("games_played_day", self.games_played_day);
        visit("player_elo", self.player_elo);
        Json::VisitStoredList(visit, "games_won", self.games_won, StoredList::Positional);
        Json::VisitStoredList(visit, "games_lost", self.games_lost, StoredList::Positional);
        visit("ratingCooldown", self.ratingCooldown);
        visit("hasCompletedRating", self.hasCompletedRating);
        if constexpr (Json::IsReading<Self>) self.ClampCounts();
    }

    // Counts are never negative, games started stop at INITIAL_GAMES_COUNTED and at most AVG_GAMES_MAX_DAYS
    // days are kept.
    void ClampCounts();
};

} // namespace Torvane::Data
