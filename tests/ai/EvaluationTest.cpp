#include <gtest/gtest.h>

#include "AITestSupport.h"
#include "ai/AIController.h"
#include "ai/AISettings.h"
#include "engine/ChessBoard.h"
#include "engine/MoveUtility.h"

namespace TorvaneEngine::AI {
namespace {

constexpr std::string_view START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
constexpr std::string_view START_BLACK = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1";

int EvaluateFen(std::string_view fen, EvaluationLevel level) {
    AIController::NewGame(fen);
    return AIController::Evaluate(level);
}

TEST(EvaluationTest, StartPositionPins) {
    for (const std::string_view fen : {START, START_BLACK}) {
        EXPECT_EQ(EvaluateFen(fen, EvaluationLevel::Basic), 0);
        EXPECT_EQ(EvaluateFen(fen, EvaluationLevel::Intermediate), 0);
        EXPECT_EQ(EvaluateFen(fen, EvaluationLevel::Advanced), 0);
        EXPECT_EQ(EvaluateFen(fen, EvaluationLevel::GrandMaster), 10); // the tempo bonus alone
        // At Beginner only the random term is left, drawn for the side to move.
        const int beginner = EvaluateFen(fen, EvaluationLevel::Beginner);
        EXPECT_GE(beginner, -AISettings::RANDOM_VALUE_BEGINNER);
        EXPECT_LT(beginner, AISettings::RANDOM_VALUE_BEGINNER);
    }
}

TEST(EvaluationTest, EvaluationsAreColourSymmetric) {
    const std::string_view positions[] = {
        "r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R2QK2R w KQ - 0 1",
        "2r3k1/5pp1/p3p2p/1p1nP3/3P4/P4N2/1P3PPP/2R3K1 b - - 0 1",
        "8/8/3k4/8/8/4K3/3Q4/8 w - - 0 1",
        "6k1/pp3ppp/8/3P4/8/8/PP3PPP/6K1 w - - 0 1",
        "r3k2r/ppp2ppp/2n5/3qp3/3P4/2P2N2/P1Q2PPP/R3K2R b KQkq - 0 1",
    };
    for (const std::string_view fen : positions) {
        const std::string mirrored = Testing::MirrorFen(fen);
        for (const EvaluationLevel level : {EvaluationLevel::Basic, EvaluationLevel::Intermediate,
                                            EvaluationLevel::Advanced, EvaluationLevel::GrandMaster}) {
            EXPECT_EQ(EvaluateFen(fen, level), EvaluateFen(mirrored, level))
                << fen << " / " << mirrored << " level " << EvaluationLevelName(level);
        }
    }
}

TEST(EvaluationTest, MaterialAndTermsPointTheRightWay) {
    // An extra queen is good for its owner at every deterministic level; at Intermediate a bishop is
    // worth more than a rook, as its table says.
    for (const EvaluationLevel level : {EvaluationLevel::Basic, EvaluationLevel::Intermediate,
                                        EvaluationLevel::Advanced, EvaluationLevel::GrandMaster}) {
        EXPECT_GT(EvaluateFen("3qk3/8/8/8/8/8/8/4K3 b - - 0 1", level), 500) << EvaluationLevelName(level);
        EXPECT_LT(EvaluateFen("3qk3/8/8/8/8/8/8/4K3 w - - 0 1", level), -500) << EvaluationLevelName(level);
    }
    EXPECT_GT(EvaluateFen("4k3/p7/8/8/8/8/P7/2B1K3 w - - 0 1", EvaluationLevel::Intermediate),
              EvaluateFen("4k3/p7/8/8/8/8/P7/R3K3 w - - 0 1", EvaluationLevel::Intermediate));
    // A passed pawn on the seventh beats the same pawn on the second in the top levels.
    EXPECT_GT(EvaluateFen("k7/4P3/8/8/8/8/8/K7 w - - 0 1", EvaluationLevel::Advanced),
              EvaluateFen("k7/8/8/8/8/8/4P3/K7 w - - 0 1", EvaluationLevel::Advanced) + 100);
    // Mop-up: with a queen against a bare king, the lone king in the corner is worth more than in the centre.
    EXPECT_GT(EvaluateFen("k7/8/8/8/8/8/8/3QK3 w - - 0 1", EvaluationLevel::GrandMaster),
              EvaluateFen("8/8/8/3k4/8/8/8/3QK3 w - - 0 1", EvaluationLevel::GrandMaster));
}

TEST(EvaluationTest, RepeatedEvaluationIsCachedAndDrawsAreZero) {
    AIController::NewGame("3qk3/8/8/8/8/8/8/4K3 w - - 0 1");
    const int first = AIController::Evaluate(EvaluationLevel::VeryBeginner);
    EXPECT_EQ(AIController::EvaluationHashTableHits(), 0);
    EXPECT_EQ(AIController::Evaluate(EvaluationLevel::VeryBeginner), first);
    EXPECT_EQ(AIController::EvaluationHashTableHits(), 1);
    // Insufficient material and the fifty-move rule evaluate as draws.
    EXPECT_EQ(EvaluateFen("4k3/8/8/8/8/8/8/2N1KN2 w - - 0 1", EvaluationLevel::GrandMaster), 0);
    EXPECT_EQ(EvaluateFen("4k3/8/8/8/8/4B3/8/2B1K3 w - - 0 1", EvaluationLevel::GrandMaster),
              0); // one colour
    EXPECT_EQ(EvaluateFen("4k3/8/8/8/8/8/8/2N1K3 w - - 0 1", EvaluationLevel::GrandMaster), 0);
    EXPECT_EQ(EvaluateFen("3qk3/8/8/8/8/8/8/4K3 w - - 100 70", EvaluationLevel::Basic), 0);
    // A knight each is no draw: the tables decide (knight c1 -30 + 200 against knight b8 40 + 200).
    EXPECT_EQ(EvaluateFen("1n2k3/8/8/8/8/8/8/2N1K3 w - - 0 1", EvaluationLevel::Intermediate), -70);
}

TEST(EvaluationTest, ReductionTable) {
    const auto& lmr = AISettings::lmr_reductions();
    EXPECT_EQ(lmr[3][1], 0);
    EXPECT_EQ(lmr[3][7], 2);
    EXPECT_EQ(lmr[8][10], 3);
    EXPECT_EQ(lmr[31][31], 5);
    EXPECT_EQ(lmr[63][255], 5);
    EXPECT_EQ(lmr[2][200], 0);
    EXPECT_EQ(lmr[40][0], 0);
}

TEST(EvaluationTest, ExchangeEstimatesWithOneAttacker) {
    struct Case {
        const char* fen;
        const char* move;
        int expected;
    };
    const Case cases[] = {
        {"4k3/8/8/3q4/4P3/8/8/4K3 w - - 0 1", "e4d5", 1025},            // undefended queen
        {"4k3/8/2p5/3p4/8/8/8/3QK3 w - - 0 1", "d1d5", 82 - 1025},      // queen takes a defended pawn
        {"1n2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7b8q", 337 + 1025 - 82}, // promotion, undefended
        {"1nk5/P7/8/8/8/8/8/4K3 w - - 0 1", "a7b8q", 337 - 82},         // promotion, defended
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", 0},               // en passant counts as quiet
        {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", "a1a8", 0},                  // no capture
    };
    for (const Case& c : cases) {
        AIController::NewGame(c.fen);
        ChessBoard board;
        board.LoadPosition(c.fen);
        const std::uint16_t move = MoveUtility::ParseLegalMove(board, c.move);
        ASSERT_NE(move, 0) << c.fen << " " << c.move;
        EXPECT_EQ(AIController::See(move), c.expected) << c.fen << " " << c.move;
    }
}

} // namespace
} // namespace TorvaneEngine::AI
