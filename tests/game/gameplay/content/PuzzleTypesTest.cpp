/*
 * Checks the puzzle data types on small hand-made inputs: a puzzle's own rules, searching and
 * parsing a collection, the packed move code, and the choice of collection file by difficulty.
 * Text from a file becomes a GamePuzzle, and LoadPuzzleBinaryMoves turns its move texts into
 * engine codes tagged with the mover's colour. The tests fix what happens to bad input at each
 * stage: wrong fields fall back to defaults, failed searches give an empty puzzle or -1, and an
 * unreadable move keeps its slot in the line.
 */
#include "game/gameplay/puzzles/GamePuzzle.h"
#include "game/gameplay/puzzles/GamePuzzleCollection.h"
#include "game/gameplay/puzzles/PuzzleMove.h"
#include "game/gameplay/puzzles/PuzzlesConfiguration.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Torvane::Gameplay::Puzzles;

namespace {

constexpr const char* START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// Complete in every field, so tests can clear one part at a time. The black king on g8 is shut in
// by its own pawns on f7, g7 and h7. White's mating move stands alone, with no opponent's move
// before it, and IsValid accepts that.
GamePuzzle MateInOne() {
    // Back-rank mate: Ra8#.
    return GamePuzzle("p1", "6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1", PuzzleType::MateIn1, 80, 900, 1,
                      {"a1a8"});
}

} // namespace

TEST(GamePuzzle, ConstructorKeepsEveryFieldInPlace) {
    // Popularity and rating are neighbouring numbers in the argument list; different values make a
    // swap of the two show up.
    const GamePuzzle puzzle("id7", START, PuzzleType::MateIn3, 55, 1640, 1, {"e2e4", "e7e5"});
    EXPECT_EQ(puzzle.Id, "id7");
    EXPECT_EQ(puzzle.FEN, START);
    EXPECT_EQ(puzzle.type, PuzzleType::MateIn3);
    EXPECT_EQ(puzzle.popularity, 55);
    EXPECT_EQ(puzzle.rating, 1640);
    EXPECT_EQ(puzzle.perspective, 1);
    EXPECT_EQ(puzzle.moves, (std::vector<std::string>{"e2e4", "e7e5"}));
}

TEST(GamePuzzle, IsValidNeedsTypeIdPositionAndAMove) {
    EXPECT_TRUE(MateInOne().IsValid());
    GamePuzzle noType = MateInOne();
    noType.type = PuzzleType::None;
    GamePuzzle noId = MateInOne();
    noId.Id.clear();
    GamePuzzle noFen = MateInOne();
    noFen.FEN.clear();
    GamePuzzle noMoves = MateInOne();
    noMoves.moves.clear();
    for (const GamePuzzle& puzzle : {noType, noId, noFen, noMoves, GamePuzzle{}})
        EXPECT_FALSE(puzzle.IsValid());
}

TEST(GamePuzzle, StepsFollowTheType) {
    // A type's number is not its length: the raw value 3 is no known type and gives 0 steps,
    // whereas MateIn3 gives 3. Code that needs the length has to call CountStepsByType instead of
    // casting the type.
    const struct {
        PuzzleType type;
        int steps;
    } cases[] = {{PuzzleType::None, 0},           {PuzzleType::MateIn1, 1},        {PuzzleType::MateIn2, 2},
                 {PuzzleType::MateIn3, 3},        {PuzzleType::MateIn4, 4},        {PuzzleType::MateIn5, 5},
                 {static_cast<PuzzleType>(3), 0}, {static_cast<PuzzleType>(32), 0}};
    for (const auto& c : cases) {
        GamePuzzle puzzle;
        puzzle.type = c.type;
        EXPECT_EQ(puzzle.CountStepsByType(), c.steps) << static_cast<int>(c.type);
    }
}

