/*
 * Stands in for the analytics, crash and attribution services by appending JSON lines to local
 * files. FileAnalyticsSdk writes events only while its switches allow it and keeps recent
 * breadcrumbs in memory for non-fatal reports, passing breadcrumbs and the user id on to
 * FatalSignalHandler as well. FileAttributionSdk sends every record through Write, which drops it
 * until Initialize has run. Flags are atomics, and a mutex guards the breadcrumbs and the user id.
 */
#include "platform/sdk/FileReports.h"

#include "platform/sdk/FatalSignalHandler.h"

namespace Torvane::Platform::Sdk {

const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    }
    // Only a value outside the enumerators gets this name.
    return "UnavailableOther";
}

namespace {

const char* Granted(bool granted) {
    return granted ? "granted" : "denied";
}

} // namespace

// The argument is moved into m_settings first, so both files must read their values from
// m_settings, and it has to stay declared before them.
FileAnalyticsSdk::FileAnalyticsSdk(FileReportSettings settings)
    : m_settings(std::move(settings)),
      m_events(m_settings.folder / EVENTS_FILE, m_settings.maxFileBytes, m_settings.keepFiles),
      m_crashes(m_settings.folder / CRASH_FILE, m_settings.maxFileBytes, m_settings.keepFiles) {
    // The handler gets the path of the crash file, so fatal reports join the breadcrumbs and
    // non-fatal reports there.
    if (m_settings.fatalSignalReports) FatalSignalHandler::Install(m_crashes.Path());
}

void FileAnalyticsSdk::CheckDependencies(std::function<void(DependencyStatus)> answer) {
    // Answers on the calling thread before this method returns.
    if (answer) answer(m_settings.dependencyStatus);
}

void FileAnalyticsSdk::SetAnalyticsCollectionEnabled(bool enabled) {
    m_analyticsOn = enabled;
}

void FileAnalyticsSdk::SetCrashCollectionEnabled(bool enabled) {
    m_crashesOn = enabled;
}

void FileAnalyticsSdk::SetConsent(const AnalyticsConsent& consent) {
    // Of the four entries only this one gates LogEvent. The consent line itself is written even
    // while collection is off.
    m_analyticsStorage = consent.analyticsStorage;
    OrderedJson line = OrderedJson::object();
    line["consent"] = {{"ad_storage", Granted(consent.adStorage)},
                       {"analytics_storage", Granted(consent.analyticsStorage)},
                       {"ad_user_data", Granted(consent.adUserData)},
                       {"ad_personalization", Granted(consent.adPersonalization)}};
    m_events.Append(line);
}

void FileAnalyticsSdk::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    // Both flags start as false, so events are dropped, not queued, until collection is enabled
    // and storage is granted.
    if (!m_analyticsOn || !m_analyticsStorage) return;
    OrderedJson values = OrderedJson::object();
    for (const AnalyticsParameter& parameter : parameters)
        std::visit([&](const auto& value) { values[parameter.name] = value; }, parameter.value);
    OrderedJson line = OrderedJson::object();
    line["event"] = name;
    if (!parameters.empty()) line["parameters"] = std::move(values);
    m_events.Append(line);
}

void FileAnalyticsSdk::LogBreadcrumb(const std::string& message) {
    if (!m_crashesOn) return;
    {
        const std::lock_guard lock(m_mutex);
        m_breadcrumbs.push_back(message);
        // With a limit of 32, the 33rd message pushes out the first.
        while (static_cast<int>(m_breadcrumbs.size()) > m_settings.breadcrumbsPerReport)
            m_breadcrumbs.pop_front();
    }
    // The handler keeps its own copy, because it cannot lock m_mutex or walk a deque during a
    // crash.
    FatalSignalHandler::RecordBreadcrumb(message);
    m_crashes.Append({{"kind", "breadcrumb"}, {"message", message}});
}

void FileAnalyticsSdk::RecordNonFatal(const std::string& description) {
    if (!m_crashesOn) return;
    OrderedJson line = {{"kind", "non_fatal"}, {"description", description}};
    {
        const std::lock_guard lock(m_mutex);
        line["user_id"] = m_userId;
        // Copied under the same lock as the user id, with the file write left until after it. The
        // list is not cleared, so the next report carries these breadcrumbs again.
        line["breadcrumbs"] = m_breadcrumbs;
    }
    m_crashes.Append(line);
}

// Does not depend on crash collection, so an id set while it is off still appears in later
// reports.
void FileAnalyticsSdk::SetUserId(const std::string& userId) {
    {
        const std::lock_guard lock(m_mutex);
        m_userId = userId;
    }
    FatalSignalHandler::SetUserId(userId);
}

FileAttributionSdk::FileAttributionSdk(const FileReportSettings& settings)
    : m_file(settings.folder / FILE, settings.maxFileBytes, settings.keepFiles) {}

void FileAttributionSdk::Initialize() {
    // The exchange lets exactly one caller through, even when two threads arrive together, so
    // there is one start line.
    if (m_initialized.exchange(true)) return;
    Write({{"kind", "start"}});
}

void FileAttributionSdk::LimitDataSharing(bool limited) {
    // Stored even before Initialize, when Write drops the record: after LimitDataSharing(false)
    // and then Initialize, the start line already says false.
    m_limited = limited;
    Write({{"kind", "limit_data_sharing"}});
}

void FileAttributionSdk::Event(const std::string& name) {
    Write({{"kind", "event"}, {"event", name}});
}

void FileAttributionSdk::Revenue(const std::string& name, const std::string& currency, double amount) {
    Write({{"kind", "revenue"}, {"event", name}, {"currency", currency}, {"amount", amount}});
}

void FileAttributionSdk::AdRevenue(const std::string& platform, const std::string& currency, double amount,
                                   const std::string& network, const std::string& format) {
    Write({{"kind", "ad_revenue"},
           {"ad_platform", platform},
           {"currency", currency},
           {"amount", amount},
           {"network", network},
           {"format", format}});
}

void FileAttributionSdk::RegisterAppForAdNetworkAttribution() {
    Write({{"kind", "ad_network_registration"}});
}

void FileAttributionSdk::Write(OrderedJson record) {
    if (!m_initialized) return;
    // Stamped at the time of writing, so each line shows the setting in force then; it is true
    // until LimitDataSharing changes it.
    record["limit_data_sharing"] = m_limited.load();
    m_file.Append(record);
}

} // namespace Torvane::Platform::Sdk
