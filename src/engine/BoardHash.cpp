/*
 * Builds a position's keys from scratch by XORing one table entry for each man, so the order in
 * which men are visited does not matter and XORing an entry again takes it out.
 */
#include "engine/BoardHash.h"

#include "engine/BitUtility.h"
#include "engine/ChessBoard.h"

namespace TorvaneEngine {

std::uint64_t BoardHash::Hash(const ChessBoard& board) {
    std::uint64_t key = 0;
    for (std::uint8_t colour = 0; colour < 2; ++colour) {
        for (std::uint8_t type = ChessPiece::Pawn; type <= ChessPiece::King; ++type) {
            for (std::uint64_t men = board.GetBitboard(colour, type); men != 0; BitUtility::RemoveLS1B(men))
                key ^= PiecesHashKeys[colour][type][BitUtility::GetLS1BIndex(men)];
        }
    }
    // Entry 0 is mixed in even without an en-passant square, and so is castling entry 0 without
    // rights. Code that updates a key in place must XOR those entries too, or it will differ from
    // this result.
    key ^= EnpassantHashKeys[board.HashedEnPassantSquare()];
    key ^= CastlingHashKeys[board.Castling & 15];
    if (board.sideToMove == ChessPiece::Black) key ^= sideHash;
    return key;
}

// Only pawns count, not the side to move, castling or en passant; a board without pawns gives 0.
std::uint64_t BoardHash::HashPawns(const ChessBoard& board) {
    std::uint64_t key = 0;
    for (std::uint8_t colour = 0; colour < 2; ++colour) {
        for (std::uint64_t men = board.GetBitboard(colour, ChessPiece::Pawn); men != 0;
             BitUtility::RemoveLS1B(men))
            key ^= PiecesHashKeys[colour][ChessPiece::Pawn][BitUtility::GetLS1BIndex(men)];
    }
    return key;
}

} // namespace TorvaneEngine
