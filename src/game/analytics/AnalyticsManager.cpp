/*
 * Carries the game's events, crash reports, consent and attribution calls to the SDKs. The static
 * calls never touch the manager's members: they go through a shared gate that Awake publishes in a
 * process-wide registry and OnDestroy withdraws. Initialize starts attribution and asks the
 * analytics SDK for its dependencies; the answer reaches OnDependencies, which opens the gate for
 * events and then applies the stored consent and the user id. Analytics events need that open
 * gate, while attribution and consent calls need only a published one. Awake also subscribes the
 * network hooks to the same static calls, so both routes obey the same rules.
 */
#include "game/analytics/AnalyticsManager.h"

#include <atomic>
#include <mutex>

#include <fmt/format.h>

#include "game/core/EventExecutor.h"
#include "game/data/manager/DataManager.h"
#include "game/data/preferences/GamePreferences.h"
#include "game/network/ServiceHooks.h"
#include "platform/core/Log.h"

namespace Torvane::Analytics {

// What the static calls reach from any thread: the SDKs (thread-safe themselves) and the ready flag. The
// manager owns it; the process keeps a weak reference, so calls after the manager is gone are dropped.
struct AnalyticsGate {
    // Filled in the constructor, before Awake publishes the gate, and not changed afterwards; that
    // is why other threads read it without a lock. Only `ready` changes later, hence the atomic.
    AnalyticsManager::Services services;
    std::atomic<bool> ready{false};
};

namespace {

struct GateRegistry {
    std::mutex mutex;
    std::weak_ptr<AnalyticsGate> gate;
};

// Built on first use, so a static call made before any manager exists finds an empty registry and
// a null gate.
GateRegistry& Registry() {
    static GateRegistry registry;
    return registry;
}

// Locking the weak reference gives the caller a share in the gate, so the SDK pointers in it stay
// valid for the whole call even if the manager is destroyed on another thread meanwhile. The mutex
// is needed because Awake and OnDestroy may reassign the weak reference at the same moment.
std::shared_ptr<AnalyticsGate> CurrentGate() {
    GateRegistry& registry = Registry();
    const std::lock_guard lock(registry.mutex);
    return registry.gate.lock();
}

// The gate of a ready analytics SDK, or null: the call is dropped.
std::shared_ptr<AnalyticsGate> ReadyGate() {
    std::shared_ptr<AnalyticsGate> gate = CurrentGate();
    return gate && gate->ready.load() && gate->services.analytics ? gate : nullptr;
}

// Does not look at `ready`: that flag speaks for the analytics SDK only, so attribution calls go
// through before the dependency answer and even when it is negative.
std::shared_ptr<Platform::Sdk::IAttributionSdk> Attribution() {
    std::shared_ptr<AnalyticsGate> gate = CurrentGate();
    return gate ? gate->services.attribution : nullptr;
}

} // namespace

AnalyticsManager::AnalyticsManager(Services services)
    : m_services(std::move(services)), m_gate(std::make_shared<AnalyticsGate>()) {
    m_gate->services = m_services;
}

AnalyticsManager::~AnalyticsManager() = default;

// A second manager that fails to register stops here: it neither replaces the published gate nor
// subscribes to the hooks, which would otherwise log every event twice.
void AnalyticsManager::Awake() {
    if (!RegisterSingleton()) return;
    {
        GateRegistry& registry = Registry();
        const std::lock_guard lock(registry.mutex);
        // Published before the hooks are subscribed, so the first hook that fires already finds a
        // gate.
        registry.gate = m_gate;
    }
    Network::ServiceHooks& hooks = Network::ServiceHooks::Current();
    m_hooks.push_back(
        hooks.ev_AnalyticsEvent.Subscribe([](const std::string& name) { LogFirebaseEvent(name); }));
    m_hooks.push_back(hooks.ev_AnalyticsNumberEvent.Subscribe(
        [](const std::string& name, const std::string& parameter, double value) {
            LogFirebaseEvent(name, {{parameter, value}});
        }));
    m_hooks.push_back(
        hooks.ev_AttributionEvent.Subscribe([](const std::string& name) { LogAttributionEvent(name); }));
    m_hooks.push_back(hooks.ev_AttributionRevenueEvent.Subscribe(
        [](const std::string& name, const std::string& currency, double amount) {
            LogAttributionRevenue(name, currency, amount);
        }));
    m_hooks.push_back(hooks.ev_NonFatalException.Subscribe(
        [](const std::string& description) { LogCrashlyticsException(description); }));
    m_hooks.push_back(hooks.ev_CrashUserIdChanged.Subscribe([] { ConfigureCrashlyticsUserId(); }));
}

// Hooks go first, so no event arrives through them during teardown. The gate is withdrawn only if
// it is still this manager's own; one published by another manager is left alone. A static call
// already holding the gate finishes normally.
void AnalyticsManager::OnDestroy() {
    m_hooks.clear();
    if (IsRegisteredInstance()) {
        GateRegistry& registry = Registry();
        const std::lock_guard lock(registry.mutex);
        if (registry.gate.lock() == m_gate) registry.gate.reset();
    }
    SceneSingleton::OnDestroy();
}

Platform::Task<> AnalyticsManager::Initialize() {
    // The object may be destroyed while the coroutine is suspended, so the handle is checked after
    // each yield before any member is touched.
    const auto self = Platform::Handle<AnalyticsManager>::From(*this);
    co_await Platform::Yield();
    if (!self) co_return;
    Platform::Log::Info("[Analytics] Init Singular!");
    if (m_services.attribution) m_services.attribution->Initialize();
    co_await Platform::Yield();
    if (!self) co_return;
    Platform::Log::Info("[Analytics] Init Firebase!");
    if (!m_services.analytics) {
        Platform::Log::Info("[Analytics] No analytics service in this build; every event is dropped");
        co_return;
    }
    // The answer may come on the SDK's thread: it is handled on the main thread, once.
    auto answered = std::make_shared<std::atomic<bool>>(false);
    m_services.analytics->CheckDependencies([self, answered](Platform::Sdk::DependencyStatus status) {
        // The exchange returns the old value, so the first answer sees false and goes on, while a
        // repeated one sees true and is dropped, whichever threads they come on. The flag is
        // shared because the callback can outlive this coroutine.
        if (answered->exchange(true)) return;
        Utility::EventExecutor::ExecuteInUpdate(self, [self, status] {
            if (AnalyticsManager* live = self.Get()) live->OnDependencies(status);
        });
    });
}

void AnalyticsManager::OnDependencies(Platform::Sdk::DependencyStatus status) {
    const char* name = Platform::Sdk::DependencyStatusName(status);
    Platform::Log::Info(fmt::format("[Analytics] Firebase Response = {0}", name));
    // Any other status leaves `ready` false, so analytics events, breadcrumbs and non-fatal
    // reports go on being dropped without an error to their callers.
    if (status != Platform::Sdk::DependencyStatus::Available) {
        Platform::Log::Error(
            fmt::format("[Analytics] Could not resolve all Firebase dependencies: {0}", name));
        return;
    }
    // Sets the flag and guards against a second run in one step. It has to precede the user id
    // call below, which goes through ReadyGate and would be dropped while the flag is still false.
    if (m_gate->ready.exchange(true)) return;
    Platform::Log::Info("[Analytics] Firebase Init completed");
    m_services.analytics->SetAnalyticsCollectionEnabled(true);
    m_services.analytics->SetCrashCollectionEnabled(true);
    // The player's stored answer, not a blanket grant: a denial (or no answer yet) stays a denial.
    UpdateConsent(Data::GamePreferences::CMPConsentStatus());
    ConfigureCrashlyticsUserId();
}

bool AnalyticsManager::firebase_ready() {
    const std::shared_ptr<AnalyticsGate> gate = CurrentGate();
    return gate && gate->ready.load();
}

// Attribution takes the inverse, a limit on sharing, hence the negation. With consent given but
// personalised ads switched off, attribution gets false and the analytics consents are true, true,
// true, false; without consent all four are false.
void AnalyticsManager::UpdateConsent(bool _consentGiven) {
    Platform::Log::Info(
        fmt::format("[AnalyticsManager] Update Consent = {0}", _consentGiven ? "True" : "False"));
    const std::shared_ptr<AnalyticsGate> gate = CurrentGate();
    if (!gate) return;
    if (gate->services.attribution) gate->services.attribution->LimitDataSharing(!_consentGiven);
    // Ad personalisation also follows the player's personalised-ads switch.
    const bool personalised = _consentGiven && Data::GamePreferences::PersonalizedAds();
    if (gate->services.analytics)
        gate->services.analytics->SetConsent({_consentGiven, _consentGiven, _consentGiven, personalised});
}

// Called both when the SDK gets ready and when the user id changes, so either may come first: the
// call made too early does nothing and the later one delivers the id. An empty id is not sent,
// which leaves the SDK's earlier one in place.
void AnalyticsManager::ConfigureCrashlyticsUserId() {
    const std::shared_ptr<AnalyticsGate> gate = ReadyGate();
    if (!gate || !Data::DataManager::HasInstance()) return;
    const std::string& userId = Data::DataManager::userData().userID;
    if (!userId.empty()) gate->services.analytics->SetUserId(userId);
}

// Here and in the calls below, the gate lives in the if statement's scope and so is held until the
// SDK call returns.
void AnalyticsManager::LogFirebaseEvent(const std::string& _name) {
    if (const auto gate = ReadyGate()) gate->services.analytics->LogEvent(_name, {});
}

void AnalyticsManager::LogFirebaseEvent(const std::string& _name, const std::vector<Parameter>& _parameters) {
    if (const auto gate = ReadyGate()) gate->services.analytics->LogEvent(_name, _parameters);
}

void AnalyticsManager::LogCrashlyticsMessage(const std::string& _message) {
    if (const auto gate = ReadyGate()) gate->services.analytics->LogBreadcrumb(_message);
}

void AnalyticsManager::LogCrashlyticsException(const std::string& _description) {
    if (const auto gate = ReadyGate()) gate->services.analytics->RecordNonFatal(_description);
}

void AnalyticsManager::LogCrashlyticsException(const std::exception& _exception) {
    LogCrashlyticsException(std::string(_exception.what()));
}

void AnalyticsManager::LogAttributionEvent(const std::string& _name) {
    if (const auto attribution = Attribution()) attribution->Event(_name);
}

void AnalyticsManager::LogAttributionRevenue(const std::string& _name, const std::string& _currency,
                                             double _amount) {
    if (const auto attribution = Attribution()) attribution->Revenue(_name, _currency, _amount);
}

void AnalyticsManager::LogAttributionAdRevenue(const std::string& _platform, const std::string& _currency,
                                               double _amount, const std::string& _network,
                                               const std::string& _format) {
    if (const auto attribution = Attribution())
        attribution->AdRevenue(_platform, _currency, _amount, _network, _format);
}

void AnalyticsManager::RegisterAppForAdNetworkAttribution() {
    if (const auto attribution = Attribution()) attribution->RegisterAppForAdNetworkAttribution();
}

void AnalyticsManager::SetIDFA() {
    if (HasInstance()) Instance()->ReadAdvertisingId();
}

// Three outcomes: tracking limited clears the stored id, an id already stored is kept, and
// otherwise the answer is stored, empty if the lookup failed. An empty id counts as not stored, so
// a failed lookup is tried again at the next call.
void AnalyticsManager::ReadAdvertisingId() {
    Data::AdsData& ads = Data::DataManager::adsData();
    // A missing service is turned into an error result, so it takes the same path as a failed
    // lookup.
    Platform::Result<Platform::Sdk::AdvertisingIdInfo> info =
        m_services.advertisingId ? m_services.advertisingId->GetAdvertisingIdInfo()
                                 : Platform::Result<Platform::Sdk::AdvertisingIdInfo>(
                                       Platform::Error{"the advertising-id service is missing"});
    // Tested before the early return for a stored id; in the other order, a player who limits
    // tracking later would keep the id stored earlier.
    if (info && info.Value().limitAdTracking) {
        // The player limits ad tracking: no id is kept or sent, and one kept earlier is forgotten.
        if (!ads.advertisingId.empty()) {
            ads.advertisingId.clear();
            ads.Save();
        }
        Platform::Log::Info("[Info] Advertising Id: ");
        return;
    }
    if (!ads.advertisingId.empty()) return;
    std::string id;
    if (info) {
        id = info.Value().id;
    } else {
        const std::string message =
            fmt::format("[Warning] Could not get Ad id for device: {0}", info.Message());
        Platform::Log::Warning(message);
        // Only a breadcrumb, and dropped when the analytics SDK is not ready yet; the log line
        // above is written either way.
        LogCrashlyticsMessage(message);
    }
    ads.advertisingId = id;
    ads.Save();
    Platform::Log::Info("[Info] Advertising Id: " + id);
}

} // namespace Torvane::Analytics
