/*
 * Defines the puzzle states and difficulties and the saved selection: which puzzle is chosen, how
 * far it has been played and what the menu shows. It has no stored list, so it keeps the base
 * class answer that no elements were dropped.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "game/data/containers/IDataContainer.h"

namespace Torvane::Data {

enum class PuzzleState : std::int32_t { Locked = 0, Unlocked = 1, Completed = 2 };
enum class PuzzleDifficulty : std::int32_t { Easy = 0, Intermediate = 1, Hard = 2, Mixed = 3 };

// The puzzle being played and the selection screen's state.
class PuzzlesData final : public IDataContainer {
public:
    static constexpr std::string_view K_FileName = "PuzzleData";

    // While this is empty, GameplayData::IsValid rejects a saved game in Puzzles mode.
    std::string selectedPuzzleID;
    std::int32_t selectedLevelNumber = 0;
    // Starts at -1, outside the range of positions, so that 0 can mean the first move.
    std::int32_t selectedPuzzleMoveIndex = -1;
    PuzzleDifficulty selectedDifficulty = PuzzleDifficulty::Mixed;
    std::int32_t selectedMenuLevelIndex = -1;

    void Load() override;
    void Save() override;
    void ResetData() override;

    template <class Self, class Visit>
    static void JsonFields(Self& self, Visit&& visit) {
        visit("selectedPuzzleID", self.selectedPuzzleID);
        visit("selectedLevelNumber", self.selectedLevelNumber);
        visit("selectedPuzzleMoveIndex", self.selectedPuzzleMoveIndex);
        visit("selectedDifficulty", self.selectedDifficulty);
        visit("selectedMenuLevelIndex", self.selectedMenuLevelIndex);
    }
};

} // namespace Torvane::Data
