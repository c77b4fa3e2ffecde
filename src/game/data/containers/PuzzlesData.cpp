/*
 * Loads and saves the puzzle selection through SaveFiles, and resets it by assigning a freshly
 * built object.
 */
#include "game/data/containers/PuzzlesData.h"

#include "game/data/manager/SaveFiles.h"

namespace Torvane::Data {

void PuzzlesData::Load() {
    (void)SaveFiles::LoadFromFileOverride(K_FileName, *this);
}

void PuzzlesData::Save() {
    (void)SaveFiles::SaveToFile(K_FileName, *this);
}

void PuzzlesData::ResetData() {
    *this = PuzzlesData{};
}

} // namespace Torvane::Data
