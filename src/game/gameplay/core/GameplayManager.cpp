/*
 * Gives static access to the scene's two controllers, resolving the handle on each call and
 * returning null without a manager.
 */
#include "game/gameplay/core/GameplayManager.h"

namespace Torvane::Gameplay::Core {

GameController* GameplayManager::gameplayController() {
    auto* manager = Instance();
    return manager ? manager->m_gameplayController.Get() : nullptr;
}

GameController* GameplayManager::gameviewController() {
    auto* manager = Instance();
    return manager ? manager->m_gameviewController.Get() : nullptr;
}

} // namespace Torvane::Gameplay::Core
