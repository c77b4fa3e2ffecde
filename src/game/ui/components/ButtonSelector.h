#pragma once

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/world/Sprite.h"

#include <map>
#include <vector>

namespace Torvane::Utility::UI {

// A radio group of buttons: the selected one shows the "on" background and text colour, the others "off".
// Clicks select, record the index and raise OnValueChanged; SelectButton from code only changes the look.
class ButtonSelector final : public Platform::Component {
public:
    std::vector<Platform::Handle<Platform::Button>> buttons;
    Platform::Sprite m_selector_on;
    Platform::Sprite m_selector_off;
    Platform::Color m_textColorOn = Platform::Color::White();
    Platform::Color m_textColorOff = Platform::Color::White();
    int m_defaultSelected = 0;
    bool m_autoSelectOnStart = true;
    bool resetSelectionOnEnable = false;

    Platform::Event<int> OnValueChanged;
    int SelectedIndex = 0;

    // Per button instance id: its child texts and its background image.
    std::map<int, std::vector<Platform::Handle<Platform::Label>>> textsdb;
    std::map<int, Platform::Handle<Platform::Image>> imagesdb;

    // Out-of-range indices and missing buttons are ignored.
    void SelectButton(int index);
    void SelectButton(const Platform::Button& button);
    const std::vector<Platform::Handle<Platform::Button>>& GetButtons() const { return buttons; }

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;

private:
    void Show(int instanceId, bool selected);

    std::vector<Platform::EventSubscription> m_clicks;
};

} // namespace Torvane::Utility::UI
