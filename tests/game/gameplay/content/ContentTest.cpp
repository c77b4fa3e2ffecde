// The shipped puzzle collections and the lesson table, checked move by move with the game's own rules
// engine: what a player meets must be playable and fair under the game's judging rules.
#include "engine/ChessBoard.h"
#include "engine/MoveUtility.h"
#include "engine/NotationUtility.h"
#include "game/gameplay/lessons/TutorialLessonSettings.h"
#include "game/gameplay/puzzles/GamePuzzleCollection.h"
#include "game/gameplay/puzzles/PuzzleMove.h"
#include "game/gameplay/puzzles/PuzzleValidation.h"
#include "game/gameplay/puzzles/PuzzlesConfiguration.h"
#include "platform/io/Json.h"
#include "platform/io/Resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace Torvane::Gameplay;
using TorvaneEngine::ChessBoard;
using TorvaneEngine::MoveUtility;
using TorvaneEngine::NotationUtility;

namespace {

std::vector<std::uint16_t> LegalMoves(ChessBoard& board) {
    // The generator answers the index of its last move (-1 for none) and moves the board's move index,
    // which the game's own callers put back.
    const int savedMoveIndex = board.moveIndex;
    ChessBoard::MoveList list{};
    const int last = board.GenerateMoves(list, true);
    board.moveIndex = savedMoveIndex;
    return MoveUtility::GetLegalMoves(ChessBoard::GeneratedMoves(list, last), board);
}

bool IsCheckmate(ChessBoard& board) {
    return board.InCheck(board.sideToMove) && LegalMoves(board).empty();
}

bool DefenderMatedWithin(ChessBoard& board, int attackerMoves);

// The side to move mates within that many of its own moves, whatever the defence.
bool MatesWithin(ChessBoard& board, int attackerMoves) {
    for (const std::uint16_t move : LegalMoves(board)) {
        board.MakeMove(move);
        const bool mates = DefenderMatedWithin(board, attackerMoves - 1);
        board.UnMakeMove(move);
        if (mates) return true;
    }
    return false;
}

bool DefenderMatedWithin(ChessBoard& board, int attackerMoves) {
    const std::vector<std::uint16_t> replies = LegalMoves(board);
    if (replies.empty()) return board.InCheck(board.sideToMove);
    if (attackerMoves == 0) return false;
    for (const std::uint16_t reply : replies) {
        board.MakeMove(reply);
        const bool mated = MatesWithin(board, attackerMoves);
        board.UnMakeMove(reply);
        if (!mated) return false;
    }
    return true;
}

// The attacker's moves (other than the line's) that also mate within the remaining moves: the game would
// fail a player who found one of them.
std::vector<std::string> OtherSolutions(ChessBoard& board, std::uint16_t lineMove, int remaining) {
    std::vector<std::string> others;
    for (const std::uint16_t move : LegalMoves(board)) {
        if (move == lineMove) continue;
        board.MakeMove(move);
        if (DefenderMatedWithin(board, remaining - 1)) others.push_back(MoveUtility::GetUCIMove(move));
        board.UnMakeMove(move);
    }
    return others;
}

// Alternatives are searched exhaustively up to this many remaining moves (deeper steps were checked by the
// generator's engine when the collections were made).
constexpr int EXHAUSTIVE_UNIQUENESS = 2;

std::map<std::string, std::string> EnglishTexts() {
    auto text = Torvane::Platform::Resources::LoadText("languages/en.json");
    EXPECT_TRUE(text) << text.Message();
    std::map<std::string, std::string> texts;
    if (!text) return texts;
    auto json = Torvane::Platform::Json::Parse(text.Value());
    EXPECT_TRUE(json) << json.Message();
    if (!json) return texts;
    for (const auto& [key, value] : json.Value().items()) {
        if (value.is_string()) texts[key] = value.get<std::string>();
    }
    return texts;
}

struct NamedCollection {
    Puzzles::PuzzleDifficulty difficulty;
    std::string asset;
    Puzzles::GamePuzzleCollection collection;
};

std::vector<NamedCollection> LoadCollections() {
    std::vector<NamedCollection> collections;
    auto configuration = Puzzles::PuzzlesConfiguration::Load();
    EXPECT_TRUE(configuration) << configuration.Message();
    if (!configuration) return collections;
    for (const auto difficulty : {Puzzles::PuzzleDifficulty::Easy, Puzzles::PuzzleDifficulty::Intermediate,
                                  Puzzles::PuzzleDifficulty::Hard, Puzzles::PuzzleDifficulty::Mixed}) {
        const std::string& asset = configuration.Value().GetCollectionAsset(difficulty);
        auto collection = Puzzles::GamePuzzleCollection::Load(asset);
        EXPECT_TRUE(collection) << collection.Message();
        if (collection) collections.push_back({difficulty, asset, std::move(collection).Value()});
    }
    return collections;
}

} // namespace

