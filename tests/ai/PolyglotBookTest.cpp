/*
 * Tests the opening book from raw bytes to a playable move. The helpers build book images in
 * memory, which OpenBook or ReadBookEntries then parse; ComputePolyglotHash supplies the key of a
 * board, and GetBookMove picks among the entries with that key and turns the choice into an engine
 * move. Wherever no usable move exists the answer is 0. The random source is seeded through a
 * static method before choices are compared, so the order of the draws after seeding matters.
 */
#include "ai/polyglot/PolyglotBook.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/ChessBoard.h"
#include "engine/EngineLog.h"
#include "engine/MoveUtility.h"

namespace TorvaneEngine::AI::Polyglot {
namespace {

// The fields of a book entry that these tests vary; MakeBook fills in the rest of the 16 bytes.
struct Record {
    std::uint64_t key;
    std::uint16_t move;
    std::uint16_t weight;
};

// Appends the lowest count bytes of value, most significant first. For 0x0A0B and a count of 2,
// the shift by 8 gives 0x0A and the shift by 0 gives 0x0B; the cast drops everything above the
// wanted byte.
void PutBigEndian(std::vector<std::uint8_t>& bytes, std::uint64_t value, int count) {
    for (int i = count - 1; i >= 0; --i) {
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

// Serialises the records in the order given, each as 8 + 2 + 2 + 4 = 16 bytes.
std::vector<std::uint8_t> MakeBook(const std::vector<Record>& records) {
    std::vector<std::uint8_t> bytes;
    for (const Record& record : records) {
        PutBigEndian(bytes, record.key, 8);
        PutBigEndian(bytes, record.move, 2);
        PutBigEndian(bytes, record.weight, 2);
        // The format's last four bytes play no part in these tests, but they must be there or
        // every following entry would be read from the wrong offset.
        PutBigEndian(bytes, 0, 4);
    }
    return bytes;
}

// Polyglot move layout: to square in bits 0-5, from square in bits 6-11, a1 = 0.
constexpr std::uint16_t BookMove(int from, int to, int promotion = 0) {
    // For e2e4 the squares are 12 and 28, so the result is 28 + 12 * 64 = 796. The promotion piece
    // sits above bit 11, where 4 means a queen.
    return static_cast<std::uint16_t>(to | (from << 6) | (promotion << 12));
}
// Counts from a1 along the ranks: e2 is 4 + 8 * 1 = 12. The engine's own moves are obtained from
// MoveUtility instead of from these numbers.
constexpr int Sq(char file, char rank) {
    return (file - 'a') + 8 * (rank - '1');
}

// Plays UCI moves on the board, stopping at the first one that is not legal. A failed assertion
// leaves only this function, so the calling test carries on with the position reached so far.
void Play(ChessBoard& board, const std::vector<std::string>& moves) {
    for (const std::string& text : moves) {
        const std::uint16_t move = MoveUtility::ParseLegalMove(board, text);
        ASSERT_NE(move, 0) << text;
        ASSERT_TRUE(board.MakeMove(move)) << text;
    }
}

// Lives at namespace scope because the log sink below is a lambda without captures.
std::vector<std::string> g_logLines;

TEST(PolyglotBookTest, OpeningADamagedOrEmptyBookLogsAWarning) {
    const std::uint16_t e2e4 = BookMove(Sq('e', '2'), Sq('e', '4'));
    std::vector<std::uint8_t> stray = MakeBook({{1, e2e4, 1}});
    stray.push_back(0xFF);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::vector<std::string> warnings; // parts of the expected lines, in order
    };
    const Case cases[] = {
        {"whole entries", MakeBook({{1, e2e4, 1}, {2, e2e4, 1}}), {}},
        {"a stray byte", stray, {"17 bytes are not a whole number of 16-byte entries; the last 1 bytes"}},
        {"only empty moves", MakeBook({{1, 0, 1}}), {"holds no entries"}},
        {"no bytes", {}, {"holds no entries"}},
        {"a part of one entry", std::vector<std::uint8_t>(15, 1), {"15 bytes", "holds no entries"}},
    };
    EngineLog::SetSink([](std::string_view line) { g_logLines.emplace_back(line); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The sink only appends, so lines from the previous case have to go before the next book
        // is opened.
        g_logLines.clear();
        PolyglotBook book;
        book.OpenBook(c.bytes, -1);
        // The sizes must agree before the loop indexes both lists; this also proves that a good
        // book logs nothing.
        ASSERT_EQ(g_logLines.size(), c.warnings.size());
        for (std::size_t i = 0; i < c.warnings.size(); ++i) {
            EXPECT_NE(g_logLines[i].find("Warning"), std::string::npos) << g_logLines[i];
            EXPECT_NE(g_logLines[i].find(c.warnings[i]), std::string::npos) << g_logLines[i];
        }
    }
    // Detaches the collector so that later tests do not write into g_logLines.
    EngineLog::SetSink(nullptr);
}

// The move lists are chosen for the parts of the key that are easy to get wrong. The format counts
// an en passant file only if a pawn stands ready to capture: not after e2e4, but after f7f5 with a
// white pawn on e5. King moves and a1a3 take away castling rights, and b4c3 is itself an en
// passant capture.
TEST(PolyglotBookTest, KeysMatchThePublishedTestPositions) {
    struct Case {
        std::vector<std::string> moves;
        std::uint64_t key;
    };
    const std::vector<Case> cases = {
        {{}, 0x463B96181691FC9CULL},
        {{"e2e4"}, 0x823C9B50FD114196ULL},
        {{"e2e4", "d7d5"}, 0x0756B94461C50FB0ULL},
        {{"e2e4", "d7d5", "e4e5"}, 0x662FAFB965DB29D4ULL},
        {{"e2e4", "d7d5", "e4e5", "f7f5"}, 0x22A48B5A8E47FF78ULL},
        {{"e2e4", "d7d5", "e4e5", "f7f5", "e1e2"}, 0x652A607CA3F242C1ULL},
        {{"e2e4", "d7d5", "e4e5", "f7f5", "e1e2", "e8f7"}, 0x00FDD303C946BDD9ULL},
        {{"a2a4", "b7b5", "h2h4", "b5b4", "c2c4"}, 0x3C8123EA7B067637ULL},
        {{"a2a4", "b7b5", "h2h4", "b5b4", "c2c4", "b4c3", "a1a3"}, 0x5C3F9B829B279560ULL},
    };
    // Each case replays its moves from the starting position on a new board, so one wrong key
    // cannot spoil the next.
    for (const Case& c : cases) {
        ChessBoard board;
        board.LoadPosition();
        Play(board, c.moves);
        EXPECT_EQ(PolyglotBook::ComputePolyglotHash(board), c.key) << c.moves.size() << " moves";
    }
}

TEST(PolyglotBookTest, ReadsWholeBigEndianRecordsAndDropsEmptyMoves) {
    const std::uint16_t e2e4 = BookMove(Sq('e', '2'), Sq('e', '4'));
    std::vector<std::uint8_t> bytes = MakeBook({{0x0102030405060708ULL, e2e4, 0x0A0B}});
    bytes.push_back(0xFF); // 17 bytes: one whole record and a stray byte
    const auto entries = PolyglotBook::ReadBookEntries(bytes, 0);
    ASSERT_EQ(entries.size(), 1U);
    // Eight different bytes reveal any swap in the byte order, which a symmetrical value would
    // hide.
    EXPECT_EQ(entries[0].key, 0x0102030405060708ULL);
    EXPECT_EQ(entries[0].move.move_data, e2e4);
    EXPECT_EQ(entries[0].weight, 0x0A0B);
    EXPECT_EQ(entries[0].move.ToUCINotation(), "e2e4");
    EXPECT_EQ(PolyglotMove{BookMove(Sq('a', '7'), Sq('a', '8'), 4)}.ToUCINotation(), "a7a8q");

    // A record whose move is 0 is read but not kept; the limit counts records read.
    const auto withEmpty =
        MakeBook({{1, e2e4, 1}, {2, 0, 5}, {3, e2e4, 1}, {4, e2e4, 1}, {5, e2e4, 1}, {6, e2e4, 1}});
    EXPECT_EQ(PolyglotBook::ReadBookEntries(withEmpty, 0).size(), 5U);
    PolyglotBook book;
    const struct {
        int limit;
        // Zero, a negative limit and a limit beyond the end of the book all keep the five
        // non-empty records.
        std::size_t count;
    } limits[] = {{5, 3}, {4, 3}, {0, 5}, {-1, 5}, {100, 5}};
    for (const auto& limit : limits) {
        book.OpenBook(withEmpty, limit.limit);
        EXPECT_EQ(static_cast<std::size_t>(book.Count()), limit.count) << limit.limit;
    }
}

// With a factor of 0.6 each weight moves 60% of the way to the mean. The mean here is 20, so 10
// becomes 10 + 0.6 * 10 = 16, 30 becomes 24 and 20 stays put.
TEST(PolyglotBookTest, SmoothingPullsWeightsTowardsTheirMean) {
    std::vector<int> weights = {10, 20, 30};
    PolyglotBook::SmoothWeights(weights, 0.6);
    EXPECT_EQ(weights, (std::vector<int>{16, 20, 24}));
    std::vector<int> empty;
    PolyglotBook::SmoothWeights(empty, 0.6);
    EXPECT_TRUE(empty.empty());
    // With nothing to choose from, the index is -1, which callers must check before using it as a
    // subscript.
    EXPECT_EQ(PolyglotBook::GetRandomEntryIndex({}), -1);
}

TEST(PolyglotBookTest, BookMovesAreLegalEngineMoves) {
    ChessBoard board;
    // Only kings, rooks and pawns are on the board, so White can castle to either side at once and
    // one key serves all the cases.
    board.LoadPosition("r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQkq - 0 1");
    const std::uint64_t key = PolyglotBook::ComputePolyglotHash(board);
    PolyglotBook::SeedRandom(12345);
    PolyglotBook book;

    // King-takes-rook castling comes back as the engine's castling move e1g1.
    book.OpenBook(MakeBook({{key, BookMove(Sq('e', '1'), Sq('h', '1')), 10}}), -1);
    EXPECT_EQ(book.GetBookMove(board, SelectionMode::Weighted), MoveUtility::ParseLegalMove(board, "e1g1"));
    // The top four bits of an engine move hold its kind: 2 is castling on the king's side and 3,
    // below, on the queen's side. A plain king move to g1 would look the same in UCI text but
    // would leave the rook behind.
    EXPECT_EQ(book.GetBookMove(board, SelectionMode::Weighted) >> 12, 2);
    book.OpenBook(MakeBook({{key, BookMove(Sq('e', '1'), Sq('a', '1')), 10}}), -1);
    EXPECT_EQ(book.GetBookMove(board, SelectionMode::Random) >> 12, 3);

    // A move that is not legal here (a rook jumping its own pawn) is never handed out.
    const std::uint64_t hashBefore = board.hash;
    book.OpenBook(MakeBook({{key, BookMove(Sq('a', '1'), Sq('a', '5')), 10}}), -1);
    EXPECT_EQ(book.GetBookMove(board, SelectionMode::Weighted), 0);
    // Rejecting the book move must leave the caller's board as it was, whatever was tried on it to
    // test legality.
    EXPECT_EQ(board.hash, hashBefore);

    // Unknown position and empty book give 0.
    book.OpenBook(MakeBook({{key ^ 1, BookMove(Sq('a', '2'), Sq('a', '3')), 10}}), -1);
    // Flipping a single bit of the key is enough to make the position unknown, even though a2a3
    // would be legal here.
    EXPECT_EQ(book.GetBookMove(board, SelectionMode::Weighted), 0);
    book.OpenBook({}, -1);
    EXPECT_EQ(book.GetBookMove(board, SelectionMode::Random), 0);
}

// The third entry belongs to another key and has by far the largest weight, so a lookup that let
// it through would show at once in the draws.
TEST(PolyglotBookTest, WeightedChoiceFollowsTheSmoothedWeights) {
    ChessBoard board;
    board.LoadPosition();
    const std::uint64_t key = PolyglotBook::ComputePolyglotHash(board);
    PolyglotBook book;
    book.OpenBook(MakeBook({{key, BookMove(Sq('e', '2'), Sq('e', '4')), 90},
                            {key, BookMove(Sq('d', '2'), Sq('d', '4')), 10},
                            {key + 1, BookMove(Sq('c', '2'), Sq('c', '4')), 1000}}),
                  -1);
    ASSERT_EQ(book.FindEntries(board).size(), 2U);
    // Smoothed 90/10 becomes 66/34.
    PolyglotBook::SeedRandom(7);
    int e4 = 0;
    constexpr int DRAWS = 2000;
    const std::uint16_t e2e4 = MoveUtility::ParseLegalMove(board, "e2e4");
    for (int i = 0; i < DRAWS; ++i) {
        const std::uint16_t move = book.GetBookMove(board, SelectionMode::Weighted);
        // Both moves are legal, so a 0 here would mean that the choice or its conversion had
        // failed.
        ASSERT_TRUE(move == e2e4 || move == MoveUtility::ParseLegalMove(board, "d2d4"));
        e4 += move == e2e4 ? 1 : 0;
    }
    // With 2000 draws the standard deviation of the share is about 0.011, so 0.04 leaves room for
    // chance, while the unsmoothed share of 0.90 would still fail.
    EXPECT_NEAR(static_cast<double>(e4) / DRAWS, 0.66, 0.04);

    // The same seed repeats the same choices.
    PolyglotBook::SeedRandom(99);
    const std::uint16_t first = book.GetBookMove(board, SelectionMode::Weighted);
    const std::uint16_t second = book.GetBookMove(board, SelectionMode::Random);
    PolyglotBook::SeedRandom(99);
    // The modes are called in the same order as before, because both draw from the one seeded
    // source.
    EXPECT_EQ(book.GetBookMove(board, SelectionMode::Weighted), first);
    EXPECT_EQ(book.GetBookMove(board, SelectionMode::Random), second);
}

} // namespace
} // namespace TorvaneEngine::AI::Polyglot
