#pragma once

#include "platform/render/Geometry.h"

#include "platform/core/Component.h"

#include <optional>
#include <vector>

namespace Torvane::Platform {

class Canvas;
class GameObject;
class Graphic;
class Runtime;

// Clips everything under its object to the object's rectangle, for drawing and for the pointer (scroll
// lists). Clipping follows the rectangle's screen bounds.
class RectMask : public Component {};

// One graphic ready to draw or hit-test: its rectangle, the map to screen pixels and its groups' state.
struct UiDrawItem {
    Graphic* graphic = nullptr;
    Rect rect;
    Affine2D toScreen;
    float alpha = 1.0f;
    bool blocksRaycasts = true;
    // Screen-pixel clip of the masks above, if any.
    std::optional<Rect> clip;
};

// Enabled canvases on active objects, in drawing order (sort order, then creation).
std::vector<Canvas*> CanvasesInDrawOrder(const Runtime& runtime);
// The graphics of one canvas in drawing order (parents before children, children in order); nested canvases
// are left to their own turn.
void CollectCanvasItems(Canvas& canvas, std::vector<UiDrawItem>& out);

// The object of the top-most raycast target under the point, or null. Canvas groups that do not block
// raycasts let the pointer through.
GameObject* RaycastUi(const Runtime& runtime, Vector2 screenPoint);
// The object of the front-most enabled 2D collider under the point (lowest z, then highest sorting), or
// null. Uses the main camera; null without one.
GameObject* RaycastWorld(const Runtime& runtime, Vector2 screenPoint, int screenWidth, int screenHeight);

} // namespace Torvane::Platform
