/*
 * Runs a group of buttons of which one looks selected. Awake files each button's labels and
 * background under its instance id, Start subscribes to the clicks, and Show looks the parts up
 * again to restyle them. The maps must therefore be filled before a selection can be seen.
 */
#include "game/ui/components/ButtonSelector.h"

#include "platform/core/GameObject.h"

#include <cstddef>

namespace Torvane::Utility::UI {

void ButtonSelector::Awake() {
    for (const auto& handle : buttons) {
        auto* button = handle.Get();
        if (button == nullptr) continue;
        auto& texts = textsdb[button->InstanceId()];
        // Keeps the labels from being listed twice when the same button appears again in the list.
        texts.clear();
        for (auto* label : button->GetGameObject().GetComponentsInChildren<Platform::Label>(true))
            texts.push_back(Platform::Handle<Platform::Label>::From(*label));
        // A target graphic that is not an Image gets no entry, and Show then leaves that button
        // alone.
        if (auto* image = dynamic_cast<Platform::Image*>(button->TargetGraphic()))
            imagesdb[button->InstanceId()] = Platform::Handle<Platform::Image>::From(*image);
    }
}

void ButtonSelector::Start() {
    m_clicks.clear();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        auto* button = buttons[i].Get();
        if (button == nullptr) continue;
        // The position in the full list, missing buttons included: with the second of three
        // missing, the third still reports 2.
        const int index = static_cast<int>(i);
        m_clicks.push_back(button->ev_OnClick.Subscribe([this, index] {
            SelectButton(index);
            // Set before the event is raised, so that a handler reading SelectedIndex sees the new
            // choice.
            SelectedIndex = index;
            OnValueChanged.Raise(index);
        }));
    }
    if (m_autoSelectOnStart) SelectButton(m_defaultSelected);
}

void ButtonSelector::OnEnable() {
    if (resetSelectionOnEnable) SelectButton(m_defaultSelected);
}

void ButtonSelector::SelectButton(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= buttons.size()) return;
    if (const auto* button = buttons[static_cast<std::size_t>(index)].Get()) SelectButton(*button);
}

void ButtonSelector::SelectButton(const Platform::Button& selected) {
    for (const auto& handle : buttons) {
        const auto* button = handle.Get();
        if (button != nullptr && button != &selected) Show(button->InstanceId(), false);
    }
    Show(selected.InstanceId(), true);
}

void ButtonSelector::Show(int instanceId, bool selected) {
    const auto image = imagesdb.find(instanceId);
    // Returns before the texts are reached, so a button without a background entry keeps its text
    // colours too.
    if (image == imagesdb.end()) return;
    if (auto* target = image->second.Get()) target->SetSprite(selected ? m_selector_on : m_selector_off);
    if (const auto texts = textsdb.find(instanceId); texts != textsdb.end())
        for (const auto& handle : texts->second)
            if (auto* label = handle.Get()) label->SetColor(selected ? m_textColorOn : m_textColorOff);
}

} // namespace Torvane::Utility::UI
