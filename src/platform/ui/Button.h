#pragma once

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/ui/PointerEvents.h"

#include <cstdint>

namespace Torvane::Platform {

class Graphic;

enum class SelectionState : std::uint8_t {
    Normal = 0,
    Highlighted = 1,
    Pressed = 2,
    Selected = 3,
    Disabled = 4
};

struct ColorBlock {
    Color normal = Color::White();
    Color highlighted{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressed{0.78f, 0.78f, 0.78f, 1.0f};
    Color selected{0.96f, 0.96f, 0.96f, 1.0f};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;

    Color For(SelectionState state) const;
};

// A pressable control: tints its target graphic by state and raises ev_OnClick when a press is released over
// it while it and every canvas group above it are interactable.
class Button : public Component, public IPointerHandler {
public:
    Graphic* TargetGraphic() const { return m_target; }
    void SetTargetGraphic(Graphic* graphic) { m_target = graphic; }
    const ColorBlock& Colors() const { return m_colors; }
    void SetColors(const ColorBlock& colors) { m_colors = colors; }
    // Off leaves the target's colour to others (buttons that tint several graphics themselves).
    bool TintsTarget() const { return m_tintsTarget; }
    void SetTintsTarget(bool value) { m_tintsTarget = value; }

    bool Interactable() const { return m_interactable; }
    void SetInteractable(bool value);
    // Own flag and every canvas group above.
    bool IsInteractable() const;
    SelectionState State() const { return m_state; }
    void SetSelected(bool selected);

    void OnPointerDown(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override;
    void OnPointerClick(const PointerEventData& event) override;

    Event<> ev_OnClick;
    // The new state; true when the change should show at once.
    Event<SelectionState, bool> ev_OnStateChanged;

protected:
    void Update() override;
    void OnEnable() override;

private:
    SelectionState ComputeState() const;
    void Refresh(bool instant);

    Graphic* m_target = nullptr;
    ColorBlock m_colors;
    bool m_tintsTarget = true;
    bool m_interactable = true;
    bool m_pressed = false;
    bool m_selected = false;
    SelectionState m_state = SelectionState::Normal;
};

} // namespace Torvane::Platform
