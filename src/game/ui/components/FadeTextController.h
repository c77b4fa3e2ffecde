#pragma once

#include "game/core/SceneSingleton.h"
#include "platform/core/Color.h"
#include "platform/core/Object.h"
#include "platform/core/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutGroup.h"

#include <string>
#include <string_view>

namespace Torvane::Utility::UI {

// The toast any part of the game can show: a panel with a text that rises and fades out. One toast at a
// time; a new one replaces the running one at once, which never completes.
class FadeTextController final : public SceneSingleton<FadeTextController> {
public:
    static constexpr std::string_view SEQUENCE_ID = "fade_text_animation";
    static constexpr float RISE_WORLD_UNITS = 8.0f;
    static constexpr double RISE_TIME = 4.0;
    static constexpr double FADE_START = 0.85;
    static constexpr double FADE_TIME = 1.3;

    Platform::Handle<Platform::Image> m_fadeTextBackground;
    Platform::Handle<Platform::Label> m_fadeText;
    // Size the panel around the text; switched off one frame after a toast starts.
    Platform::Handle<Platform::LayoutGroup> m_layout;
    Platform::Handle<Platform::ContentSizeFitter> m_filter;

    // Shows an already localised text through the live instance; does nothing when there is none.
    static void DisplayFadeText(const std::string& message);

    const Platform::SequencePtr& FadeSequence() const { return seq_fadeText; }
    Platform::Color BackgroundColor() const { return bg_color; }

protected:
    void Awake() override;
    void Start() override;

private:
    void DisplayFadeText_Internal(const std::string& message);
    void OnToastComplete();

    Platform::SequencePtr seq_fadeText;
    Platform::Color bg_color;
};

} // namespace Torvane::Utility::UI
