// The search's signature: best move, node count and score for a fixed table of positions, levels and depths.
// Any change that alters how the computer plays shows up here; when such a change is meant, write the new
// figures into the table (the failure message prints each row as it now reads) and say why in the commit.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "ai/AIController.h"
#include "engine/MoveUtility.h"

namespace TorvaneEngine::AI {
namespace {

// The normal starting position, with all castling rights and no captures available on the first
// move.
constexpr std::string_view START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
// Black has already castled while White still has both rights. The king's side is clear, so e1g1
// is a candidate at once; the queen on d1 still blocks the other side.
constexpr std::string_view MIDDLE_GAME = "r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R2QK2R w KQ - 0 1";
// A crowded position in which both players may castle either way and many captures are possible,
// so it puts move ordering and capture handling under load.
constexpr std::string_view TRICKY = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
// Few pieces, but pins along two ranks: the rook on h5 pins the b5 pawn to the king on a5, and the
// rook on b4 pins the f4 pawn to the king on h4. After e2e4, capturing en passant would clear both
// pawns from the fourth rank and expose Black's king, so the capture must be refused.
constexpr std::string_view ROOK_ENDGAME = "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1";
// White may take en passant on f6.
constexpr std::string_view EN_PASSANT = "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3";

// One recorded search: the first three fields are its input, the last three the result it must
// give. The rows are filled in by position, so a reordered field would silently change the meaning
// of those whose types still convert.
struct Signature {
    std::string_view fen;
    EvaluationLevel level;
    int depth;
    // UCI text such as "g1f3". It is compared with a std::string, so the characters count and not
    // the pointer.
    const char* bestMove;
    // The most sensitive of the three figures. The rook ending at Intermediate gives b4f4 and 50
    // at both depth 3 and depth 5, yet visits 311 and 2174 nodes; a change in pruning or move
    // ordering can show here alone.
    std::uint32_t nodes;
    // Compared exactly, without a tolerance, so even a change of one point in the evaluation
    // counts.
    int score;
};

// Each search starts a new game and restarts the engine's random source, so every row stands on its own.
const Signature SIGNATURES[] = {
    {START, EvaluationLevel::VeryBeginner, 2, "g1h3", 24, -24950},
    {START, EvaluationLevel::VeryBeginner, 4, "g1h3", 552, -24850},
    {START, EvaluationLevel::Beginner, 2, "c2c3", 65, 178},
    {START, EvaluationLevel::Beginner, 4, "b1a3", 1963, 157},
    {START, EvaluationLevel::Basic, 2, "g1h3", 81, 0},
    {START, EvaluationLevel::Basic, 4, "e2e3", 2336, 0},
    {START, EvaluationLevel::Intermediate, 3, "g1f3", 138, 40},
    {START, EvaluationLevel::Intermediate, 5, "g1f3", 1051, 20},
    {START, EvaluationLevel::Advanced, 3, "d2d4", 160, 47},
    {START, EvaluationLevel::Advanced, 5, "e2e4", 1837, 29},
    {START, EvaluationLevel::GrandMaster, 3, "d2d4", 175, 37},
    {START, EvaluationLevel::GrandMaster, 5, "e2e4", 2115, 19},
    {MIDDLE_GAME, EvaluationLevel::VeryBeginner, 2, "f3h4", 134, 3776},
    {MIDDLE_GAME, EvaluationLevel::VeryBeginner, 4, "f3h4", 5449, 3676},
    {MIDDLE_GAME, EvaluationLevel::Beginner, 2, "d2e4", 134, 134},
    {MIDDLE_GAME, EvaluationLevel::Beginner, 4, "d4c5", 5237, 86},
    {MIDDLE_GAME, EvaluationLevel::Basic, 2, "d4c5", 134, -207},
    {MIDDLE_GAME, EvaluationLevel::Basic, 4, "d1a4", 5365, -214},
    {MIDDLE_GAME, EvaluationLevel::Intermediate, 3, "d2b1", 766, -510},
    {MIDDLE_GAME, EvaluationLevel::Intermediate, 5, "d4c5", 8216, -530},
    {MIDDLE_GAME, EvaluationLevel::Advanced, 3, "e1g1", 647, -350},
    {MIDDLE_GAME, EvaluationLevel::Advanced, 5, "d4c5", 4447, -371},
    {MIDDLE_GAME, EvaluationLevel::GrandMaster, 3, "e1g1", 719, -375},
    {MIDDLE_GAME, EvaluationLevel::GrandMaster, 5, "e1g1", 3056, -385},
    {TRICKY, EvaluationLevel::VeryBeginner, 2, "a1d1", 146, 4029},
    {TRICKY, EvaluationLevel::VeryBeginner, 4, "a1d1", 5930, 3929},
    {TRICKY, EvaluationLevel::Beginner, 2, "e2a6", 148, 184},
    {TRICKY, EvaluationLevel::Beginner, 4, "e2a6", 3693, 184},
    {TRICKY, EvaluationLevel::Basic, 2, "e2a6", 146, 229},
    {TRICKY, EvaluationLevel::Basic, 4, "e2a6", 5973, 220},
    {TRICKY, EvaluationLevel::Intermediate, 3, "e2a6", 856, 385},
    {TRICKY, EvaluationLevel::Intermediate, 5, "e2a6", 5576, 355},
    {TRICKY, EvaluationLevel::Advanced, 3, "e2a6", 799, 92},
    {TRICKY, EvaluationLevel::Advanced, 5, "e2a6", 6068, 15},
    {TRICKY, EvaluationLevel::GrandMaster, 3, "e2a6", 683, 110},
    {TRICKY, EvaluationLevel::GrandMaster, 5, "e2a6", 5411, 37},
    {ROOK_ENDGAME, EvaluationLevel::VeryBeginner, 2, "e2e4", 44, 3439},
    {ROOK_ENDGAME, EvaluationLevel::VeryBeginner, 4, "e2e4", 648, 3339},
    {ROOK_ENDGAME, EvaluationLevel::Beginner, 2, "a5a4", 45, 174},
    {ROOK_ENDGAME, EvaluationLevel::Beginner, 4, "b4f4", 427, 174},
    {ROOK_ENDGAME, EvaluationLevel::Basic, 2, "b4f4", 45, 86},
    {ROOK_ENDGAME, EvaluationLevel::Basic, 4, "b4f4", 641, 61},
    {ROOK_ENDGAME, EvaluationLevel::Intermediate, 3, "b4f4", 311, 50},
    {ROOK_ENDGAME, EvaluationLevel::Intermediate, 5, "b4f4", 2174, 50},
    {ROOK_ENDGAME, EvaluationLevel::Advanced, 3, "b4c4", 232, 117},
    {ROOK_ENDGAME, EvaluationLevel::Advanced, 5, "b4f4", 1933, 70},
    {ROOK_ENDGAME, EvaluationLevel::GrandMaster, 3, "b4c4", 261, 99},
    {ROOK_ENDGAME, EvaluationLevel::GrandMaster, 5, "b4f4", 2724, 43},
    {EN_PASSANT, EvaluationLevel::VeryBeginner, 2, "d1e2", 28, -24950},
    {EN_PASSANT, EvaluationLevel::VeryBeginner, 4, "d1e2", 706, -24850},
    {EN_PASSANT, EvaluationLevel::Beginner, 2, "b1a3", 98, 295},
    {EN_PASSANT, EvaluationLevel::Beginner, 4, "f1b5", 3613, 250},
    {EN_PASSANT, EvaluationLevel::Basic, 2, "e5f6", 95, 64},
    {EN_PASSANT, EvaluationLevel::Basic, 4, "d1h5", 2959, 44},
    {EN_PASSANT, EvaluationLevel::Intermediate, 3, "g1f3", 333, 85},
    {EN_PASSANT, EvaluationLevel::Intermediate, 5, "g1f3", 3274, 80},
    {EN_PASSANT, EvaluationLevel::Advanced, 3, "d2d4", 636, 87},
    {EN_PASSANT, EvaluationLevel::Advanced, 5, "d2d4", 3804, 87},
    {EN_PASSANT, EvaluationLevel::GrandMaster, 3, "d2d4", 336, 77},
    {EN_PASSANT, EvaluationLevel::GrandMaster, 5, "d2d4", 2653, 74},
};

// Runs the rows one after another on the shared controller. Each must begin from the same state,
// or its figures would depend on the rows before it and would shift when one is added or removed.
TEST(SearchSignature, EveryRowPlaysAsRecorded) {
    AIController::Init();
    for (const Signature& row : SIGNATURES) {
        // The new game and the reseeding both have to come before the search: the first sets the
        // position, the second fixes the draws of the levels that play with chance.
        AIController::NewGame(row.fen);
        AIController::ReseedRandom(AIController::RANDOM_SEED);
        // A fixed depth keeps the clock out of the result; under a time limit the node count would
        // vary with the speed of the machine.
        const AIResults result = AIController::GetBestMove(row.depth, row.level, SearchType::FixedDepth);
        const std::string move = MoveUtility::GetUCIMove(result.BestMove);
        // The three figures are tested as one condition, so a changed row gives a single message
        // with all its new values. Being an expectation and not an assertion, it lets the loop go
        // on, and one run lists every changed row. The message prints the FEN itself, where the
        // table uses a constant such as START.
        EXPECT_TRUE(move == row.bestMove && result.NodesSearched == row.nodes &&
                    result.BestScore == row.score)
            << "now reads: {" << row.fen << ", " << EvaluationLevelName(row.level) << ", " << row.depth
            << ", \"" << move << "\", " << result.NodesSearched << ", " << result.BestScore << "}";
    }
}

} // namespace
} // namespace TorvaneEngine::AI
