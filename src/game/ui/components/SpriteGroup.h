#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/ui/Label.h"
#include "platform/world/BoxCollider2D.h"
#include "platform/world/SpriteRenderer.h"

#include <map>
#include <string_view>
#include <vector>

namespace Torvane::Utility::UI {

// Fades every sprite and text label under its object together; hidden sprites also lose their colliders.
// Members whose object carries the ignore tag, or whose parent is listed for the direction, are left alone.
class SpriteGroup final : public Platform::Component {
public:
    static constexpr std::string_view IGNORE_SHOW_TAG = "IgnoreSpriteGroup_Show";
    static constexpr std::string_view IGNORE_HIDE_TAG = "IgnoreSpriteGroup_Hide";
    // Added to the object's instance id to make the fade sequence's id.
    static constexpr int SEQUENCE_ID_OFFSET = 5;

    std::vector<Platform::Handle<Platform::GameObject>> m_ignoreOnHide;
    std::vector<Platform::Handle<Platform::GameObject>> m_ignoreOnShow;

    std::vector<Platform::Handle<Platform::SpriteRenderer>> sprites;
    std::vector<Platform::Handle<Platform::Label>> texts;
    // Per sprite object instance id: its colliders.
    std::map<int, std::vector<Platform::Handle<Platform::BoxCollider2D>>> collidersdb;
    bool SpritesUpdated = false;
    float currentAlpha = 0.0f;

    // Nothing when `alpha` is the alpha last animated to or there is no sprite. A running fade of the group
    // is stopped first, so that its end cannot hide what this one shows.
    void AnimateAlpha(float alpha, float duration);
    // At once; leaves currentAlpha as it is.
    void SetAlpha(float alpha);
    // Gathers every sprite and label under the object, inactive ones included, and the sprites' colliders.
    void UpdateSprites();
    const std::vector<Platform::Handle<Platform::GameObject>>& GetList(bool show) const {
        return show ? m_ignoreOnShow : m_ignoreOnHide;
    }
    int SequenceId() const;

protected:
    void Start() override;

private:
    Platform::Routine GatherLater();
    bool TakesPart(const Platform::GameObject& member, bool show) const;
    void EnableColliders(const Platform::GameObject& object, bool enabled);
};

} // namespace Torvane::Utility::UI
