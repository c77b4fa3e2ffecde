/*
 * Tracks results per computer level, puzzle states and finished lessons in three lists. Levels are
 * found by position, puzzles and lessons by id, and several getters add a missing entry, so a
 * lookup can change the container. ProcessDefaultLevels fills the level list when level 0 is
 * missing or locked, and MigrateStatistics copies the results into the user statistics. Pointers
 * and references handed out point into the vectors and may dangle once the same list grows.
 */
#include "game/data/containers/PlayerProgress.h"

#include <algorithm>

#include "game/data/containers/ABTestData.h"
#include "game/data/containers/RecordList.h"
#include "game/data/containers/UserData.h"
#include "game/data/manager/SaveFiles.h"
#include "game/data/preferences/GamePreferences.h"

namespace Torvane::Data {

using Gameplay::Lessons::TutorialID;

void PlayerProgress::Load() {
    (void)SaveFiles::LoadFromFileOverride(K_FILENAME, *this);
}

void PlayerProgress::Save() {
    (void)SaveFiles::SaveToFile(K_FILENAME, *this);
}

void PlayerProgress::ResetData() {
    levelsProgress.clear();
    puzzlesProgress.clear();
    tutorialProgress.clear();
}

// With 2 entries stored, index 4 appends three locked ones and returns the last; index 10 gives
// null unless the list already reaches that far.
LevelProgress* PlayerProgress::GetLevelProgress(int levelIndex) {
    if (levelIndex < 0) return nullptr;
    // Only the level table grows the list: an index from elsewhere cannot make it huge.
    if (!HasLevel(levelIndex) && levelIndex >= COMPUTER_LEVEL_COUNT) return nullptr;
    while (static_cast<int>(levelsProgress.size()) <= levelIndex) levelsProgress.emplace_back();
    return &levelsProgress[static_cast<std::size_t>(levelIndex)];
}

bool PlayerProgress::HasLevel(int levelIndex) const {
    return levelIndex >= 0 && levelIndex < static_cast<int>(levelsProgress.size());
}

void PlayerProgress::SetLevelProgress(int levelIndex, const LevelProgress& value) {
    if (levelIndex < 0) return;
    if (HasLevel(levelIndex))
        levelsProgress[static_cast<std::size_t>(levelIndex)] = value;
    else if (levelIndex < COMPUTER_LEVEL_COUNT)
        levelsProgress.push_back(value);
}

void PlayerProgress::ResetStats() {
    // Rebuilding the entry from its lock zeroes the counts without locking a level the player has
    // opened.
    for (LevelProgress& level : levelsProgress) level = LevelProgress(level.IsLocked);
}

namespace {
// Counts come from a file: sums are taken wide and clamped so that odd values cannot overflow.
int ClampedSum(const std::vector<LevelProgress>& levels, std::int64_t (*count)(const LevelProgress&)) {
    std::int64_t total = 0;
    for (const LevelProgress& level : levels) total += count(level);
    return static_cast<int>(std::clamp<std::int64_t>(total, INT32_MIN, INT32_MAX));
}
} // namespace

int PlayerProgress::GetTotalGames() const {
    return ClampedSum(levelsProgress, [](const LevelProgress& l) {
        return std::int64_t{l.GamesWon} + std::int64_t{l.GamesDraw} + std::int64_t{l.GamesLost};
    });
}

int PlayerProgress::GetTotalWins() const {
    return ClampedSum(levelsProgress, [](const LevelProgress& l) { return std::int64_t{l.GamesWon}; });
}

// One below CurrentProgressLevel: 4 wins give 4 here and 5 there. The lower bound keeps a negative
// total from showing.
int PlayerProgress::PreviousProgressLevel() const {
    return std::max(0, GetTotalWins());
}

void PlayerProgress::SetPuzzleProgress(std::string_view id, PuzzleState state, PuzzleDifficulty difficulty) {
    if (PuzzleProgress* found =
            FindRecord(puzzlesProgress, [&](const PuzzleProgress& p) { return p.puzzleID == id; }))
        found->UpdateData(state, difficulty);
    else
        puzzlesProgress.push_back(PuzzleProgress{std::string(id), state, difficulty});
}

PuzzleProgress* PlayerProgress::GetPuzzleProgress(int puzzleIndex, std::string_view puzzleId,
                                                  std::optional<PuzzleDifficulty> managerDifficulty) {
    // The entries of every collection share one list, in the order they were first met, so a puzzle's
    // position in its collection says nothing about where its entry is: with an id the entry is found by it.
    if (!puzzleId.empty()) {
        if (PuzzleProgress* found =
                FindRecord(puzzlesProgress, [&](const PuzzleProgress& p) { return p.puzzleID == puzzleId; }))
            return found;
    } else if (puzzleIndex >= 0 && puzzleIndex < static_cast<int>(puzzlesProgress.size())) {
        return &puzzlesProgress[static_cast<std::size_t>(puzzleIndex)];
    }
    // Reached when the id is unknown or, without an id, the position is out of range. An entry
    // without an id could not be found again, so none is made.
    if (!managerDifficulty || puzzleId.empty()) return nullptr;
    puzzlesProgress.push_back(PuzzleProgress{std::string(puzzleId), PuzzleState::Locked, *managerDifficulty});
    return &puzzlesProgress.back();
}

// Never fails: an unknown lesson is appended as not completed, which lets SetTutorialCompleted
// write straight through the reference.
TutorialProgress& PlayerProgress::GetTutorialProgress(TutorialID id) {
    if (TutorialProgress* found =
            FindRecord(tutorialProgress, [id](const TutorialProgress& t) { return t.tutorialID == id; }))
        return *found;
    tutorialProgress.push_back(TutorialProgress{id, false});
    return tutorialProgress.back();
}

void PlayerProgress::SetTutorialCompleted(TutorialID id) {
    GetTutorialProgress(id).completed = true;
}

void PlayerProgress::ProcessDefaultLevels(const ABTestData& abTests) {
    // An unlocked level 0 means the list is already set up, so progress is kept. Otherwise the
    // whole list is rebuilt, and counts in it are dropped.
    if (!levelsProgress.empty() && !levelsProgress.front().IsLocked) return;
    levelsProgress.clear();
    int unlocked = 1;
    // Group C opens levels 0 to 4. Group A, which is also the answer for a user without a stored
    // test, and the groups after D open level 0 only.
    switch (abTests.GetABTest(ABTestId::DIFFICULTIES_AVAILABLE).Group) {
    case ABGroup::B: unlocked = 3; break;
    case ABGroup::C: unlocked = 5; break;
    case ABGroup::D: unlocked = 7; break;
    default: break;
    }
    // Only unlocked levels are stored here; GetLevelProgress appends the locked ones when they are
    // asked for.
    for (int i = 0; i < unlocked; ++i) levelsProgress.emplace_back(false);
    Save();
}

bool PlayerProgress::StatsMigrationPending() {
    return !GamePreferences::PlayerVSAIStatsMigrated();
}

void PlayerProgress::MigrateStatistics(UserData& userData) const {
    UserStats& stats = userData.Stats();
    // Emptying both lists first means that a repeated copy starts over instead of counting the
    // same games twice.
    stats.games_won.clear();
    stats.games_lost.clear();
    for (std::size_t level = 0; level < levelsProgress.size(); ++level) {
        const LevelProgress& entry = levelsProgress[level];
        // Levels unlock in order, so the first locked one ends the copy.
        if (entry.IsLocked) break;
        // One step per level, whatever the counts: the same lists as one RegisterVictory per win.
        stats.RegisterVictories(static_cast<int>(level), entry.GamesWon);
        stats.RegisterDefeats(static_cast<int>(level), entry.GamesLost);
    }
    userData.Save();
    // Marked after the save, so a stop between the two leaves the copy pending and it runs again.
    GamePreferences::SetPlayerVSAIStatsMigrated(true);
}

// Runs after an entry is read, so the sums and the statistics copy start from counts of 0 or more.
void LevelProgress::ClampCounts() {
    GamesWon = std::max(GamesWon, 0);
    GamesDraw = std::max(GamesDraw, 0);
    GamesLost = std::max(GamesLost, 0);
}

// Example: of levels 0 to 4, entries 1 and 3 were reset, 2 is unlocked and 4 is locked. Level 3
// has no unlocked level after it and stays locked; level 1 has level 2 and is unlocked.
void PlayerProgress::UnlockResetLevels(std::vector<LevelProgress>& levels,
                                       const std::vector<std::size_t>& reset) {
    // From the last one back, so that a reset level that was unlocked counts for the ones before it.
    for (auto it = reset.rbegin(); it != reset.rend(); ++it) {
        const std::size_t index = *it;
        const bool laterUnlocked =
            std::any_of(levels.begin() + static_cast<std::ptrdiff_t>(index) + 1, levels.end(),
                        [](const LevelProgress& l) { return !l.IsLocked; });
        levels[index].IsLocked = !(index == 0 || laterUnlocked);
    }
}

} // namespace Torvane::Data
