/*
 * Counts the move sequences of a given depth from many positions and compares the totals with
 * known numbers, which exposes errors in generating, making or unmaking moves. PerftUtility does
 * the plain counting. CheckedPerft and CompareMakePaths walk the same kind of tree on one board
 * and compare its state around the moves: the first checks consistency and exact restoring, the
 * second that MakeGeneratedMove does what MakeMove does. Both depend on a move being taken back
 * before its next sibling is tried.
 */
#include "BoardChecks.h"

#include "engine/ChessBoardMoves.h"
#include "engine/MoveUtility.h"
#include "engine/NotationUtility.h"
#include "engine/PerftSuite.h"
#include "engine/PerftUtility.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <numeric>

namespace TorvaneEngine::Perft {
namespace {

using Testing::Consistent;
using Testing::SameLiveState;

// Deeper counts run in the slow suite (DeepPerftTest.cpp).
constexpr int SUITE_DEPTH = 4;

// Uses a new PerftUtility per call, so no count can lean on an earlier one. The last argument
// leaves out the per-move results, as the total is enough here.
std::uint64_t Count(const std::string& fen, int depth) {
    auto perft = std::make_unique<PerftUtility>();
    return perft->Perft(fen, depth, false).NodesSearched;
}

TEST(PerftSuite, HoldsThe126PublishedPositions) {
    const auto& tests = PerftSuite::PerftTests();
    // The entries are read by index below and in later tests, so a wrong size ends this test at
    // once.
    ASSERT_EQ(tests.size(), 126U);
    // The text before the first semicolon is kept as it is, including its trailing blank.
    EXPECT_EQ(tests[0].fen, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 ");
    const std::vector<std::pair<int, std::uint64_t>> start = {{1, 20},     {2, 400},     {3, 8902},
                                                              {4, 197281}, {5, 4865609}, {6, 119060324}};
    EXPECT_EQ(tests[0].expectedResults, start);
    // Searching backwards from position 0 can match at the start alone, so this asks whether the
    // text begins with the tricky position. The suite's text may go on after it.
    EXPECT_EQ(tests[1].fen.rfind(ChessBoard::FEN_TRICKY_POSITION, 0), 0U);
    EXPECT_EQ(tests[1].expectedResults.back(), (std::pair<int, std::uint64_t>{5, 193690690}));
    for (const auto& test : tests) {
        EXPECT_TRUE(NotationUtility::IsValidFEN(test.fen)) << test.fen;
        // Later tests read the second and third counts by index and rely on there being that many.
        EXPECT_GE(test.expectedResults.size(), 5U) << test.fen;
    }
    // The parser skips empty lines, lines without ';' and malformed fields.
    const auto parsed =
        PerftSuite::Parse("\r\nno counts here\r\n8/8/8/8/8/8/8/K1k5 w - - 0 1 ;D1 3 ;Dx 4\r\n");
    ASSERT_EQ(parsed.size(), 1U);
    EXPECT_EQ(parsed[0].expectedResults, (std::vector<std::pair<int, std::uint64_t>>{{1, 3}}));
}

// The parameter is the position's index in the suite, so each position runs and fails as a test of
// its own.
class SuitePosition : public ::testing::TestWithParam<std::size_t> {};

TEST_P(SuitePosition, ReproducesItsCountsToTheDefaultDepth) {
    const PerftSuiteTest& test = PerftSuite::PerftTests()[GetParam()];
    // One object serves all depths of a position, so anything it kept from a shallower run must
    // not disturb the next.
    auto perft = std::make_unique<PerftUtility>();
    for (const auto& [depth, expected] : test.expectedResults) {
        if (depth > SUITE_DEPTH) continue;
        EXPECT_EQ(perft->Perft(test.fen, depth, false).NodesSearched, expected)
            << test.fen << " depth " << depth;
    }
}

// The range leaves out its end and gives 0 to 125. Its limit has to follow the suite size asserted
// above.
INSTANTIATE_TEST_SUITE_P(All, SuitePosition, ::testing::Range<std::size_t>(0, 126));

TEST(Perft, SpecialPositions) {
    struct Case {
        const char* name;
        const char* fen;
        int depth;
        std::uint64_t nodes;
    };
    // In the second en-passant row, c5 taking d6 removes the d5 pawn and opens the diagonal from
    // f7 to the king on b3. In the third, the capture clears both pawns from rank 4, between the
    // a4 king and the h4 queen. Mate and stalemate have no moves and count 0 at depth 1, whereas
    // depth 0 counts the position itself as 1.
    const Case cases[] = {
        {"218 legal moves", "R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNN1KB1 w - - 0 1", 1, 218},
        {"en passant gives a discovered check", "8/8/1k6/2b5/2pP4/8/5K2/8 b - d3 0 1", 4, 13931},
        {"en passant would expose the king", "8/5bk1/8/2Pp4/8/1K6/8/8 w - d6 0 1", 4, 9287},
        {"en passant along a rank", "8/8/8/8/k2Pp2Q/8/8/3K4 b - d3 0 1", 4, 20471},
        {"checkmated", "rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3", 1, 0},
        {"stalemated", "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", 1, 0},
        {"depth 0", "", 0, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(Count(c.fen, c.depth), c.nodes) << c.name;
    // A depth outside the range from 0 to MAX_DEPTH gives 0 instead of being cut to the nearest
    // limit.
    EXPECT_EQ(Count("", -1), 0U);
    EXPECT_EQ(Count("", PerftUtility::MAX_DEPTH + 1), 0U);
}

TEST(Perft, EnPassantDiscoveredCheckIsFoundAndGivesCheck) {
    ChessBoard board;
    board.LoadPosition("8/8/1k6/2b5/2pP4/8/5K2/8 b - d3 0 1");
    const std::uint16_t move = MoveUtility::ParseLegalMove(board, "c4d3");
    ASSERT_EQ(MoveUtility::Get_flag(move), MoveFlag::EnPassant);
    ASSERT_TRUE(board.MakeMove(move));
    EXPECT_TRUE(board.InCheck(ChessPiece::White));
    // Taking on d3 removes the pawn from d4, which opens the line from the c5 bishop (26) to the
    // f2 king. The capturing pawn itself gives no check, so one bit is expected.
    EXPECT_EQ(board.GetKingAttackers(ChessPiece::White), std::uint64_t{1} << 26);
    EXPECT_TRUE(Consistent(board));
}

TEST(Perft, CollectedRootMovesAddUpToTheTotal) {
    auto perft = std::make_unique<PerftUtility>();
    const PerftResults results = perft->Perft(std::string(ChessBoard::FEN_TRICKY_POSITION), 2, true);
    EXPECT_EQ(results.NodesSearched, 2039U);
    ASSERT_EQ(results.Results.size(), 48U);
    // The start value is 64 bits wide because accumulate adds in the type of that value.
    const std::uint64_t sum =
        std::accumulate(results.Results.begin(), results.Results.end(), std::uint64_t{0},
                        [](std::uint64_t total, const PerftNode& node) { return total + node.NodesCount; });
    EXPECT_EQ(sum, results.NodesSearched);
    EXPECT_EQ(results.Results.front().MoveCoord, "e1d1");
    // Without the collecting flag the total is still counted, but the list stays empty.
    EXPECT_EQ(perft->Perft("", 1, false).Results.size(), 0U);
}

// Perft that checks the board at every node: both keys equal a fresh computation, bitboards agree with
// the piece array, and every unmake restores the board exactly.
class CheckedPerft {
public:
    explicit CheckedPerft(const std::string& fen) { m_board.LoadPosition(fen); }

    // Returns the number of leaves below the current board and leaves that board as it found it,
    // unless a check failed on the way.
    std::uint64_t Run(int depth) {
        // Done before the depth test, so that the leaves are checked too.
        if (!Consistent(m_board)) {
            ADD_FAILURE() << NotationUtility::GenerateFEN(m_board);
            return 0;
        }
        if (depth == 0) return 1;
        // Each level needs a list of its own, since the recursion generates moves while this loop
        // is still reading.
        ChessBoard::MoveList moves{};
        const int last = m_board.GenerateMoves(moves, true);
        std::uint64_t nodes = 0;
        for (int i = 0; i <= last; ++i) {
            const std::uint16_t move = moves[static_cast<std::size_t>(i)];
            const ChessBoard before = m_board;
            // A refused move leaves its own king in check, and MakeMove has already put the board
            // back. Unmaking it here would take back an earlier move.
            if (!m_board.MakeMove(move)) {
                EXPECT_TRUE(SameLiveState(m_board, before)) << MoveUtility::GetUCIMove(move);
                continue;
            }
            nodes += Run(depth - 1);
            EXPECT_TRUE(m_board.UnMakeMove(move));
            const ::testing::AssertionResult same = SameLiveState(m_board, before);
            if (!same) {
                ADD_FAILURE() << same.message() << " after " << MoveUtility::GetUCIMove(move) << " in "
                              << NotationUtility::GenerateFEN(before);
                // The remaining moves belong to the old position, so going on with a board that
                // was not restored would just produce follow-up errors.
                return nodes;
            }
        }
        return nodes;
    }

private:
    ChessBoard m_board;
};

// What a make changes, compared between the two paths.
struct MadeState {
    std::array<std::uint8_t, 64> pieces;
    std::array<std::uint64_t, 8> bitboards;
    std::uint8_t side, castling, enPassant;
    std::int32_t halfMoves, fullMoves;
    std::uint64_t hash, pawnHash;
    int records, captures;
    // Compares all members, so a field added later joins in by itself once Of fills it.
    bool operator==(const MadeState&) const = default;

    // The values are matched to the fields by position. The order must follow the declarations,
    // since swapping two neighbours of the same type, such as side and castling, would still
    // compile.
    static MadeState Of(const ChessBoard& b) {
        return {b.boardPieces, b.bitboards,          b.sideToMove,         b.Castling,
                b.enPassant,   b.HalfMoveClock,      b.FullMoveCounter,    b.hash,
                b.hash_pawns,  b.board_record_index, b.board_capture_index};
    }
};

// The trusted path of generated moves gives MakeMove's answer and MakeMove's board for every move of a tree.
std::uint64_t CompareMakePaths(ChessBoard& board, int depth) {
    if (depth == 0) return 1;
    ChessBoard::MoveList moves{};
    const int last = board.GenerateMoves(moves, true);
    // Taken once for the position, before any move is made. It serves all moves of the loop
    // because the board is back in this position whenever the next one is tried.
    const ChessBoard::MoveContext context = board.GetMoveContext();
    std::uint64_t nodes = 0;
    for (const std::uint16_t move : ChessBoard::GeneratedMoves(moves, last)) {
        const MadeState before = MadeState::Of(board);
        const bool outside = board.MakeMove(move);
        const MadeState afterOutside = MadeState::Of(board);
        // The second path must start from the same board. A refused move needs no undoing here.
        if (outside) board.UnMakeMove(move);
        const bool trusted = board.MakeGeneratedMove(move, context);
        EXPECT_EQ(trusted, outside) << MoveUtility::GetUCIMove(move) << " in "
                                    << NotationUtility::GenerateFEN(board);
        // Refused moves are compared as well: both paths must then leave the same board behind.
        EXPECT_TRUE(MadeState::Of(board) == afterOutside) << MoveUtility::GetUCIMove(move);
        if (!trusted) continue;
        nodes += CompareMakePaths(board, depth - 1);
        // Undoes MakeGeneratedMove, while UnMakeMove above is paired with MakeMove. The comparison
        // that follows holds it to the same exact restoring.
        board.TakeBackMove(move);
        EXPECT_TRUE(MadeState::Of(board) == before) << MoveUtility::GetUCIMove(move);
        // Stops at the first failure, as a board that is off would make the rest of the tree fail
        // too.
        if (::testing::Test::HasFailure()) return nodes;
    }
    return nodes;
}

TEST(Perft, TheTrustedPathAgreesWithMakeMove) {
    const auto& tests = PerftSuite::PerftTests();
    for (const auto& test : tests) {
        auto board = std::make_unique<ChessBoard>();
        board->LoadPosition(test.fen);
        // Index 1 holds the depth 2 entry, for example 400 for the start position, so the walk is
        // checked against the known count as well.
        EXPECT_EQ(CompareMakePaths(*board, 2), test.expectedResults[1].second) << test.fen;
        if (HasFailure()) return;
    }
    // Pins, checks and en-passant captures in every form.
    for (const char* fen : {"8/8/1k6/2b5/2pP4/8/5K2/8 b - d3 0 1", "4k3/8/8/K2pP2r/8/8/8/8 w - d6 0 1",
                            "4k2b/8/8/3pP3/8/8/1K6/8 w - d6 0 1", "3qk3/8/8/3pP3/8/8/8/3K4 w - d6 0 1",
                            "8/8/8/3pP3/3K4/8/8/7k w - d6 0 1",
                            "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"}) {
        auto board = std::make_unique<ChessBoard>();
        board->LoadPosition(fen);
        CompareMakePaths(*board, 3);
        EXPECT_FALSE(HasFailure()) << fen;
    }
}

TEST(Perft, InvariantsHoldAtEveryNode) {
    const auto& tests = PerftSuite::PerftTests();
    // Takes every fifth position, 26 in all, because copying and checking the board at each node
    // costs far more than plain counting.
    for (std::size_t i = 0; i < tests.size(); i += 5) {
        // The depth is read from the entry along with its count, so the two always belong
        // together.
        const auto& [depth, expected] = tests[i].expectedResults[2];
        auto checked = std::make_unique<CheckedPerft>(tests[i].fen);
        EXPECT_EQ(checked->Run(depth), expected) << tests[i].fen;
        if (HasFailure()) return;
    }
    auto tricky = std::make_unique<CheckedPerft>(std::string(ChessBoard::FEN_TRICKY_POSITION));
    EXPECT_EQ(tricky->Run(3), 97862U);
    auto special = std::make_unique<CheckedPerft>("8/8/1k6/2b5/2pP4/8/5K2/8 b - d3 0 1");
    EXPECT_EQ(special->Run(3), 1928U);
}

} // namespace
} // namespace TorvaneEngine::Perft
