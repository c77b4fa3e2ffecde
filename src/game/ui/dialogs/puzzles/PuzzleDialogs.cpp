/*
 * Turns a tap in a puzzle dialog into one answer and carries it out. Build wires the buttons to
 * answers; a tap calls Answer, which checks that the dialog is displayed and unanswered, tells the
 * listeners, offers the answer to the handler and, if that declines, passes it to Carry. Carry
 * closes the dialog first and changes the game inside the navigation callback. Display clears the
 * answered flag, so it has to run for each new showing. The overview dialog also rebuilds its
 * texts from the selected puzzle before it is shown.
 */
#include "game/ui/dialogs/puzzles/PuzzleDialogs.h"

#include "game/gameplay/core/GameController.h"
#include "game/gameplay/core/GameplayManager.h"
#include "game/gameplay/puzzles/GamePuzzle.h"
#include "game/gameplay/puzzles/PuzzlesManager.h"
#include "game/localization/TextUtility.h"
#include "game/ui/dialogs/menu/MenuDialogLayout.h"
#include "game/ui/screens/ScreenManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace Torvane::UI::Dialogs {

using namespace Theme;

namespace {

constexpr float DIALOG_HEIGHT = 760.0f;
constexpr float OVERVIEW_HEIGHT = 700.0f;

// The text with every `token` replaced by `value`.
Gameplay::Core::GameController* PlayController() {
    return Gameplay::Core::GameplayManager::gameplayController();
}

} // namespace

void PuzzleDialog::Display(bool display, bool forced) {
    // Cleared only when showing, so the same dialog can be answered again next time; hiding leaves
    // the flag as it is, and a late tap is still refused.
    if (display) m_answered = false;
    MenuDialog::Display(display, forced);
}

Platform::Handle<Platform::Button> PuzzleDialog::Wire(Platform::Button& button, PuzzleDialogAnswer answer,
                                                      std::string breadcrumb) {
    // The click handler holds a plain `this` and its subscription is detached, so the button must
    // not raise clicks once the dialog is gone. Sound and breadcrumb come before Answer, so a
    // refused second tap is still heard and recorded.
    button.ev_OnClick
        .Subscribe([this, answer, breadcrumb = std::move(breadcrumb)] {
            Context().PlaySound(Audio::SoundType::Tap);
            Context().Breadcrumb(breadcrumb);
            Answer(answer);
        })
        .Detach();
    return Platform::Handle<Platform::Button>::From(button);
}

void PuzzleDialog::Answer(PuzzleDialogAnswer answer) {
    ScreenManager* screens = Screens();
    // The null check here also covers Carry, which uses the screen manager without checking it
    // again.
    if (m_answered || screens == nullptr || !screens->isDisplayingScreen(screenType(), false)) return;
    // Set before the listeners and the handler run, so that one of them calling Answer again is
    // turned away.
    m_answered = true;
    ev_OnAnswer.Raise(answer);
    if (m_handler && m_handler(screenType(), answer)) {
        CloseDialog(false);
        return;
    }
    Carry(answer);
}

void PuzzleDialog::Carry(PuzzleDialogAnswer answer) {
    ScreenManager* screens = Screens();
    switch (answer) {
    case PuzzleDialogAnswer::Close: CloseDialog(false); return;
    case PuzzleDialogAnswer::Retry:
        CloseDialog(false);
        // The play controller is looked up when the callback runs, not when the button is tapped,
        // and may be null by then. The callback's bool is ignored, so the restart goes ahead with
        // either value.
        screens->Navigate(ScreenTransition::PuzzleDialog, [](bool) {
            if (auto* play = PlayController()) play->ResetGame();
        });
        return;
    case PuzzleDialogAnswer::Replay:
        // The game screen beneath goes with the dialog.
        CloseDialog(true);
        screens->Navigate(ScreenTransition::PuzzleDialog, [screens](bool) {
            // Passing false keeps the saved game, which the replay still reads; Next passes true
            // because nothing needs that game afterwards. The play stops before the replay starts
            // and its screen is shown.
            if (auto* play = PlayController()) play->StopGame(false);
            if (auto* replay = Gameplay::Core::GameplayManager::gameviewController()) replay->StartGame();
            screens->ShowScreen(ScreenType::GameView);
        });
        return;
    case PuzzleDialogAnswer::Next:
        CloseDialog(true);
        screens->Navigate(ScreenTransition::PuzzleDialog, [screens](bool) {
            if (auto* play = PlayController()) play->StopGame(true);
            screens->ShowScreen(ScreenType::PuzzlesLevelSelection);
        });
        return;
    }
}

