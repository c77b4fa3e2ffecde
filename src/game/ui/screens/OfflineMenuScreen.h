#pragma once

#include "game/ui/screens/ScreenBase.h"

namespace Torvane::UI {

// The main menu, the hub the player returns to: the four ways to play. Showing it empties the history.
// With the server's update flag set, every show opens the update notice. Main thread only.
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

protected:
    void Build() override;
};

} // namespace Torvane::UI
