#pragma once

#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace Torvane::Platform {
class Button;
class GameObject;
class Image;
class Label;
class RectTransform;
} // namespace Torvane::Platform

namespace Torvane::UI {

class PrizeParticles;
class ScreenBase;

// The race's notification panel on a host screen (the main menu, the game overview): a small card that
// slides in from the leading edge with the race's state (a new race; the player's place and the time left;
// the place and the claim) and opens the race when tapped (the invitation while a race is open, else the
// race screen). The race handler owns one panel at a time; a host's panel becomes it each time the host
// shows it. Main thread only.
//
// A host makes it once in a slot of its own, then calls Display on its show (and refresh) and on its hide:
//     m_eventPanel = EventNotificationPanel::Attach(*this, slot);
//     if (EventNotificationPanel* panel = m_eventPanel.Get()) panel->Display(showing);
class EventNotificationPanel final : public Platform::Component {
public:
    static constexpr float WIDTH = 340.0f;
    static constexpr float HEIGHT = 170.0f;
    // The panel's horse run (the game overview plays it when a game added a race point).
    static constexpr double HORSE_RUN_TIME = 0.5;
    static constexpr double HORSE_PUNCH_TIME = 0.2;
    static constexpr double HORSE_TURN_TIME = 0.5;
    static constexpr double SHINE_TIME = 1.0;
    static constexpr double SHINE_HOLD_TIME = 0.25;
    static constexpr float SHINE_LOW_Y = -140.0f;

    // Builds the panel in `slot` (any node of the host's panel; the panel sits at the slot's leading edge,
    // vertically centred). The slot is shown the first time the panel slides in. Answers the panel, which
    // lives on the slot; a slot that has one answers it.
    static Platform::Handle<EventNotificationPanel> Attach(ScreenBase& host, Platform::GameObject& slot);

    // Makes this the race's panel, then slides it in when `display` holds, a race is open or joined and
    // the host is on top of the screens; otherwise slides it out. `onComplete` runs when the slide ends.
    void Display(bool display, std::function<void()> onComplete = {});
    // Whether the race's panel is this one.
    bool IsBound() const;
    // The horse runs from the panel's corner to the panel's horse, which bounces; a shine rises behind
    // it with a burst of sparkles that stops once the shine has held. `onComplete` runs at the end (also when
    // there is no race to bind to).
    void PlayHorseScoreAnimation(std::function<void()> onComplete);

    Platform::RectTransform* container() const { return m_container.Get(); }
    const Platform::Label* topLabel() const { return m_top.Get(); }
    const Platform::Label* bottomLabel() const { return m_bottom.Get(); }
    Platform::Button* button() const { return m_button.Get(); }
    Platform::Image* runningHorse() const { return m_horseAnim.Get(); }
    Platform::Image* panelHorse() const { return m_horseStatic.Get(); }
    const PrizeParticles* particles() const { return m_particles.Get(); }

private:
    void Build(Platform::GameObject& slot);
    bool HostOnTop() const;
    void Bind();

    Platform::Handle<ScreenBase> m_host;
    Platform::Handle<Platform::GameObject> m_slot;
    Platform::Handle<Platform::RectTransform> m_container;
    Platform::Handle<Platform::Label> m_top;
    Platform::Handle<Platform::Label> m_bottom;
    Platform::Handle<Platform::Button> m_button;
    Platform::Handle<Platform::Image> m_horseAnim;
    Platform::Handle<Platform::Image> m_horseStatic;
    Platform::Handle<Platform::Image> m_shine;
    Platform::Handle<PrizeParticles> m_particles;
};

} // namespace Torvane::UI
