/*
 * Runs the move generator and the attack queries on small FEN positions and compares moves, order,
 * flags and counts with known values. The helpers generate into a list, cut it at the returned
 * last index and hand the moves back as UCI text or raw codes, which the tests then search or
 * filter by square or flag. The generated moves are pseudo-legal, and GetLegalMoves does the final
 * sorting out. Squares count from a8 as 0 to h1 as 63, so e1 is 60, and attack bitboards use the
 * same numbers as bit positions.
 */
#include "BoardChecks.h"

#include "engine/MoveUtility.h"

#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <vector>

namespace TorvaneEngine {
namespace {

using Testing::Loaded;

// Gives the generated moves as text in generator order. It also checks that the returned index and
// board.moveIndex agree, so each test that calls it covers that rule too.
std::vector<std::string> Generated(ChessBoard& board, bool quiets = true) {
    ChessBoard::MoveList list{};
    const int last = board.GenerateMoves(list, quiets);
    EXPECT_EQ(board.moveIndex, last);
    std::vector<std::string> moves;
    for (const std::uint16_t move : ChessBoard::GeneratedMoves(list, last))
        moves.push_back(MoveUtility::GetUCIMove(move));
    return moves;
}

std::vector<std::uint16_t> Codes(ChessBoard& board, bool quiets = true) {
    ChessBoard::MoveList list{};
    // The span points into the local list, so the moves have to be copied into the returned vector
    // before the list goes out of scope.
    const std::span<const std::uint16_t> moves =
        ChessBoard::GeneratedMoves(list, board.GenerateMoves(list, quiets));
    return {moves.begin(), moves.end()};
}

// Compares whole texts, so a promotion such as a7a8q is not found by asking for a7a8.
bool Contains(const std::vector<std::string>& moves, const std::string& move) {
    return std::find(moves.begin(), moves.end(), move) != moves.end();
}

TEST(MoveGeneration, StartPositionInTheFixedOrder) {
    ChessBoard board = Loaded("");
    // The comparison depends on order: pawns from the a-file to the h-file with the double step
    // before the single one, then the knights. That makes 16 pawn moves and 4 knight moves.
    const std::vector<std::string> expected = {"a2a4", "a2a3", "b2b4", "b2b3", "c2c4", "c2c3", "d2d4",
                                               "d2d3", "e2e4", "e2e3", "f2f4", "f2f3", "g2g4", "g2g3",
                                               "h2h4", "h2h3", "b1a3", "b1c3", "g1f3", "g1h3"};
    EXPECT_EQ(Generated(board), expected);
    EXPECT_TRUE(Generated(board, false).empty());
    // The index names the last move, not the count, so an empty list reads -1. The captures-only
    // call just above is the one that set it.
    EXPECT_EQ(board.moveIndex, -1);
}

TEST(MoveGeneration, TheGeneratedMovesAreTheEntriesUpToTheReturnedIndex) {
    ChessBoard board = Loaded("");
    ChessBoard::MoveList list{};
    // The filler is e7e5, a black move that cannot arise with White to move, so finding it below
    // would mean that the span reaches past the generated moves.
    list.fill(MoveUtility::Encode_move(12, 28, MoveFlag::Quiet)); // stale entries behind the generated ones
    const std::span<const std::uint16_t> moves =
        ChessBoard::GeneratedMoves(list, board.GenerateMoves(list, true));
    EXPECT_EQ(moves.size(), 20U);
    // The span is a view of the caller's list, not a copy, so generating into that list again
    // changes what the span shows.
    EXPECT_EQ(moves.data(), list.data());
    EXPECT_TRUE(ChessBoard::ContainsMove(moves, MoveUtility::Encode_move(52, 36, MoveFlag::Quiet)));
    EXPECT_FALSE(ChessBoard::ContainsMove(moves, MoveUtility::Encode_move(12, 28, MoveFlag::Quiet)));
    EXPECT_FALSE(ChessBoard::ContainsMove(moves, 0));
    EXPECT_TRUE(ChessBoard::GeneratedMoves(list, board.GenerateMoves(list, false)).empty());
    // An index beyond the end is cut to the list's length instead of giving a span that reads
    // outside it.
    EXPECT_EQ(ChessBoard::GeneratedMoves(list, ChessBoard::MOVES_LENGTH + 5).size(),
              static_cast<std::size_t>(ChessBoard::MOVES_LENGTH));
}

TEST(MoveGeneration, TrickyPositionHas48LegalMoves) {
    ChessBoard board = Loaded(std::string(ChessBoard::FEN_TRICKY_POSITION));
    const std::vector<std::uint16_t> pseudo = Codes(board);
    EXPECT_EQ(MoveUtility::GetLegalMoves(pseudo, board).size(), 48U);
    EXPECT_TRUE(MoveUtility::GetLegalMoves({}, board).empty());
    // e1's moves: two steps and both castlings.
    EXPECT_EQ(MoveUtility::GetPieceMoves(pseudo, board, 60).size(), 4U);
    // This overload picks moves by a predicate on the code where the one above picks by
    // from-square; both start from the same pseudo-legal list.
    const auto captures = MoveUtility::GetPieceMoves(pseudo, board, [](std::uint16_t move) {
        return MoveUtility::Is_Capture(MoveUtility::Get_flag(move));
    });
    EXPECT_EQ(captures.size(), 8U);
}

TEST(MoveGeneration, DoubleCheckGivesOnlyKingMoves) {
    ChessBoard board = Loaded("4k3/8/8/8/8/5n2/8/R3K2r w Q - 0 1");
    const std::vector<std::string> moves = Generated(board);
    // Without this an empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(moves.empty());
    // The f3 knight and the h1 rook both give check, and no single capture or block answers two
    // checks. The generator itself therefore has to leave out the a1 rook's moves.
    for (const std::string& move : moves) EXPECT_EQ(move.substr(0, 2), "e1") << move;
    EXPECT_FALSE(Contains(moves, "e1c1"));
}

// The king's start, crossing and target squares must be free of attack, while b1 is crossed by the
// rook alone. The moves are looked up before any legality filter, so the generator has to apply
// these rules itself.
TEST(MoveGeneration, CastlingNeedsSafePassageButB1MayBeAttacked) {
    struct Case {
        const char* fen;
        bool kingSide, queenSide;
    };
    const Case cases[] = {
        {"4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", true, true},
        {"4k3/8/8/8/8/8/6b1/R3K2R w KQ - 0 1", false, true},  // f1 attacked
        {"1r2k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", true, true},   // only b1 attacked
        {"2r1k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", true, false},  // c1 attacked
        {"4k3/8/8/8/8/8/8/RN2K1NR w KQ - 0 1", false, false}, // blocked
        {"4k3/8/8/8/8/8/8/R3K2R w - - 0 1", false, false},    // no rights
        {"4k3/8/8/8/1b6/8/8/R3K2R w KQ - 0 1", false, false}, // in check
        {"r3k2r/8/8/8/8/8/8/4K3 b kq - 0 1", true, true},
        {"r3k2r/8/8/8/8/8/8/4KR2 b kq - 0 1", false, true}, // f8 attacked
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        ChessBoard board = Loaded(c.fen);
        const std::vector<std::string> moves = Generated(board);
        const std::string king = board.sideToMove == ChessPiece::White ? "e1" : "e8";
        const std::string rank = board.sideToMove == ChessPiece::White ? "1" : "8";
        // Castling is written as the king's two-square step, so this builds e1g1 for White or e8g8
        // for Black.
        EXPECT_EQ(Contains(moves, std::string(king).append("g").append(rank)), c.kingSide);
        EXPECT_EQ(Contains(moves, std::string(king).append("c").append(rank)), c.queenSide);
    }
}

TEST(MoveGeneration, PromotionsQuietFirstThenCaptures) {
    ChessBoard board = Loaded("1n2k3/P7/8/8/8/8/8/4K3 w - - 0 1");
    const std::vector<std::uint16_t> moves = Codes(board);
    std::vector<std::uint16_t> fromA7;
    for (const std::uint16_t move : moves) {
        // The king's moves are in the list as well, so the pawn's are picked out by its square,
        // a7, which is 8.
        if (MoveUtility::Get_square_from(move) == 8) fromA7.push_back(move);
    }
    ASSERT_EQ(fromA7.size(), 8U);
    for (int i = 0; i < 8; ++i) {
        // The expected flag values run 4 to 7 for the quiet promotions and 9 to 12 for the
        // capturing ones: i = 3 gives 7 and i = 4 gives 9, skipping 8. The target is a8 (0) for
        // the first four and b8 (1) for the rest.
        EXPECT_EQ(ToIndex(MoveUtility::Get_flag(fromA7[static_cast<std::size_t>(i)])), i < 4 ? 4 + i : 5 + i);
        EXPECT_EQ(MoveUtility::Get_square_to(fromA7[static_cast<std::size_t>(i)]), i < 4 ? 0 : 1);
    }
    // Captures only: the four capturing promotions, none of the quiet ones.
    const std::vector<std::uint16_t> captures = Codes(board, false);
    EXPECT_EQ(captures.size(), 4U);
}

TEST(MoveGeneration, EnPassantOnlyBesideTheSquareAndAlsoAmongCaptures) {
    ChessBoard board = Loaded("4k3/8/8/3Pp3/8/8/8/4K3 w - e6 0 1");
    const std::vector<std::string> captures = Generated(board, false);
    // The target square e6 is empty, yet the move has to appear when quiet moves are left out.
    EXPECT_EQ(captures, std::vector<std::string>{"d5e6"});
    EXPECT_EQ(MoveUtility::Get_flag(Codes(board, false).front()), MoveFlag::EnPassant);

    // Only pawns on d5 or f5 could take on e6, so the c5 pawn gets no capture although the square
    // is set.
    ChessBoard far = Loaded("4k3/8/8/2P1p3/8/8/8/4K3 w - e6 0 1");
    EXPECT_TRUE(Generated(far, false).empty());
}

TEST(MoveGeneration, AttackQueries) {
    ChessBoard board = Loaded("4k3/8/8/8/1b6/8/3P4/r3K3 w - - 0 1");
    // The colour names the side under attack, not the attacker: asking for White returns the black
    // rook on a1, bit 56.
    EXPECT_EQ(board.GetKingAttackers(ChessPiece::White), std::uint64_t{1} << 56);
    EXPECT_TRUE(board.InCheck(ChessPiece::White));
    EXPECT_FALSE(board.InCheck(ChessPiece::Black));
    // The d2 pawn blocks the b4 bishop and is itself found as an attacker of c3.
    EXPECT_EQ(board.GetAttackersForSquare(60, ChessPiece::White), std::uint64_t{1} << 56);
    EXPECT_EQ(board.GetAttackersForSquare(42, ChessPiece::Black), std::uint64_t{1} << 51);
    // A side without a king reads square 0 (a8) as its king square.
    ChessBoard kingless = Loaded("8/r7/8/8/8/8/8/4K3 w - - 0 1");
    // The a7 rook reaches a8 but belongs to Black itself, so it does not count as an attacker.
    EXPECT_EQ(kingless.GetKingAttackers(ChessPiece::Black), 0U);
    kingless.LoadPosition("1R6/8/8/8/8/8/8/4K3 w - - 0 1");
    EXPECT_EQ(kingless.GetKingAttackers(ChessPiece::Black), std::uint64_t{1} << 1);
}

// More pseudo-legal moves than a list holds: the generator stops at the list's end instead of writing past
// it (the list is an exact-size heap block, so AddressSanitizer would see any overflow).
TEST(MoveGeneration, NeverWritesPastTheList) {
    ChessBoard board = Loaded("2QQQQQ1/1Q5Q/Q6Q/Q6Q/3Q4/Q6Q/Q6Q/kQQ1QQ1K w - - 0 1");
    auto list = std::make_unique<std::uint16_t[]>(ChessBoard::MOVES_LENGTH);
    // The span has a fixed extent, so the count given here must equal MOVES_LENGTH and has to
    // change along with it.
    const int last =
        board.GenerateMoves(std::span<std::uint16_t, ChessBoard::MOVES_LENGTH>(list.get(), 256), true);
    // A full list ends at index 255, one below its length, and moveIndex stops at the same place.
    EXPECT_EQ(last, ChessBoard::MOVES_LENGTH - 1);
    EXPECT_EQ(board.moveIndex, ChessBoard::MOVES_LENGTH - 1);
}

} // namespace
} // namespace TorvaneEngine