TEST(PuzzleContent, FourCollectionsOfAPlayableSize) {
    const std::vector<NamedCollection> collections = LoadCollections();
    ASSERT_EQ(collections.size(), 4u);
    for (const NamedCollection& named : collections) {
        // Well beyond the level grid's window rules (the window moves after 15 puzzles, then every 5).
        EXPECT_GE(named.collection.puzzles.size(), 150u) << named.asset;
        EXPECT_LE(named.collection.puzzles.size(), 250u) << named.asset;
    }
}

TEST(PuzzleContent, EachDifficultyHoldsItsMateLengths) {
    // Easy: mates in one and two; intermediate: two and three; hard: three to five; mixed: every length.
    const std::map<Puzzles::PuzzleDifficulty, std::set<int>> lengths = {
        {Puzzles::PuzzleDifficulty::Easy, {1, 2}},
        {Puzzles::PuzzleDifficulty::Intermediate, {2, 3}},
        {Puzzles::PuzzleDifficulty::Hard, {3, 4, 5}},
        {Puzzles::PuzzleDifficulty::Mixed, {1, 2, 3, 4, 5}},
    };
    for (const NamedCollection& named : LoadCollections()) {
        std::set<int> found;
        for (const Puzzles::GamePuzzle& puzzle : named.collection.puzzles)
            found.insert(puzzle.CountStepsByType());
        EXPECT_EQ(found, lengths.at(named.difficulty)) << named.asset;
    }
}

TEST(PuzzleContent, EveryPuzzleIsAForcedMateOfItsLengthWithOneSolution) {
    std::set<std::string> ids;
    std::set<std::string> positions;
    auto board = std::make_unique<ChessBoard>();
    for (const NamedCollection& named : LoadCollections()) {
        for (const Puzzles::GamePuzzle& puzzle : named.collection.puzzles) {
            SCOPED_TRACE(named.asset + " " + puzzle.Id + " " + puzzle.FEN);
            ASSERT_TRUE(puzzle.IsValid());
            EXPECT_EQ(Puzzles::FindPuzzleFault(puzzle), "") << "the game would leave it out";
            EXPECT_TRUE(ids.insert(puzzle.Id).second) << "duplicate id";
            EXPECT_TRUE(positions.insert(puzzle.FEN).second) << "duplicate position";
            ASSERT_TRUE(NotationUtility::IsValidFEN(puzzle.FEN));
            const int steps = puzzle.CountStepsByType();
            ASSERT_GE(steps, 1) << "unknown type " << static_cast<int>(puzzle.type);
            // The opponent (the FEN's side to move) plays first; then the player mates in `steps` moves.
            ASSERT_EQ(puzzle.moves.size(), static_cast<std::size_t>(2 * steps));
            ASSERT_LE(puzzle.perspective, 1);
            EXPECT_EQ(puzzle.perspective, 1 - puzzle.GetStartColor());

            board->LoadPosition(puzzle.FEN);
            EXPECT_NE(board->sideToMove, puzzle.perspective);
            // Clocks the engine reads as signed bytes, and no fifty-move draw before the mate.
            EXPECT_LE(board->FullMoveCounter, 127);
            EXPECT_LT(board->HalfMoveClock + static_cast<int>(puzzle.moves.size()), 100);

            // The line as the game will hold it.
            const std::vector<Puzzles::PuzzleMove> lineMoves = Puzzles::LoadPuzzleBinaryMoves(puzzle);
            ASSERT_EQ(lineMoves.size(), puzzle.moves.size());
            for (std::size_t ply = 0; ply < puzzle.moves.size(); ++ply) {
                const std::string& text = puzzle.moves[ply];
                SCOPED_TRACE("ply " + std::to_string(ply) + " " + text);
                const std::uint16_t move = MoveUtility::ParseLegalMove(*board, text);
                ASSERT_NE(move, 0) << "not legal";
                EXPECT_EQ(lineMoves[ply].move, move);
                EXPECT_EQ(lineMoves[ply].playerColor, board->sideToMove);
                EXPECT_EQ(MoveUtility::GetUCIMove(move), text) << "not in the engine's own spelling";
                const bool playerMove = ply % 2 == 1;
                EXPECT_EQ(board->sideToMove == puzzle.perspective, playerMove);
                const int remaining = steps - static_cast<int>(ply / 2);
                if (playerMove && remaining <= EXHAUSTIVE_UNIQUENESS) {
                    EXPECT_TRUE(OtherSolutions(*board, move, remaining).empty())
                        << "another move also mates in " << remaining << ": "
                        << OtherSolutions(*board, move, remaining).front();
                }
                ASSERT_TRUE(board->MakeMove(move));
                if (ply + 1 < puzzle.moves.size()) {
                    ASSERT_FALSE(LegalMoves(*board).empty()) << "the game ends before the line does";
                }
            }
            EXPECT_TRUE(IsCheckmate(*board)) << "the line does not end in checkmate";
            EXPECT_NE(board->sideToMove, puzzle.perspective) << "the player is the one mated";
        }
    }
    EXPECT_GE(ids.size(), 440u);
}

