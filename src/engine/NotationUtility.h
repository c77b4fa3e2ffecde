#pragma once

#include "engine/BoardRecords.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace TorvaneEngine {

class ChessBoard;

// FEN reading, writing and checking.
struct NotationUtility {
    static constexpr std::array<std::string_view, 64> SquareToCoord = {
        // clang-format off
        "a8", "b8", "c8", "d8", "e8", "f8", "g8", "h8",
        "a7", "b7", "c7", "d7", "e7", "f7", "g7", "h7",
        "a6", "b6", "c6", "d6", "e6", "f6", "g6", "h6",
        "a5", "b5", "c5", "d5", "e5", "f5", "g5", "h5",
        "a4", "b4", "c4", "d4", "e4", "f4", "g4", "h4",
        "a3", "b3", "c3", "d3", "e3", "f3", "g3", "h3",
        "a2", "b2", "c2", "d2", "e2", "f2", "g2", "h2",
        "a1", "b1", "c1", "d1", "e1", "f1", "g1", "h1",
        // clang-format on
    };
    static constexpr std::array<std::string_view, 8> PieceTypeNames = {"Black", "White", "Pawn ", "Knigh",
                                                                       "Bisho", "Rook ", "Queen", "King "};
    static constexpr std::string_view Pieceletters = "pnbrqk";

    // Piece type of a lower-case FEN letter, 0 for any other character.
    static constexpr std::uint8_t LettersToPiece(char letter) {
        switch (letter) {
        case 'p': return 2;
        case 'n': return 3;
        case 'b': return 4;
        case 'r': return 5;
        case 'q': return 6;
        case 'k': return 7;
        default: return 0;
        }
    }

    // Index of an exact lower-case square name, -1 when there is none.
    static int GetSquareIndex(std::string_view coord);

    // Throws std::invalid_argument for an unknown piece letter or fewer than four fields; read texts from
    // outside with TryParseFEN instead.
    static BoardPositionData ParseFEN(std::string_view fen);
    // Checks and parses in one go: the position when IsValidFEN accepts the text, else nothing, with the
    // reason (as IsValidFEN(fen, reason) gives it) in *reason when one is asked for. Never throws.
    static std::optional<BoardPositionData> TryParseFEN(std::string_view fen, std::string* reason = nullptr);
    static std::string GenerateFEN(const ChessBoard& board);
    static std::string GenerateFEN(const ChessBoardData& boardData);
    // True only for texts that ParseFEN turns into a sane position.
    static bool IsValidFEN(std::string_view fen);
    // The same, and on refusal the reason in plain words ("the side not to move is in check"); cleared on
    // success.
    static bool IsValidFEN(std::string_view fen, std::string& reason);

private:
    // Why a text is refused; empty when it is valid.
    static std::string FindFENFault(std::string_view fen);
};

} // namespace TorvaneEngine
