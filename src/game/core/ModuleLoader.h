#pragma once

#include "game/core/SceneSingleton.h"
#include "game/core/StartupModule.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Torvane::Core {

// Runs the start-up modules strictly one after another, moves the loading bar by 1/(n+1) per module and
// keeps the loading screen up for at least the minimum time. Network modules share one time-out counted
// from the start; core modules are never skipped by it: each has a limit of its own, and a core module that
// fails or passes that limit stops the start-up (CoreFailure). The loader does not register itself; the
// scene lookup finds it. Main thread only.
class ModuleLoader final : public Utility::SceneSingleton<ModuleLoader> {
public:
    // The progress from 0 to 1.
    Platform::Event<float> OnProgressUpdated;

    float m_timeout = 5.0f;
    float m_minimun_time = 2.0f;
    // A core module still running after this many seconds of its own counts as failed.
    float m_core_timeout = 30.0f;
    // In the order they run; the composition root fills them.
    std::vector<StartupModule> initializables;
    // The crash reporter's non-fatal report of a failed module.
    std::function<void(const std::string&)> reportNonFatal;

    // True until the loading routine starts; never set back.
    bool isReady() const { return m_isReady; }
    // Starts the loading routine (once); the handle reads as ended when it has finished.
    Platform::RoutineHandle StartLoading();
    // After the routine: the core module whose failure stopped the start-up, if any.
    const std::optional<ModuleFailure>& CoreFailure() const { return m_coreFailure; }

private:
    Platform::Routine I_ProcessLoading();
    // The module's task; a module that throws before its task exists gives a failed task.
    static Platform::Task<> Begin(const StartupModule& module);
    void ReportFailure(const StartupModule& module, const std::string& reason);
    double Now() const;

    bool m_isReady = true;
    std::optional<ModuleFailure> m_coreFailure;
    Platform::RoutineHandle m_routine;
};

} // namespace Torvane::Core
