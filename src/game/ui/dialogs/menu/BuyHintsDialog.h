#pragma once

#include "game/ui/dialogs/menu/MenuDialog.h"
#include "game/ui/screens/IBackButtonHolder.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

#include <cstdint>

namespace Torvane::Platform {
class Button;
class Label;
} // namespace Torvane::Platform

namespace Torvane::Utility::UI {
class FlyingIconsController;
class LoadingButton;
} // namespace Torvane::Utility::UI

namespace Torvane::UI::Dialogs {

// Opened by the game screen when the player asks for a hint and has none: one free hint for watching a
// rewarded ad. The option shows its loading state exactly while no rewarded ad is ready; a tap then asks
// the ad gate for one. A hint earned here flies from the option and is announced by a toast; the dialog
// stays open.
class BuyHintsDialog final : public MenuDialog, public IBackButtonHolder {
public:
    static constexpr double REWARD_CLOSE_DELAY = 1.0;
    static constexpr double HINTS_ANIMATION_DELAY = 0.3;

    using MenuDialog::MenuDialog;

    ScreenType screenType() const override { return ScreenType::BuyHintsDialog; }
    bool HideOnTapUnderlay() const override { return false; }
    void ScreenGoBack() override { CloseDialog(false); }
    void Display(bool display, bool forced) override;
    void Refresh() override;

    // The option's loading state from whether a rewarded ad is ready.
    void RefreshButtonState();

    Platform::Handle<Platform::Label> m_label_option1;
    Platform::Handle<Platform::Button> m_btn_option1;
    Platform::Handle<Utility::UI::LoadingButton> m_loadingButton_option1;
    Platform::Handle<Utility::UI::FlyingIconsController> m_flyingIcons;
    bool reward_refresh_state_allowed = true;

protected:
    void Build() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool InStack() const;
    void OnOptionTap();
    void OnRewardedAnswer();
    void OnHintsUpdated(std::int32_t change);
    void AddRewardedHint();

    Platform::EventSubscription m_hintsUpdated;
    Platform::EventSubscription m_rewardedLoaded;
    Platform::EventSubscription m_rewardedFailed;
};

} // namespace Torvane::UI::Dialogs
