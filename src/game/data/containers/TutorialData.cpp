#include "game/data/containers/TutorialData.h"

#include "game/data/manager/SaveFiles.h"

namespace Torvane::Data {

void TutorialData::Load() {
    SaveFiles::LoadFromFileOverride(FILENAME, *this);
}

void TutorialData::Save() {
    SaveFiles::SaveToFile(FILENAME, *this);
}

void TutorialData::ResetData() {
    *this = TutorialData{};
}

} // namespace Torvane::Data
