/*
 * Loads, saves or deletes the single saved game and checks whether its contents can be played
 * back.
 */
#include "game/data/containers/GameplayData.h"

#include "game/data/containers/PuzzlesData.h"
#include "game/data/manager/SaveFiles.h"
#include "game/data/manager/SaveGameUtil.h"

namespace Torvane::Data {

void GameplayData::Load() {
    (void)SaveFiles::LoadFromFileOverride(FILE_NAME, *this);
}

void GameplayData::Save() {
    if (hasGameInProgress)
        (void)SaveFiles::SaveToFile(FILE_NAME, *this);
    else
        (void)SaveFiles::DeleteFile(FILE_NAME);
}

// Assigning a fresh object also clears the load flag and brings check_squares back to three
// entries of 255.
void GameplayData::ResetData() {
    *this = GameplayData{};
}

// The puzzle id matters only in Puzzles mode.
bool GameplayData::IsValid(const PuzzlesData& puzzles) const {
    if (!SaveGameUtil::ReplayMoves(InitialFEN, moves, nullptr, nullptr)) return false;
    return targetGameMode != Gameplay::GameMode::Puzzles || !puzzles.selectedPuzzleID.empty();
}

} // namespace Torvane::Data
