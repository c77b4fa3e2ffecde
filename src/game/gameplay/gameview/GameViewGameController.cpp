/*
 * Steps a board through a stored game by jumps, by single moves or on a timer. The base controller
 * owns the history and its cursor; this class brings the board view, the list of captures and the
 * checking and last-move marks in line with it. Starting subscribes to the board's processed
 * moves, so that each one refreshes the marks, while a jump sets the whole view at once and
 * refreshes them itself. One running flag is shared by the timer routine and the calls that start
 * or stop it.
 */
#include "game/gameplay/gameview/GameViewGameController.h"

#include "game/data/containers/GamesData.h"
#include "game/data/manager/DataManager.h"
#include "game/gameplay/board/GameViewBoardRenderer.h"
#include "game/gameplay/twoplayers/OrientationController.h"
#include "platform/core/Log.h"

#include <algorithm>

namespace Torvane::Gameplay::GameView {

GameViewGameController::GameViewGameController()
    : m_config(std::make_shared<GameViewPlayer>(), std::make_shared<GameViewPlayer>()) {}

void GameViewGameController::SetBoardRenderer(Platform::Handle<Board::GameViewBoardRenderer> renderer) {
    m_boardRenderer = std::move(renderer);
    Board::GameViewBoardRenderer* board = m_boardRenderer.Get();
    // The view holds its own handle to the same board through the base type, so both are set
    // together, or both emptied when the board is gone.
    m_view.SetRenderer(board ? Platform::Handle<Board::BoardRenderer>::From(*board)
                             : Platform::Handle<Board::BoardRenderer>{});
}

Core::IGameBoardView* GameViewGameController::boardView() const {
    return m_boardRenderer.Get() ? &m_view : nullptr;
}

std::uint8_t GameViewGameController::GetPerspective() const {
    if (!Torvane::Data::DataManager::HasInstance()) return 1;
    const auto& games = Torvane::Data::DataManager::gamesData();
    return games.Exists(GetSaveSlot()) ? games.Find(GetSaveSlot()).playerPerspective : 1;
}

void GameViewGameController::OnStartGame() {
    // Subscriptions of an earlier start go first, otherwise a restart would handle each processed
    // move twice.
    m_subscriptions.clear();
    Board::GameViewBoardRenderer* board = m_boardRenderer.Get();
    if (board) {
        m_subscriptions.push_back(board->ev_OnMoveProcessed.Subscribe(
            [this](std::uint16_t, std::uint8_t, bool, Core::CapturedPiece) {
                ProcessLastMove();
                ProcessCheckingSquares();
            }));
    }
    if (auto* orientation = TwoPlayers::OrientationController::Instance())
        orientation->SetOrientation(TwoPlayers::OrientationType::Normal, false);
    if (board) {
        board->SetPiecesOrientation(1);
        // A copy taken at the start; jumps cut their captures from this full list.
        m_captures = board->GetCaptures();
    } else {
        m_captures.clear();
    }
    ProcessLastMove();
    ProcessCheckingSquares();
    // The base start drops a stored game that does not replay; the replay then has nothing to show.
    if (!Torvane::Data::DataManager::HasInstance() ||
        !Torvane::Data::DataManager::gamesData().Exists(GetSaveSlot())) {
        Platform::Log::Warning("[GameViewGameController] no stored game to replay");
        ev_OnReplayRefused.Raise();
    }
}

void GameViewGameController::OnStopGame(bool /*gameReset*/) {
    StopReplay();
    m_subscriptions.clear();
    if (Board::GameViewBoardRenderer* board = m_boardRenderer.Get()) board->useAnimations = true;
}

// The captures of the stored game come in capture order, so the first n captures belong to the first
// plies that capture.
void GameViewGameController::JumpTo(int index) {
    StopReplay();
    if (!JumpToHistoryIndex(index)) return;
    // Counts the capturing plies up to and including the target ply. With captures on plies 1 and
    // 3, a jump to 4 counts 2 and passes capture index 1; a jump to -1 counts none and passes -1.
    int captured = 0;
    for (int i = 0; i <= index; ++i) {
        const std::uint16_t move = GetHistoryValueAtIndex(i).LastMove;
        if ((move & 0x8000U) != 0 || (move >> 12) == 1) ++captured;
    }
    captured = std::min(captured, static_cast<int>(m_captures.size()));
    if (Core::IGameBoardView* view = boardView()) {
        // Animations are off only while the new state is set, and on again for the steps that
        // follow.
        view->SetUseAnimations(false);
        view->SetState(boardFEN(), perspective(), m_captures, captured - 1);
        view->SetUseAnimations(true);
    }
    ProcessCheckingSquares();
    ProcessLastMove();
    SaveGameState();
}

void GameViewGameController::GoBegining() {
    JumpTo(-1);
}

void GameViewGameController::GoLast() {
    JumpTo(historyCount() - 1);
}

void GameViewGameController::StartReplay() {
    if (m_replayRunning) return;
    // Set before the event and the routine, since the routine's loop tests it. A listener that
    // stops the replay during the event leaves a routine that ends without a step.
    m_replayRunning = true;
    ev_OnReplayStateChanged.Raise(true);
    // The routine's first step redoes at once (and may end the replay), so it starts after the event.
    m_replayRoutine.Kill();
    m_replayRoutine = StartRoutine(I_ProcessReplay(), "replay");
}

void GameViewGameController::StopReplay() {
    if (!m_replayRunning) return;
    // Cleared before the event, so a listener that calls StopReplay again returns at once.
    m_replayRunning = false;
    m_replayRoutine.Kill();
    ev_OnReplayStateChanged.Raise(false);
}

void GameViewGameController::ToggleReplay() {
    if (m_replayRunning)
        StopReplay();
    else
        StartReplay();
}

Platform::Routine GameViewGameController::I_ProcessReplay() {
    while (m_replayRunning) {
        Redo();
        // Checked right after the redo, so the replay ends with its last move and not one delay
        // later: three moves left are played at about 0, 0.6 and 1.2 seconds. The flag is cleared
        // here directly because StopReplay would kill the routine from within its own step.
        if (!canRedo()) {
            m_replayRunning = false;
            ev_OnReplayStateChanged.Raise(false);
            co_return;
        }
        co_await Platform::WaitForSeconds{STEP_DELAY};
    }
}

} // namespace Torvane::Gameplay::GameView
