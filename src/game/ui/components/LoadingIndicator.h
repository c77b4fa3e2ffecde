#pragma once

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Tween.h"
#include "platform/ui/Image.h"

#include <string>
#include <string_view>
#include <vector>

namespace Torvane::Utility::UI {

// The looping busy indicator: its dots shrink in and fade in one after another, rest, then grow and fade
// out, forever. Stopped whenever its object is enabled, so it never resumes by itself after being hidden.
class LoadingIndicator final : public Platform::Component {
public:
    static constexpr std::string_view ANIMATION_ID_FORMAT = "loading_indicator_{0}";
    // The instance id is offset so that it never equals the id of another indicator's object.
    static constexpr int INSTANCE_ID_OFFSET = 10;
    // Share of a step between the starts of two dots.
    static constexpr double DOT_OFFSET = 0.48;

    bool m_timeScaleIndependient = false;
    std::vector<Platform::Handle<Platform::Image>> m_icons;
    float m_targetScaleFactor = 1.2f;
    double NodeDuration = 0.6;

    // Enables or disables every dot image that exists, then plays or stops.
    void SetEnable(bool enable);
    void Play(bool playUnscaled);
    void Stop();

    bool IsPlaying() const { return seq && seq->IsPlaying(); }
    const Platform::SequencePtr& Loop() const { return seq; }
    int GetInstanceID() const { return InstanceID; }
    const std::string& AnimationId() const { return animation_id; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;

private:
    void BuildDot(Platform::Image& dot, double offset);

    Platform::SequencePtr seq;
    Platform::SequencePtr tmp_seq;
    Platform::Image* currentIcon = nullptr;
    int InstanceID = -1;
    std::string animation_id;
};

} // namespace Torvane::Utility::UI
