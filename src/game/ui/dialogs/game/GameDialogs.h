#pragma once

#include "game/ui/dialogs/menu/MenuDialog.h"
#include "game/ui/screens/IBackButtonHolder.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

#include <array>
#include <cstdint>

namespace Torvane::Platform {
class Button;
class GameObject;
class Image;
class Label;
} // namespace Torvane::Platform

namespace Torvane::UI::Dialogs {

// The choice of the piece a pawn becomes on the last rank. The knight is chosen until the player taps
// another; OK hands the move to the play controller. Neither the underlay nor the back key closes it: the
// game waits for the choice.
class PromotionDialog final : public MenuDialog, public IBackButtonHolder {
public:
    using MenuDialog::MenuDialog;

    // Bishop, knight, rook, queen: the order of the buttons.
    enum class Piece : std::uint8_t { Bishop = 0, Knight = 1, Rook = 2, Queen = 3 };

    ScreenType screenType() const override { return ScreenType::PromotionDialog; }
    bool HideOnTapUnderlay() const override { return false; }
    // The back key does nothing here: the game cannot go on without a piece.
    void ScreenGoBack() override {}
    void Display(bool display, bool forced) override;

    void Select(Piece piece);
    void SelectPromotion();
    void ResetPromotions();
    std::uint16_t SelectedMove() const { return selected_move; }
    std::uint16_t MoveOf(Piece piece) const { return m_moves[static_cast<std::size_t>(piece)]; }

    Platform::Handle<Platform::Button> m_button_ok;
    std::array<Platform::Handle<Platform::Button>, 4> m_promo;

protected:
    void Build() override;

private:
    void ShowSelection();

    std::array<std::uint16_t, 4> m_moves{};
    std::uint16_t selected_move = 0;
    std::array<Platform::Handle<Platform::Image>, 4> m_icons;
    std::array<Platform::Handle<Platform::GameObject>, 4> m_selectedMarks;
};

// Asks before the game is left: yes stops the game (its saved record goes), closes this dialog with the game
// screen and returns to the screen the mode was started from.
class ExitGameDialog final : public MenuDialog, public IBackButtonHolder {
public:
    using MenuDialog::MenuDialog;

    ScreenType screenType() const override { return ScreenType::ExitGameDialog; }
    void ScreenGoBack() override { CloseDialog(false); }
    void Refresh() override;
    void DoExitGame();

    Platform::Handle<Platform::Button> btn_yes;
    Platform::Handle<Platform::Button> btn_no;

protected:
    void Build() override;

private:
    Platform::Routine I_LeaveGame();
    Platform::Handle<Platform::Label> m_body;
    bool m_leaving = false;
};

// Asks before the game starts again from its first position.
class ResetGameDialog final : public MenuDialog, public IBackButtonHolder {
public:
    using MenuDialog::MenuDialog;

    static constexpr double RESET_DELAY = 0.2;

    ScreenType screenType() const override { return ScreenType::ResetGameDialog; }
    void ScreenGoBack() override { CloseDialog(false); }
    void Display(bool display, bool forced) override;
    void DoResetGame();

    Platform::Handle<Platform::Button> btn_yes;
    Platform::Handle<Platform::Button> btn_no;

protected:
    void Build() override;

private:
    bool m_answered = false;
};

// The revive offer after a lost or drawn game against the computer: a rewarded ad takes the last turn
// back. The answer goes to the play controller's judge through the dialog's record; a taken offer is
// answered only once the ad has closed and its reward has come (or a short grace after the close has
// passed), so a reward that arrives after the close still counts.
class EndGameWatchAdDialog final : public MenuDialog {
public:
    using MenuDialog::MenuDialog;

    // How long a reward may follow the ad's close.
    static constexpr double REWARD_GRACE = 1.0;

    ScreenType screenType() const override { return ScreenType::EndGameWatchAdDialog; }
    bool HideOnTapUnderlay() const override { return false; }
    void Refresh() override;
    void Display(bool display, bool forced) override;

    void Accept();
    void Decline();
    // The rewarded ad is showing and the answer is not given yet.
    bool IsWaitingForAd() const { return m_waiting; }

    Platform::Handle<Platform::Button> m_button_yes;
    Platform::Handle<Platform::Button> m_button_no;

protected:
    void Build() override;

private:
    void Answer(bool undo);

    Platform::Handle<Platform::Label> m_title;
    Platform::Handle<Platform::Label> m_body;
    bool m_waiting = false;
    bool m_closed = false;
    bool m_rewarded = false;
    std::uint64_t m_showing = 0;
};

} // namespace Torvane::UI::Dialogs
