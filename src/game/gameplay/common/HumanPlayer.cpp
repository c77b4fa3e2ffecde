/*
 * Turns a tap on a piece into a display of its moves and a tapped move into a played one; a
 * promotion first goes out as a list of choices and is played when OnPromotionSelected brings one
 * back.
 */
#include "game/gameplay/common/HumanPlayer.h"

#include "game/gameplay/common/GameplayGameController.h"

#include <vector>

namespace Torvane::Gameplay::Common {

namespace {

bool IsPromotionFlag(unsigned flag) {
    return (flag >= 4 && flag <= 7) || (flag >= 9 && flag <= 15);
}

} // namespace

void HumanPlayer::OnPieceTouched(std::uint8_t square) {
    m_controller->DisplayPieceMoves(square);
}

void HumanPlayer::OnMoveTouched(std::uint16_t move) {
    if (m_controller->IsOpponentMove(move)) return;
    const unsigned flag = move >> 12;
    if (!IsPromotionFlag(flag)) {
        m_controller->ClearBoardPieceState();
        m_controller->PlayMove(move, *this);
        return;
    }
    const unsigned source = move & 63U;
    const unsigned target = (move >> 6) & 63U;
    std::vector<std::uint16_t> promotions;
    // One tapped promotion stands for all legal promotions with the same source (bits 0-5) and
    // target (bits 6-11), so the source square's list is filtered on both.
    for (const std::uint16_t legal : m_controller->legalMoves()[source]) {
        if ((legal & 63U) == source && ((legal >> 6) & 63U) == target && IsPromotionFlag(legal >> 12))
            promotions.push_back(legal);
    }
    m_controller->RequestPromotion(promotions);
}

void HumanPlayer::OnPromotionSelected(std::uint16_t move) {
    m_controller->ClearBoardPieceState();
    m_controller->PlayMove(move, *this);
}

} // namespace Torvane::Gameplay::Common
