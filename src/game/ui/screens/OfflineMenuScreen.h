#pragma once

#include "game/ui/screens/ScreenBase.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace Torvane::Platform {
class RectTransform;
}

namespace Torvane::Utility::UI {
class NewContentIndicator;
}

namespace Torvane::UI {

class EventNotificationPanel;

// The main menu, the hub the player returns to: the four ways to play, the race-event entry while a race
// is open and the links to the maker's other games. Showing it empties the history. With the server's
// update flag set, every show and uncover opens the update notice. Main thread only.
class OfflineMenuScreen final : public ScreenBase {
public:
    using ScreenBase::ScreenBase;

    ScreenType screenType() const override { return ScreenType::MainMenu; }
    void Display(bool display, bool forced) override;
    void Refresh() override;

    void PlayVSComputer();
    void PlayPuzzles();
    // Two players on one device, after the interstitial of a menu-to-game transition.
    void PlayLocal();
    void PlayTutorial();

    // The five links to the maker's other games ("settings/promotions.json"); a missing address only logs.
    enum class Promotion : std::uint8_t { Ombrel, Fennick, Sarnot, Quessa, Lintrap };
    static constexpr std::size_t PROMOTION_COUNT = 5;
    void OpenPromo(Promotion game);
    void OpenPromo_Ombrel() { OpenPromo(Promotion::Ombrel); }
    void OpenPromo_Fennick() { OpenPromo(Promotion::Fennick); }
    void OpenPromo_Sarnot() { OpenPromo(Promotion::Sarnot); }
    void OpenPromo_Quessa() { OpenPromo(Promotion::Quessa); }
    void OpenPromo_Lintrap() { OpenPromo(Promotion::Lintrap); }
    // The configured address of one game's link; empty when none is set.
    static std::string PromotionAddress(Promotion game);

    // The place of the race-event notification panel: a named container ("EventPanelSlot") at the leading
    // edge under the mode cards, hidden until a panel is put into it.
    Platform::RectTransform* EventPanelSlot() const { return m_eventPanelSlot.Get(); }

protected:
    void Build() override;
    void Start() override;
    void OnDestroy() override;

private:
    // The race entry follows the race while the menu is shown and on top.
    void RefreshEventEntry();

    Platform::Handle<Platform::RectTransform> m_eventPanelSlot;
    Platform::Handle<EventNotificationPanel> m_eventPanel;
    Platform::Handle<Utility::UI::NewContentIndicator> m_indicatorPuzzles;
    Platform::EventSubscription m_raceStatus;
};

} // namespace Torvane::UI
