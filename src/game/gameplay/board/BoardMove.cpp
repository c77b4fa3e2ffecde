/*
 * Passes a tap on to the board only when that board is a gameplay one, and switches a marker's
 * picture together with its collider so that a hidden marker takes no taps.
 */
#include "game/gameplay/board/BoardMove.h"

#include "game/gameplay/board/GameplayBoardRenderer.h"

namespace Torvane::Gameplay::Board {

void BoardMove::OnTap() {
    BoardRenderer* board = boardRenderer();
    if (board == nullptr || !board->Interactable) return;
    if (auto* gameplay = board->OfType<GameplayBoardRenderer>()) gameplay->TapMove(move);
}

void BoardMove::Display(bool display) {
    SetInteractable(display);
    if (m_renderer != nullptr) m_renderer->SetEnabled(display);
}

} // namespace Torvane::Gameplay::Board
