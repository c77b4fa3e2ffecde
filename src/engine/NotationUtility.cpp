/*
 * Reads, checks and writes FEN text. ParseFEN is lenient and throws only for too few fields or an
 * unknown piece letter, whereas FindFENFault applies the strict rules and returns the first reason
 * for refusal, or an empty string. IsValidFEN and TryParseFEN are built on that check, and
 * TryParseFEN calls ParseFEN only after it has passed. GenerateFEN goes the other way, from a
 * saved board to text. Squares count from a8 as 0 to h1 as 63, the order in which FEN lists them.
 */
#include "engine/NotationUtility.h"

#include "engine/ChessBoard.h"

#include <charconv>
#include <limits>
#include <optional>
#include <stdexcept>
#include <vector>

namespace TorvaneEngine {
namespace {

// Splits at every single blank; two blanks in a row make an empty field.
std::vector<std::string_view> SplitFields(std::string_view text) {
    // The fields are views into the caller's text, so that text must outlive them. Empty text
    // still gives one empty field, and the result is never empty.
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t blank = text.find(' ', start);
        fields.push_back(
            text.substr(start, blank == std::string_view::npos ? std::string_view::npos : blank - start));
        if (blank == std::string_view::npos) return fields;
        start = blank + 1;
    }
}

constexpr bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
constexpr bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
constexpr char ToLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// A signed decimal that fits 16 bits, else 0: the counters are wider, so no line of play can overflow them.
std::int32_t ReadClock(std::string_view text) {
    // std::from_chars accepts a minus sign but no plus sign, so a leading plus is dropped first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Comparing the end pointer refuses trailing characters: "12x" gives 0, not 12.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return 0;
    if (value < std::numeric_limits<std::int16_t>::min() || value > std::numeric_limits<std::int16_t>::max())
        return 0;
    return value;
}

// Returns a reference so that the caller can set bits in the right board directly. Any type
// outside 2 to 6 lands on the king, so an unknown letter's 0 must be ruled out before the call.
std::uint64_t& PieceBoard(BoardPositionData& data, std::uint8_t type, bool white) {
    switch (type) {
    case 2: return white ? data.white_pawns : data.black_pawns;
    case 3: return white ? data.white_knights : data.black_knights;
    case 4: return white ? data.white_bishops : data.black_bishops;
    case 5: return white ? data.white_rooks : data.black_rooks;
    case 6: return white ? data.white_queens : data.black_queens;
    default: return white ? data.white_king : data.black_king;
    }
}

// The dash and any other character give 0, so a field of "-" adds no right.
std::uint8_t CastlingBit(char letter) {
    switch (letter) {
    case 'K': return 1;
    case 'Q': return 2;
    case 'k': return 4;
    case 'q': return 8;
    default: return 0;
    }
}

// Rows of exactly eight squares, eight rows, known letters only, one king each, at most eight pawns each and
// none on the first or last rank. Fills the piece array; returns why the placement is refused, or nullptr.
const char* ReadPlacement(std::string_view placement, std::array<char, 64>& squares) {
    // Zero marks an empty square; the castling and en-passant checks read the array with that
    // meaning.
    squares.fill(0);
    int row = 0;
    int file = 0;
    for (const char c : placement) {
        if (c == '/') {
            // A row is checked when its slash arrives. The last row has no slash, so it gets the
            // same check after the loop.
            if (file != 8) return "a row does not hold eight squares";
            if (++row > 7) return "more than eight rows";
            file = 0;
        } else if (c >= '1' && c <= '8') {
            file += c - '0';
            if (file > 8) return "a row holds more than eight squares";
        } else if (NotationUtility::LettersToPiece(ToLower(c)) != 0) {
            if (file > 7) return "a row holds more than eight squares";
            // Stores the letter with its case, which carries the colour. In the initial position
            // the white king lands at 7 * 8 + 4 = 60.
            squares[static_cast<std::size_t>(row) * 8 + static_cast<std::size_t>(file++)] = c;
        } else {
            return "an unknown character in the placement";
        }
    }
    if (row != 7) return "fewer than eight rows";
    if (file != 8) return "a row does not hold eight squares";
    int counts[256] = {};
    // The cast keeps the index from going negative where char is signed. Empty squares are counted
    // too, under 0, which does no harm to the letter counts.
    const auto count = [&counts](char letter) -> int& { return counts[static_cast<unsigned char>(letter)]; };
    for (int s = 0; s < 64; ++s) {
        const char c = squares[static_cast<std::size_t>(s)];
        ++count(c);
        if ((c == 'p' || c == 'P') && (s < 8 || s >= 56)) return "a pawn on the first or last rank";
    }
    if (count('k') != 1 || count('K') != 1) return "not exactly one king of each colour";
    if (count('p') > 8 || count('P') > 8) return "more than eight pawns of one colour";
    return nullptr;
}

// An en-passant square only where the other side's pawn can just have made its double step: on rank 6 with
// White to move (rank 3 with Black to move), that square and the pawn's start square behind it empty, and
// the pawn in front of it.
bool EnPassantFits(int square, bool whiteToMove, const std::array<char, 64>& squares) {
    // With White to move and e6, square 20, the row is 2, the start square is 12 and the black
    // pawn must stand on 28. Testing the row first also keeps both neighbours, eight squares away,
    // inside the array.
    const int row = square >> 3;
    if (row != (whiteToMove ? 2 : 5)) return false;
    const int start = whiteToMove ? square - 8 : square + 8;
    const int pawn = whiteToMove ? square + 8 : square - 8;
    const auto at = [&](int s) { return squares[static_cast<std::size_t>(s)]; };
    return at(square) == 0 && at(start) == 0 && at(pawn) == (whiteToMove ? 'p' : 'P');
}

// Each castling right needs its king and rook on their home squares.
bool CastlingFits(std::string_view field, const std::array<char, 64>& squares) {
    // White's king and rooks belong on 60, 63 and 56, Black's on 4, 7 and 0. A dash matches no
    // case and passes.
    for (const char c : field) {
        switch (c) {
        case 'K':
            if (squares[60] != 'K' || squares[63] != 'R') return false;
            break;
        case 'Q':
            if (squares[60] != 'K' || squares[56] != 'R') return false;
            break;
        case 'k':
            if (squares[4] != 'k' || squares[7] != 'r') return false;
            break;
        case 'q':
            if (squares[4] != 'k' || squares[0] != 'r') return false;
            break;
        default: break;
        }
    }
    return true;
}

} // namespace

