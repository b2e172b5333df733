// The cost of one rendered game frame: level 25 standing after its set-up, in the 540 x 960
// window without multisampling (the game's choice on a software rasteriser) and with 4 samples (its
// choice on a GPU), through the same steps as the desktop loop:
// window events, the world's frame (the 3D scene is drawn in its render step), the UI over it,
// and the swap; glFinish counts the rasterising, which a software renderer does on the CPU.
// Needs a display (xvfb-run -s "-screen 0 540x960x24"); without one it reports an error.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/BenchSupport.h"
#include "engine/core/World.h"
#include "engine/platform/desktop/DesktopWindow.h"
#include "engine/render/Gl.h"

using namespace pl;

namespace {

void BM_RenderedGameFrame(benchmark::State& state) {
    const int level = int(state.range(0));
    DesktopWindow* win = bench::Window(int(state.range(1)));
    if (!win) {
        state.SkipWithError("no window (no display?)");
        return;
    }
    if (!bench::PlayLevel(state, level)) return;
    state.SetLabel(bench::ShownLabel(level));
    World& w = World::Get();
    auto frame = [&] {
        win->PollEvents();
        w.RunFrame(1.0f / 60.0f);
        win->DrawUi();
        glFinish();
        win->Swap();
    };
    for (int i = 0; i < 30; ++i) frame();  // uploads, the font atlas, the first layouts
    std::vector<double> ms;
    ms.reserve(1 << 14);
    for (auto _ : state) {
        const auto a = std::chrono::steady_clock::now();
        frame();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - a).count());
    }
    std::sort(ms.begin(), ms.end());
    state.counters["frame_p50_ms"] = bench::Median(ms);
    state.counters["frame_p95_ms"] = ms.empty() ? 0 : ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
    const auto& st = win->renderer().stats();
    state.counters["drawCalls"] = st.drawCalls;
    state.counters["triangles"] = st.triangles;
    state.counters["width"] = win->framebufferWidth();
    state.counters["height"] = win->framebufferHeight();
    w.Reset();
}
// Second argument: multisampling (4 on a GPU, 0 on a software rasteriser). The CPU column counts
// every thread of the process, the software renderer's too.
BENCHMARK(BM_RenderedGameFrame)
    ->Args({25, 4})
    ->Args({25, 0})
    ->ArgNames({"level", "samples"})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->MinTime(2.0);

}  // namespace
