// ChessBoard's diagnostic dumps.
#include "engine/BitUtility.h"
#include "engine/ChessBoard.h"
#include "engine/NotationUtility.h"

#include <cstdio>

namespace TorvaneEngine {
namespace {

// Each letter takes three columns like the cells of a row, and the leading blanks match the rank
// label, so the letters stand under their files.
std::string FileHeader() {
    std::string header = "\n  ";
    for (char file = 'a'; file <= 'h'; ++file) header += std::string("  ") + file;
    return header + " \n";
}

// The longest text is "0x", 16 digits and the terminator, 19 characters, which fits the buffer.
// Leading zeros are not written.
std::string HexText(std::uint64_t value) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "0x%llX", static_cast<unsigned long long>(value));
    return buffer;
}

} // namespace

// Takes each man's type from the piece array but his colour from the white bitboard: a man missing
// there prints in lower case, as black.
std::string ChessBoard::Print() const {
    static constexpr std::string_view LETTERS = "..INBRQK";
    std::string text = "ChessBoard: \n\n";
    for (int row = 0; row < 8; ++row) {
        text += std::to_string(8 - row) + "  ";
        for (int file = 0; file < 8; ++file) {
            const int square = row * 8 + file;
            const std::uint8_t piece = boardPieces[square];
            char letter = '.';
            // Keeps the index inside LETTERS; an empty square (0) or any value outside 2 to 7
            // prints as a dot.
            if (piece >= ChessPiece::Pawn && piece <= ChessPiece::King) {
                letter = LETTERS[piece];
                if (!BitUtility::ContainsBit(bitboards[ChessPiece::White], square))
                    letter = static_cast<char>(letter - 'A' + 'a');
            }
            text += std::string(" ") + letter + " ";
        }
        text += "\n";
    }
    text += FileHeader();
    text += "\n    Bitboard   : " + std::to_string(TotalOccupancy());
    text += "\n    Hash       : " + std::to_string(hash);
    text += "\n    HashPawns  : " + std::to_string(hash_pawns);
    std::string rights;
    if ((Castling & 1) != 0) rights += 'K';
    if ((Castling & 2) != 0) rights += 'Q';
    if ((Castling & 4) != 0) rights += 'k';
    if ((Castling & 8) != 0) rights += 'q';
    text += "\n    Castling   : " + (rights.empty() ? std::string("None") : rights);
    // 0 stands for no en-passant square, and the mask keeps the index within the 64 squares
    // whatever the field holds.
    text +=
        "\n    En-passant : " +
        (enPassant == 0 ? std::string("None") : std::string(NotationUtility::SquareToCoord[enPassant & 63]));
    text += std::string("\n    SideToMove : ") + (sideToMove == ChessPiece::White ? "White" : "Black");
    text += std::string("\n    InCheck    : ") + (InCheck(sideToMove) ? "True" : "False");
    text += "\n    FEN        : " + NotationUtility::GenerateFEN(*this) + "\n";
    return text;
}

// Bit 0 (a8) is printed top left and bit 63 (h1) bottom right, so the value 1 shows a single 1 at
// the start of the row for rank 8.
std::string ChessBoard::PrintBoard(std::uint64_t bitboard) {
    std::string text;
    for (int row = 0; row < 8; ++row) {
        text += std::to_string(8 - row) + "  ";
        for (int file = 0; file < 8; ++file)
            text += BitUtility::ContainsBit(bitboard, row * 8 + file) ? " 1 " : " . ";
        text += "\n";
    }
    text += FileHeader();
    text += "\n     Bitboard: " + std::to_string(bitboard);
    text += "\n     Hex: " + HexText(bitboard) + "\n";
    return text;
}

} // namespace TorvaneEngine
