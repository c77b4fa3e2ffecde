#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/containers/IDataContainer.h"
#include "game/data/containers/PuzzlesData.h"
#include "game/data/containers/TutorialID.h"
#include "game/data/json/StoredList.h"

namespace Torvane::Data {

class ABTestData;
class UserData;

struct LevelProgress {
    bool IsLocked = true;
    std::int32_t GamesWon = 0;
    std::int32_t GamesDraw = 0;
    std::int32_t GamesLost = 0;

    LevelProgress() = default;
    explicit LevelProgress(bool locked) : IsLocked(locked) {}

    // Summed wide and capped, since stored counts may each be near the limit.
    std::int32_t GetTotalGames() const {
        const std::int64_t total = std::int64_t{GamesWon} + std::int64_t{GamesDraw} + std::int64_t{GamesLost};
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(total, INT32_MIN, INT32_MAX));
    }

    template <class Self, class Visit>
    static void JsonFields(Self& self, Visit&& visit) {
        visit("IsLocked", self.IsLocked);
        visit("GamesWon", self.GamesWon);
        visit("GamesDraw", self.GamesDraw);
        visit("GamesLost", self.GamesLost);
        if constexpr (Json::IsReading<Self>) self.ClampCounts();
    }

    // Counts are never negative; a stored negative count reads as 0.
    void ClampCounts();
};

struct PuzzleProgress {
    std::string puzzleID;
    PuzzleState state = PuzzleState::Locked;
    PuzzleDifficulty difficulty = PuzzleDifficulty::Easy;

    void UpdateData(PuzzleState newState, PuzzleDifficulty newDifficulty) {
        state = newState;
        difficulty = newDifficulty;
    }

    template <class Self, class Visit>
    static void JsonFields(Self& self, Visit&& visit) {
        visit("puzzleID", self.puzzleID);
        visit("state", self.state);
        visit("difficulty", self.difficulty);
    }
};

struct TutorialProgress {
    Gameplay::Lessons::TutorialID tutorialID = Gameplay::Lessons::TutorialID::None;
    bool completed = false;

    template <class Self, class Visit>
    static void JsonFields(Self& self, Visit&& visit) {
        visit("tutorialID", self.tutorialID);
        visit("completed", self.completed);
    }
};

// Results against the computer per level with their locks, puzzle progress and lesson progress.
// Callers save the container after their changes.
class PlayerProgress final : public IDataContainer {
public:
    static constexpr std::string_view K_FILENAME = "progress";

    void Load() override;
    void Save() override;
    void ResetData() override;

    // Negative gives none; an index past the end first appends locked entries up to it.
    LevelProgress* GetLevelProgress(int levelIndex);
    bool HasLevel(int levelIndex) const;
    void SetLevelProgress(int levelIndex, const LevelProgress& value);
    const std::vector<LevelProgress>& Levels() const { return levelsProgress; }
    void ResetStats();

    int GetTotalGames() const;
    int GetTotalWins() const;
    int CurrentProgressLevel() const { return GetTotalWins() + 1; }
    int PreviousProgressLevel() const;

    void SetPuzzleProgress(std::string_view id, PuzzleState state, PuzzleDifficulty difficulty);
    // The entry of that puzzle id (the position is used only when no id is given); else, when a puzzles
    // manager runs (its selected difficulty given) and the id is not empty, a new locked entry; else none.
    PuzzleProgress* GetPuzzleProgress(int puzzleIndex, std::string_view puzzleId,
                                      std::optional<PuzzleDifficulty> managerDifficulty);
    TutorialProgress& GetTutorialProgress(Gameplay::Lessons::TutorialID id);
    void SetTutorialCompleted(Gameplay::Lessons::TutorialID id);

    // The levels unlocked at first start (or after a file whose level 0 is locked), by the group of test 52.
    void ProcessDefaultLevels(const ABTestData& abTests);
    // Whether the one-time copy into the user statistics is still due.
    static bool StatsMigrationPending();
    // Copies the per-level results into the user statistics once, saves them and marks the copy done.
    void MigrateStatistics(UserData& userData) const;

    // Whether the last overlay of its file dropped (or reset) an unreadable element of a stored list.
    bool DroppedElementsOnLoad() const override { return m_droppedElementsOnLoad; }

    template <class Self, class Visit>
    static void JsonFields(Self& self, Visit&& visit) {
        const Json::DroppedElements dropped(K_FILENAME, self.m_droppedElementsOnLoad);
        using Json::StoredList;
        const auto resetLevels =
            Json::VisitStoredList(visit, "levelsProgress", self.levelsProgress, StoredList::Positional);
        if constexpr (Json::IsReading<Self>) UnlockResetLevels(self.levelsProgress, resetLevels);
        Json::VisitStoredList(visit, "puzzlesProgress", self.puzzlesProgress, StoredList::Keyed);
        Json::VisitStoredList(visit, "tutorialProgress", self.tutorialProgress, StoredList::Keyed);
    }

private:
    // A level entry that could not be read keeps its place. Levels unlock in order, so it was unlocked when
    // it is level 0 (always unlocked) or a later level is unlocked; otherwise it stays locked.
    static void UnlockResetLevels(std::vector<LevelProgress>& levels, const std::vector<std::size_t>& reset);

    bool m_droppedElementsOnLoad = false;
    std::vector<LevelProgress> levelsProgress;
    std::vector<PuzzleProgress> puzzlesProgress;
    std::vector<TutorialProgress> tutorialProgress;
};

} // namespace Torvane::Data
