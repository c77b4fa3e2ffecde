/*
 * Shows, hides or fades the sprites and labels under an object as a group and switches the
 * sprites' box colliders with them. UpdateSprites gathers the members into handle lists and a
 * collider map, either a few frames after Start or earlier, when AnimateAlpha or SetAlpha is
 * called first. Both then ask TakesPart about each member, and an alpha above 0 counts as showing.
 * Members added later are missed until UpdateSprites runs again.
 */
#include "game/ui/components/SpriteGroup.h"

#include "game/ui/components/UiTweens.h"
#include "platform/core/Runtime.h"
#include "platform/core/TweenManager.h"

namespace Torvane::Utility::UI {

namespace {

constexpr int GATHER_AFTER_FRAMES = 3;

} // namespace

void SpriteGroup::Start() {
    StartRoutine(GatherLater());
}

Platform::Routine SpriteGroup::GatherLater() {
    for (int i = 0; i < GATHER_AFTER_FRAMES; ++i) co_await Platform::WaitForEndOfFrame{};
    UpdateSprites();
}

int SpriteGroup::SequenceId() const {
    return GetGameObject().InstanceId() + SEQUENCE_ID_OFFSET;
}

// The lists are rebuilt from scratch, so repeated calls leave no duplicates. Colliders are filed
// under the instance id of their sprite's object, the key that EnableColliders looks up.
void SpriteGroup::UpdateSprites() {
    sprites.clear();
    texts.clear();
    collidersdb.clear();
    for (auto* sprite : GetGameObject().GetComponentsInChildren<Platform::SpriteRenderer>(true)) {
        sprites.push_back(Platform::Handle<Platform::SpriteRenderer>::From(*sprite));
        auto& colliders = collidersdb[sprite->GetGameObject().InstanceId()];
        for (auto* collider : sprite->GetGameObject().GetComponents<Platform::BoxCollider2D>())
            colliders.push_back(Platform::Handle<Platform::BoxCollider2D>::From(*collider));
    }
    for (auto* label : GetGameObject().GetComponentsInChildren<Platform::Label>(true))
        texts.push_back(Platform::Handle<Platform::Label>::From(*label));
    SpritesUpdated = true;
}

// Showing and hiding have separate tags and lists, so a member can be left out of one and still
// follow the other. The lists are matched against the direct parent only: a grandchild of a listed
// object still takes part.
bool SpriteGroup::TakesPart(const Platform::GameObject& member, bool show) const {
    if (member.CompareTag(show ? IGNORE_SHOW_TAG : IGNORE_HIDE_TAG)) return false;
    const Platform::GameObject* parent = member.Parent();
    if (parent == nullptr) return true;
    for (const auto& ignored : GetList(show))
        if (ignored.Get() == parent) return false;
    return true;
}

void SpriteGroup::EnableColliders(const Platform::GameObject& object, bool enabled) {
    const auto found = collidersdb.find(object.InstanceId());
    if (found == collidersdb.end()) return;
    for (const auto& handle : found->second)
        if (auto* collider = handle.Get()) collider->SetEnabled(enabled);
}

void SpriteGroup::AnimateAlpha(float alpha, float duration) {
    if (!SpritesUpdated) UpdateSprites();
    // Repeating the last animated alpha does nothing, and neither does a group without sprites,
    // even if it has labels.
    if (alpha == currentAlpha || sprites.empty()) return;
    const bool show = alpha > 0.0f;
    auto& tweens = GetRuntime().Tweens();
    // The earlier fade has to go first: the end of an old hide could otherwise disable sprites
    // that a new show has just enabled.
    tweens.Kill(SequenceId());
    auto sequence = TimelineSequence(GetGameObject());
    for (const auto& handle : sprites) {
        auto* sprite = handle.Get();
        if (sprite == nullptr || !TakesPart(sprite->GetGameObject(), show)) continue;
        // Colliders switch at the start of the fade, so a sprite that is fading out no longer
        // responds through them.
        EnableColliders(sprite->GetGameObject(), show);
        if (show) sprite->SetEnabled(true);
        auto weak = handle;
        auto fade = tweens.To<float>(
            Platform::Owner(sprite->GetGameObject()),
            [weak] {
                const auto* target = weak.Get();
                return target != nullptr ? target->GetColor().a : 0.0f;
            },
            [weak](const float& value) {
                if (auto* target = weak.Get()) {
                    // The colour is read afresh at each step and only its alpha replaced, so a
                    // colour change made during the fade survives.
                    auto color = target->GetColor();
                    color.a = value;
                    target->SetColor(color);
                }
            },
            alpha, duration);
        fade->SetEase(Platform::Ease::OutQuart);
        // A hidden sprite is disabled only after its fade, since disabling it now would make it
        // vanish at once.
        if (!show)
            fade->OnComplete([weak] {
                if (auto* target = weak.Get()) target->SetEnabled(false);
            });
        sequence->Insert(0.0, fade);
    }
    for (const auto& handle : texts) {
        auto* label = handle.Get();
        if (label == nullptr || !TakesPart(label->GetGameObject(), show)) continue;
        if (show) label->SetEnabled(true);
        // Labels take the new alpha at once instead of fading; on a hide they are disabled when
        // the sprites' fade time is over.
        label->SetAlpha(alpha);
        if (!show)
            sequence->InsertCallback(duration, [weak = handle] {
                if (auto* target = weak.Get()) target->SetEnabled(false);
            });
    }
    sequence->SetId(SequenceId());
    currentAlpha = alpha;
}

// The immediate counterpart of AnimateAlpha: SetAlpha(0.5) leaves members half transparent and
// enabled, while SetAlpha(0) disables them together with their colliders.
void SpriteGroup::SetAlpha(float alpha) {
    if (!SpritesUpdated) UpdateSprites();
    if (sprites.empty()) return;
    const bool show = alpha > 0.0f;
    for (const auto& handle : sprites) {
        auto* sprite = handle.Get();
        if (sprite == nullptr || !TakesPart(sprite->GetGameObject(), show)) continue;
        auto color = sprite->GetColor();
        color.a = alpha;
        sprite->SetColor(color);
        sprite->SetEnabled(show);
        EnableColliders(sprite->GetGameObject(), show);
    }
    for (const auto& handle : texts) {
        auto* label = handle.Get();
        if (label == nullptr || !TakesPart(label->GetGameObject(), show)) continue;
        label->SetAlpha(alpha);
        label->SetEnabled(show);
    }
}

} // namespace Torvane::Utility::UI
