// Frame cost of a full screen: about 300 UI nodes (150 panels, 150 labels with text) over 64 sprites,
// drawn headless. Prints the time of the frame's own work (walking the scene, layout, building the draw
// calls) apart from the software rasteriser's filling of pixels, which a window's GPU does instead.
#include "platform/core/GameObject.h"
#include "platform/core/HeadlessHarness.h"
#include "platform/core/Scene.h"
#include "platform/present/SceneDrawer.h"
#include "platform/render/HeadlessRenderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/world/Camera2D.h"
#include "platform/world/SpriteRenderer.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

using namespace Torvane::Platform;

namespace {

// A board of 64 squares under 150 rows, each a panel with a styled label: 300 UI nodes with text.
class CountingScene {
public:
    explicit CountingScene(Scene& scene) {
        GameObject& cameraObject = scene.CreateObject("camera");
        cameraObject.AddComponent<Camera2D>().SetOrthographicSize(9.0f);
        const Sprite square = Sprite::FromTexture(Texture::Solid(128, 128, 0xEEDCC0FF));
        for (int i = 0; i < 64; ++i) {
            GameObject& o = scene.CreateObject(fmt::format("square {}", i));
            const int file = i % 8;
            const int row = i / 8;
            o.GetTransform().SetPosition(
                {static_cast<float>(file) - 3.5f, 3.5f - static_cast<float>(row), 0});
            o.AddComponent<SpriteRenderer>().SetSprite(square);
        }
        GameObject& canvasObject = scene.CreateObject("canvas");
        canvasObject.AddComponent<Canvas>();
        for (int row = 0; row < 150; ++row) {
            GameObject& panel = scene.CreateObject(fmt::format("row {}", row), &canvasObject);
            RectTransform& rt = EnsureRectTransform(panel);
            rt.SetAnchors({0, 1}, {1, 1});
            rt.SetPivot({0.5f, 1});
            rt.SetAnchoredPosition({0, -18.0f * static_cast<float>(row)});
            rt.SetSizeDelta({-40, 16});
            panel.AddComponent<Image>().SetColor({0.2f, 0.2f, 0.3f, 0.8f});
            GameObject& text = scene.CreateObject("label", &panel);
            EnsureRectTransform(text).Stretch();
            Label& label = text.AddComponent<Label>();
            label.SetFontSize(14);
            label.SetText(fmt::format("Row {} <style=\"gold_text\">{} pts</style>", row, row * 10));
        }
    }
};

void Run(benchmark::State& state, int width, int height) {
    HeadlessHarness harness;
    CountingScene scene(harness.ActiveScene());
    auto renderer = HeadlessRenderer::Create(width, height).ValueOr(nullptr);
    SceneDrawer drawer;
    harness.Step();
    drawer.DrawFrame(*renderer, harness.GetRuntime());
    DrawStats stats;
    for (auto _ : state) {
        stats = drawer.DrawFrame(*renderer, harness.GetRuntime());
        benchmark::DoNotOptimize(stats);
    }
    state.counters["ui_graphics"] = stats.graphics;
    state.counters["sprites"] = stats.sprites;
    state.counters["quads"] = stats.quads;
}

// The phone's logical size in points and the design resolution in full.
void BM_FrameHeadless_414x896(benchmark::State& state) {
    Run(state, 414, 896);
}
void BM_FrameHeadless_1242x2688(benchmark::State& state) {
    Run(state, 1242, 2688);
}

// The frame's own work alone: a one-pixel output clips every quad, so rasterising costs nothing.
void BM_FrameWorkOnly(benchmark::State& state) {
    HeadlessHarness harness;
    CountingScene scene(harness.ActiveScene());
    auto renderer = HeadlessRenderer::Create(414, 896).ValueOr(nullptr);
    SceneDrawer drawer;
    harness.Step();
    drawer.DrawFrame(*renderer, harness.GetRuntime());
    for (auto _ : state) {
        renderer->BeginFrame({0, 0, 0, 1});
        renderer->SetClip(Rect{0, 0, 1, 1});
        benchmark::DoNotOptimize(drawer.Draw(*renderer, harness.GetRuntime()));
        renderer->EndFrame();
    }
}

} // namespace

BENCHMARK(BM_FrameHeadless_414x896)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameHeadless_1242x2688)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameWorkOnly)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
