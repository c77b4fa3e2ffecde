#pragma once

#include "game/core/SceneSingleton.h"
#include "game/utility/DateTimeUtility.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"

#include <functional>
#include <string>
#include <string_view>

namespace Torvane::Core {

// The process settings of the run, the session time, the first-run flag, the tablet shape, and the
// application's pause and resume events. It sits in the loading scene and survives every scene change.
// Main thread only.
class GameManager final : public Utility::SceneSingleton<GameManager> {
public:
    static constexpr std::string_view LOADING_SCENE = "Loading";
    // Raised at the end of the frame in which the application came back.
    Platform::Event<> OnApplicationResume;
    // Raised at once when the application goes to the background.
    Platform::Event<> OnApplicationPaused;

    bool Persistent() const override { return true; }

    // The session time stored by the previous run (the minimum date when there was none).
    Utility::TimeOfDay::DateTime PreviousSessionTime() const { return m_previousSessionTime; }
    Utility::TimeOfDay::TimeSpan TimeElapsedSinceLastSession() const;
    // The stored first-run flag as it was at this start.
    bool IsFirstRun() const { return m_isFirstRun; }
    // Whether the screen's aspect (width over height) was 0.6 or more at start.
    bool IsTablet() const { return m_isTablet; }

    // Width over height of 0.6 or more is a tablet.
    static bool IsTabletShape(int width, int height);
    // True while the loading scene is loaded.
    static bool IsLoadingScene();
    // True once the start-up has handed over to the game scene (set by the loading screen at the switch;
    // a game scene loaded on its own, as in a screen review, never gets it).
    static bool IsGameSceneReady();
    static void MarkGameSceneReady();
    // Leaves the game (the exit dialog); a failure is reported as non-fatal and otherwise ignored.
    static void QuitGame();

    // Whether the game switches the log's standard-error output off once it has started (the original
    // silenced its engine log for the whole run); the output comes back when the manager goes.
    bool m_silenceLogOutput = true;
    // The crash reporter's non-fatal report.
    std::function<void(const std::string&)> reportNonFatal;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    Platform::Routine I_RaiseResume();

    Utility::TimeOfDay::DateTime m_previousSessionTime = Utility::TimeOfDay::DateTimeUtility::MinValue();
    bool m_isFirstRun = true;
    bool m_isTablet = false;
    bool m_registered = false;
    bool m_restoreLogOutput = false;
};

} // namespace Torvane::Core
