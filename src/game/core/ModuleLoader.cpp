/*
 * Runs the modules one at a time in a routine that checks the current module's task once per frame
 * and raises the progress after each. Begin turns a module that cannot start into a faulted task,
 * so early and late failures take the same path. A failure is reported and the run goes on, unless
 * the module is a core one: then m_coreFailure is set and the routine ends, and LoadingScreen
 * reads it after awaiting the handle.
 */
#include "game/core/ModuleLoader.h"

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include <fmt/format.h>

namespace Torvane::Core {

using Platform::Log;

Platform::RoutineHandle ModuleLoader::StartLoading() {
    // I_ProcessLoading clears the flag, so a later call gets the stored handle and the modules do
    // not run twice.
    if (!m_isReady) return m_routine;
    m_routine = StartRoutine(I_ProcessLoading(), "ModuleLoader");
    return m_routine;
}

double ModuleLoader::Now() const {
    return GetRuntime().GetTime().RealtimeSinceStartup();
}

Platform::Task<> ModuleLoader::Begin(const StartupModule& module) {
    Platform::TaskSource<> failed;
    try {
        // This throw and the one below end in the catch, and their text becomes the reported
        // reason.
        if (!module.initialize) throw std::logic_error("the module has no initialise step");
        Platform::Task<> task = module.initialize();
        if (task.IsValid()) return task;
        throw std::logic_error("the module gave no task");
    } catch (...) {
        failed.SetException(std::current_exception());
    }
    return failed.GetTask();
}

void ModuleLoader::ReportFailure(const StartupModule& module, const std::string& reason) {
    const std::string message = fmt::format("[ModuleLoader] module {} failed: {}", module.name, reason);
    Log::Warning(message);
    if (reportNonFatal) reportNonFatal(message);
}

Platform::Routine ModuleLoader::I_ProcessLoading() {
    m_isReady = false;
    // The extra step is raised before the first module: with 4 modules the bar shows 0.2 at once,
    // then 0.4 up to 1.0. It also keeps an empty list from dividing by zero.
    const float increment = 1.0f / static_cast<float>(initializables.size() + 1);
    float progress = increment;
    co_await Platform::WaitForSeconds{0.1};

    OnProgressUpdated.Raise(progress);
    Log::Info("[ModuleLoader] -------- [Loading Started]-------- ");
    const double start = Now();
    // The reference is held across waits, so the list must not change while loading runs.
    for (const StartupModule& module : initializables) {
        Log::Info(fmt::format("[ModuleLoader] -------- [ Current module: {} ]-------- ", module.name));
        const Platform::Task<> task = Begin(module);
        const double moduleStart = Now();
        bool overdue = false;
        while (!task.IsCompleted()) {
            // Counted from the common start: with 5 seconds allowed and 6 already used, a network
            // module is still begun but not waited for.
            if (module.kind == ModuleKind::NetworkWaiting && Now() - start >= m_timeout) {
                // The module keeps running on its own.
                Log::Warning("[ModuleLoader] timeout reached!");
                break;
            }
            if (module.kind == ModuleKind::Core && Now() - moduleStart >= m_core_timeout) {
                overdue = true;
                break;
            }
            co_await Platform::NextFrame{};
        }
        if (task.IsFaulted() || overdue) {
            // An overdue task has not ended and so has no error of its own to quote.
            const std::string reason =
                overdue ? fmt::format("no end after {:.0f} s", m_core_timeout) : task.ErrorMessage();
            ReportFailure(module, reason);
            if (module.kind == ModuleKind::Core) {
                // Nothing after it runs: the later modules would work on missing tables or data and could
                // save defaults over the player's files.
                m_coreFailure = ModuleFailure{module.name, reason};
                Log::Error(fmt::format("[ModuleLoader] start-up stopped: {} could not start", module.name));
                co_return;
            }
        }
        // The clamp keeps rounding in the repeated sum from passing 1.
        progress = std::clamp(progress + increment, 0.0f, 1.0f);
        OnProgressUpdated.Raise(progress);
        co_await Platform::WaitForSeconds{0.12};
    }

    co_await Platform::NextFrame{};
    Log::Info(
        fmt::format("[ModuleLoader] -------- [Loading Loading Finished, Took: {}s]-------- ", Now() - start));
    // With the default minimum of 2 seconds, modules that took 0.5 leave about 1.5 to wait.
    co_await Platform::NextFrame{};
    while (Now() - start < m_minimun_time) co_await Platform::WaitForSeconds{0.01};
}

} // namespace Torvane::Core
