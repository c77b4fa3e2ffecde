/*
 * Keeps the run-wide state: the previous session's time, the first-run flag, the tablet shape, and
 * the pause and resume events. Awake registers the copy first; a duplicate leaves m_registered
 * false, so its Start and OnApplicationPause do nothing. The hand-over flag sits in the runtime's
 * state instead of in the component, so the static calls work without an instance.
 */
#include "game/core/GameManager.h"

#include "game/core/RuntimeState.h"
#include "game/data/preferences/GamePreferences.h"
#include "game/ui/theme/Theme.h"
#include "platform/app/AppControl.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Screen.h"

#include <exception>
#include <locale>

#include <fmt/format.h>

namespace Torvane::Core {

using Data::GamePreferences;
using Platform::Log;

void GameManager::Awake() {
    if (!RegisterSingleton()) return;
    m_registered = true;
    // Read before the next line overwrites it; the other way round the elapsed time would count
    // from this start.
    m_previousSessionTime = GamePreferences::SessionTime();
    GamePreferences::SetSessionTime(GetRuntime().UtcNow());
    // Stored numbers and dates are written and read the same way whatever the desktop's locale.
    std::locale::global(std::locale::classic());
    GetRuntime().GetTime().SetTargetFrameRate(60);
}

void GameManager::Start() {
    if (!m_registered) return;
    m_isTablet = IsTabletShape(Platform::Screen::Width(), Platform::Screen::Height());
    m_isFirstRun = GamePreferences::FirstRun();
    GamePreferences::SetFirstRun(false);
    // Output that was already off is not recorded, so OnDestroy does not switch on a log that
    // something else had silenced.
    if (m_silenceLogOutput && Log::IsOutputEnabled()) {
        Log::SetOutputEnabled(false);
        m_restoreLogOutput = true;
    }
}

void GameManager::OnDestroy() {
    if (m_restoreLogOutput) Log::SetOutputEnabled(true);
    SceneSingleton::OnDestroy();
}

void GameManager::OnApplicationPause(bool paused) {
    if (!m_registered) return;
    if (paused) {
        Log::Info("[GameManager] OnApplicationPaused");
        OnApplicationPaused.Raise();
        return;
    }
    StartRoutine(I_RaiseResume(), "GameManager.Resume");
}

Platform::Routine GameManager::I_RaiseResume() {
    co_await Platform::WaitForEndOfFrame{};
    Log::Info("[GameManager] OnApplicationResume");
    OnApplicationResume.Raise();
}

Utility::TimeOfDay::TimeSpan GameManager::TimeElapsedSinceLastSession() const {
    return GetRuntime().UtcNow() - m_previousSessionTime;
}

bool GameManager::IsTabletShape(int width, int height) {
    return UI::Theme::IsTabletShape(width, height);
}

bool GameManager::IsLoadingScene() {
    // Without a current runtime the answer is false.
    Platform::Runtime* runtime = Platform::Runtime::TryCurrent();
    return runtime != nullptr && runtime->Scenes().GetSceneByName(LOADING_SCENE) != nullptr;
}

namespace {

// Whether the start-up has handed over; one per runtime.
struct StartupState {
    bool gameSceneReady = false;
};

} // namespace

bool GameManager::IsGameSceneReady() {
    // Looks the state up without making it, so asking before the hand-over simply gives false.
    const StartupState* state = Utility::FindCurrentState<StartupState>();
    return state != nullptr && state->gameSceneReady;
}

void GameManager::MarkGameSceneReady() {
    Utility::CurrentState<StartupState>().gameSceneReady = true;
}

void GameManager::QuitGame() {
    try {
        // A desktop game has no task to move to the back: it ends its frame loop.
        Platform::AppControl::Quit();
    } catch (const std::exception& error) {
        const std::string message = fmt::format("[GameManager] QuitGame failed: {}", error.what());
        Log::Warning(message);
        // HasInstance comes first because Instance would search the scenes and log a further
        // warning when there is no manager.
        if (HasInstance() && Instance()->reportNonFatal) Instance()->reportNonFatal(message);
    }
}

} // namespace Torvane::Core
