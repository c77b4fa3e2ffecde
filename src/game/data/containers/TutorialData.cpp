/*
 * Reads and writes the lesson progress under its file name, and resets it by assigning a
 * default-constructed record.
 */
#include "game/data/containers/TutorialData.h"

#include "game/data/manager/SaveFiles.h"

namespace Torvane::Data {

void TutorialData::Load() {
    (void)SaveFiles::LoadFromFileOverride(FILENAME, *this);
}

void TutorialData::Save() {
    (void)SaveFiles::SaveToFile(FILENAME, *this);
}

void TutorialData::ResetData() {
    *this = TutorialData{};
}

} // namespace Torvane::Data
