#pragma once

namespace Torvane::UI {

class ScreenManager;

// Leaving the race for a game or back to the menus stops the play controller's game and deletes its saved
// game, so that the next game counts for the race from its first move; unless the race was opened from
// the overview of a finished game, whose replay still reads that game. Asked before the race's screens
// change, while the last screen is still the one the race was opened from.
bool OpenedFromOverview(const ScreenManager& screens);
void StopPlayAndDeleteSave();

} // namespace Torvane::UI
