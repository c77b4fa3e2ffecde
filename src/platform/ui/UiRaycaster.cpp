/*
 * Flattens each canvas's object tree into a list of graphics in drawing order, and finds the
 * object under the pointer by reading that list backwards, so what is drawn last is hit first.
 * CollectCanvasItems sets up the starting rectangle, transform and group state, and Walk passes
 * them down the tree. RaycastWorld is separate: it compares the colliders under the point by depth
 * and sorting, and uses no canvas.
 */
#include "platform/ui/UiRaycaster.h"

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/world/BoxCollider2D.h"
#include "platform/world/Camera2D.h"
#include "platform/world/SpriteRenderer.h"

#include <algorithm>

namespace Torvane::Platform {

namespace {
// Rectangles that do not meet give a zero size instead of a negative one: x spans 0 to 10 and 20
// to 30 give x 20 and width 0.
Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x);
    const float y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.XMax(), b.XMax());
    const float y1 = std::min(a.YMax(), b.YMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Group state and clip are passed by value, so what one object changes reaches its descendants but
// not its siblings.
void Walk(GameObject& object, const Rect& parentRect, const Affine2D& parentToScreen, GroupState group,
          std::optional<Rect> clip, bool isCanvasRoot, std::vector<UiDrawItem>& out) {
    if (!object.ActiveInHierarchy()) return;
    // The flag lets the canvas being collected past its own check; a canvas met further down ends
    // the branch, otherwise its graphics would be collected twice.
    if (!isCanvasRoot && object.GetComponent<Canvas>() != nullptr) return;
    const RectTransform* rt = object.GetComponent<RectTransform>();
    // Without a rectangle there is nothing to place children against, so the whole branch is left
    // out.
    if (rt == nullptr) return;
    // Alphas multiply, so 0.5 inside 0.5 draws at 0.25. The two flags can only be turned off on
    // the way down, never back on.
    for (const CanvasGroup* g : object.GetComponents<CanvasGroup>()) {
        if (!g->Enabled()) continue;
        group.alpha *= g->Alpha();
        group.interactable = group.interactable && g->Interactable();
        group.blocksRaycasts = group.blocksRaycasts && g->BlocksRaycasts();
    }
    const RectPlacement placement = PlaceRect(parentRect, rt->Spec());
    const Transform& t = object.GetTransform();
    // The parent's map stands on the left so that it acts after the local one. The translation
    // comes from the placed pivot, while rotation and scale come from the transform.
    const Affine2D toScreen =
        parentToScreen * Affine2D::FromTransform({placement.pivotPosition.x, placement.pivotPosition.y, 0.0f},
                                                 t.LocalEulerAngles(), t.LocalScale());
    // Must come before the mask below is added to the clip: an object's own graphics are cut only
    // by masks above it, its children by its own mask too.
    for (Graphic* g : object.GetComponents<Graphic>())
        if (g->Enabled())
            out.push_back({g, placement.localRect, toScreen, group.alpha, group.blocksRaycasts, clip});
    if (const RectMask* mask = object.GetComponent<RectMask>(); mask != nullptr && mask->Enabled()) {
        const Rect bounds = BoundsOf(TransformedCorners(toScreen, placement.localRect));
        clip = clip ? Intersect(*clip, bounds) : bounds;
    }
    for (GameObject* child : object.Children())
        Walk(*child, placement.localRect, toScreen, group, clip, false, out);
}
} // namespace

std::vector<Canvas*> CanvasesInDrawOrder(const Runtime& runtime) {
    std::vector<Canvas*> canvases;
    for (Canvas* c : runtime.FindObjectsByType<Canvas>(false))
        if (c->IsActiveAndEnabled()) canvases.push_back(c);
    // The stable sort keeps canvases of equal sort order in the order they were found, so
    // overlapping ones do not swap places.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortOrder() < b->SortOrder(); });
    return canvases;
}

void CollectCanvasItems(Canvas& canvas, std::vector<UiDrawItem>& out) {
    GameObject& object = canvas.GetGameObject();
    const RectTransform* rt = object.GetComponent<RectTransform>();
    if (rt == nullptr) return;
    Rect parentRect;
    Affine2D parentToScreen;
    GroupState above;
    // A canvas under another rectangle is laid out inside that parent and inherits the groups
    // above it; one without such a parent starts from the screen mapping and default group state.
    if (const RectTransform* parent = rt->ParentRect()) {
        parentRect = parent->GetRect();
        parentToScreen = parent->LocalToScreen();
        above = EffectiveGroup(parent->GetGameObject());
    } else {
        const CanvasScreenMapping mapping = CanvasScreenMapping::ForScreen(&canvas);
        parentRect = mapping.canvasRect;
        parentToScreen = mapping.canvasToScreen;
    }
    Walk(object, parentRect, parentToScreen, above, std::nullopt, true, out);
}

GameObject* RaycastUi(const Runtime& runtime, Vector2 screenPoint) {
    const std::vector<Canvas*> canvases = CanvasesInDrawOrder(runtime);
    std::vector<UiDrawItem> items;
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        items.clear();
        CollectCanvasItems(**it, items);
        for (auto item = items.rbegin(); item != items.rend(); ++item) {
            if (!item->blocksRaycasts || !item->graphic->RaycastTarget()) continue;
            // A map flattened to no area, such as a scale of zero, has no inverse and cannot be
            // hit.
            if (item->toScreen.Determinant() == 0.0f) continue;
            if (item->clip && !item->clip->Contains(screenPoint)) continue;
            // The clip is tested in screen pixels, but the rectangle in the graphic's own space,
            // so rotated and scaled graphics are hit by their true shape.
            if (item->rect.Contains(item->toScreen.Inverse().Apply(screenPoint)))
                return &item->graphic->GetGameObject();
        }
    }
    return nullptr;
}

GameObject* RaycastWorld(const Runtime& runtime, Vector2 screenPoint, int screenWidth, int screenHeight) {
    const Camera2D* camera = Camera2D::Main();
    if (camera == nullptr) return nullptr;
    const Vector2 world = camera->ScreenToWorldPoint(screenPoint, screenWidth, screenHeight);
    GameObject* best = nullptr;
    float bestZ = 0.0f;
    std::pair<int, int> bestSort;
    for (BoxCollider2D* collider : runtime.FindObjectsByType<BoxCollider2D>(false)) {
        if (!collider->IsActiveAndEnabled() || !collider->ContainsWorldPoint(world)) continue;
        const float z = collider->GetTransform().Position().z;
        // A collider without a sprite renderer competes as layer 0, order 0.
        std::pair<int, int> sort{0, 0};
        if (const auto* sr = collider->GetGameObject().GetComponent<SpriteRenderer>())
            sort = {sr->SortingLayer(), sr->SortingOrder()};
        // Pairs compare layer first: at equal z, layer 1 order 0 beats layer 0 order 50. On a full
        // tie the collider found first stays.
        if (best == nullptr || z < bestZ || (z == bestZ && sort > bestSort)) {
            best = &collider->GetGameObject();
            bestZ = z;
            bestSort = sort;
        }
    }
    return best;
}

} // namespace Torvane::Platform