TEST(GamePuzzle, StartColorReadsTheSecondFieldExactly) {
    // The FEN is split at every single blank and the second field must be exactly "w". Everything
    // else, even a missing field, answers 0, so a 0 alone does not prove that the FEN names Black.
    const struct {
        const char* fen;
        int color;
    } cases[] = {
        {START, 1},
        {"4k3/8/8/8/8/8/8/4K3 b - - 0 1", 0},
        {"4k3/8/8/8/8/8/8/4K3 W - - 0 1", 0},  // only a lower-case w is White
        {"4k3/8/8/8/8/8/8/4K3  w - - 0 1", 0}, // two blanks make an empty second field
        {"4k3/8/8/8/8/8/8/4K3 w", 1},
        {"4k3/8/8/8/8/8/8/4K3", 0},
        {"", 0},
    };
    for (const auto& c : cases) {
        GamePuzzle puzzle;
        puzzle.FEN = c.fen;
        EXPECT_EQ(puzzle.GetStartColor(), c.color) << c.fen;
    }
}

TEST(GamePuzzle, EqualsBySameIdOrElseSamePosition) {
    const GamePuzzle a("a", START, PuzzleType::MateIn1, 0, 0, 1, {"e2e4"});
    const GamePuzzle sameId("a", "4k3/8/8/8/8/8/8/4K3 b - - 0 1", PuzzleType::MateIn2, 0, 0, 0, {});
    const GamePuzzle samePosition("b", START, PuzzleType::MateIn3, 0, 0, 1, {});
    // This puzzle has the position of sameId but shares neither id nor position with the first
    // one. By the same rule sameId would match both, yet those two do not match each other, so
    // Equals is not transitive and is unfit for grouping puzzles.
    const GamePuzzle other("c", "4k3/8/8/8/8/8/8/4K3 b - - 0 1", PuzzleType::MateIn1, 0, 0, 0, {});
    EXPECT_TRUE(a.Equals(sameId));
    EXPECT_TRUE(a.Equals(samePosition));
    EXPECT_FALSE(a.Equals(other));
}

TEST(GamePuzzle, TypeFromTextTakesTheFirstMatchingLength) {
    // The name is looked for anywhere in the text, ignoring case, from mateIn1 upwards. That is
    // why "mateIn10" counts as mateIn1, which it contains, while "mate in 1" with its blanks
    // matches nothing.
    const struct {
        const char* text;
        PuzzleType type;
    } cases[] = {
        {"mateIn1", PuzzleType::MateIn1},
        {"MATEIN2", PuzzleType::MateIn2},
        {"short mateIn3 crushing", PuzzleType::MateIn3},
        {"mateIn4", PuzzleType::MateIn4},
        {"mateIn5", PuzzleType::MateIn5},
        {"mateIn5 mateIn2", PuzzleType::MateIn2}, // the shorter name is looked for first
        {"mateIn10", PuzzleType::MateIn1},
        {"mate in 1", PuzzleType::None},
        {"", PuzzleType::None},
    };
    for (const auto& c : cases) EXPECT_EQ(GamePuzzle::GetPuzzleType(c.text), c.type) << c.text;
}

TEST(GamePuzzleCollection, FindsByIdAndAnswersEmptyWhenMissing) {
    GamePuzzleCollection collection;
    // The id "x" stands at index 0 and again at index 2 with another position, which shows which
    // of the two a search returns.
    collection.puzzles = {
        GamePuzzle("x", START, PuzzleType::MateIn1, 0, 0, 1, {"e2e4"}), MateInOne(),
        GamePuzzle("x", "4k3/8/8/8/8/8/8/4K3 b - - 0 1", PuzzleType::MateIn2, 0, 0, 0, {"e8e7"})};
    EXPECT_EQ(collection.FindPuzzle("p1").FEN, MateInOne().FEN);
    EXPECT_EQ(collection.FindPuzzle("x").FEN, START);
    EXPECT_FALSE(collection.FindPuzzle("nope").IsValid());
    EXPECT_TRUE(collection.FindPuzzle("nope").Id.empty());

    // The second argument is the index where the search starts. From 1 it passes over the first
    // "x" and finds the one at 2; 3 is past the end and gives -1; a negative start counts as 0.
    EXPECT_EQ(collection.FindPuzzleIndex("x", 0), 0);
    EXPECT_EQ(collection.FindPuzzleIndex("x", 1), 2);
    EXPECT_EQ(collection.FindPuzzleIndex("x", 3), -1);
    EXPECT_EQ(collection.FindPuzzleIndex("x", -4), 0);
    EXPECT_EQ(collection.FindPuzzleIndex("nope", 0), -1);
    EXPECT_FALSE(GamePuzzleCollection{}.FindPuzzle("x").IsValid());
}

