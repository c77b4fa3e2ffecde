/*
 * Drives the ModuleLoader with scripted modules that end, hang, fault or throw, and checks order,
 * timing, progress and failure handling. A test calls MakeLoader, adds its modules, then runs the
 * loader to its end on the harness clock. Each module writes into a record the test can read
 * afterwards, while progress values and failure reports are collected in lists. The central rule
 * is the difference between kinds: a network module may be skipped or fail, but a failed core
 * module ends the start-up.
 */
#include "game/core/ModuleLoader.h"

#include "platform/core/GameObject.h"
#include "platform/core/HeadlessHarness.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace Torvane;
using Core::ModuleKind;
using Core::ModuleLoader;
using Core::StartupModule;
using Platform::LogCapture;
using Platform::LogLevel;
using Platform::Task;
using Platform::TaskSource;

// How a scripted module behaves once the loader calls it.
enum class Script { Quick, Hangs, Faults, Throws, Takes };

struct ModuleRecord {
    std::string name;
    // Stays negative until the loader calls the module, so a value below zero afterwards proves
    // that it was never called.
    double calledAt = -1.0;
    bool done = false;
};

class ModuleLoaderTest : public ::testing::Test {
protected:
    // Has to be called before Add and RunLoader, which both use m_loader without a check.
    ModuleLoader& MakeLoader() {
        m_loader = &m_harness.ActiveScene().CreateObject("ModuleLoader").AddComponent<ModuleLoader>();
        m_loader->reportNonFatal = [this](const std::string& message) { m_reports.push_back(message); };
        m_subscription = m_loader->OnProgressUpdated.Subscribe([this](float p) { m_progress.push_back(p); });
        return *m_loader;
    }

    // A module that records when it was called and when it ended, and behaves as scripted (Takes: ends
    // after `seconds`).
    void Add(const std::string& name, ModuleKind kind, Script script, double seconds = 0.0) {
        // Shared between the fixture's list and the callbacks, so the record stays valid whichever
        // of them lives longer.
        auto record = std::make_shared<ModuleRecord>(ModuleRecord{name});
        m_records.push_back(record);
        m_loader->initializables.push_back({name, kind, [this, record, script, seconds]() -> Task<> {
                                                // Noted before the script runs, so a module that
                                                // throws still leaves its time. In that case the
                                                // exception leaves this function and no task reaches
                                                // the loader.
                                                record->calledAt = Now();
                                                Task<> task = Run(script, seconds);
                                                task.ContinueWith([record] { record->done = true; });
                                                return task;
                                            }});
    }

    // Faults and Throws are the two ways a module can fail: a task that ends with an exception,
    // and a call that throws before it has a task to return.
    Task<> Run(Script script, double seconds) {
        switch (script) {
        case Script::Quick: return Platform::Delay(1);
        // No test completes this source, so its task stays open for as long as the fixture lives.
        case Script::Hangs: return m_never.GetTask();
        case Script::Faults: {
            TaskSource<> failed;
            failed.SetException(std::make_exception_ptr(std::runtime_error("tables are broken")));
            return failed.GetTask();
        }
        case Script::Throws: throw std::runtime_error("no manager");
        case Script::Takes: return Platform::Delay(static_cast<int>(seconds * 1000.0));
        }
        // Reached only by a value outside the enum, as each named case returns or throws.
        return {};
    }

    double Now() { return m_harness.GetTime().RealtimeSinceStartup(); }

    // Runs the loader to its end; the time it ended.
    double RunLoader() {
        // The limit of 7200 frames, two minutes at 60 frames a second, turns a loader that never
        // ends into a failure. The check is not a fatal one because this function returns a value.
        const Platform::RoutineHandle routine = m_loader->StartLoading();
        EXPECT_TRUE(m_harness.RunUntil([&] { return !routine.IsRunning(); }, 60 * 120));
        return Now();
    }

    const ModuleRecord& Record(std::size_t index) const { return *m_records.at(index); }

    Platform::HeadlessHarness m_harness;
    ModuleLoader* m_loader = nullptr;
    Platform::EventSubscription m_subscription;
    std::vector<float> m_progress;
    std::vector<std::string> m_reports;
    std::vector<std::shared_ptr<ModuleRecord>> m_records;
    TaskSource<> m_never;
};

TEST_F(ModuleLoaderTest, QuickModulesMoveTheBarInEqualStepsAndTheLoaderKeepsItsMinimumTime) {
    MakeLoader();
    for (const char* name : {"CoreModule", "DataManager", "APIManager", "AnalyticsManager"})
        Add(name, ModuleKind::Core, Script::Quick);
    // True while loading can still be started and false once it has run, which is why the second
    // start at the end has no effect.
    EXPECT_TRUE(m_loader->isReady());
    const double startedAt = Now();
    const double endedAt = RunLoader();
    EXPECT_FALSE(m_loader->isReady());

    // Four modules give five values: one before each module and one at the end. The step is
    // therefore 1 / 5, and the values run 0.2, 0.4, 0.6, 0.8, 1.0.
    ASSERT_EQ(m_progress.size(), 5U);
    for (std::size_t i = 0; i < m_progress.size(); ++i)
        EXPECT_NEAR(m_progress[i], 0.2f * static_cast<float>(i + 1), 1e-5f) << i;
    // The first value comes 0.1 s in, before the first module runs; they run one after another.
    EXPECT_GE(Record(0).calledAt - startedAt, 0.1 - 1e-9);
    for (std::size_t i = 1; i < m_records.size(); ++i) EXPECT_GT(Record(i).calledAt, Record(i - 1).calledAt);
    // All done in well under a second, yet the loader ends no sooner than 2 s after it began counting.
    EXPECT_LT(Record(3).calledAt - startedAt, 1.0);
    // 2.1 is the 0.1 s wait before the first value plus the minimum of 2 s, which is counted from
    // the end of that wait. The upper limit leaves 0.2 s for the frames in between.
    EXPECT_GE(endedAt - startedAt, 2.1 - 1e-6);
    EXPECT_LT(endedAt - startedAt, 2.3);
    EXPECT_FALSE(m_loader->CoreFailure());
    EXPECT_TRUE(m_reports.empty());

    // A second start changes nothing.
    const Platform::RoutineHandle again = m_loader->StartLoading();
    EXPECT_FALSE(again.IsRunning());
    m_harness.Step(30);
    EXPECT_EQ(m_progress.size(), 5U);
}

