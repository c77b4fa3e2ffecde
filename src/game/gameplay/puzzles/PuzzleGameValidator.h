#pragma once

#include "game/gameplay/core/IEndGameValidator.h"
#include "game/gameplay/puzzles/PuzzleLine.h"
#include "game/ui/ScreenType.h"
#include "platform/core/Event.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace Torvane::Gameplay::Puzzles {

// What a finished puzzle game tells the screens.
struct PuzzlePlayServices {
    // Tells the game server that a puzzle was solved; unset uses the API manager's gameplay module (nothing
    // is sent while it is not there).
    std::function<void()> reportPuzzlePlayed;
    // Opens the dialog of a finished puzzle: PuzzleCompletedDialog or PuzzleFailedDialog, once per finish.
    // Unset opens nothing.
    std::function<void(UI::ScreenType dialog)> showDialog;
};

// The dialog for a finished puzzle result: completed for the player's victory, failed for any other
// finished result; none while the game goes on.
std::optional<UI::ScreenType> PuzzleOutcomeDialog(const Core::EndGameResult& result);

// The judge of a puzzle game: every move of either side is compared with the line's move at the next index
// (the whole 16-bit code). A different move fails the puzzle (Stalemate, winner 0); the line's last move
// solves it (Checkmate won by the player): the puzzle's progress becomes Completed, found by its Id, and
// the server is told. The index is saved in the puzzles save file after every move, and an undo takes it
// back with the board.
//
// Threads: main thread only.
class PuzzleGameValidator final : public Core::IEndGameValidator {
public:
    // The selected puzzle's whole line and Id; unset reads the puzzles manager's selection.
    using LineSource = std::function<std::vector<PuzzleMove>()>;

    PuzzleGameValidator(Core::GameController& controller, PuzzlePlayServices services, LineSource line = {});

    Platform::Task<Core::EndGameResult> ValidateGame(Core::GameController& controller,
                                                     std::uint8_t perspective) override;
    void Init() override;
    void ClearData() override;

    // Handler of every move the controller made.
    void GameplayController_GameMove(std::uint16_t move);

    int selectedIndex() const { return m_selectedIndex; }
    std::uint16_t selectedMove() const { return m_selectedMove; }

private:
    std::vector<PuzzleMove> Line() const;
    void SaveIndex() const;
    void OnUndo();
    void OnFinished(const Core::EndGameResult& result) const;
    void ReportSolved() const;

    Core::GameController& m_controller;
    PuzzlePlayServices m_services;
    LineSource m_line;
    int m_selectedIndex = -1;
    std::uint16_t m_selectedMove = 0;
    bool m_started = false;
    std::vector<Platform::EventSubscription> m_subscriptions;
};

} // namespace Torvane::Gameplay::Puzzles
