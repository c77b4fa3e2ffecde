#include "game/gameplay/puzzles/PuzzlePlayer.h"

#include "game/gameplay/core/GameController.h"
#include "game/gameplay/puzzles/PuzzleLine.h"
#include "game/gameplay/puzzles/PuzzlesManager.h"
#include "platform/core/Runtime.h"

#include <algorithm>
#include <string>

namespace Torvane::Gameplay::Puzzles {

using Core::GameController;

std::vector<PuzzleMove> PuzzlePlayer::Line() const {
    if (m_line) return m_line();
    if (!PuzzlesManager::HasInstance()) return {};
    return PuzzlesManager::Instance()->selectedPuzzleMoves();
}

void PuzzlePlayer::OnBeginGame() {
    CancelReply();
    const std::vector<PuzzleMove> line = Line();
    // The entries of the line already on the board: none in a new game, those of the saved record in a
    // resumed one. The game's own record is what the board shows, so the next move follows from it.
    const GameController* controller = gameController();
    const int lastPlayed = controller ? controller->historyIndex() : -1;
    m_firstMove = lastPlayed < 0;
    m_moveIndex = PuzzleLine::ResumeMoveIndex(line, playerColor(), lastPlayed);
    if (!line.empty()) m_movesList = PuzzleLine::MovesOf(line, playerColor());
}

void PuzzlePlayer::OnTurnEnter() {
    GameController* controller = gameController();
    if (controller == nullptr) return;
    CancelReply();
    // An undo may have taken back some of the line: the next move follows from what the board holds.
    if (!m_firstMove)
        m_moveIndex = PuzzleLine::ResumeMoveIndex(Line(), playerColor(), controller->historyIndex());
    SetAnimations(!m_firstMove);
    // The first move comes at once: on the next frame, as the game's start (which enters this turn) has
    // to end before the pipeline takes a move.
    double delay = 0.0;
    if (m_firstMove) {
        m_firstMove = false;
    } else {
        if (controller->currentGameResult().GameFinished()) return;
        ShowLoading(true);
        delay = REPLY_DELAY;
    }
    const Core::TurnTicket ticket = controller->CurrentTicket();
    const Platform::Handle<GameController> owner = Platform::Handle<GameController>::From(*controller);
    controller->GetRuntime().Routines().DelayedCall(
        delay,
        [this, owner, ticket] {
            GameController* live = owner.Get();
            if (live == nullptr || !live->IsCurrent(ticket)) return;
            ShowLoading(false);
            GetPuzzleMove();
        },
        owner, false, std::string(REPLY_TAG));
}

void PuzzlePlayer::OnTurnExit() {
    CancelReply();
    SetAnimations(true);
}

void PuzzlePlayer::ResetData() {
    CancelReply();
    m_moveIndex = -1;
    std::ranges::fill(m_movesList, PuzzleMove{});
}

void PuzzlePlayer::GetPuzzleMove() {
    GameController* controller = gameController();
    if (controller == nullptr || controller->currentGameResult().GameFinished()) return;
    const int next = m_moveIndex + 1;
    if (next < 0 || next >= static_cast<int>(m_movesList.size())) return;
    m_moveIndex = next;
    controller->PlayMove(m_movesList[static_cast<std::size_t>(next)].move, *this);
}

bool PuzzlePlayer::IsReplyWaiting() const {
    const GameController* controller = gameController();
    return controller != nullptr && controller->GetRuntime().Routines().CountByTag(REPLY_TAG) > 0;
}

void PuzzlePlayer::CancelReply() {
    GameController* controller = gameController();
    if (controller == nullptr) return;
    if (controller->GetRuntime().Routines().KillByTag(REPLY_TAG) > 0) ShowLoading(false);
}

void PuzzlePlayer::ShowLoading(bool visible) const {
    if (const GameController* controller = gameController())
        if (Core::IGameBoardView* view = controller->boardView()) view->DisplayLoadingIndicator(visible);
}

void PuzzlePlayer::SetAnimations(bool enabled) const {
    if (const GameController* controller = gameController())
        if (Core::IGameBoardView* view = controller->boardView()) view->SetUseAnimations(enabled);
}

} // namespace Torvane::Gameplay::Puzzles
