#pragma once

#include <memory>
#include <string>

#include "platform/core/Object.h"
#include "platform/sdk/ConsentPlatform.h"

namespace Torvane::Platform {
class GameObject;
class Runtime;
} // namespace Torvane::Platform

namespace Torvane::Platform::Sdk {

// The texts and behaviour of the desktop consent platform (from the settings asset).
struct DialogConsentSettings {
    bool supported = true;
    // Whether consent must be collected from this player (the EU-country setting).
    bool collectConsent = true;
    // Seconds before the platform answers its initialisation; negative: it never answers.
    double initDelay = 0.0;
    // Not empty: initialisation fails with this message.
    std::string initError;
    std::string title = "Your privacy";
    std::string body = "We use your data to measure how the game is played and to show ads. You can accept, "
                       "deny, or choose what we may use.";
    std::string secondTitle = "Privacy settings";
    std::string acceptAll = "Accept all";
    std::string denyAll = "Deny";
    std::string settings = "Settings";
    std::string save = "Save choices";
    std::string analyticsPurpose = "Measure how the game is played";
    std::string adsPurpose = "Personalised ads";
};

// The desktop consent-management platform: its first and second layers are real panels of the game
// window (a canvas above everything), and the buttons answer through the dismissal callback; tests answer
// with Answer(). Initialisation answers after the configured delay on a timer of the current runtime.
// Main thread only.
class DialogConsentPlatform final : public IConsentPlatform,
                                    public std::enable_shared_from_this<DialogConsentPlatform> {
public:
    enum class Layer : std::uint8_t { None = 0, First = 1, Second = 2 };

    static constexpr int SORT_ORDER = 32000;
    static constexpr const char* PANEL_NAME = "ConsentLayer";

    explicit DialogConsentPlatform(DialogConsentSettings settings);
    ~DialogConsentPlatform() override;

    bool IsSupported() const override { return m_settings.supported; }
    bool IsInitialized() const override { return m_initialized; }
    void Initialize(ReadyCallback onReady, ErrorCallback onError) override;
    void ShowFirstLayer(DismissCallback onDismiss) override;
    void ShowSecondLayer(DismissCallback onDismiss) override;

    // The layer on screen.
    Layer Shown() const { return m_shown; }
    // Closes the layer on screen with this answer (what its buttons do); false when none is shown.
    bool Answer(const ConsentAnswer& answer);
    // The purposes ticked in the second layer.
    bool AnalyticsTicked() const { return m_analytics; }
    bool AdsTicked() const { return m_ads; }
    void SetTicks(bool analytics, bool ads);

    const DialogConsentSettings& Settings() const { return m_settings; }

private:
    void Show(Layer layer);
    void Close();
    void AddButton(GameObject& parent, const std::string& name, const std::string& text, float x, float y,
                   float width, bool primary, std::function<void()> onClick);
    void AddLabel(GameObject& parent, const std::string& text, float y, float height, float size, bool title);

    DialogConsentSettings m_settings;
    bool m_initialized = false;
    bool m_initializing = false;
    Layer m_shown = Layer::None;
    bool m_analytics = false;
    bool m_ads = false;
    DismissCallback m_onDismiss;
    Handle<GameObject> m_panel;
};

} // namespace Torvane::Platform::Sdk
