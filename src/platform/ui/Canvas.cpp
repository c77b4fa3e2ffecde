/*
 * Relates canvas design units to screen pixels and folds the canvas groups above an object into
 * one state. Both are computed from current values at each call, with nothing cached.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

namespace Torvane::Platform {

float Canvas::ScaleFactor() const {
    return CanvasScaleFactor(Screen::Width(), Screen::Height(), m_designSize, m_match);
}

void Canvas::Awake() {
    RectTransform& rt = EnsureRectTransform(GetGameObject());
    // A canvas nested under another rectangle keeps its own layout.
    if (rt.ParentRect() == nullptr) rt.Stretch();
}

CanvasScreenMapping CanvasScreenMapping::ForScreen(const Canvas* canvas) {
    const float scale = canvas ? canvas->ScaleFactor()
                               : CanvasScaleFactor(Screen::Width(), Screen::Height(),
                                                   {Canvas::DESIGN_WIDTH, Canvas::DESIGN_HEIGHT}, 1.0f);
    // Avoids dividing by zero below; the mapping becomes an empty rectangle with everything
    // collapsed to a point.
    if (scale <= 0.0f) return {{0, 0, 0, 0}, Affine2D::Scaling({0, 0})};
    const auto w = static_cast<float>(Screen::Width());
    const auto h = static_cast<float>(Screen::Height());
    // Design y runs up and screen y down, hence the flip and the shift by h. At scale 0.5 on a
    // screen 1344 high, design y 0 maps to 1344 and 2688 maps to 0.
    return {{0.0f, 0.0f, w / scale, h / scale},
            Affine2D::Translation({0.0f, h}) * Affine2D::Scaling({scale, -scale})};
}

GroupState EffectiveGroup(const GameObject& object) {
    GroupState state;
    for (const GameObject* o = &object; o != nullptr; o = o->Parent()) {
        for (const CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
            // A disabled group has no effect, but the walk goes on to its parents. Two enabled
            // groups of alpha 0.5 give 0.25.
            if (!g->Enabled()) continue;
            state.alpha *= g->Alpha();
            state.interactable = state.interactable && g->Interactable();
            state.blocksRaycasts = state.blocksRaycasts && g->BlocksRaycasts();
        }
    }
    return state;
}

} // namespace Torvane::Platform
