#pragma once

#include "game/core/SceneSingleton.h"
#include "game/core/StartupModule.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

#include <string>

namespace Torvane::Platform {
class GameObject;
class Label;
} // namespace Torvane::Platform

namespace Torvane::Utility::UI {
class ProgressBar;
}

namespace Torvane::Core {

class ModuleLoader;

// The loading scene's screen: the bar follows the loader, then the game scene takes over. The game's
// managers are modules of the loader, so the game scene is loaded (added beside this one) before the
// modules run; once they are done and the minimum time has passed it becomes the only scene. When a core
// module fails the screen shows an error in place of the menu and the game scene is left alone, so nothing
// reads or saves on missing data. Main thread only.
class LoadingScreen final : public Utility::SceneSingleton<LoadingScreen> {
public:
    Platform::Handle<ModuleLoader> m_moduleLoader;
    Platform::Handle<Utility::UI::ProgressBar> m_progressBar;
    // Shown with its text when the start-up stops.
    Platform::Handle<Platform::GameObject> m_errorPanel;
    Platform::Handle<Platform::Label> m_errorTitle;
    Platform::Handle<Platform::Label> m_errorText;
    std::string m_gameScene = "Game";
    // The time the bar's last move gets before the switch to the game scene.
    float m_activationDelay = 0.35f;

    // Starts the game-loading routine once.
    void LoadGame();
    // True once the start-up has stopped on an error.
    bool HasFailed() const { return m_failed; }

    static constexpr const char* ERROR_TITLE_KEY = "startup_error_title";
    static constexpr const char* ERROR_BODY_KEY = "startup_error_body";

protected:
    void Awake() override;
    void Start() override;

private:
    Platform::Routine I_Start();
    Platform::Routine I_LoadGame();
    void ShowError(const ModuleFailure& failure);

    Platform::EventSubscription m_progress;
    double m_lastProgressAt = 0.0;
    bool m_loadStarted = false;
    bool m_failed = false;
};

} // namespace Torvane::Core
