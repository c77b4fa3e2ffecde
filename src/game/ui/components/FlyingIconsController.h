#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ease.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/core/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <functional>
#include <string>
#include <vector>

namespace Torvane::Utility::UI {

// Icons that fly from a source to a target when a reward is collected: each spreads to a random point
// around a spot on the way, then flies on to the target. The icons are pooled copies of a template image.
class FlyingIconsController final : public Platform::Component {
public:
    static constexpr std::string_view ANIMATION_ID_FORMAT = "FlyingIcons_{0}";

    // The look of each pooled icon (sprite, colour, size); the icons are made when the component starts.
    Platform::Handle<Platform::Image> m_iconTemplate;
    int m_maxIcons = 5;
    Platform::Ease m_easeInitial = Platform::Ease::Linear;
    Platform::Ease m_easeFinal = Platform::Ease::OutSine;
    double m_translateTimeInitial = 0.3;
    double m_translateTimeFinal_Min = 0.5;
    double m_translateTimeFinal_Max = 0.5;
    float m_spreadRadius = 5.0f;
    // Where between the source (0) and the target (1) the spread circle is centred; clamped to 0..1.
    float m_spreadRange = 1.0f;
    double m_spawnDelay = 0.12;
    Platform::Handle<Platform::GameObject> m_parent;
    Platform::Handle<Platform::RectTransform> m_source;
    Platform::Handle<Platform::RectTransform> m_target;
    Platform::Event<> m_OnIconSpawn;
    Platform::Event<> m_OnTargetReached;
    // Null uses the shared source.
    Platform::Random* m_random = nullptr;

    // Stops a running flight without completing it, then flies every pooled icon (staggered) or just one.
    void PlayAnimation(bool multiple, std::function<void()> onComplete = {});
    void PlayAnim() { PlayAnimation(true, {}); }

    const std::string& AnimationId() const { return animation_id; }
    const std::vector<Platform::Handle<Platform::Image>>& CachedIcons() const { return cachedIcons; }

protected:
    void Awake() override;
    void Start() override;

private:
    Platform::TweenPtr BuildIcon(Platform::Image& icon);

    std::vector<Platform::Handle<Platform::Image>> cachedIcons;
    std::string animation_id;
};

} // namespace Torvane::Utility::UI
