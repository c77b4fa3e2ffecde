#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace Torvane::Platform::Sdk {

// How the player closed a privacy layer.
enum class UserInteraction : std::uint8_t { AcceptAll = 0, DenyAll = 1, Granular = 2, NoInteraction = 3 };

const char* UserInteractionName(UserInteraction interaction);

// What the player chose in a privacy layer: the interaction and, for a granular choice, the purposes.
struct ConsentAnswer {
    UserInteraction interaction = UserInteraction::NoInteraction;
    bool analytics = false;
    bool personalisedAds = false;
};

// The consent-management platform. Its callbacks come on the main thread, never inside the call that
// started them. Main thread only.
class IConsentPlatform {
public:
    using ReadyCallback = std::function<void(bool shouldCollectConsent)>;
    using ErrorCallback = std::function<void(const std::string& message)>;
    using DismissCallback = std::function<void(const ConsentAnswer& answer)>;

    virtual ~IConsentPlatform() = default;
    virtual bool IsSupported() const = 0;
    virtual bool IsInitialized() const = 0;
    virtual void Initialize(ReadyCallback onReady, ErrorCallback onError) = 0;
    // Show a layer; its dismissal answers once. May throw when the layer cannot be shown.
    virtual void ShowFirstLayer(DismissCallback onDismiss) = 0;
    virtual void ShowSecondLayer(DismissCallback onDismiss) = 0;
};

} // namespace Torvane::Platform::Sdk
