/*
 * Keeps one stored vector that serves as a world point or, while a target lives, as an offset from
 * it, and places the node again on every update.
 */
#include "game/gameplay/board/BoardLabelAnchor.h"

#include "game/ui/components/UiTweens.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace Torvane::Gameplay::Board {

void BoardLabelAnchor::SetWorldPoint(Platform::Vector3 point) {
    m_point = point;
    Place();
}

void BoardLabelAnchor::Follow(Platform::Handle<Platform::GameObject> target, Platform::Vector3 offset) {
    m_target = std::move(target);
    m_point = offset;
    Place();
}

void BoardLabelAnchor::Place() {
    Platform::Vector3 point = m_point;
    if (m_target.IsAlive()) {
        const Platform::Vector3 at = m_target.Get()->GetTransform().Position();
        // The target's depth is dropped: a target at (2, 3, -4) with offset (0.5, 1) gives (2.5,
        // 4, 0).
        point = {at.x + m_point.x, at.y + m_point.y, 0.0f};
    }
    if (auto* rect = GetGameObject().GetComponent<Platform::RectTransform>())
        Utility::UI::SetUiWorldPosition(*rect, point);
}

} // namespace Torvane::Gameplay::Board
