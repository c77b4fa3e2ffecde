/*
 * Sends icons from a source to a target by way of a random point between them. Start fills a pool
 * with hidden copies of the template, and PlayAnimation reuses that pool for each flight.
 * BuildIcon makes a two-step sequence for one icon, and these are inserted into an outer sequence
 * at staggered times. The spawn and arrival events are raised per icon, whereas onComplete belongs
 * to the whole flight.
 */
#include "game/ui/components/FlyingIconsController.h"

#include "game/ui/components/UiTweens.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"

#include <algorithm>
#include <cstddef>

#include <fmt/format.h>

namespace Torvane::Utility::UI {

using Platform::Vector3;

void FlyingIconsController::Awake() {
    animation_id = fmt::format(fmt::runtime(ANIMATION_ID_FORMAT), InstanceId());
}

void FlyingIconsController::Start() {
    const auto* iconTemplate = m_iconTemplate.Get();
    Platform::GameObject* parent = m_parent.Get();
    // Without a template the pool stays empty, and a later play has no icons to send.
    if (!iconTemplate) return;
    const auto* templateRect = iconTemplate->GetGameObject().GetComponent<Platform::RectTransform>();
    for (int i = 0; i < m_maxIcons; ++i) {
        auto& object =
            GetGameObject().GetScene().CreateObject(fmt::format("{}_{}", iconTemplate->Name(), i), parent);
        auto& rect = object.AddComponent<Platform::RectTransform>();
        if (templateRect) rect.SetSpec(templateRect->Spec());
        object.GetTransform().SetLocalScale(iconTemplate->GetGameObject().GetTransform().LocalScale());
        auto& image = object.AddComponent<Platform::Image>();
        image.SetSprite(iconTemplate->GetSprite());
        image.SetColor(iconTemplate->GetColor());
        // The icons pass over other controls and must not catch their clicks.
        image.SetRaycastTarget(false);
        object.SetActive(false);
        cachedIcons.push_back(Platform::Handle<Platform::Image>::From(image));
    }
}

void FlyingIconsController::PlayAnimation(bool multiple, std::function<void()> onComplete) {
    auto& tweens = GetRuntime().Tweens();
    // Done before the new sequence takes the same id, or it would be stopped as well. The old
    // flight's kill handler also hides icons that are about to be reused.
    tweens.Kill(animation_id, false);
    auto sequence = TimelineSequence(GetGameObject());
    double at = 0.0;
    std::vector<Platform::Handle<Platform::Image>> flying;
    // Walks the pool backwards with an unsigned index: three icons are visited as 2, 1, 0, and an
    // empty pool skips the loop.
    for (std::size_t i = cachedIcons.size(); i-- > 0;) {
        auto* image = cachedIcons[i].Get();
        if (auto icon = image ? BuildIcon(*image) : nullptr) {
            sequence->Insert(at, icon);
            flying.push_back(cachedIcons[i]);
        }
        // A single flight tries only the last pooled icon, even if that one could not be built.
        if (!multiple) break;
        // With a delay of 0.1 the icons start at 0, 0.1, 0.2 and so on; a skipped icon leaves its
        // gap.
        at += m_spawnDelay;
    }
    sequence->SetId(animation_id);
    if (onComplete) sequence->OnComplete(std::move(onComplete));
    // A stopped flight leaves no icon showing; the icons that landed have hidden themselves already.
    sequence->OnKill([flying = std::move(flying)] {
        for (const auto& icon : flying)
            if (auto* image = icon.Get()) image->SetEnabled(false);
    });
}

Platform::TweenPtr FlyingIconsController::BuildIcon(Platform::Image& icon) {
    auto* source = m_source.Get();
    auto* target = m_target.Get();
    auto* rect = icon.GetGameObject().GetComponent<Platform::RectTransform>();
    // Leaves before the icon is touched, so an icon that cannot fly is not activated.
    if (!source || !target || !rect) return nullptr;

    const Vector3 from = UiWorldPosition(*source);
    const Vector3 to = UiWorldPosition(*target);
    SetUiWorldPosition(*rect, from);
    icon.GetGameObject().SetActive(true);
    // The object is active but its image is off, so an icon waiting for its turn does not show at
    // the source.
    icon.SetEnabled(false);

    Platform::Random& random = m_random ? *m_random : Platform::Random::Shared();
    const float range = std::clamp(m_spreadRange, 0.0f, 1.0f);
    // A range of 0 centres the spread on the source and 1 on the target; with x going from 0 to
    // 10, 0.3 gives 3.
    const Vector3 centre = Platform::Lerp(from, to, range);
    const Platform::Vector2 offset = random.InsideUnitCircle() * m_spreadRadius;
    const Vector3 spread{centre.x + offset.x, centre.y + offset.y, 0.0f};
    // Drawn anew for each icon, so that their arrivals vary.
    const double flight = random.Range(static_cast<float>(m_translateTimeFinal_Min),
                                       static_cast<float>(m_translateTimeFinal_Max));

    // The callbacks run later, when the icon or the controller may be gone, so they hold handles
    // and check them.
    auto image = Platform::Handle<Platform::Image>::From(icon);
    auto self = Platform::Handle<FlyingIconsController>::From(*this);
    auto spreadStep = MoveUiWorld(*rect, spread, m_translateTimeInitial);
    spreadStep->SetEase(m_easeInitial);
    // Runs when this icon's own turn comes, which is what makes it visible.
    spreadStep->OnStart([image, self] {
        if (auto* i = image.Get()) i->SetEnabled(true);
        if (auto* c = self.Get()) c->m_OnIconSpawn.Raise();
    });
    auto flightStep = MoveUiWorld(*rect, to, flight);
    flightStep->SetEase(m_easeFinal);
    flightStep->OnComplete([self] {
        if (auto* c = self.Get()) c->m_OnTargetReached.Raise();
    });

    auto own = TimelineSequence(icon.GetGameObject());
    own->Append(spreadStep).Append(flightStep);
    // Hides the image only after both steps; the object stays active for the next flight.
    own->OnComplete([image] {
        if (auto* i = image.Get()) i->SetEnabled(false);
    });
    return own;
}

} // namespace Torvane::Utility::UI
