/*
 * Tells whether the last screen was the game overview, and stops the current game together with
 * its save; without a play controller the stop does nothing.
 */
#include "game/ui/events/EventNavigation.h"

#include "game/gameplay/core/GameController.h"
#include "game/gameplay/core/GameplayManager.h"
#include "game/ui/screens/ScreenManager.h"

namespace Torvane::UI {

bool OpenedFromOverview(const ScreenManager& screens) {
    return screens.lastScreen() == ScreenType::GameOverview;
}

void StopPlayAndDeleteSave() {
    if (Gameplay::Core::GameController* play = Gameplay::Core::GameplayManager::gameplayController())
        play->StopGame(true);
}

} // namespace Torvane::UI
