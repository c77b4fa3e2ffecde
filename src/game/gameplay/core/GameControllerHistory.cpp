// The move history: undo, redo, the cursor and the table of position hashes.
#include "game/gameplay/core/GameController.h"

#include "ai/AIController.h"
#include "engine/MoveUtility.h"
#include "engine/NotationUtility.h"
#include "platform/core/Log.h"

#include <algorithm>

#include <fmt/format.h>

namespace Torvane::Gameplay::Core {

using TorvaneEngine::ChessBoard;
using TorvaneEngine::MoveUtility;
using TorvaneEngine::NotationUtility;
using TorvaneEngine::AI::AIController;

Data::CachedPositionData GameController::GetHistoryValueAtIndex(int i) const {
    // An index outside the record gives a default entry, so the cursor value -1, which stands for
    // the start position, may be passed in.
    if (i < 0 || i >= m_gamehistory.Count()) return {};
    return m_gamehistory[i];
}

void GameController::AddMoveToHistory(std::uint16_t move, std::uint8_t movedColor) {
    // A new move drops what lies ahead of the cursor; a full table first forgets the oldest half.
    if (m_gamehistory.Index() + 1 >= Data::REPETITIONS_LENGTH) CompactHistory(move);
    // The board has already made the move, so the hash stored is that of the position after it.
    // The index moves first to give the new entry its own slot.
    ++m_repetitionIndex;
    (*m_repetitions)[static_cast<std::size_t>(m_repetitionIndex)] = m_board->hash;
    m_gamehistory.Add(Data::CachedPositionData(movedColor, move, m_repetitions));
    ++m_movesPlayedIndex;
    if (m_movesPlayedIndex >= static_cast<int>(m_movesPlayed.size())) m_movesPlayed.push_back(move);
}

// Called with the cursor on the last entry and the new move already made on the boards. The game goes on
// from the position after the dropped plies: both boards are rebuilt from it so that their record stacks
// never fill, and the saved record starts there.
void GameController::CompactHistory(std::uint16_t pendingMove) {
    // A record shorter than HISTORY_DROP is folded into the start position whole, which leaves
    // only the pending move to replay.
    const int drop = std::min(HISTORY_DROP, m_gamehistory.Index() + 1);
    if (drop <= 0) return;

    std::vector<std::uint16_t> kept;
    ChessBoard start;
    start.LoadPosition(m_historyStartFEN);
    // With the cursor at 9 and a drop of 4, moves 0 to 3 advance the new start position and moves
    // 4 to 9 are kept, in playing order, for the replay below.
    for (int i = 0; i <= m_gamehistory.Index(); ++i) {
        const std::uint16_t move = m_gamehistory[i].LastMove;
        if (i < drop)
            start.MakeMove(move);
        else
            kept.push_back(move);
    }
    m_historyStartFEN = NotationUtility::GenerateFEN(start);
    m_gamehistory.DropOldest(drop);
    m_movesPlayed.erase(m_movesPlayed.begin(),
                        m_movesPlayed.begin() + std::min<std::ptrdiff_t>(drop, std::ssize(m_movesPlayed)));
    m_movesPlayedIndex -= drop;
    // Shifts the hashes so that slot 0 again belongs to the oldest kept move; the index falls by
    // the same drop, for example from 9 to 5. Old values left at the tail lie beyond the index.
    std::copy(m_repetitions->begin() + drop, m_repetitions->end(), m_repetitions->begin());
    m_repetitionIndex -= drop;

    // This move is on both boards but not yet in the record, so a replay without it would lose it.
    kept.push_back(pendingMove);
    m_board->LoadPosition(m_historyStartFEN);
    for (const std::uint16_t move : kept) m_board->MakeMove(move);
    if (m_aiAllowed) {
        AIController::NewGame(m_historyStartFEN);
        for (const std::uint16_t move : kept) AIController::MakeMoveInBoard(move);
    }
    Platform::Log::Info(
        fmt::format("[GameController] the history keeps the last {} moves; it now starts at {}",
                    m_gamehistory.Count(), m_historyStartFEN));
}

// The player in turn before the step leaves it; no turn events are raised and no turn begins here.
void GameController::AfterRewind() {
    // GetPlayerInTurn reads m_sideToMove, so the exit call has to precede its update. The move
    // tables come before the end-of-game check because GetEndGameState reads them.
    if (ChessPlayer* player = GetPlayerInTurn()) player->OnTurnExit();
    m_sideToMove = m_board->sideToMove;
    GenerateMoves();
    (void)ValidateEndGame(true);
}

bool GameController::JumpToHistoryIndex(int index) {
    if (m_moveInPipeline || index < -1 || index >= m_gamehistory.Count()) return false;
    // The replay runs on a scratch board, so an entry that fails leaves the controller as it was.
    // Index 2 replays entries 0 to 2; index -1 replays none and gives the start position.
    ChessBoard board;
    board.LoadPosition(m_historyStartFEN);
    for (int i = 0; i <= index; ++i) {
        if (!board.MakeMove(m_gamehistory[i].LastMove)) {
            Platform::Log::Warning(fmt::format("[GameController] jump: history entry {} does not replay", i));
            return false;
        }
    }
    if (ChessPlayer* player = GetPlayerInTurn()) player->OnTurnExit();
    *m_board = board;
    if (m_aiAllowed) {
        AIController::NewGame(m_historyStartFEN);
        for (int i = 0; i <= index; ++i) AIController::MakeMoveInBoard(m_gamehistory[i].LastMove);
    }
    BumpTurn();
    // The three cursors must name the same ply, or a later undo would pair a move with the wrong
    // hash slot.
    m_gamehistory.SetIndex(index);
    m_repetitionIndex = index;
    m_movesPlayedIndex = index;
    m_boardFEN = NotationUtility::GenerateFEN(*m_board);
    m_sideToMove = m_board->sideToMove;
    GenerateMoves();
    return true;
}

bool GameController::Undo() {
    if (m_moveInPipeline) {
        Platform::Log::Info("[GameController] undo: a move is being played");
        return false;
    }
    if (!canUndo()) {
        Platform::Log::Info("[GameController] undo: can't undo");
        return false;
    }
    Data::CachedPositionData entry;
    // Steps the cursor back first and hands out the entry it left, which names the move to take
    // back on the boards.
    if (!m_gamehistory.RewindBackward(entry)) {
        Platform::Log::Info("[GameController] undo: rewind failed");
        return false;
    }
    const std::uint16_t move = entry.LastMove;
    if (!m_board->UnMakeMove(move)) {
        Platform::Log::Warning("[GameController] undo: unmake move failed " + MoveUtility::GetUCIMove(move));
        Platform::Log::Warning(m_boardFEN);
        Data::CachedPositionData again;
        // Puts the cursor back on the entry, so the record still agrees with the board that
        // refused the step.
        m_gamehistory.RewindForward(again);
        return false;
    }
    BumpTurn();
    m_boardFEN = NotationUtility::GenerateFEN(*m_board);
    if (m_aiAllowed) AIController::UnMakeMoveInBoard(move);
    // m_sideToMove is not updated until AfterRewind, so the side that made the move is taken from
    // the entry.
    ProcessMove(move, true, entry.movedColor);
    if (entry.repetitions) m_repetitions = entry.repetitions;
    --m_repetitionIndex;

    AfterRewind();
    // Erases the undone move while the index still points at it: with index 4, element 4 goes and
    // the index then becomes 3.
    if (CanUpdateMoveTableOnRewind() && m_movesPlayedIndex >= 0 &&
        m_movesPlayedIndex < static_cast<int>(m_movesPlayed.size()))
        m_movesPlayed.erase(m_movesPlayed.begin() + m_movesPlayedIndex);
    --m_movesPlayedIndex;
    // AfterRewind begins no turn, so a player is let in only once the record can go back no
    // further.
    if (!canUndo())
        if (ChessPlayer* player = GetPlayerInTurn()) player->OnTurnEnter();

    SaveGameState();
    OnUndo(move);
    ev_OnGameUndo.Raise(move);
    return true;
}

bool GameController::Redo() {
    if (m_moveInPipeline) {
        Platform::Log::Info("Redo: a move is being played");
        return false;
    }
    if (!canRedo()) {
        Platform::Log::Info("Redo: can't redo");
        return false;
    }
    Data::CachedPositionData entry;
    if (!m_gamehistory.RewindForward(entry)) {
        Platform::Log::Info("Redo: rewind failed");
        return false;
    }
    const std::uint16_t move = entry.LastMove;
    if (!m_board->MakeMove(move)) {
        Platform::Log::Warning("Redo: make move fail");
        Platform::Log::Warning(m_boardFEN);
        return false;
    }
    BumpTurn();
    m_boardFEN = NotationUtility::GenerateFEN(*m_board);
    // m_sideToMove still names the side making this move, because AfterRewind updates it later.
    ProcessMove(move, false, m_sideToMove);
    if (m_aiAllowed) AIController::MakeMoveInBoard(move);
    if (entry.repetitions) m_repetitions = entry.repetitions;
    ++m_repetitionIndex;

    AfterRewind();
    // Appends only when the list holds nothing past the index: with size 3 and index 2 the move
    // becomes element 3, and the index follows.
    if (CanUpdateMoveTableOnRewind() && m_movesPlayedIndex + 1 >= static_cast<int>(m_movesPlayed.size()))
        m_movesPlayed.push_back(move);
    ++m_movesPlayedIndex;
    if (!canRedo())
        if (ChessPlayer* player = GetPlayerInTurn()) player->OnTurnEnter();

    SaveGameState();
    OnMove(move);
    return true;
}

} // namespace Torvane::Gameplay::Core
