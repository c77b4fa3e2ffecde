#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/ui/Label.h"

#include <string>

namespace Torvane::Localization {

class LocalizationManager;

// Puts the text of a key on the label of its object and follows every language change.
class LocalizedText final : public Platform::Component {
public:
    // The line spacing of multi-line Arabic labels as the game stores it, in thousandths of the font size.
    static constexpr float ARABIC_MULTILINE_SPACING = -430.0f;
    // The same on our label, which counts hundredths of the font size: lines 0.43 of the font size closer.
    // Taken as it stands (-4.3 font sizes) it would lift each line above the one before it.
    static constexpr float ArabicLabelSpacing() { return ARABIC_MULTILINE_SPACING / 10.0f; }

    bool m_useAutoSize = false;
    std::string m_key = "LOCALIZATION_KEY_HERE";
    bool m_systemLanguageOnly = false;
    Platform::Event<> OnLanguageChanged;
    Platform::Event<> OnEnableRefresh;
    Platform::Handle<Platform::Label> m_text;

    void SetKey(std::string key) {
        m_key = std::move(key);
        UpdateText();
    }
    // An empty text leaves the label as it is.
    void UpdateText();

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    float original_size = 0.0f;
    float original_spacing = 0.0f;
    Platform::EventSubscription m_subscription;
    Platform::Handle<LocalizationManager> m_manager;
};

} // namespace Torvane::Localization
