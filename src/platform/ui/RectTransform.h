#pragma once

#include "platform/core/Component.h"
#include "platform/ui/RectLayout.h"

namespace Torvane::Platform {

// The rectangle of a UI node, laid out in its parent's rectangle (or, at a root canvas, in the screen as seen
// in design units). Rotation and scale come from the object's transform; a half turn about the vertical axis
// (y = ±180°) mirrors the node and its children, for drawing and hit testing alike.
class RectTransform : public Component {
public:
    const RectLayoutSpec& Spec() const { return m_spec; }
    void SetSpec(const RectLayoutSpec& spec) { m_spec = spec; }

    Vector2 AnchorMin() const { return m_spec.anchorMin; }
    Vector2 AnchorMax() const { return m_spec.anchorMax; }
    Vector2 Pivot() const { return m_spec.pivot; }
    Vector2 AnchoredPosition() const { return m_spec.anchoredPosition; }
    Vector2 SizeDelta() const { return m_spec.sizeDelta; }
    void SetAnchors(Vector2 min, Vector2 max) { m_spec.anchorMin = min, m_spec.anchorMax = max; }
    void SetAnchorMin(Vector2 v) { m_spec.anchorMin = v; }
    void SetAnchorMax(Vector2 v) { m_spec.anchorMax = v; }
    void SetPivot(Vector2 v) { m_spec.pivot = v; }
    void SetAnchoredPosition(Vector2 v) { m_spec.anchoredPosition = v; }
    void SetSizeDelta(Vector2 v) { m_spec.sizeDelta = v; }
    Vector2 OffsetMin() const { return Platform::OffsetMin(m_spec); }
    Vector2 OffsetMax() const { return Platform::OffsetMax(m_spec); }
    void SetOffsetMin(Vector2 v) { Platform::SetOffsetMin(m_spec, v); }
    void SetOffsetMax(Vector2 v) { Platform::SetOffsetMax(m_spec, v); }
    void Stretch() { Platform::Stretch(m_spec); }
    // Sets the size along one axis whatever the anchors (0 = x, 1 = y).
    void SetSizeWithCurrentAnchors(int axis, float size);

    // The rectangle in its own space (pivot at the origin), in design units.
    Rect GetRect() const;
    // From this node's space to screen pixels (origin top-left, y down).
    Affine2D LocalToScreen() const;
    // Screen-pixel corners: bottom-left, bottom-right, top-right, top-left of the rectangle.
    std::array<Vector2, 4> ScreenCorners() const;
    bool ContainsScreenPoint(Vector2 screenPoint) const;
    // The pivot in screen pixels, and moving the node (through its anchored position) so that the pivot lands
    // on a screen point: how one UI node flies to where another one is.
    Vector2 PivotScreenPosition() const;
    void SetPivotScreenPosition(Vector2 screenPoint);

    // The parent's rect transform, if the parent has one.
    RectTransform* ParentRect() const;

private:
    // Parent-space placement and the matrix from the parent's space to screen pixels.
    struct Frame {
        Rect parentRect;
        Affine2D parentToScreen;
    };
    Frame ParentFrame() const;

    RectLayoutSpec m_spec;
};

// The rect transform of an object, added when it has none.
RectTransform& EnsureRectTransform(GameObject& object);

} // namespace Torvane::Platform