// Matches the whole text exactly, case included, which is why ParseMove lowers its letters first.
// Anything else, such as "-", gives -1.
int NotationUtility::GetSquareIndex(std::string_view coord) {
    for (int i = 0; i < 64; ++i) {
        if (SquareToCoord[static_cast<std::size_t>(i)] == coord) return i;
    }
    return -1;
}

// Row lengths, kings and pawns are not checked, so text from outside should go through
// TryParseFEN. Slashes are skipped, because the square counter already runs on from one row to the
// next.
BoardPositionData NotationUtility::ParseFEN(std::string_view fen) {
    const std::vector<std::string_view> fields = SplitFields(fen);
    if (fields.size() < 4) throw std::invalid_argument("FEN needs at least four fields");

    BoardPositionData data;
    unsigned square = 0;
    for (const char c : fields[0]) {
        if (IsDigit(c)) {
            // Wrapping at 64 keeps the shift below in range however long the placement is; after a
            // full board the counter is back at 0.
            square = (square + static_cast<unsigned>(c - '0')) & 63U;
        } else if (IsAsciiLetter(c)) {
            const std::uint8_t type = LettersToPiece(ToLower(c));
            if (type == 0)
                throw std::invalid_argument(std::string("FEN holds an unknown piece letter: ") + c);
            // A letter that lowering changes was upper case, which means White.
            PieceBoard(data, type, c != ToLower(c)) |= std::uint64_t{1} << square;
            square = (square + 1) & 63U;
        }
    }
    // Anything but "w" is read as Black to move.
    data.sideToMove = fields[1] == "w" ? 1 : 0;
    // Rights are a set: a repeated letter cannot push the value past the 16 castling keys.
    for (const char c : fields[2]) data.Castling |= CastlingBit(c);
    const int enPassant = GetSquareIndex(fields[3]);
    // No square, shown by -1, is stored as 0, the board's own value for no en passant.
    data.EnPassant = enPassant < 0 ? 0 : static_cast<std::uint8_t>(enPassant);
    // Both clocks may be absent: the half-move clock then starts at 0 and the move number at 1. A
    // clock that is present but unreadable becomes 0.
    data.HalfMoveClock = fields.size() >= 5 ? ReadClock(fields[4]) : 0;
    data.FullMoveCounter = fields.size() >= 6 ? ReadClock(fields[5]) : 1;
    return data;
}

std::string NotationUtility::GenerateFEN(const ChessBoard& board) {
    return GenerateFEN(board.Save());
}

