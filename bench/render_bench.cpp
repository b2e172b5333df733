// Render benchmark: one full frame (world frame, 3D scene, UI, swap) of the "Demo" scene at
// 540 x 960: lit boxes and cylinders with an outline, world-space captions, a dotted path, a
// looping particle fountain and a canvas with one of each UI widget. Needs a display (run it
// under `xvfb-run -s "-screen 0 540x960x24"`); without one the benchmark reports an error and
// skips.
//
// PARKLINE_BENCH_SCREENSHOT=FILE.png also saves the benchmark's scene as a picture.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/BenchSupport.h"
#include "engine/core/World.h"
#include "engine/platform/desktop/DesktopWindow.h"
#include "engine/render/Gl.h"

using namespace pl;

namespace {

// Argument: multisampling (4 is what the game's window asks for).
void BM_RenderFrame(benchmark::State& state) {
    DesktopWindow* win = bench::Window(int(state.range(0)));  // shared with the other window benchmarks
    if (!win) {
        state.SkipWithError("no window (no display?)");
        return;
    }
    bench::SetUpGame();
    World& w = World::Get();
    w.Reset();
    w.LoadScene("Demo");
    // Warm up: the load, uploads, the font atlas, the first layouts, the fountain filling up.
    for (int i = 0; i < 90; ++i) {
        win->PollEvents();
        w.RunFrame(1.0f / 60.0f);
        win->DrawUi();
        win->Swap();
    }
    if (w.activeScene() != "Demo") {
        state.SkipWithError("the \"Demo\" scene did not load");
        return;
    }
    for (auto _ : state) {
        win->PollEvents();
        w.RunFrame(1.0f / 60.0f);
        win->DrawUi();
        glFinish();  // count the rasterising too, not just the queuing
        win->Swap();
    }
    const auto& st = win->renderer().stats();
    state.counters["drawCalls"] = st.drawCalls;
    state.counters["triangles"] = st.triangles;
    state.counters["width"] = win->framebufferWidth();
    state.counters["height"] = win->framebufferHeight();
    if (const char* shot = std::getenv("PARKLINE_BENCH_SCREENSHOT")) {
        w.RunFrame(1.0f / 60.0f);
        win->DrawUi();
        win->SaveScreenshot(shot);
        win->Swap();
    }
    w.Reset();
}
BENCHMARK(BM_RenderFrame)->Arg(4)->Arg(0)->ArgName("samples")->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