TEST(GamePuzzleCollection, ParseReadsTheFileFormat) {
    const char* text = R"({
        "puzzles": [
            {"Id": "a1", "FEN": "6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1", "moves": ["a1a8"], "type": 1,
             "popularity": 91, "rating": 1010, "perspective": 1, "themes": "backRank"},
            {"Id": "no-type", "FEN": "4k3/8/8/8/8/8/8/4K3 b - - 0 1", "moves": ["e8e7"]},
            "not a puzzle",
            {"Id": "bad-fields", "rating": "high", "perspective": 300, "moves": ["a1a2", 4], "type": 2}
        ],
        "version": 3
    })";
    auto parsed = GamePuzzleCollection::Parse(text, "test");
    ASSERT_TRUE(parsed) << parsed.Message();
    const auto& puzzles = parsed.Value().puzzles;
    ASSERT_EQ(puzzles.size(), 3u); // the string entry is skipped
    EXPECT_EQ(puzzles[0].Id, "a1");
    EXPECT_EQ(puzzles[0].moves, std::vector<std::string>{"a1a8"});
    EXPECT_EQ(puzzles[0].type, PuzzleType::MateIn1);
    EXPECT_EQ(puzzles[0].popularity, 91);
    EXPECT_EQ(puzzles[0].rating, 1010);
    EXPECT_EQ(puzzles[0].perspective, 1);
    EXPECT_TRUE(puzzles[0].IsValid());
    // A puzzle without a type is read but not valid.
    EXPECT_EQ(puzzles[1].type, PuzzleType::None);
    EXPECT_FALSE(puzzles[1].IsValid());
    // Fields of the wrong type keep their defaults; the rest of the entry still reads.
    EXPECT_EQ(puzzles[2].Id, "bad-fields");
    EXPECT_EQ(puzzles[2].rating, 0);
    // 300 is out of range and reads as 0; it is not cut down to its low eight bits, which would
    // give 44.
    EXPECT_EQ(puzzles[2].perspective, 0);
    // One entry that is not a string empties the whole list, "a1a2" included. Keeping only the
    // readable moves could shift later ones to the wrong side's turn.
    EXPECT_TRUE(puzzles[2].moves.empty());
    EXPECT_EQ(puzzles[2].type, PuzzleType::MateIn2);
}

TEST(GamePuzzleCollection, ParseOfEmptyOrBrokenFiles) {
    // The root must be an object, but its "puzzles" may be missing, empty or of the wrong kind;
    // each case reads as a collection without puzzles. Success therefore does not mean there is
    // something to play.
    for (const char* empty : {"{}", R"({"puzzles": []})", R"({"puzzles": {"Id": "a"}})"}) {
        auto parsed = GamePuzzleCollection::Parse(empty, "test");
        ASSERT_TRUE(parsed) << empty;
        EXPECT_TRUE(parsed.Value().puzzles.empty()) << empty;
    }
    for (const char* broken : {"", "[]", R"({"puzzles": [)", "42"}) {
        EXPECT_FALSE(GamePuzzleCollection::Parse(broken, "test")) << broken;
    }
    EXPECT_FALSE(GamePuzzleCollection::Load("puzzles/no_such_collection.json"));
}

TEST(PuzzleMove, FieldsOfTheMoveCode) {
    // The code packs the source square into bits 0 to 5, the target into bits 6 to 11 and a flag
    // into the bits from 12 up. Here 52 is e2, 36 is e4 and flag 8 marks a capture: 52 + 2304 +
    // 32768 = 35124, which still fits in 16 bits.
    const PuzzleMove capture{static_cast<std::uint16_t>(52 | (36 << 6) | (8 << 12)), 1};
    EXPECT_EQ(capture.squareFrom(), 52);
    EXPECT_EQ(capture.squareTo(), 36);
    EXPECT_TRUE(capture.IsCapture());
    EXPECT_TRUE(capture.IsValid());
    // From e5 (28) to d6 (19) with flag 1. En passant takes a pawn, yet IsCapture answers false
    // for this flag, so code that looks for taken pieces needs a separate case for it.
    const PuzzleMove enPassant{static_cast<std::uint16_t>(28 | (19 << 6) | (1 << 12)), 1};
    EXPECT_FALSE(enPassant.IsCapture());
    // Code 0 would mean a move from a8 to a8, which cannot exist, so it is free to stand for "no
    // move".
    EXPECT_FALSE(PuzzleMove{}.IsValid());
}

