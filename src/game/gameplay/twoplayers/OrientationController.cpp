/*
 * Keeps a list of object handles and turns the listed objects about their local z axis to 0 or 180
 * degrees. A change of orientation first drops dead handles, then rotates the rest by tween or at
 * once, and records the new orientation last. An object added after a turn keeps its own angle
 * until the next change.
 */
#include "game/gameplay/twoplayers/OrientationController.h"

#include "platform/core/Runtime.h"
#include "platform/core/TweenManager.h"

#include <algorithm>

namespace Torvane::Gameplay::TwoPlayers {

void OrientationController::AddObjectToList(Platform::GameObject& object) {
    const bool listed = std::any_of(m_objectsToFlip.begin(), m_objectsToFlip.end(),
                                    [&](const auto& handle) { return handle.Get() == &object; });
    if (!listed) m_objectsToFlip.push_back(object.GetHandle());
}

void OrientationController::RemoveObjectFromList(Platform::GameObject& object) {
    std::erase_if(m_objectsToFlip, [&](const auto& handle) { return handle.Get() == &object; });
}

void OrientationController::SetOrientation(OrientationType type, bool animate) {
    // Objects destroyed with their scene leave the set on the way.
    std::erase_if(m_objectsToFlip, [](const auto& handle) { return !handle.IsAlive(); });
    // An empty list leaves the old orientation stored, so asking for Flipped again after objects
    // are added still turns them.
    if (type == m_currentOrientation || m_objectsToFlip.empty()) return;
    const float angle = type == OrientationType::Flipped ? 180.0f : 0.0f;
    for (const auto& handle : m_objectsToFlip) {
        auto* object = handle.Get();
        if (!object) continue;
        auto target = object->GetTransform().LocalEulerAngles();
        // Only z is replaced, so a tilt about x or y is kept.
        target.z = angle;
        // An inactive object takes its angle at once even when animation is asked for, so it
        // already faces the right way when it is shown.
        if (animate && object->ActiveInHierarchy()) {
            if (m_rotationTween) {
                m_rotationTween(*object, target, TWEEN_DURATION);
            } else {
                object->GetRuntime()
                    .Tweens()
                    .Rotate(*object, target, TWEEN_DURATION)
                    ->SetEase(Platform::Ease::OutQuart);
            }
        } else {
            object->GetTransform().SetLocalEulerAngles(target);
        }
    }
    m_currentOrientation = type;
}

} // namespace Torvane::Gameplay::TwoPlayers
