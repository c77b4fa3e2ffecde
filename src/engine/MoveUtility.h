#pragma once

#include "engine/ChessTypes.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace TorvaneEngine {

class ChessBoard;

// The 16-bit move code: from in bits 0-5, to in bits 6-11, MoveFlag in bits 12-15; 0 is no move.
struct MoveUtility {
    static constexpr std::uint16_t Encode_move(std::uint8_t from, std::uint8_t to, MoveFlag flag) {
        return static_cast<std::uint16_t>((from & 63) | ((to & 63) << 6) | (ToIndex(flag) << 12));
    }
    static constexpr std::uint8_t Get_square_from(std::uint16_t move) { return move & 63; }
    static constexpr std::uint8_t Get_square_to(std::uint16_t move) { return (move >> 6) & 63; }
    static constexpr MoveFlag Get_flag(std::uint16_t move) {
        return static_cast<MoveFlag>((move >> 12) & 15);
    }

    static constexpr bool Is_Capture(MoveFlag flag) { return ToIndex(flag) > 7; }
    static constexpr bool Is_Castling(MoveFlag flag) {
        return flag == MoveFlag::Castling_KingSide || flag == MoveFlag::Castling_QueenSide;
    }
    static constexpr bool Is_promotion(MoveFlag flag) {
        return ToIndex(flag) > 3 && flag != MoveFlag::Capture;
    }
    // The promoted piece type for flags 4..12, else 0.
    static constexpr std::uint8_t Get_promotion(MoveFlag flag) {
        constexpr std::uint8_t TABLE[9] = {3, 4, 5, 6, 0, 3, 4, 5, 6};
        const std::uint8_t value = ToIndex(flag);
        return value >= 4 && value <= 12 ? TABLE[value - 4] : 0;
    }

    // UCI text of a move ("e7e8q"); move 0 gives "a8a8".
    static std::string GetUCIMove(std::uint16_t move);
    // Reads UCI text without a legality check; 0 when the text cannot be read.
    static std::uint16_t ParseMove(std::string_view move, const ChessBoard& board);
    // The move only when it is among the position's legal moves, else 0. Every text from outside goes
    // through here; the board is left exactly as it was.
    static std::uint16_t ParseLegalMove(ChessBoard& board, std::string_view uciText);

    // Legal subsets of a pseudo-legal list, tested by make and unmake.
    static std::vector<std::uint16_t> GetLegalMoves(std::span<const std::uint16_t> pseudoLegalMoves,
                                                    ChessBoard& board);
    static std::vector<std::uint16_t> GetPieceMoves(std::span<const std::uint16_t> pseudoLegalMoves,
                                                    ChessBoard& board, std::uint8_t square);
    static std::vector<std::uint16_t> GetPieceMoves(std::span<const std::uint16_t> pseudoLegalMoves,
                                                    ChessBoard& board,
                                                    const std::function<bool(std::uint16_t)>& condition);
};

} // namespace TorvaneEngine