void PuzzleOverviewDialog::Build() {
    DialogFrame frame = BuildDialogFrame(screenObj()->GetGameObject(), m_texts, "level_value_puzzles_upper",
                                         "puzzle_overview_1", OVERVIEW_HEIGHT);
    // Both texts are made from the selected puzzle on every show, not from one key each.
    m_texts = LocalizedLabels{};
    m_title = Platform::Handle<Platform::Label>::From(*frame.title);
    m_description = Platform::Handle<Platform::Label>::From(*frame.body);
    frame.body->SetColor(Palette::TEXT_PRIMARY);
    // Has to follow the reset of m_texts, or the button's own text key would be dropped together
    // with the frame's.
    ThemedButton ok =
        BuildSingleButton(*frame.panel, m_texts, "m_okButton", "ok_upper", ButtonStyle::Primary);
    m_okButton = Wire(*ok.button, PuzzleDialogAnswer::Close, "Tap: OK (PuzzleOverview)");
}

void PuzzleOverviewDialog::Display(bool display, bool forced) {
    // Done before the base shows the dialog, so that the previous puzzle's texts do not appear
    // first.
    if (display) UpdateTexts();
    PuzzleDialog::Display(display, forced);
}

void PuzzleOverviewDialog::Refresh() {
    PuzzleDialog::Refresh();
    UpdateTexts();
}

void PuzzleOverviewDialog::OnUnderlayTap() {
    // The base closes the dialog after this; the answer is told once.
    if (Answered()) return;
    ev_OnAnswer.Raise(PuzzleDialogAnswer::Close);
}

void PuzzleOverviewDialog::UpdateTexts() {
    using Gameplay::Puzzles::PuzzlesManager;
    // Without a manager or a valid selected puzzle the earlier texts stay as they are.
    if (!PuzzlesManager::HasInstance()) return;
    const PuzzlesManager& puzzles = *PuzzlesManager::Instance();
    const Gameplay::Puzzles::GamePuzzle& puzzle = puzzles.selectedPuzzle();
    if (!puzzle.IsValid()) return;
    m_titleText = Localized("level_value_puzzles_upper",
                            {{"{level_value}", std::to_string(puzzles.selectedLevelNumber())}});
    // Perspective 1 names white and any other value black. With perspective 1 and a count of 3,
    // the text is that of "puzzle_overview_color_white", a line break and a space, then that of
    // "puzzle_overview_3".
    m_descriptionText =
        Localized(puzzle.perspective == 1 ? "puzzle_overview_color_white" : "puzzle_overview_color_black") +
        "\n " + Localized("puzzle_overview_" + std::to_string(puzzle.CountStepsByType()));
    if (Platform::Label* title = m_title.Get()) title->SetText(m_titleText);
    if (Platform::Label* description = m_description.Get()) description->SetText(m_descriptionText);
}

void PuzzleFailedDialog::Build() {
    DialogFrame frame = BuildDialogFrame(screenObj()->GetGameObject(), m_texts, "dialog_puzzle_level_failed",
                                         "description_puzzle_level_failed", DIALOG_HEIGHT);
    ButtonPair buttons =
        BuildButtonPair(*frame.panel, m_texts, "replay_upper", "try_again_upper", ButtonStyle::Primary);
    // The pair's first text key belongs to the decline button and the second to accept, so Retry
    // goes with "try_again_upper" and Replay with "replay_upper".
    m_button_retry = Wire(*buttons.accept.button, PuzzleDialogAnswer::Retry, "Tap: Retry (PuzzleFailed)");
    m_button_gameView =
        Wire(*buttons.decline.button, PuzzleDialogAnswer::Replay, "Tap: Game View (PuzzleFailed)");
}

void PuzzleCompletedDialog::Build() {
    DialogFrame frame =
        BuildDialogFrame(screenObj()->GetGameObject(), m_texts, "dialog_puzzle_level_completed",
                         "description_puzzle_level_completed", DIALOG_HEIGHT);
    ButtonPair buttons =
        BuildButtonPair(*frame.panel, m_texts, "replay_upper", "next_level_upper", ButtonStyle::Primary);
    // This OK answers Next rather than Close, so it leaves for the level selection and the saved
    // game is deleted.
    m_okButton = Wire(*buttons.accept.button, PuzzleDialogAnswer::Next, "Tap: OK (PuzzleCompleted)");
    m_GameViewButton =
        Wire(*buttons.decline.button, PuzzleDialogAnswer::Replay, "Tap: Game View (PuzzleCompleted)");
}

} // namespace Torvane::UI::Dialogs
