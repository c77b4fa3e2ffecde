/*
 * Every change of value runs through Apply, which cleans it, stores it, moves the fill and handle
 * anchors and only then raises the event. Pointer presses and drags reach it by way of
 * SetFromScreen and SetValue. Changing the range or the whole-number mode sends the stored value
 * through it again.
 */
#include "platform/ui/Slider.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Torvane::Platform {

float Slider::Clean(float value) const {
    value = std::clamp(value, m_min, m_max);
    return m_wholeNumbers ? std::round(value) : value;
}

float Slider::NormalizedValue() const {
    // Equal bounds would divide by zero, so they count as the left end.
    return m_max > m_min ? (m_value - m_min) / (m_max - m_min) : 0.0f;
}

void Slider::Apply(float value, bool notify) {
    const float cleaned = Clean(value);
    const bool changed = cleaned != m_value;
    m_value = cleaned;
    // Done even when the value is unchanged, because a new range moves the anchors: 5 is at 0.5 in
    // 0 to 10 but at 0.25 in 0 to 20.
    const float t = NormalizedValue();
    if (m_fill != nullptr) m_fill->SetAnchorMax({t, m_fill->AnchorMax().y});
    if (m_handle != nullptr) m_handle->SetAnchors({t, m_handle->AnchorMin().y}, {t, m_handle->AnchorMax().y});
    if (changed && notify) ev_OnValueChanged.Raise(m_value);
}

void Slider::SetValue(float value) {
    Apply(value, true);
}
void Slider::SetValueWithoutNotify(float value) {
    Apply(value, false);
}

void Slider::SetRange(float minValue, float maxValue) {
    m_min = std::min(minValue, maxValue);
    m_max = std::max(minValue, maxValue);
    Apply(m_value, true);
}

void Slider::SetWholeNumbers(bool value) {
    m_wholeNumbers = value;
    Apply(m_value, true);
}

void Slider::SetFromScreen(Vector2 screenPoint) {
    if (!m_interactable || !EffectiveGroup(GetGameObject()).interactable) return;
    const auto* rt = GetGameObject().GetComponent<RectTransform>();
    if (rt == nullptr) return;
    const Affine2D m = rt->LocalToScreen();
    if (m.Determinant() == 0.0f) return;
    const Rect r = rt->GetRect();
    if (r.width <= 0.0f) return;
    // With r.x -50 and width 200, a local x of 100 gives 0.75. The clamp holds a drag past either
    // end at that bound.
    const float t = std::clamp((m.Inverse().Apply(screenPoint).x - r.x) / r.width, 0.0f, 1.0f);
    SetValue(m_min + t * (m_max - m_min));
}

void Slider::OnPointerDown(const PointerEventData& event) {
    SetFromScreen(event.position);
}
void Slider::OnPointerDrag(const PointerEventData& event) {
    SetFromScreen(event.position);
}

} // namespace Torvane::Platform
