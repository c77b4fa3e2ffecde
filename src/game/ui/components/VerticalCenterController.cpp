/*
 * Sets one world y from two reference objects, leaving x and z alone, and does nothing while
 * either point is missing.
 */
#include "game/ui/components/VerticalCenterController.h"

#include "platform/core/Transform.h"

namespace Torvane::Utility::UI {

void VerticalCenterController::OnEnable() {
    RefreshPosition();
    // The second pass catches points that have moved shortly after enabling.
    Invoke(SECOND_PASS_DELAY, [this] { RefreshPosition(); });
}

void VerticalCenterController::RefreshPosition() {
    const auto* top = point_top.Get();
    const auto* bottom = point_bottom.Get();
    if (top == nullptr || bottom == nullptr) return;
    auto position = GetTransform().Position();
    position.y = (top->GetTransform().Position().y + bottom->GetTransform().Position().y) / 2.0f;
    GetTransform().SetPosition(position);
}

} // namespace Torvane::Utility::UI