TEST(PuzzleMove, LineInEngineFormWithTheMoverColour) {
    // White to move first: colours alternate 1, 0, 1.
    const GamePuzzle puzzle("m2", "r5k1/5ppp/8/8/8/8/5PPP/1R4K1 w - - 0 1", PuzzleType::MateIn2, 0, 0, 1,
                            {"b1b8", "a8b8", "zz99"});
    // The loader does not compare the number of moves with the type: three texts come back as
    // three entries for a mate in two.
    const std::vector<PuzzleMove> moves = LoadPuzzleBinaryMoves(puzzle);
    ASSERT_EQ(moves.size(), 3u);
    EXPECT_EQ(moves[0].squareFrom(), 57); // b1
    EXPECT_EQ(moves[0].squareTo(), 1);    // b8
    EXPECT_EQ(moves[0].playerColor, 1);
    EXPECT_EQ(moves[1].squareFrom(), 0); // a8 takes on b8
    // b8 is empty in the FEN and holds the white rook only after b1b8. The capture flag is right
    // only because each move is read on the position left by the one before it.
    EXPECT_TRUE(moves[1].IsCapture());
    EXPECT_EQ(moves[1].playerColor, 0);
    // A text that cannot be read stays in its place as move 0.
    EXPECT_FALSE(moves[2].IsValid());
    EXPECT_EQ(moves[2].playerColor, 1);

    // Black to move first.
    const GamePuzzle black("b", "4k3/8/8/8/8/8/8/4K3 b - - 0 1", PuzzleType::MateIn1, 0, 0, 0,
                           {"e8e7", "e1e2"});
    const std::vector<PuzzleMove> blackMoves = LoadPuzzleBinaryMoves(black);
    ASSERT_EQ(blackMoves.size(), 2u);
    EXPECT_EQ(blackMoves[0].playerColor, 0);
    EXPECT_EQ(blackMoves[1].playerColor, 1);
}

TEST(PuzzleMove, NoLineForInvalidPuzzlesOrPositions) {
    GamePuzzle noType = MateInOne();
    // The position and the move are still good here, so the missing type alone must stop the
    // loader. The answer is an empty line, not a line of zero moves.
    noType.type = PuzzleType::None;
    EXPECT_TRUE(LoadPuzzleBinaryMoves(noType).empty());
    GamePuzzle badFen = MateInOne();
    badFen.FEN = "6k1/5ppp/8/8/8/8/5PPP/R5X1 w - - 0 1"; // no white king, an unknown letter
    EXPECT_TRUE(LoadPuzzleBinaryMoves(badFen).empty());
}

TEST(PuzzlesConfiguration, NamesTheFourCollections) {
    auto configuration = PuzzlesConfiguration::Load();
    ASSERT_TRUE(configuration) << configuration.Message();
    const PuzzlesConfiguration& config = configuration.Value();
    EXPECT_EQ(config.puzzles_easy(), "puzzles/puzzles_easy.json");
    EXPECT_EQ(config.GetCollectionAsset(PuzzleDifficulty::Easy), config.puzzles_easy());
    EXPECT_EQ(config.GetCollectionAsset(PuzzleDifficulty::Intermediate), config.puzzles_intermediate());
    EXPECT_EQ(config.GetCollectionAsset(PuzzleDifficulty::Hard), config.puzzles_hard());
    EXPECT_EQ(config.GetCollectionAsset(PuzzleDifficulty::Mixed), config.puzzles_mixed());
    // A difficulty outside the known values falls back to the easy collection, so callers always
    // get a usable asset name for it.
    EXPECT_EQ(config.GetCollectionAsset(static_cast<PuzzleDifficulty>(9)), config.puzzles_easy());
    EXPECT_FALSE(PuzzlesConfiguration::Load("settings/no_such_configuration.json"));
}
