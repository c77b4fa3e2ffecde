#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace Torvane::Platform::Sdk {

// The answer of the analytics SDK's dependency check.
enum class DependencyStatus : std::uint8_t { Available = 0, UnavailableDisabled = 1, UnavailableMissing = 2 };

const char* DependencyStatusName(DependencyStatus status);

// One named parameter of an analytics event: text or number.
struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, double> value;
};

// The four consent entries of the analytics SDK, each granted or denied.
struct AnalyticsConsent {
    bool adStorage = false;
    bool analyticsStorage = false;
    bool adUserData = false;
    bool adPersonalization = false;
};

// The analytics and crash-reporting SDK. The dependency answer may come on any thread; every other call may
// be made from any thread.
class IAnalyticsSdk {
public:
    virtual ~IAnalyticsSdk() = default;
    virtual void CheckDependencies(std::function<void(DependencyStatus)> answer) = 0;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void SetCrashCollectionEnabled(bool enabled) = 0;
    virtual void SetConsent(const AnalyticsConsent& consent) = 0;
    virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) = 0;
    // The crash reporter: breadcrumbs, non-fatal reports and the user id.
    virtual void LogBreadcrumb(const std::string& message) = 0;
    virtual void RecordNonFatal(const std::string& description) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
};

// The attribution SDK. Any thread.
class IAttributionSdk {
public:
    virtual ~IAttributionSdk() = default;
    virtual void Initialize() = 0;
    virtual void LimitDataSharing(bool limited) = 0;
    virtual void Event(const std::string& name) = 0;
    virtual void Revenue(const std::string& name, const std::string& currency, double amount) = 0;
    virtual void AdRevenue(const std::string& platform, const std::string& currency, double amount,
                           const std::string& network, const std::string& format) = 0;
    virtual void RegisterAppForAdNetworkAttribution() = 0;
};

} // namespace Torvane::Platform::Sdk
