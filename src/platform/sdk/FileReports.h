#pragma once

#include <atomic>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>

#include "platform/sdk/AnalyticsSdk.h"
#include "platform/sdk/JsonLinesFile.h"

namespace Torvane::Platform::Sdk {

// Where the desktop reports go and how big their files may grow.
struct FileReportSettings {
    std::filesystem::path folder;
    std::uintmax_t maxFileBytes = std::uintmax_t{1024} * 1024;
    int keepFiles = 3;
    // The dependency check's answer ("Available" on the desktop; the others exercise the failure path).
    DependencyStatus dependencyStatus = DependencyStatus::Available;
    // Breadcrumbs a non-fatal report carries.
    int breadcrumbsPerReport = 32;
    // Also write a crash report when the process dies on a fatal signal.
    bool fatalSignalReports = false;
};

// The desktop analytics and crash reporter: events go to "analytics_events.jsonl" (only while collection is
// on and analytics storage is granted), consent changes with them; breadcrumbs, non-fatal reports (with
// the last breadcrumbs) and the user id go to "crash_reports.jsonl", which also receives the report of a
// fatal signal. Any thread.
class FileAnalyticsSdk final : public IAnalyticsSdk {
public:
    static constexpr const char* EVENTS_FILE = "analytics_events.jsonl";
    static constexpr const char* CRASH_FILE = "crash_reports.jsonl";

    explicit FileAnalyticsSdk(FileReportSettings settings);

    void CheckDependencies(std::function<void(DependencyStatus)> answer) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void SetCrashCollectionEnabled(bool enabled) override;
    void SetConsent(const AnalyticsConsent& consent) override;
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;
    void LogBreadcrumb(const std::string& message) override;
    void RecordNonFatal(const std::string& description) override;
    void SetUserId(const std::string& userId) override;

    const JsonLinesFile& EventsFile() const { return m_events; }
    const JsonLinesFile& CrashFile() const { return m_crashes; }

private:
    FileReportSettings m_settings;
    JsonLinesFile m_events;
    JsonLinesFile m_crashes;
    std::atomic<bool> m_analyticsOn{false};
    std::atomic<bool> m_crashesOn{false};
    std::atomic<bool> m_analyticsStorage{false};
    std::mutex m_mutex;
    std::deque<std::string> m_breadcrumbs;
    std::string m_userId;
};

// The desktop attribution SDK: "attribution.jsonl" in the same folder, after Initialize; each line says
// whether data sharing is limited. Any thread.
class FileAttributionSdk final : public IAttributionSdk {
public:
    static constexpr const char* FILE = "attribution.jsonl";

    explicit FileAttributionSdk(const FileReportSettings& settings);

    void Initialize() override;
    void LimitDataSharing(bool limited) override;
    void Event(const std::string& name) override;
    void Revenue(const std::string& name, const std::string& currency, double amount) override;
    void AdRevenue(const std::string& platform, const std::string& currency, double amount,
                   const std::string& network, const std::string& format) override;
    void RegisterAppForAdNetworkAttribution() override;

    const JsonLinesFile& File() const { return m_file; }

private:
    void Write(OrderedJson record);

    JsonLinesFile m_file;
    std::atomic<bool> m_initialized{false};
    std::atomic<bool> m_limited{true};
};

} // namespace Torvane::Platform::Sdk