TEST(PuzzleContent, ShortPuzzlesCannotBeSolvedFaster) {
    // After the opponent's first move the player mates in exactly the puzzle's length: no quicker mate is
    // hidden in it.
    auto board = std::make_unique<ChessBoard>();
    for (const NamedCollection& named : LoadCollections()) {
        for (const Puzzles::GamePuzzle& puzzle : named.collection.puzzles) {
            const int steps = puzzle.CountStepsByType();
            if (steps < 2 || steps > EXHAUSTIVE_UNIQUENESS + 1 || !NotationUtility::IsValidFEN(puzzle.FEN))
                continue;
            SCOPED_TRACE(named.asset + " " + puzzle.Id + " " + puzzle.FEN);
            board->LoadPosition(puzzle.FEN);
            const std::uint16_t opening = MoveUtility::ParseLegalMove(*board, puzzle.moves.front());
            ASSERT_NE(opening, 0);
            ASSERT_TRUE(board->MakeMove(opening));
            EXPECT_FALSE(MatesWithin(*board, steps - 1));
        }
    }
}

TEST(LessonContent, SixteenLessonsThatCanBeCompleted) {
    auto loaded = Lessons::TutorialLessonSettings::Load();
    ASSERT_TRUE(loaded) << loaded.Message();
    const std::vector<Lessons::TutorialLesson>& lessons = loaded.Value().learninglessons;
    ASSERT_EQ(lessons.size(), 16u);
    const std::map<std::string, std::string> english = EnglishTexts();
    auto board = std::make_unique<ChessBoard>();

    for (std::size_t row = 0; row < lessons.size(); ++row) {
        const Lessons::TutorialLesson& lesson = lessons[row];
        SCOPED_TRACE("lesson " + std::to_string(static_cast<int>(lesson.id)) + " " + lesson.titleKey);
        // One row per lesson, in the order of their ids.
        EXPECT_EQ(static_cast<int>(lesson.id), static_cast<int>(row) + 1);
        ASSERT_TRUE(lesson.IsValid());
        ASSERT_TRUE(NotationUtility::IsValidFEN(lesson.fen));
        EXPECT_TRUE(english.contains(lesson.titleKey)) << "no English text for " << lesson.titleKey;
        for (const std::string& text : lesson.validMoves) EXPECT_FALSE(text.empty());

        board->LoadPosition(lesson.fen);
        const std::uint8_t learner = lesson.GetPerspective();
        std::size_t scripted = 0;
        for (std::size_t step = 0; step < lesson.instructions.size(); ++step) {
            const Lessons::TutorialInstruction& instruction = lesson.instructions[step];
            SCOPED_TRACE("step " + std::to_string(step) + " " + instruction.localizationKey);
            EXPECT_TRUE(english.contains(instruction.localizationKey))
                << "no English text for " << instruction.localizationKey;

            // The step's events, as the game screen runs them when the step is shown.
            int restrictSource = -1;
            bool restrictTarget = false;
            for (const Lessons::TutorialEventSettings& event : instruction.events) {
                EXPECT_GE(static_cast<int>(event.eventType), 1);
                EXPECT_LE(static_cast<int>(event.eventType), 4);
                if (event.UsesSquare()) {
                    EXPECT_TRUE(Lessons::TutorialEventSettings::IsSquareName(event.eventSquare))
                        << "square '" << event.eventSquare << "'";
                }
                switch (event.eventType) {
                case Lessons::TutorialEventType::OpponentMove: {
                    ASSERT_LT(scripted, lesson.opponentMoves.size()) << "no scripted move left";
                    EXPECT_NE(board->sideToMove, learner) << "a scripted move on the learner's turn";
                    const std::string& text = lesson.opponentMoves[scripted++];
                    const std::uint16_t move = MoveUtility::ParseLegalMove(*board, text);
                    ASSERT_NE(move, 0) << "scripted move " << text << " is not legal";
                    EXPECT_EQ(MoveUtility::GetUCIMove(move), text);
                    ASSERT_TRUE(board->MakeMove(move));
                    break;
                }
                case Lessons::TutorialEventType::RestrictSource:
                    restrictSource = NotationUtility::GetSquareIndex(event.eventSquare);
                    break;
                case Lessons::TutorialEventType::RestrictTarget:
                    restrictTarget = true;
                    EXPECT_NE(MoveUtility::ParseLegalMove(*board, lesson.validMoves.front()), 0)
                        << "the restricted move " << lesson.validMoves.front() << " is not legal here";
                    break;
                default: break;
                }
            }
            if (instruction.lockboard) continue;

            // An open board: the learner is to move, and every move the board allows completes the lesson,
            // so no move can leave the learner stuck. Since that move ends the lesson, no step may follow.
            EXPECT_EQ(step + 1, lesson.instructions.size()) << "steps after the learner's move never show";
            EXPECT_EQ(board->sideToMove, learner) << "the board opens while the opponent is to move";
            std::vector<std::uint16_t> allowed = LegalMoves(*board);
            if (restrictTarget) {
                const std::uint16_t target = MoveUtility::ParseLegalMove(*board, lesson.validMoves.front());
                allowed = target != 0 ? std::vector<std::uint16_t>{target} : std::vector<std::uint16_t>{};
            } else if (restrictSource >= 0) {
                std::erase_if(allowed, [&](std::uint16_t move) {
                    return MoveUtility::Get_square_from(move) != restrictSource;
                });
            }
            ASSERT_FALSE(allowed.empty()) << "the learner has no move";
            for (const std::uint16_t move : allowed) {
                const std::string text = MoveUtility::GetUCIMove(move);
                EXPECT_NE(std::find(lesson.validMoves.begin(), lesson.validMoves.end(), text),
                          lesson.validMoves.end())
                    << "the board allows " << text << ", which does not complete the lesson";
            }
        }
        EXPECT_EQ(scripted, lesson.opponentMoves.size()) << "scripted moves that are never played";
        EXPECT_FALSE(lesson.instructions.back().lockboard) << "the last step never lets the learner move";
        // Every completing move is a legal move of the learner here, written as the engine writes it.
        for (const std::string& text : lesson.validMoves) {
            const std::uint16_t move = MoveUtility::ParseLegalMove(*board, text);
            EXPECT_NE(move, 0) << text << " is not legal at the end of the script";
            EXPECT_EQ(MoveUtility::GetUCIMove(move), text);
        }
    }
}
