// Frame cost of the play screen's board: 32 men, last-move, check and selection marks, move markers and a
// move animation always running (a knight goes out and back). Prints the frame's own work (updates,
// tweens, walking the scene and building the draw calls, with a one-pixel clip so no pixel is filled) and
// the full headless frame at the design resolution, software rasteriser included.
#include "engine/MoveUtility.h"
#include "game/gameplay/board/BoardPiece.h"
#include "game/gameplay/board/BoardRenderer.h"
#include "game/gameplay/board/BoardView.h"
#include "game/gameplay/board/GameplayBoardRenderer.h"
#include "platform/core/HeadlessHarness.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/TweenManager.h"
#include "platform/present/SceneDrawer.h"
#include "platform/render/HeadlessRenderer.h"
#include "platform/ui/Screen.h"

#include <benchmark/benchmark.h>

using namespace Torvane;
using Gameplay::Board::BoardRenderer;
using TorvaneEngine::MoveFlag;
using TorvaneEngine::MoveUtility;

namespace {

constexpr int WIDTH = 1242;
constexpr int HEIGHT = 2688;
constexpr const char* START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

class BoardScene {
public:
    BoardScene() {
        Platform::Screen::SetSize(WIDTH, HEIGHT);
        Gameplay::Board::BoardViewOptions options;
        options.environment = Gameplay::Board::BoardEnvironment::Fixed();
        view = Gameplay::Board::BuildBoardView(harness.ActiveScene(), options);
        harness.Step(2);
        board = view.renderer.Get();
        board->SetState(START, 1, {}, -1);
        board->SetBoardLastMove(52, 36);
        const std::uint8_t check[] = {60};
        board->SetBoardCheckingSquares(check);
        board->AddSquareState(57, Gameplay::Board::SquareState::Selected);
        const std::uint16_t moves[] = {Out(), MoveUtility::Encode_move(57, 40, MoveFlag::Quiet)};
        view.gameplay.Get()->DisplayMoves(moves, false);
        harness.RunFor(0.5);
    }
    ~BoardScene() { Platform::Screen::Reset(); }

    static std::uint16_t Out() { return MoveUtility::Encode_move(57, 42, MoveFlag::Quiet); }

    // One frame with a move always under way.
    void Frame() {
        if (!harness.GetRuntime().Tweens().IsTweening(
                Platform::TweenId{board->PieceAt(out ? 42 : 57)->animation_id()})) {
            out ? board->UndoMove(Out(), 1) : board->MakeMove(Out(), 1);
            out = !out;
        }
        harness.Step();
    }

    Platform::HeadlessHarness harness;
    Gameplay::Board::BoardView view;
    BoardRenderer* board = nullptr;
    bool out = false;
};

void BM_BoardFrameWork(benchmark::State& state) {
    Platform::Log::SetOutputEnabled(false);
    BoardScene scene;
    auto renderer = Platform::HeadlessRenderer::Create(WIDTH, HEIGHT).ValueOr(nullptr);
    Platform::SceneDrawer drawer;
    drawer.DrawFrame(*renderer, scene.harness.GetRuntime());
    Platform::DrawStats stats;
    for (auto _ : state) {
        scene.Frame();
        renderer->BeginFrame({0, 0, 0, 1});
        renderer->SetClip(Platform::Rect{0, 0, 1, 1});
        stats = drawer.Draw(*renderer, scene.harness.GetRuntime());
        renderer->EndFrame();
        benchmark::DoNotOptimize(stats);
    }
    state.counters["sprites"] = stats.sprites;
    state.counters["ui_graphics"] = stats.graphics;
}

void BM_BoardFrameHeadless_1242x2688(benchmark::State& state) {
    Platform::Log::SetOutputEnabled(false);
    BoardScene scene;
    auto renderer = Platform::HeadlessRenderer::Create(WIDTH, HEIGHT).ValueOr(nullptr);
    Platform::SceneDrawer drawer;
    Platform::DrawStats stats;
    for (auto _ : state) {
        scene.Frame();
        stats = drawer.DrawFrame(*renderer, scene.harness.GetRuntime());
        benchmark::DoNotOptimize(stats);
    }
    state.counters["sprites"] = stats.sprites;
}

} // namespace

BENCHMARK(BM_BoardFrameWork)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoardFrameHeadless_1242x2688)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
