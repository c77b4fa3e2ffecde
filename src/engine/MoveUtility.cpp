/*
 * Converts between UCI text and 16-bit move codes, and filters pseudo-legal moves down to legal
 * ones. ParseMove only reads the text against the board to choose a flag; ParseLegalMove then
 * checks the result against the generated moves and by playing it. Legality is tested by making
 * the move on the caller's own board and taking it back, so the board is changed for a moment and
 * must not be shared with another thread during these calls.
 */
#include "engine/MoveUtility.h"

#include "engine/ChessBoard.h"
#include "engine/NotationUtility.h"

#include <algorithm>

namespace TorvaneEngine {
namespace {

constexpr char ToLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The castling right of the rook that belongs to a king's castling target, 0 for other squares.
constexpr std::uint8_t RightOfKingTarget(int to) {
    // Squares 62, 58, 6 and 2 are g1, c1, g8 and c8; the bits are those the FEN code uses for K,
    // Q, k and q.
    switch (to) {
    case 62: return 1;
    case 58: return 2;
    case 6: return 4;
    case 2: return 8;
    default: return 0;
    }
}

template <typename Condition>
std::vector<std::uint16_t> FilterLegal(std::span<const std::uint16_t> moves, ChessBoard& board,
                                       Condition&& condition) {
    std::vector<std::uint16_t> legal;
    for (const std::uint16_t move : moves) {
        // The condition runs first, which spares the cost of making unwanted moves. A move that
        // MakeMove refuses is not unmade, so this relies on a refusal leaving the board as it was.
        if (!condition(move) || !board.MakeMove(move)) continue;
        board.UnMakeMove(move);
        legal.push_back(move);
    }
    return legal;
}

} // namespace

std::string MoveUtility::GetUCIMove(std::uint16_t move) {
    static constexpr char PROMOTION_LETTERS[] = "nbrq";
    std::string text;
    text += NotationUtility::SquareToCoord[Get_square_from(move)];
    text += NotationUtility::SquareToCoord[Get_square_to(move)];
    const MoveFlag flag = Get_flag(move);
    const std::uint8_t promoted = Get_promotion(flag);
    // Promotion codes run from 3 to 6, so subtracting Knight turns them into positions 0 to 3 in
    // the letters.
    if (promoted != 0) text += PROMOTION_LETTERS[promoted - ChessPiece::Knight];
    return text;
}

std::uint16_t MoveUtility::ParseMove(std::string_view move, const ChessBoard& board) {
    if (move.size() != 4 && move.size() != 5) return 0;
    const std::string fromText{ToLower(move[0]), ToLower(move[1])};
    const std::string toText{ToLower(move[2]), ToLower(move[3])};
    const int from = NotationUtility::GetSquareIndex(fromText);
    const int to = NotationUtility::GetSquareIndex(toText);
    // Refusing equal squares also keeps 0 free as the failure value, since only a move from 0 to 0
    // could encode to it.
    if (from < 0 || to < 0 || from == to) return 0;

    // Castling by the king's target, and the king-takes-rook form of opening books.
    if (board.Castling != 0 && board.boardPieces[static_cast<std::size_t>(from)] == ChessPiece::King) {
        const std::uint8_t right = RightOfKingTarget(to);
        // Without the right, the text falls through and becomes an ordinary king move.
        if (right != 0 && (board.Castling & right) != 0) {
            const MoveFlag flag =
                (to == 62 || to == 6) ? MoveFlag::Castling_KingSide : MoveFlag::Castling_QueenSide;
            return Encode_move(static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to), flag);
        }
        // King-takes-rook text is read again with the king's real target. That target has a right
        // attached, so the second call cannot come back here.
        if (right == 0) {
            if (move == "e8h8") return ParseMove("e8g8", board);
            if (move == "e1h1") return ParseMove("e1g1", board);
            if (move == "e8a8") return ParseMove("e8c8", board);
            if (move == "e1a1") return ParseMove("e1c1", board);
        }
    }

    const bool captured = ((board.bitboards[(board.sideToMove & 1) ^ 1] >> to) & 1) != 0;
    // Zero can mean no en-passant square because square 0 is a8, which no double step passes over.
    const bool enPassantMove = board.enPassant != 0 && to == board.enPassant &&
                               board.boardPieces[static_cast<std::size_t>(from)] == ChessPiece::Pawn;
    MoveFlag flag = captured ? MoveFlag::Capture : MoveFlag::Quiet;
    if (enPassantMove && !captured) {
        flag = MoveFlag::EnPassant;
    } else {
        // Four-character text ends in a rank digit and keeps its flag; "e7e8q" ends in q and
        // becomes a promotion. Neither the piece nor the target rank is checked here.
        switch (ToLower(move.back())) {
        case 'n': flag = captured ? MoveFlag::Promotion_Capture_Knight : MoveFlag::Promotion_Knight; break;
        case 'b': flag = captured ? MoveFlag::Promotion_Capture_Bishop : MoveFlag::Promotion_Bishop; break;
        case 'r': flag = captured ? MoveFlag::Promotion_Capture_Rook : MoveFlag::Promotion_Rook; break;
        case 'q': flag = captured ? MoveFlag::Promotion_Capture_Queen : MoveFlag::Promotion_Queen; break;
        default: break;
        }
    }
    return Encode_move(static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to), flag);
}

std::uint16_t MoveUtility::ParseLegalMove(ChessBoard& board, std::string_view uciText) {
    const std::uint16_t move = ParseMove(uciText, board);
    if (move == 0) return 0;
    // Saved because generating moves works on the board's own move index, and the caller must get
    // the board back unchanged.
    const int savedMoveIndex = board.moveIndex;
    ChessBoard::MoveList moves{};
    const int last = board.GenerateMoves(moves, true);
    board.moveIndex = savedMoveIndex;
    // The order matters: MakeMove only sees moves that the generator produced for this position,
    // and it then rejects those that are not legal.
    if (!ChessBoard::ContainsMove(ChessBoard::GeneratedMoves(moves, last), move) || !board.MakeMove(move))
        return 0;
    board.UnMakeMove(move);
    return move;
}

std::vector<std::uint16_t> MoveUtility::GetLegalMoves(std::span<const std::uint16_t> pseudoLegalMoves,
                                                      ChessBoard& board) {
    return FilterLegal(pseudoLegalMoves, board, [](std::uint16_t) { return true; });
}

std::vector<std::uint16_t> MoveUtility::GetPieceMoves(std::span<const std::uint16_t> pseudoLegalMoves,
                                                      ChessBoard& board, std::uint8_t square) {
    return FilterLegal(pseudoLegalMoves, board,
                       [square](std::uint16_t move) { return Get_square_from(move) == square; });
}

std::vector<std::uint16_t> MoveUtility::GetPieceMoves(std::span<const std::uint16_t> pseudoLegalMoves,
                                                      ChessBoard& board,
                                                      const std::function<bool(std::uint16_t)>& condition) {
    // Calling an empty std::function would throw, so an empty condition selects no moves instead.
    return FilterLegal(pseudoLegalMoves, board,
                       [&condition](std::uint16_t move) { return condition && condition(move); });
}

} // namespace TorvaneEngine
