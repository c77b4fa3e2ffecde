#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/ui/PointerEvents.h"

namespace Torvane::Platform {

class RectTransform;

// A horizontal slider: pressing or dragging along its rectangle sets the value between the bounds, in whole
// steps when asked. The fill's right anchor and the handle's anchors follow the value.
class Slider : public Component, public IPointerHandler {
public:
    float Value() const { return m_value; }
    // Clamped and, with whole numbers, rounded; raises ev_OnValueChanged when it changes.
    void SetValue(float value);
    // The same without the event (a screen showing a stored value).
    void SetValueWithoutNotify(float value);
    float MinValue() const { return m_min; }
    float MaxValue() const { return m_max; }
    void SetRange(float minValue, float maxValue);
    bool WholeNumbers() const { return m_wholeNumbers; }
    void SetWholeNumbers(bool value);
    float NormalizedValue() const;

    void SetFillRect(RectTransform* fill) { m_fill = fill; }
    void SetHandleRect(RectTransform* handle) { m_handle = handle; }
    bool Interactable() const { return m_interactable; }
    void SetInteractable(bool value) { m_interactable = value; }

    void OnPointerDown(const PointerEventData& event) override;
    void OnPointerDrag(const PointerEventData& event) override;

    Event<float> ev_OnValueChanged;

private:
    float Clean(float value) const;
    void Apply(float value, bool notify);
    void SetFromScreen(Vector2 screenPoint);

    float m_value = 0.0f;
    float m_min = 0.0f;
    float m_max = 1.0f;
    bool m_wholeNumbers = false;
    bool m_interactable = true;
    RectTransform* m_fill = nullptr;
    RectTransform* m_handle = nullptr;
};

} // namespace Torvane::Platform
