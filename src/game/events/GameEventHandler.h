#pragma once

#include <functional>
#include <string>

#include "game/events/GameEventTypes.h"
#include "game/utility/DateTimeUtility.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace Torvane::Platform {
class RectTransform;
class Label;
class Button;
} // namespace Torvane::Platform

namespace Torvane::GameEvents {

// The base of each event's handler: its status, its window and its notification panel, which slides in
// from the left edge of the menu and game-overview screens. The panel is optional (the screens hand it in);
// its texts are kept here as well, so they can be read without one. Main thread only.
class GameEventHandler : public Platform::Component {
public:
    static constexpr double ANIM_CONTAINER_SPEED = 0.4;
    static constexpr double ANIM_CONTAINER_SPEED_CLOSE = 0.5;
    static constexpr double ANIM_CONTAINER_OPEN_DELAY = 0.2;
    static constexpr float CONTAINER_CLOSED_X = -340.0F;

    // The scene parts of the panel; any of them may be missing.
    struct Panel {
        Platform::Handle<Platform::RectTransform> container;
        Platform::Handle<Platform::Label> labelTop;
        Platform::Handle<Platform::Label> labelBottom;
        Platform::Handle<Platform::Button> button;
    };

    virtual std::string TweenIDContainer() const = 0;
    // The player's place in the ranking, 0 when none.
    virtual int GetSelfPosition() const = 0;
    virtual GameEventStatus status() const = 0;
    virtual void status(GameEventStatus value) = 0;
    // Start and end of the current or next event, local time.
    virtual Utility::TimeOfDay::DateTime startDate() const = 0;
    virtual Utility::TimeOfDay::DateTime endDate() const = 0;

    // The end minus the local time now, or zero.
    Utility::TimeOfDay::TimeSpan GetRemainingTime() const;
    // Writes the panel texts by status; `None` keeps the texts shown before.
    virtual void RefreshContainerUI();
    bool IsEventActive() const { return status() != GameEventStatus::None; }
    bool IsEventRunning() const { return status() == GameEventStatus::Running; }
    bool IsContainerDisplaying() const { return m_containerOpen; }
    virtual void OnEventTick() {}
    // Now is at or after the start and at least one minute remains.
    virtual bool CanStartEvent() const;
    // Called when the panel has finished opening or closing.
    virtual void OnDisplay(bool /*display*/) {}
    // A tap on the panel.
    virtual void OnPanelButton() {}

    void DisplayEventContainer(bool display, bool interactable, std::function<void()> onComplete = {});
    void MoveEventContainer(bool open, bool animate, std::function<void()> onComplete = {});

    void SetPanel(Panel panel);
    const Panel& panel() const { return m_panel; }
    const std::string& PanelTopText() const { return m_topText; }
    const std::string& PanelBottomText() const { return m_bottomText; }

    // The local wall time of the runtime's clock, as a stored date.
    Utility::TimeOfDay::DateTime LocalNow() const;

protected:
    void Awake() override;

private:
    void WritePanelTexts();

    Panel m_panel;
    bool m_containerOpen = false;
    float m_originalY = 0.0F;
    std::string m_topText;
    std::string m_bottomText;
    Platform::EventSubscription m_languageSubscription;
    Platform::EventSubscription m_buttonSubscription;
};

} // namespace Torvane::GameEvents
