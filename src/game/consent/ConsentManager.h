#pragma once

#include <functional>
#include <memory>

#include "game/core/SceneSingleton.h"
#include "platform/core/Event.h"
#include "platform/core/Task.h"
#include "platform/sdk/ConsentPlatform.h"

namespace Torvane::Consent {

// The consent the ads hand to their SDKs. Without an answer from the player nothing is granted and ads
// run non-personalised.
struct AdsConsent {
    // The player accepted (the stored consent status).
    bool hasUserConsent = false;
    // Personalised ads are not allowed: no consent, or the player switched them off.
    bool doNotSell = true;
    // The value of the second ad network's cookie-consent preference: 1 with personalised ads allowed.
    int cookieConsent = 0;
};

// Decides when the ads may start. After each successful user session it runs the consent flow unless the
// consent platform is already initialised: with the platform switched on by the server and supported,
// it initialises it, shows the first privacy layer when consent must be collected, stores the answer and
// passes it to analytics and attribution; then it raises its ready event (except after a first layer
// dismissed without an answer), reads the advertising id and sends the user-identifier call. The wait for
// the platform ends after 5 s; a give-up timer raises the ready event 30 s after the flow began when the
// platform is still not initialised. An answer given later, in either layer (a withdrawal included), is
// stored and applied at once, and raises ev_OnConsentChanged.
//
// Threads: main thread only; the platform answers on the main thread.
class ConsentManager final : public Utility::SceneSingleton<ConsentManager> {
public:
    static constexpr double FLOW_GIVE_UP_SECONDS = 30.0;
    static constexpr double PLATFORM_WAIT_SECONDS = 5.0;
    static constexpr int FLOW_START_DELAY_MS = 10;
    static constexpr int WAIT_POLL_MS = 5;

    struct Services {
        // None: the platform is not supported in this build.
        std::shared_ptr<Platform::Sdk::IConsentPlatform> platform;
        // With no game server configured, run the flow once at start as if a session had succeeded, with
        // the platform switched on as `useCmpWithoutServer` says (the desktop build without a server).
        bool flowWithoutServer = false;
        bool useCmpWithoutServer = false;
    };

    explicit ConsentManager(Services services);

    bool Persistent() const override { return true; }

    // Consent settled (or not needed): the ads may start. Per runtime.
    static Platform::Event<>& ev_OnReady();
    // The stored answer changed after the ads may have started (accept, deny, withdrawal). Per runtime.
    static Platform::Event<>& ev_OnConsentChanged();

    // The server's switches of the consent platform and its personalised-ads option, for this run.
    static bool UseCMP();
    static void SetUseCMP(bool value);
    static bool UseCMP_Personalized();
    static void SetUseCMP_Personalized(bool value);

    // The player's consent as stored: granted only after an accept.
    static bool HasConsent();
    static AdsConsent CurrentAdsConsent();
    // The player's personalised-ads switch: stores it and, when it changed, passes the consent on to
    // analytics and raises ev_OnConsentChanged, so that the running ads follow at once.
    static void SetPersonalizedAds(bool value);

    Platform::Task<> ProcessConsent();
    void SetPrivacySettings(const std::function<void()>& _onSuccess);
    void UpdatePrivacySettings(std::function<void()> _onSuccess);
    void ProcessUserResponse(const Platform::Sdk::ConsentAnswer& response);
    void FireReadyIfNoInit();

    bool Initializing() const { return m_initializing; }
    Platform::Sdk::IConsentPlatform* PlatformService() const { return m_services.platform.get(); }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // The flags one run of the flow shares with its callbacks.
    struct Run {
        bool fire_callback = true;
        bool waiting = true;
    };

    bool PlatformInitialized() const;
    void QueueReady(const std::shared_ptr<Run>& run);
    void OnPlatformReady(const std::shared_ptr<Run>& run, bool shouldCollectConsent, bool wasProcessed);
    void OnPlatformError(const std::shared_ptr<Run>& run, const std::string& message);
    // Shows the first layer: `onAnswer` after an answer, `onNoAnswer` after a dismissal without one or
    // when the layer cannot be shown.
    void ShowFirstLayer(const std::function<void()>& onAnswer, const std::function<void()>& onNoAnswer);
    void MarkProcessed();
    void SendUserIdentifier();

    Services m_services;
    bool m_initializing = false;
    // The flow under way (nobody awaits it; a fault is logged).
    Platform::Task<> m_flow;
    Platform::EventSubscription m_sessionListener;
};

} // namespace Torvane::Consent
