#include "BoardFixture.h"

#include "engine/MoveUtility.h"
#include "platform/present/SceneDrawer.h"
#include "platform/render/HeadlessRenderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/Screen.h"

#include <cstdlib>
#include <filesystem>
#include <fmt/format.h>

namespace Torvane::Gameplay::Board::Testing {
namespace {

using TorvaneEngine::ChessBoard;
using TorvaneEngine::MoveUtility;

// Half the design resolution keeps the committed images small while every mark stays readable.
constexpr int WIDTH = 621;
constexpr int HEIGHT = 1344;
// A channel may differ by this much (font hinting, rounding) ...
constexpr int CHANNEL_TOLERANCE = 24;
// ... and this share of the pixels may differ by more.
constexpr double PIXEL_SHARE_TOLERANCE = 0.005;

std::filesystem::path ReferenceFolder() {
    const char* source = std::getenv("TORVANE_SOURCE_DIR");
    return std::filesystem::path(source ? source : ".") / "tests/game/gameplay/board/reference";
}

// Share of pixels where some channel differs by more than the tolerance; 1 when the sizes differ.
double DifferingShare(const Platform::HeadlessRenderer& frame, const Platform::Texture& reference) {
    if (reference.Width() != WIDTH || reference.Height() != HEIGHT) return 1.0;
    int differing = 0;
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x) {
            const std::uint32_t a = frame.PixelAt(x, y);
            const std::uint32_t b = reference.PixelAt(x, y);
            for (int shift = 8; shift <= 24; shift += 8) {
                const int da = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
                if (da > CHANNEL_TOLERANCE || da < -CHANNEL_TOLERANCE) {
                    ++differing;
                    break;
                }
            }
        }
    return static_cast<double>(differing) / (WIDTH * HEIGHT);
}

struct RenderCase {
    const char* file;
    std::uint8_t perspective;
    Skins::SkinType skin;
};

class BoardRenderTest : public BoardFixture, public ::testing::WithParamInterface<RenderCase> {
protected:
    ~BoardRenderTest() override { Platform::Screen::Reset(); }
};

// A game in progress as a player sees it: last move, check, a selected piece with its markers (one of them
// a capture), a highlighted piece, captured figures in both rows and the coordinate labels. Set
// TORVANE_UPDATE_REFERENCES=1 to write the images anew (then look at them before committing).
TEST_P(BoardRenderTest, MatchesTheReferenceImage) {
    const RenderCase& c = GetParam();
    settings.skin = c.skin;
    Platform::Screen::SetSize(WIDTH, HEIGHT);
    Build();
    board->useAnimations = false;
    harness.Step(2);
    ASSERT_TRUE(gameplayBoard->DecorationsBuilt());

    ChessBoard engine;
    const char* fen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
    engine.LoadPosition(fen);
    board->SetState(fen, c.perspective, {}, -1);
    std::uint16_t last = 0;
    for (const char* uci : {"e2e4", "d7d5", "e4d5", "d8d5", "b1c3", "d5e5", "g1e2", "e5c3"}) {
        last = MoveUtility::ParseMove(uci, engine);
        const std::uint8_t side = engine.sideToMove;
        ASSERT_TRUE(engine.MakeMove(last));
        board->MakeMove(last, side);
    }
    board->SetBoardLastMove(MoveUtility::Get_square_from(last), MoveUtility::Get_square_to(last));
    const std::uint8_t check[] = {49}; // the b2 pawn attacked by the queen: marked to show the colour
    board->SetBoardCheckingSquares(check);
    // White selects the b2 pawn: it may take the queen on c3 or step to b3 and b4.
    const std::uint8_t b2 = 49;
    board->AddSquareState(BoardTables::ToDisplay(b2, c.perspective), SquareState::Selected);
    const std::uint16_t moves[] = {MoveUtility::ParseMove("b2c3", engine),
                                   MoveUtility::ParseMove("b2b3", engine),
                                   MoveUtility::ParseMove("b2b4", engine)};
    gameplayBoard->DisplayMoves(moves, false);
    const std::uint8_t highlighted[] = {51, 62};
    gameplayBoard->HighlightSquares(highlighted);
    harness.Step(2);

    auto renderer = Platform::HeadlessRenderer::Create(WIDTH, HEIGHT).ValueOr(nullptr);
    ASSERT_TRUE(renderer);
    Platform::SceneDrawer drawer;
    harness.Step();
    drawer.DrawFrame(*renderer, harness.GetRuntime());
    harness.Step();
    drawer.DrawFrame(*renderer, harness.GetRuntime());

    const auto out = std::filesystem::current_path() / c.file;
    ASSERT_TRUE(renderer->SavePng(out.string()));
    const auto reference = ReferenceFolder() / c.file;
    if (const char* update = std::getenv("TORVANE_UPDATE_REFERENCES");
        update != nullptr && update[0] == '1') {
        std::filesystem::copy_file(out, reference, std::filesystem::copy_options::overwrite_existing);
        GTEST_SKIP() << "reference written: " << reference;
    }
    auto expected = Platform::Texture::LoadPng(reference.string());
    ASSERT_TRUE(expected && expected.Value()) << "no reference image " << reference;
    EXPECT_LT(DifferingShare(*renderer, *expected.Value()), PIXEL_SHARE_TOLERANCE)
        << "compare " << out << " with " << reference;
}

INSTANTIATE_TEST_SUITE_P(BothSidesBothSkins, BoardRenderTest,
                         ::testing::Values(RenderCase{"board_white_3d.png", 1, Skins::SkinType::_3D},
                                           RenderCase{"board_black_3d.png", 0, Skins::SkinType::_3D},
                                           RenderCase{"board_white_2d.png", 1, Skins::SkinType::_2D},
                                           RenderCase{"board_black_2d.png", 0, Skins::SkinType::_2D}),
                         [](const ::testing::TestParamInfo<RenderCase>& param) {
                             std::string name = param.param.file;
                             return name.substr(6, name.size() - 10);
                         });

} // namespace
} // namespace Torvane::Gameplay::Board::Testing
