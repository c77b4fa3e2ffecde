#pragma once

#include "game/core/SceneSingleton.h"
#include "game/gameplay/twoplayers/OrientationType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Vector.h"

#include <functional>
#include <vector>

namespace Torvane::Gameplay::TwoPlayers {

// Turns the labels and panels of a two-player game half a turn so that they face the player to move. It
// never registers itself: callers reach it through the scene lookup, and a second copy is left alone.
class OrientationController final : public Utility::SceneSingleton<OrientationController> {
public:
    static constexpr float TWEEN_DURATION = 0.35f;

    // Animates an object's local rotation to the target Euler angles; the default is the runtime's rotation
    // tween with quartic ease-out, which removes itself when done.
    using RotationTween = std::function<void(Platform::GameObject&, Platform::Vector3 target, float seconds)>;
    void SetRotationTween(RotationTween tween) { m_rotationTween = std::move(tween); }

    void AddObjectToList(Platform::GameObject& object);
    void RemoveObjectFromList(Platform::GameObject& object);
    // Nothing, not even the stored orientation, changes when the type is current or no object is listed.
    void SetOrientation(OrientationType type, bool animate);

    OrientationType currentOrientation() const { return m_currentOrientation; }
    std::size_t ObjectCount() const { return m_objectsToFlip.size(); }

private:
    std::vector<Platform::Handle<Platform::GameObject>> m_objectsToFlip;
    OrientationType m_currentOrientation = OrientationType::Normal;
    RotationTween m_rotationTween;
};

} // namespace Torvane::Gameplay::TwoPlayers
