#pragma once

#include "platform/core/Component.h"
#include "platform/render/Geometry.h"

namespace Torvane::Platform {

// A layer of UI drawn in one piece: canvases are drawn by ascending sort order (ties in creation order) and
// hit-tested the other way round, so dialogs sit above screens and a blocker above everything. A disabled
// canvas draws nothing and takes no pointer. Root canvases scale the design resolution to the screen.
class Canvas : public Component {
public:
    static constexpr float DESIGN_WIDTH = 1242.0f;
    static constexpr float DESIGN_HEIGHT = 2688.0f;

    int SortOrder() const { return m_sortOrder; }
    void SetSortOrder(int order) { m_sortOrder = order; }
    Vector2 DesignSize() const { return m_designSize; }
    void SetDesignSize(Vector2 size) { m_designSize = size; }
    // 0 scales by the width ratio, 1 by the height ratio (the screens are laid out for the height).
    float MatchWidthOrHeight() const { return m_match; }
    void SetMatchWidthOrHeight(float match) { m_match = match; }
    // Design units to pixels for the current screen.
    float ScaleFactor() const;

protected:
    // A root canvas fills the screen.
    void Awake() override;

private:
    int m_sortOrder = 0;
    Vector2 m_designSize{DESIGN_WIDTH, DESIGN_HEIGHT};
    float m_match = 1.0f;
};

struct CanvasScreenMapping {
    // The screen in design units, origin bottom-left.
    Rect canvasRect;
    Affine2D canvasToScreen;
    // Null uses the default design resolution.
    static CanvasScreenMapping ForScreen(const Canvas* canvas);
};

// Alpha, interactivity and raycast blocking for a subtree; each combines with the groups above it.
class CanvasGroup : public Component {
public:
    float Alpha() const { return m_alpha; }
    void SetAlpha(float alpha) { m_alpha = alpha; }
    bool Interactable() const { return m_interactable; }
    void SetInteractable(bool value) { m_interactable = value; }
    bool BlocksRaycasts() const { return m_blocksRaycasts; }
    void SetBlocksRaycasts(bool value) { m_blocksRaycasts = value; }

private:
    float m_alpha = 1.0f;
    bool m_interactable = true;
    bool m_blocksRaycasts = true;
};

struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};
// The combined canvas groups from the object up to its root.
GroupState EffectiveGroup(const GameObject& object);

} // namespace Torvane::Platform
