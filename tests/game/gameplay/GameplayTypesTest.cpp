#include "game/gameplay/core/CapturedPiece.h"
#include "game/gameplay/core/ChessFENProvider.h"
#include "game/gameplay/core/ChessPlayer.h"
#include "game/gameplay/core/GameConfig.h"
#include "game/gameplay/core/IEndGameValidator.h"
#include "game/gameplay/core/LocalPlayColor.h"
#include "game/gameplay/core/MoveCoord.h"

#include <gtest/gtest.h>

#include "platform/core/HeadlessHarness.h"

#include <memory>

using namespace Torvane::Gameplay::Core;

TEST(GameplayTypes, MoveCoordValidityAndContains) {
    // A move needs two different squares, both from 0 to 63. The default move equals EMPTY and is
    // itself invalid, so it can stand for no move.
    EXPECT_FALSE(MoveCoord::EMPTY.IsValid());
    EXPECT_FALSE(MoveCoord(12, 12).IsValid());
    EXPECT_FALSE(MoveCoord(12, 64).IsValid());
    const MoveCoord move(52, 36);
    EXPECT_TRUE(move.IsValid());
    // Contains matches only the two end squares; 44 lies between 52 and 36 on the same file and
    // does not count.
    EXPECT_TRUE(move.Contains(52));
    EXPECT_TRUE(move.Contains(36));
    EXPECT_FALSE(move.Contains(44));
    EXPECT_EQ(MoveCoord(), MoveCoord::EMPTY);
}

TEST(GameplayTypes, CapturedPieceValidity) {
    // The arguments are piece, colour and square. Pieces run from 2 to 7, colours are 0 or 1, and
    // squares end at 63; each failing case below breaks just one of these limits.
    EXPECT_TRUE(CapturedPiece(2, 0, 0).IsValid());
    EXPECT_TRUE(CapturedPiece(7, 1, 63).IsValid());
    EXPECT_FALSE(CapturedPiece(1, 1, 10).IsValid()); // a colour, not a piece
    EXPECT_FALSE(CapturedPiece(8, 1, 10).IsValid());
    EXPECT_FALSE(CapturedPiece(3, 2, 10).IsValid());
    EXPECT_FALSE(CapturedPiece(3, 1, 64).IsValid());
}

TEST(GameplayTypes, LessonColourTurnsIntoEngineColour) {
    EXPECT_EQ(ToEngineColor(LocalPlayColor::White), 1);
    EXPECT_EQ(ToEngineColor(LocalPlayColor::Black), 0);
}

namespace {

// Every mode's judge must be implementable with a coroutine that yields its verdict later.
class DrawJudge final : public IEndGameValidator {
public:
    Torvane::Platform::Task<EndGameResult> ValidateGame(GameController&, std::uint8_t perspective) override {
        // Suspends once before answering, so a caller has to await the verdict rather than expect
        // it straight from the call.
        co_await Torvane::Platform::Yield();
        co_return EndGameResult(EndGameState::Stalemate, 0, perspective, 0, 0);
    }
    void Init() override {}
    void ClearData() override {}
};

class StubPlayer : public ChessPlayer {
public:
    bool IsInteractable() const override { return true; }
};

} // namespace

TEST(GameplayTypes, PlayerInitAndConfigShareThePlayers) {
    auto white = std::make_shared<StubPlayer>();
    auto black = std::make_shared<StubPlayer>();
    // The colours use the engine's numbering, 1 for white and 0 for black. They are set before the
    // config is built and read back through its pointers.
    white->Init(nullptr, 1);
    black->Init(nullptr, 0);
    const GameConfig config(white, black);
    EXPECT_EQ(config.playerWhite->playerColor(), 1);
    EXPECT_EQ(config.playerBlack->playerColor(), 0);
    EXPECT_TRUE(config.playerWhite->IsInteractable());
}

TEST(GameplayTypes, StartingPositionFollowsTheSelectedMode) {
    Torvane::Platform::HeadlessHarness harness;
    EXPECT_EQ(ChessFENProvider::GetStartingFEN(), ChessFENProvider::FEN_INITIAL_POSITION);
    // With no puzzle source installed yet, puzzle mode falls back to the initial position.
    EXPECT_EQ(ChessFENProvider::GetStartingFEN(Torvane::Gameplay::GameMode::Puzzles),
              ChessFENProvider::FEN_INITIAL_POSITION);
    ChessFENProvider::SetPuzzleSource([] { return std::string("6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1"); });
    ChessFENProvider::SetLessonSource([] { return std::string("8/8/8/8/8/8/8/K6k w - - 0 1"); });
    EXPECT_EQ(ChessFENProvider::GetStartingFEN(Torvane::Gameplay::GameMode::Puzzles),
              "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1");
    EXPECT_EQ(ChessFENProvider::GetStartingFEN(Torvane::Gameplay::GameMode::LearningLessons),
              "8/8/8/8/8/8/8/K6k w - - 0 1");
    // Installed sources serve only their own modes; a game against the computer still starts from
    // the initial position.
    EXPECT_EQ(ChessFENProvider::GetStartingFEN(Torvane::Gameplay::GameMode::HumanVSAI),
              ChessFENProvider::FEN_INITIAL_POSITION);
}
