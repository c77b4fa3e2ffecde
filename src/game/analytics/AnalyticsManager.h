#pragma once

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "game/core/SceneSingleton.h"
#include "platform/core/Event.h"
#include "platform/core/Task.h"
#include "platform/sdk/AdvertisingId.h"
#include "platform/sdk/AnalyticsSdk.h"

namespace Torvane::Analytics {

struct AnalyticsGate;

// Starts the attribution SDK and the analytics and crash-reporting SDK as a start-up module, and is the
// game's one way to them: events with or without parameters, breadcrumbs, non-fatal reports, the crash
// reporter's user id, the consent switches, attribution events and the advertising id. Every analytics and
// crash-report call made before the analytics SDK has reported itself ready is dropped. Also takes the
// online modules' analytics, attribution and crash-report hooks.
//
// Threads: the static calls from any thread (the ad SDKs call back on their own threads); Initialize,
// ConfigureCrashlyticsUserId and SetIDFA on the main thread.
class AnalyticsManager final : public Utility::SceneSingleton<AnalyticsManager> {
public:
    using Parameter = Platform::Sdk::AnalyticsParameter;

    struct Services {
        std::shared_ptr<Platform::Sdk::IAnalyticsSdk> analytics;
        std::shared_ptr<Platform::Sdk::IAttributionSdk> attribution;
        std::shared_ptr<Platform::Sdk::IAdvertisingIdService> advertisingId;
    };

    explicit AnalyticsManager(Services services);
    ~AnalyticsManager() override;

    // The start-up module step: one yield, the attribution SDK, one yield, then the analytics SDK's
    // dependency check, whose answer is not awaited (it is handled on the main thread).
    Platform::Task<> Initialize();

    // The analytics SDK has answered its dependency check with "available".
    static bool firebase_ready();

    // The player's consent, passed to attribution (data sharing) and to the four analytics consents. Not
    // gated by readiness; when the SDK gets ready the stored answer is applied again.
    static void UpdateConsent(bool _consentGiven);
    static void ConfigureCrashlyticsUserId();
    static void LogFirebaseEvent(const std::string& _name);
    static void LogFirebaseEvent(const std::string& _name, const std::vector<Parameter>& _parameters);
    static void LogCrashlyticsMessage(const std::string& _message);
    static void LogCrashlyticsException(const std::string& _description);
    static void LogCrashlyticsException(const std::exception& _exception);
    // Attribution: an event by name, a revenue event, an ad-revenue event.
    static void LogAttributionEvent(const std::string& _name);
    static void LogAttributionRevenue(const std::string& _name, const std::string& _currency, double _amount);
    static void LogAttributionAdRevenue(const std::string& _platform, const std::string& _currency,
                                        double _amount, const std::string& _network,
                                        const std::string& _format);
    static void RegisterAppForAdNetworkAttribution();

    // Reads the advertising id once per install and stores it in the ads data; while the player limits ad
    // tracking no id is read and a stored one is cleared.
    static void SetIDFA();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnDependencies(Platform::Sdk::DependencyStatus status);
    void ReadAdvertisingId();

    Services m_services;
    std::shared_ptr<AnalyticsGate> m_gate;
    std::vector<Platform::EventSubscription> m_hooks;
};

} // namespace Torvane::Analytics
