/*
 * Passes the game controller's board calls on to the scene's renderer. Each method asks the handle
 * for the renderer anew and keeps no pointer between calls, so a board that disappears between two
 * calls is noticed at the next one. No game state is held here: arguments go through unchanged,
 * and the only value that comes back is the capture index.
 */
#include "game/gameplay/core/BoardRendererView.h"

#include "game/gameplay/board/BoardRenderer.h"

namespace Torvane::Gameplay::Core {

void BoardRendererView::SetUseAnimations(bool enabled) {
    if (auto* board = m_renderer.Get()) board->useAnimations = enabled;
}

int BoardRendererView::CaptureIndex() const {
    // Without a board the answer is -1, the same value the controller starts from when it counts
    // captures, so callers need no separate check for a missing board.
    const auto* board = m_renderer.Get();
    return board ? board->capture_index() : -1;
}

void BoardRendererView::SetState(const std::string& fen, std::uint8_t perspective,
                                 std::span<const CapturedPiece> captures, int captureIndex) {
    if (auto* board = m_renderer.Get()) board->SetState(fen, perspective, captures, captureIndex);
}

void BoardRendererView::ClearState() {
    if (auto* board = m_renderer.Get()) board->ClearState();
}

void BoardRendererView::MakeMove(std::uint16_t move, std::uint8_t movedColor) {
    if (auto* board = m_renderer.Get()) board->MakeMove(move, movedColor);
}

void BoardRendererView::UndoMove(std::uint16_t move, std::uint8_t movedColor) {
    if (auto* board = m_renderer.Get()) board->UndoMove(move, movedColor);
}

void BoardRendererView::ProcessGameEnding(const EndGameResult& result) {
    if (auto* board = m_renderer.Get()) board->ProcessGameEnding(result);
}

void BoardRendererView::SetBoardLastMove(std::uint8_t source, std::uint8_t target) {
    if (auto* board = m_renderer.Get()) board->SetBoardLastMove(source, target);
}

void BoardRendererView::SetBoardCheckingSquares(std::span<const std::uint8_t> squares) {
    if (auto* board = m_renderer.Get()) board->SetBoardCheckingSquares(squares);
}

void BoardRendererView::DisplayLoadingIndicator(bool visible) {
    if (auto* board = m_renderer.Get()) board->DisplayLoadingIndicator(visible);
}

} // namespace Torvane::Gameplay::Core
