#pragma once

#include "game/ui/dialogs/menu/AppRatingFlow.h"
#include "game/ui/dialogs/menu/MenuDialog.h"
#include "game/ui/screens/IBackButtonHolder.h"
#include "platform/core/Object.h"

namespace Torvane::Platform {
class Button;
}

namespace Torvane::UI::Dialogs {

// The notice that this version is too old to play on: its one button opens the store page. Nothing closes
// it, neither the underlay nor the back key. The main menu opens it when the server reports a newer version.
class UpdateRequiredDialog final : public MenuDialog {
public:
    using MenuDialog::MenuDialog;

    ScreenType screenType() const override { return ScreenType::UpdateRequiredDialog; }
    bool HideOnTapUnderlay() const override { return false; }

    Platform::Handle<Platform::Button> m_updateButton;

protected:
    void Build() override;
};

// A question with a no and a yes: yes does the dialog's action and closes, no and the back key close.
class ConfirmationDialog : public MenuDialog, public IBackButtonHolder {
public:
    using MenuDialog::MenuDialog;

    void ScreenGoBack() override { CloseDialog(false); }

    Platform::Handle<Platform::Button> m_button_yes;
    Platform::Handle<Platform::Button> m_button_no;

protected:
    struct Keys {
        const char* title;
        const char* body;
        const char* accept;
    };
    void BuildConfirmation(const Keys& keys, Theme::ButtonStyle acceptStyle);
    virtual void OnAccept() = 0;
};

// Asks before the game closes: opened by the window's close button and by the back key on the main menu.
class ExitAppDialog final : public ConfirmationDialog {
public:
    using ConfirmationDialog::ConfirmationDialog;

    ScreenType screenType() const override { return ScreenType::ExitAppDialog; }

protected:
    void Build() override;
    void OnAccept() override;
};

// Asks before the results against the computer go back to zero (the unlocked levels stay unlocked).
class ResetStatsDialog final : public ConfirmationDialog {
public:
    using ConfirmationDialog::ConfirmationDialog;

    ScreenType screenType() const override { return ScreenType::ResetStatsDialog; }

protected:
    void Build() override;
    void OnAccept() override;
};

// The thank-you after a rating of fewer than five stars. When it hides, the event notifications that the
// rating prompt kept out of the way come back.
class RateUsDialogResponse final : public MenuDialog, public IBackButtonHolder {
public:
    using MenuDialog::MenuDialog;

    ScreenType screenType() const override { return ScreenType::RateUSDialogResponse; }
    void ScreenGoBack() override;
    void Display(bool display, bool forced) override;
    // The store-review prompt, set when it starts; not owned, cleared before the prompt goes.
    void SetRatingFlow(IAppRatingFlow* flow) { m_ratingFlow = flow; }

    Platform::Handle<Platform::Button> m_okButton;

protected:
    void Build() override;

private:
    IAppRatingFlow* m_ratingFlow = nullptr;
};

} // namespace Torvane::UI::Dialogs
