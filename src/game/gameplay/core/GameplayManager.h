#pragma once

#include "game/core/SceneSingleton.h"
#include "game/gameplay/core/GameMode.h"
#include "platform/core/Object.h"

namespace Torvane::Gameplay::Core {

class GameController;

// Holds the selected game mode and the play and replay controllers of the scene.
class GameplayManager final : public Utility::SceneSingleton<GameplayManager> {
public:
    GameMode selectedGameMode() const { return m_selectedGameMode; }
    // Stores the mode when it differs; raises nothing.
    void ChangeGameMode(GameMode mode) {
        if (mode != m_selectedGameMode) m_selectedGameMode = mode;
    }

    // Scene wiring: the play-screen controller and the replay controller.
    void SetControllers(Platform::Handle<GameController> gameplay,
                        Platform::Handle<GameController> gameview) {
        m_gameplayController = std::move(gameplay);
        m_gameviewController = std::move(gameview);
    }
    static GameController* gameplayController();
    static GameController* gameviewController();

protected:
    void Awake() override { RegisterSingleton(); }

private:
    GameMode m_selectedGameMode = GameMode::None;
    Platform::Handle<GameController> m_gameplayController;
    Platform::Handle<GameController> m_gameviewController;
};

} // namespace Torvane::Gameplay::Core
