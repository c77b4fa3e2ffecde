/*
 * Measures children and places them in a row or column, or sizes an object to its own content.
 * PreferredSizeOf asks an object's layout element first, and a nested group asks its children in
 * turn, so sizes are found from the inside out. Rebuild places direct children only; a nested
 * group needs its own Rebuild.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace Torvane::Platform {

namespace {
// Returns the first enabled component that is a layout element, or null. The except pointer lets a
// caller leave itself out of the search.
ILayoutElement* ElementOf(GameObject& object, const void* except = nullptr) {
    for (const auto& c : object.AllComponents())
        if (auto* e = dynamic_cast<ILayoutElement*>(c.get());
            e != nullptr && c.get() != except && c->Enabled())
            return e;
    return nullptr;
}
} // namespace

Vector2 PreferredSizeOf(GameObject& object) {
    if (ILayoutElement* e = ElementOf(object)) return e->PreferredSize();
    const auto* rt = object.GetComponent<RectTransform>();
    // Without a layout element, the current rectangle counts as the wanted size.
    return rt ? rt->GetRect().Size() : Vector2{};
}

Vector2 LayoutGroup::PreferredSize() {
    const bool vertical = m_axis == LayoutAxis::Vertical;
    float along = 0.0f;
    float across = 0.0f;
    int count = 0;
    for (GameObject* child : GetGameObject().Children()) {
        // Skips the same children as Rebuild, so the measured size matches what is placed.
        if (!child->ActiveSelf() || child->GetComponent<RectTransform>() == nullptr) continue;
        const Vector2 size = PreferredSizeOf(*child);
        along += vertical ? size.y : size.x;
        across = std::max(across, vertical ? size.x : size.y);
        ++count;
    }
    // Spacing goes between children only: heights 10, 20 and 30 with spacing 5 give 60 + 10 = 70.
    // The test keeps an empty group from subtracting one spacing.
    if (count > 1) along += m_spacing * static_cast<float>(count - 1);
    const float horizontalPad = m_padding.left + m_padding.right;
    const float verticalPad = m_padding.top + m_padding.bottom;
    return vertical ? Vector2{across + horizontalPad, along + verticalPad}
                    : Vector2{along + horizontalPad, across + verticalPad};
}

void LayoutGroup::Rebuild() {
    const bool vertical = m_axis == LayoutAxis::Vertical;
    // Distance from the top or left edge to the next child, starting after the padding.
    float cursor = vertical ? m_padding.top : m_padding.left;
    for (GameObject* child : GetGameObject().Children()) {
        if (!child->ActiveSelf()) continue;
        auto* rt = child->GetComponent<RectTransform>();
        if (rt == nullptr) continue;
        const Vector2 size = PreferredSizeOf(*child);
        if (vertical) {
            if (m_controlCross) {
                rt->SetAnchors({0, 1}, {1, 1});
                // With the anchors stretched across the parent, the size delta is relative to its
                // width, so the padding is negative. Left 30 and right 10 in a parent 200 wide
                // give a width of 160 and an offset of 10, which puts the edges at 30 and 190.
                rt->SetSizeDelta({-(m_padding.left + m_padding.right), size.y});
                rt->SetPivot({0.5f, 1});
                rt->SetAnchoredPosition({(m_padding.left - m_padding.right) * 0.5f, -cursor});
            } else {
                rt->SetAnchors({0, 1}, {0, 1});
                rt->SetPivot({0, 1});
                rt->SetSizeDelta({size.x, size.y});
                // Anchored y runs up from the top edge, so moving down the column needs the
                // negated cursor.
                rt->SetAnchoredPosition({m_padding.left, -cursor});
            }
            cursor += size.y + m_spacing;
        } else {
            if (m_controlCross) {
                rt->SetAnchors({0, 0}, {0, 1});
                rt->SetSizeDelta({size.x, -(m_padding.top + m_padding.bottom)});
                rt->SetPivot({0, 0.5f});
                // Half the padding difference shifts the centre: top 20 and bottom 10 give -5,
                // which leaves the larger gap at the top.
                rt->SetAnchoredPosition({cursor, (m_padding.bottom - m_padding.top) * 0.5f});
            } else {
                rt->SetAnchors({0, 1}, {0, 1});
                rt->SetPivot({0, 1});
                rt->SetSizeDelta({size.x, size.y});
                rt->SetAnchoredPosition({cursor, -m_padding.top});
            }
            cursor += size.x + m_spacing;
        }
    }
}

void ContentSizeFitter::Fit() {
    auto* rt = GetGameObject().GetComponent<RectTransform>();
    ILayoutElement* element = ElementOf(GetGameObject(), this);
    // Without a rectangle or another layout element on the object there is nothing to fit, and its
    // size is left alone.
    if (rt == nullptr || element == nullptr) return;
    // Both sizes are read before either axis changes. In the calls below, axis 0 is the width and
    // 1 the height.
    const Vector2 size = element->PreferredSize();
    if (m_horizontal == FitMode::PreferredSize) rt->SetSizeWithCurrentAnchors(0, size.x);
    if (m_vertical == FitMode::PreferredSize) rt->SetSizeWithCurrentAnchors(1, size.y);
}

} // namespace Torvane::Platform
