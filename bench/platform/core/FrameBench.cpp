// One frame of the runtime with a busy scene: 1,000 objects with an updating component, 1,000 running
// routines and 1,000 playing tweens. Target: well under 0.5 ms per frame.
#include "platform/core/GameObject.h"
#include "platform/core/HeadlessHarness.h"
#include "platform/core/Scene.h"
#include "platform/core/TweenManager.h"

#include <benchmark/benchmark.h>

using namespace Torvane::Platform;

namespace {

// Turns at 90 degrees per second whatever the frame rate: at 60 frames a second each update adds
// 1.5 degrees.
struct Spinner : Component {
    float angle = 0.0f;
    void Update() override {
        angle += GetRuntime().GetTime().DeltaTime() * 90.0f;
        GetTransform().SetLocalEulerAngles({0.0f, 0.0f, angle});
    }
};

// Never ends by itself and keeps references to both arguments, so the object and the counter must
// outlive its last resume. The lowest bit of the counter picks an x of 0 or 1.
Routine Blink(GameObject& object, int& toggles) {
    for (;;) {
        // Hands control back once per pass; without this wait the endless loop would never let the
        // frame finish.
        co_await NextFrame{};
        ++toggles;
        object.GetTransform().SetLocalPosition({static_cast<float>(toggles & 1), 0.0f, 0.0f});
    }
}

void BM_FrameWithThousandsOfObjectsRoutinesAndTweens(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    HeadlessHarness harness(60);
    Runtime& runtime = harness.GetRuntime();
    // One counter for all routines, so it rises by the number of routines resumed.
    int toggles = 0;
    for (int i = 0; i < count; ++i) {
        GameObject& object = harness.ActiveScene().CreateObject("piece");
        auto& spinner = object.AddComponent<Spinner>();
        spinner.StartRoutine(Blink(object, toggles), "blink");
        // Endless back-and-forth loops keep every tween playing however many frames the benchmark
        // runs; a tween that ended would lighten the later frames.
        runtime.Tweens()
            .Scale(object, {1.2f, 1.2f, 1.0f}, 0.5)
            ->SetEase(Ease::OutQuad)
            .SetLoops(Tween::INFINITE_LOOPS, LoopType::Yoyo)
            .SetId(i);
    }
    // Two frames outside the timing take the first-frame work of the new components, routines and
    // tweens.
    harness.Step(2);
    for (auto _ : state) {
        harness.Step();
        benchmark::DoNotOptimize(toggles);
    }
    // Read after the loop, so these counts show whether the full load was still running at the
    // end.
    state.counters["objects"] = static_cast<double>(runtime.LiveObjectCount());
    state.counters["routines"] = static_cast<double>(runtime.Routines().RunningCount());
    state.counters["tweens"] = static_cast<double>(runtime.Tweens().ActiveCount());
}

} // namespace

BENCHMARK(BM_FrameWithThousandsOfObjectsRoutinesAndTweens)->Arg(1000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
