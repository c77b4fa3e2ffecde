/*
 * Builds a chess board view in a headless scene and compares what it shows with the rules engine.
 * Build wires the board's questions to `settings` and its skin event to `skinChanged`, then keeps
 * raw pointers to the renderers, so it must run before a test touches `board`. A test then makes
 * the same moves on engine and board, lets animations end with Settle, and calls ExpectMatches.
 */
#pragma once

#include "engine/ChessBoard.h"
#include "game/gameplay/board/BoardPiece.h"
#include "game/gameplay/board/BoardRenderer.h"
#include "game/gameplay/board/BoardView.h"
#include "game/gameplay/board/GameplayBoardRenderer.h"
#include "platform/core/GameObject.h"
#include "platform/core/HeadlessHarness.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

#include <gtest/gtest.h>
#include <optional>

namespace Torvane::Gameplay::Board::Testing {

// A board view on a manual clock with fixed answers for the skin, preferences, mode and A/B groups, which
// each test may change through `env`.
class BoardFixture : public ::testing::Test {
protected:
    struct Settings {
        Skins::SkinType skin = Skins::SkinType::_3D;
        bool highlight = true;
        bool displayMoves = true;
        GameMode mode = GameMode::HumanVSAI;
        Torvane::Data::ABGroup group = Torvane::Data::ABGroup::A;
        Torvane::Data::ABGroup hintArrowGroup = Torvane::Data::ABGroup::A;
    };

    void Build(bool gameplay = true) {
        BoardViewOptions options;
        options.gameplay = gameplay;
        BoardEnvironment env;
        // The lambdas hold `this` rather than values, so a change to `settings` after Build is
        // seen the next time the board asks.
        env.skinType = [this] { return settings.skin; };
        env.highlightPieces = [this] { return settings.highlight; };
        env.displayPieceMoves = [this] { return settings.displayMoves; };
        env.gameMode = [this] { return settings.mode; };
        env.abGroup = [this](Torvane::Data::ABTestId id) {
            // The hint arrow test has a group of its own, so it can be varied while the other ids
            // keep answering `group`.
            return id == Torvane::Data::ABTestId::UPDATE_HINT_ARROW ? settings.hintArrowGroup
                                                                    : settings.group;
        };
        env.subscribeSkinChanged = [this](std::function<void()> handler) {
            return skinChanged.Subscribe(std::move(handler));
        };
        options.environment = env;
        view = BuildBoardView(harness.ActiveScene(), options);
        board = view.renderer.Get();
        gameplayBoard = view.gameplay.Get();
    }

    // Runs the clock past every animation of a move.
    void Settle() { harness.RunFor(1.0); }

    // Every engine square's man stands on its display square, placed, shown and at its rank depth, and the
    // pool holds the rest.
    void ExpectMatches(const TorvaneEngine::ChessBoard& engine, const std::string& context) const {
        SCOPED_TRACE(context);
        int onBoard = 0;
        for (std::uint8_t sq = 0; sq < 64; ++sq) {
            // Engine squares run from a8 = 0 to h1 = 63. With perspective 0 the display square is
            // 63 minus that, so e1 (60) shows at 3.
            const std::uint8_t display = BoardTables::ToDisplay(sq, board->playerPerspective());
            const std::uint8_t type = engine.boardPieces[sq];
            const BoardPiece* piece = board->PieceAt(display);
            if (type == 0) {
                EXPECT_EQ(piece, nullptr) << "engine square " << int(sq);
                continue;
            }
            ++onBoard;
            // A failed ASSERT leaves this helper but not the calling test; it must come before the
            // dereferences below.
            ASSERT_NE(piece, nullptr) << "engine square " << int(sq);
            // Bit `sq` of bitboards[1] is set for a white man, which gives colour 1; an occupied
            // square without it is black, colour 0.
            const std::uint8_t colour = (engine.bitboards[1] >> sq) & 1 ? 1 : 0;
            EXPECT_EQ(piece->pieceType, type) << "engine square " << int(sq);
            EXPECT_EQ(piece->color, colour) << "engine square " << int(sq);
            EXPECT_EQ(piece->square, display);
            const auto at = board->GetPoisitionAtSquare(display);
            const auto position = piece->GetTransform().Position();
            EXPECT_FLOAT_EQ(position.x, at.x) << "engine square " << int(sq);
            EXPECT_FLOAT_EQ(position.y, at.y) << "engine square " << int(sq);
            EXPECT_FLOAT_EQ(position.z, piece->GetRankDepth()) << "engine square " << int(sq);
            EXPECT_TRUE(piece->pieceActive);
            EXPECT_TRUE(piece->GetGameObject().ActiveSelf());
            EXPECT_TRUE(piece->graphic()->Enabled());
            // Full alpha means no fade is still running, so animated callers have to settle first.
            EXPECT_FLOAT_EQ(piece->graphic()->GetColor().a, 1.0f) << "engine square " << int(sq);
        }
        // Board and pool together hold 64 men: the start position has 32 placed and leaves 32
        // pooled. A man lost or pooled twice breaks the sum.
        EXPECT_EQ(board->PoolCount(), 64u - static_cast<std::size_t>(onBoard));
    }

    Platform::HeadlessHarness harness;
    Settings settings;
    Platform::Event<> skinChanged;
    BoardView view;
    BoardRenderer* board = nullptr;
    GameplayBoardRenderer* gameplayBoard = nullptr;
};

} // namespace Torvane::Gameplay::Board::Testing