std::string NotationUtility::GenerateFEN(const ChessBoardData& boardData) {
    // Data with arrays of the wrong size cannot be indexed below, so the initial position is
    // returned in its place.
    if (boardData.bitboards.size() != 8 || boardData.boardPieces.size() != 64)
        return std::string(ChessBoard::FEN_INITIAL_POSITION);
    std::string fen;
    for (int row = 0; row < 8; ++row) {
        int empty = 0;
        for (int file = 0; file < 8; ++file) {
            const int square = row * 8 + file;
            const std::uint8_t piece = boardData.boardPieces[static_cast<std::size_t>(square)];
            // Codes outside pawn to king count as empty squares.
            if (piece < ChessPiece::Pawn || piece > ChessPiece::King) {
                ++empty;
                continue;
            }
            // The run of empty squares is written before the piece that ends it, and a run
            // reaching the edge after the loop: a lone pawn on file 4 gives "4p3".
            if (empty > 0) fen += static_cast<char>('0' + empty);
            empty = 0;
            // Piece codes start at 2 for the pawn, hence the offset. The piece array holds the
            // type only, so the colour comes from White's bitboard.
            char letter = Pieceletters[piece - 2];
            if (((boardData.bitboards[ChessPiece::White] >> square) & 1) != 0)
                letter = static_cast<char>(letter - 'a' + 'A');
            fen += letter;
        }
        if (empty > 0) fen += static_cast<char>('0' + empty);
        if (row < 7) fen += '/';
    }
    fen += boardData.sideToMove == 1 ? " w " : " b ";
    // Letters are added in the fixed order KQkq, whatever order an earlier FEN used.
    std::string rights;
    if ((boardData.Castling & 1) != 0) rights += 'K';
    if ((boardData.Castling & 2) != 0) rights += 'Q';
    if ((boardData.Castling & 4) != 0) rights += 'k';
    if ((boardData.Castling & 8) != 0) rights += 'q';
    fen += rights.empty() ? "- " : rights + " ";
    fen += boardData.enPassant == 0 ? std::string("- ")
                                    : std::string(SquareToCoord[boardData.enPassant & 63]) + " ";
    fen += std::to_string(boardData.HalfMoveClock) + " " + std::to_string(boardData.FullMoveCounter);
    return fen;
}

bool NotationUtility::IsValidFEN(std::string_view fen) {
    std::string reason;
    return IsValidFEN(fen, reason);
}

// The reason is overwritten on success as well, so no message from an earlier call remains.
bool NotationUtility::IsValidFEN(std::string_view fen, std::string& reason) {
    reason = FindFENFault(fen);
    return reason.empty();
}

std::optional<BoardPositionData> NotationUtility::TryParseFEN(std::string_view fen, std::string* reason) {
    std::string fault = FindFENFault(fen);
    if (!fault.empty()) {
        // The reason pointer is optional; callers that pass null learn only that the text was
        // refused.
        if (reason != nullptr) *reason = std::move(fault);
        return std::nullopt;
    }
    if (reason != nullptr) reason->clear();
    // A text that passed every check has four fields and known letters only: ParseFEN cannot throw here.
    return ParseFEN(fen);
}

// The checks build on each other: the placement must pass first because it fills the array that
// the castling and en-passant checks read. Only the first fault found is reported.
std::string NotationUtility::FindFENFault(std::string_view fen) {
    if (fen.empty()) return "the text is empty";
    std::vector<std::string_view> fields = SplitFields(fen);
    // Trailing blanks are harmless; a leading or doubled blank would shift the fields ParseFEN reads.
    while (!fields.empty() && fields.back().empty()) fields.pop_back();
    if (fields.size() < 4) return "fewer than four fields";
    for (const std::string_view field : fields) {
        if (field.empty()) return "a leading or doubled blank";
    }

    std::array<char, 64> squares{};
    if (const char* fault = ReadPlacement(fields[0], squares)) return fault;
    if (fields[1] != "w" && fields[1] != "b") return "the side to move is neither w nor b";

    const std::string_view castling = fields[2];
    if (castling.size() > 4) return "more than four castling letters";
    if (castling != "-" && castling.find_first_of("kKqQ") == std::string_view::npos)
        return "the castling field holds no right";
    if (!CastlingFits(castling, squares)) return "a castling right without its king and rook at home";

    if (fields[3] != "-") {
        const int square = GetSquareIndex(fields[3]);
        if (square < 0) return "the en-passant field is not a square";
        if (!EnPassantFits(square, fields[1] == "w", squares))
            return "the en-passant square " + std::string(fields[3]) + " cannot follow a double step";
    }

    // The side that just moved cannot have left its king attacked.
    ChessBoard board;
    // This must come last. ParseFEN can no longer throw, and both kings are known to be present
    // for the check test.
    board.FillData(ParseFEN(fen));
    if (board.InCheck(board.sideToMove ^ 1)) return "the side not to move is in check";
    return {};
}

} // namespace TorvaneEngine
