/*
 * Resolves a UI node's rectangle and its matrix to screen pixels by climbing the parent chain to a
 * root. Nothing is cached: ParentFrame asks the parent for its rectangle and matrix, which ask
 * their own parent in turn, so a changed spec or transform shows in the next query.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"

namespace Torvane::Platform {

RectTransform* RectTransform::ParentRect() const {
    GameObject* parent = GetGameObject().Parent();
    return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

RectTransform::Frame RectTransform::ParentFrame() const {
    // A parent object without a rect transform ends the climb too, and this node is then placed
    // against the screen like a root.
    if (RectTransform* parent = ParentRect()) return {parent->GetRect(), parent->LocalToScreen()};
    // A root: the screen in design units, with y turned downwards for the pixels.
    const CanvasScreenMapping mapping =
        CanvasScreenMapping::ForScreen(GetGameObject().GetComponent<Canvas>());
    return {mapping.canvasRect, mapping.canvasToScreen};
}

Rect RectTransform::GetRect() const {
    return PlaceRect(ParentFrame().parentRect, m_spec).localRect;
}

Affine2D RectTransform::LocalToScreen() const {
    const Frame frame = ParentFrame();
    const RectPlacement placement = PlaceRect(frame.parentRect, m_spec);
    const Transform& t = GetTransform();
    // Applied right to left: rotate and scale about the pivot, which is the local origin, move to
    // the pivot's place in the parent, then go on to pixels.
    return frame.parentToScreen *
           Affine2D::FromTransform({placement.pivotPosition.x, placement.pivotPosition.y, 0.0f},
                                   t.LocalEulerAngles(), t.LocalScale());
}

std::array<Vector2, 4> RectTransform::ScreenCorners() const {
    return TransformedCorners(LocalToScreen(), GetRect());
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
    const Affine2D m = LocalToScreen();
    // A node scaled to zero has no inverse, so it contains no point.
    if (m.Determinant() == 0.0f) return false;
    return GetRect().Contains(m.Inverse().Apply(screenPoint));
}

Vector2 RectTransform::PivotScreenPosition() const {
    return LocalToScreen().Apply({0.0f, 0.0f});
}

void RectTransform::SetPivotScreenPosition(Vector2 screenPoint) {
    const Frame frame = ParentFrame();
    if (frame.parentToScreen.Determinant() == 0.0f) return;
    const Vector2 inParent = frame.parentToScreen.Inverse().Apply(screenPoint);
    const Vector2 current = PlaceRect(frame.parentRect, m_spec).pivotPosition;
    // The pivot moves one for one with the anchored position, so adding the gap in parent space is
    // enough; anchors and size stay as they are.
    m_spec.anchoredPosition = m_spec.anchoredPosition + (inParent - current);
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    const Rect parent = ParentFrame().parentRect;
    if (axis == 0)
        m_spec.sizeDelta.x = size - (m_spec.anchorMax.x - m_spec.anchorMin.x) * parent.width;
    else
        m_spec.sizeDelta.y = size - (m_spec.anchorMax.y - m_spec.anchorMin.y) * parent.height;
}

RectTransform& EnsureRectTransform(GameObject& object) {
    if (auto* rt = object.GetComponent<RectTransform>()) return *rt;
    return object.AddComponent<RectTransform>();
}

} // namespace Torvane::Platform
