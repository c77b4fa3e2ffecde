/*
 * Loads and saves the one-flag consent record under FILE_NAME; a reset changes memory only until
 * Save is called.
 */
#include "game/data/containers/UserCentricsData.h"

#include "game/data/manager/SaveFiles.h"

namespace Torvane::Data {

void UserCentricsData::Load() {
    (void)SaveFiles::LoadFromFileOverride(FILE_NAME, *this);
}

void UserCentricsData::Save() {
    (void)SaveFiles::SaveToFile(FILE_NAME, *this);
}

} // namespace Torvane::Data
