#pragma once

#include "game/ui/dialogs/menu/MenuDialog.h"
#include "game/ui/screens/IBackButtonHolder.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Torvane::Platform {
class Button;
class Label;
} // namespace Torvane::Platform

namespace Torvane::UI::Dialogs {

// What the player answered in a puzzle dialog.
enum class PuzzleDialogAnswer : std::uint8_t {
    // The overview's OK (also the back key and the underlay): the puzzle starts.
    Close = 0,
    // The same puzzle again from its first move.
    Retry = 1,
    // The replay of the puzzle just played.
    Replay = 2,
    // On to the level selection after a solved puzzle.
    Next = 3,
};

// The puzzle dialogs' shared part: one answer per showing (a second tap, however quick, does nothing), told
// to the listeners of ev_OnAnswer and then carried out. An answer handler set by the puzzle play may take an
// answer over (answering true); the dialog then only closes itself. Main thread only.
class PuzzleDialog : public MenuDialog {
public:
    using MenuDialog::MenuDialog;
    // Takes the answer over when it answers true.
    using AnswerHandler = std::function<bool(ScreenType dialog, PuzzleDialogAnswer answer)>;

    void Display(bool display, bool forced) override;

    // The player's answer, as a tap on its button gives it.
    void Answer(PuzzleDialogAnswer answer);
    void SetAnswerHandler(AnswerHandler handler) { m_handler = std::move(handler); }
    bool Answered() const { return m_answered; }

    Platform::Event<PuzzleDialogAnswer> ev_OnAnswer;

protected:
    // Closes the dialog, asks for the interstitial and then restarts, replays or leaves the puzzle.
    void Carry(PuzzleDialogAnswer answer);
    Platform::Handle<Platform::Button> Wire(Platform::Button& button, PuzzleDialogAnswer answer,
                                            std::string breadcrumb);

private:
    AnswerHandler m_handler;
    bool m_answered = false;
};

// Shown before a puzzle starts: its level, the side to move and how many moves the mate takes. OK, the back
// key and the underlay close it.
class PuzzleOverviewDialog final : public PuzzleDialog, public IBackButtonHolder {
public:
    using PuzzleDialog::PuzzleDialog;

    ScreenType screenType() const override { return ScreenType::PuzzleOverviewDialog; }
    void Display(bool display, bool forced) override;
    void Refresh() override;
    void ScreenGoBack() override { Answer(PuzzleDialogAnswer::Close); }
    void OnUnderlayTap() override;

    const std::string& TitleText() const { return m_titleText; }
    const std::string& DescriptionText() const { return m_descriptionText; }

    Platform::Handle<Platform::Button> m_okButton;

protected:
    void Build() override;

private:
    void UpdateTexts();

    Platform::Handle<Platform::Label> m_title;
    Platform::Handle<Platform::Label> m_description;
    std::string m_titleText;
    std::string m_descriptionText;
};

// A puzzle played off its line: try again, or watch the replay. Neither the underlay nor the back key
// closes it.
class PuzzleFailedDialog final : public PuzzleDialog {
public:
    using PuzzleDialog::PuzzleDialog;

    ScreenType screenType() const override { return ScreenType::PuzzleFailedDialog; }
    bool HideOnTapUnderlay() const override { return false; }

    Platform::Handle<Platform::Button> m_button_retry;
    Platform::Handle<Platform::Button> m_button_gameView;

protected:
    void Build() override;
};

// A solved puzzle: on to the level selection, or watch the replay. Neither the underlay nor the back key
// closes it.
class PuzzleCompletedDialog final : public PuzzleDialog {
public:
    using PuzzleDialog::PuzzleDialog;

    ScreenType screenType() const override { return ScreenType::PuzzleCompletedDialog; }
    bool HideOnTapUnderlay() const override { return false; }

    Platform::Handle<Platform::Button> m_okButton;
    Platform::Handle<Platform::Button> m_GameViewButton;

protected:
    void Build() override;
};

} // namespace Torvane::UI::Dialogs