TEST_F(ModuleLoaderTest, TheSharedTimeOutSkipsNetworkModulesButNeverACoreModule) {
    LogCapture log;
    MakeLoader();
    // The first network module hangs past the 5 s budget; the next network module is skipped at its first
    // check; the data module after them takes 3 s more and is still waited for.
    Add("CoreModule", ModuleKind::Core, Script::Quick);
    Add("APIManager", ModuleKind::NetworkWaiting, Script::Hangs);
    Add("AnalyticsManager", ModuleKind::NetworkWaiting, Script::Hangs);
    Add("DataManager", ModuleKind::Core, Script::Takes, 3.0);
    // The budget starts after the opening wait of 0.1 s, so that wait is added to the start time
    // here.
    const double startedAt = Now() + 0.1;
    const double endedAt = RunLoader();

    // One warning for each network module: the first used up the budget, the second found it
    // already spent.
    EXPECT_EQ(log.Count("[ModuleLoader] timeout reached!", LogLevel::Warning), 2);
    // The second network module is still called, just after the first was given up. The accepted
    // window is 5.07 to 5.17 s from the start of the budget.
    EXPECT_NEAR(Record(2).calledAt - startedAt, 5.0 + 0.12, 0.05);
    EXPECT_TRUE(Record(3).done);
    EXPECT_FALSE(Record(1).done);
    EXPECT_GE(endedAt - Record(3).calledAt, 3.0);
    // The two skipped modules count for the bar like the others, so it still gets five values and
    // ends at 1.
    ASSERT_EQ(m_progress.size(), 5U);
    EXPECT_NEAR(m_progress.back(), 1.0f, 1e-5f);
    EXPECT_FALSE(m_loader->CoreFailure());
}

struct CoreFailureCase {
    const char* name;
    Script script;
    const char* reason;
};

class CoreFailureTest : public ModuleLoaderTest, public ::testing::WithParamInterface<CoreFailureCase> {};

TEST_P(CoreFailureTest, AFailedCoreModuleIsReportedAndStopsTheStartUp) {
    LogCapture log;
    MakeLoader();
    // The Hangs case expects the text "no end after 3 s", so this value and that text have to
    // change together.
    m_loader->m_core_timeout = 3.0f;
    Add("CoreModule", ModuleKind::Core, Script::Quick);
    Add("DataManager", ModuleKind::Core, GetParam().script);
    Add("APIManager", ModuleKind::NetworkWaiting, Script::Quick);
    RunLoader();

    // Fatal when empty, because the lines below read the module and the reason from it.
    ASSERT_TRUE(m_loader->CoreFailure());
    EXPECT_EQ(m_loader->CoreFailure()->module, "DataManager");
    EXPECT_NE(m_loader->CoreFailure()->reason.find(GetParam().reason), std::string::npos)
        << m_loader->CoreFailure()->reason;
    ASSERT_EQ(m_reports.size(), 1U);
    EXPECT_NE(m_reports[0].find("[ModuleLoader] module DataManager failed"), std::string::npos);
    EXPECT_TRUE(log.Contains("[ModuleLoader] module DataManager failed", LogLevel::Warning));
    EXPECT_TRUE(log.Contains("start-up stopped", LogLevel::Error));
    // Nothing after it ran, and the bar stopped where the failed module began.
    EXPECT_LT(Record(2).calledAt, 0.0);
    // A full run of three modules would give four values. Here there is one before CoreModule and
    // one before DataManager, and none after the failure.
    EXPECT_EQ(m_progress.size(), 2U);
}

// A faulted task, a throwing call and a task that never ends must all lead to the same report and
// the same stop; only the reason differs.
INSTANTIATE_TEST_SUITE_P(Failures, CoreFailureTest,
                         ::testing::Values(CoreFailureCase{"Faults", Script::Faults, "tables are broken"},
                                           CoreFailureCase{"Throws", Script::Throws, "no manager"},
                                           CoreFailureCase{"Hangs", Script::Hangs, "no end after 3 s"}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(ModuleLoaderTest, AFailedNetworkModuleIsReportedAndTheStartUpGoesOn) {
    MakeLoader();
    Add("APIManager", ModuleKind::NetworkWaiting, Script::Faults);
    Add("DataManager", ModuleKind::Core, Script::Quick);
    RunLoader();
    EXPECT_FALSE(m_loader->CoreFailure());
    // The failure is reported just like that of a core module, but CoreFailure stays empty and the
    // next module runs.
    ASSERT_EQ(m_reports.size(), 1U);
    EXPECT_NE(m_reports[0].find("APIManager failed: tables are broken"), std::string::npos) << m_reports[0];
    EXPECT_GT(Record(1).calledAt, 0.0);
    // Two modules give three values, so the failed one does not hold the bar back.
    EXPECT_EQ(m_progress.size(), 3U);
}

} // namespace
