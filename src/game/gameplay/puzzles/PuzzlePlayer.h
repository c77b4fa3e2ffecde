#pragma once

#include "game/gameplay/core/ChessPlayer.h"
#include "game/gameplay/puzzles/PuzzleMove.h"

#include <functional>
#include <string_view>
#include <vector>

namespace Torvane::Gameplay::Puzzles {

// The puzzle's other side: it replays the line's moves of its colour. Its first move of a game is played at
// once without animation; every later one after REPLY_DELAY with the board's loading indicator on. The
// waiting reply is a routine of the controller tagged REPLY_TAG and carries the turn's ticket: a stop, a
// reset, an undo or a new game kills it, so an old line's move never reaches another game.
//
// Threads: main thread only.
class PuzzlePlayer final : public Core::ChessPlayer {
public:
    static constexpr double REPLY_DELAY = 1.0;
    static constexpr std::string_view REPLY_TAG = "puzzle_reply";

    // The selected puzzle's whole line in engine form; unset reads the puzzles manager's selection.
    using LineSource = std::function<std::vector<PuzzleMove>()>;

    PuzzlePlayer() = default;
    explicit PuzzlePlayer(LineSource line) : m_line(std::move(line)) {}

    bool IsInteractable() const override { return false; }
    void OnBeginGame() override;
    void OnTurnEnter() override;
    void OnTurnExit() override;
    void ResetData() override;

    // Plays its next move of the line, unless the game is finished or its moves are used up.
    void GetPuzzleMove();

    int move_index() const { return m_moveIndex; }
    bool first_move() const { return m_firstMove; }
    const std::vector<PuzzleMove>& moves_list() const { return m_movesList; }
    bool IsReplyWaiting() const;

private:
    std::vector<PuzzleMove> Line() const;
    void CancelReply();
    void ShowLoading(bool visible) const;
    void SetAnimations(bool enabled) const;

    LineSource m_line;
    int m_moveIndex = -1;
    bool m_firstMove = true;
    std::vector<PuzzleMove> m_movesList;
};

} // namespace Torvane::Gameplay::Puzzles
