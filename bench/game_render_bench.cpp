// The cost of one rendered game frame: level 25 standing after its set-up, in the 540 x 960
// window without multisampling (the game's choice on a software rasteriser) and with 4 samples (its
// choice on a GPU), through the same steps as the desktop loop:
// window events, the world's frame (the 3D scene is drawn in its render step), the UI over it,
// and the swap; glFinish counts the rasterising, which a software renderer does on the CPU.
// Needs a display (xvfb-run -s "-screen 0 540x960x24"); without one it reports an error.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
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
    // The frame's parts: the main thread's own work up to glFinish (the game, and the driver's
    // vertex work and binning, which llvmpipe does in the draw calls), then the wait for the
    // rasterising threads, then the swap.
    using Clock = std::chrono::steady_clock;
    auto since = [](Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
    // The main thread's CPU time over its part too: on a loaded machine its wall time also
    // counts the waits for a core.
    auto threadMs = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
    };
    std::vector<double> ms, submit, submitCpu, finish;
    auto frame = [&](bool timed) {
        const auto a = Clock::now();
        const double ca = threadMs();
        win->PollEvents();
        w.RunFrame(1.0f / 60.0f);
        win->DrawUi();
        const auto b = Clock::now();
        const double cb = threadMs();
        glFinish();
        const auto c = Clock::now();
        win->Swap();
        if (!timed) return;
        ms.push_back(since(a, Clock::now()));
        submit.push_back(since(a, b));
        submitCpu.push_back(cb - ca);
        finish.push_back(since(b, c));
    };
    for (int i = 0; i < 30; ++i) frame(false);  // uploads, the font atlas, the first layouts
    ms.reserve(1 << 14);
    submit.reserve(1 << 14);
    submitCpu.reserve(1 << 14);
    finish.reserve(1 << 14);
    for (auto _ : state) frame(true);
    std::sort(ms.begin(), ms.end());
    state.counters["frame_p50_ms"] = bench::Median(ms);
    state.counters["submit_p50_ms"] = bench::Median(submit);
    state.counters["submit_cpu_p50_ms"] = bench::Median(submitCpu);
    state.counters["finish_p50_ms"] = bench::Median(finish);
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
