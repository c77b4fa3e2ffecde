#pragma once

#include "engine/ChessBoard.h"
#include "engine/MoveUtility.h"

#include <cstdint>
#include <string_view>

namespace Torvane::Testing {

// Whether a move is legal in the start position.
inline bool IsLegalAtStart(std::uint16_t move) {
    TorvaneEngine::ChessBoard board;
    board.LoadPosition();
    return move != 0 && board.MakeMove(move);
}

// The legal move of the start position with this UCI text.
inline std::uint16_t StartMove(std::string_view uci) {
    TorvaneEngine::ChessBoard board;
    board.LoadPosition();
    return TorvaneEngine::MoveUtility::ParseLegalMove(board, uci);
}

} // namespace Torvane::Testing
