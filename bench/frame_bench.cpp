// The cost of one game frame without rendering (headless, 1/60 s frames), per level:
//
//   BM_GameFrame/level:N         the level standing still after its set-up, the player to move:
//                                what most frames of the game are (levels 1-25)
//   BM_GameFrameDriving/level:N  frames while cars drive: a car is ordered back and forth
//                                between its cell and the farthest free road cell it can reach,
//                                through real taps (the move budget is topped up before each
//                                order so that the level never ends)
//
// Counters: frame_p50_ms / frame_p95_ms (per-frame times of the run), allocs_per_frame (heap
// allocations per frame), objects (scene objects alive). The label names the level shown when
// a missing level was replaced by the last one before it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "Scripts/Main/Car.h"
#include "Scripts/Main/Cell.h"
#include "Scripts/Main/Grid.h"
#include "Scripts/Main/LevelSpawner.h"
#include "Scripts/UI/CanvasController.h"
#include "bench/BenchSupport.h"
#include "engine/core/World.h"

using namespace pl;
using Clock = std::chrono::steady_clock;

namespace {

// Per-frame times and allocations around the benchmark's loop.
struct FrameStats {
    // The times' room is made before the count starts: it is the benchmark's own allocation.
    std::vector<double> ms = std::vector<double>(std::size_t(1) << 16);
    unsigned long long allocsAtStart = (ms.clear(), bench::Allocations());

    void Add(Clock::time_point a, Clock::time_point b) { ms.push_back(std::chrono::duration<double, std::milli>(b - a).count()); }

    void Report(benchmark::State& state) {
        const unsigned long long allocs = bench::Allocations() - allocsAtStart;
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        state.counters["frame_p50_ms"] = bench::Median(sorted);
        state.counters["frame_p95_ms"] = sorted.empty() ? 0 : sorted[std::min(sorted.size() - 1, sorted.size() * 95 / 100)];
        state.counters["allocs_per_frame"] =
            benchmark::Counter(double(allocs), benchmark::Counter::kAvgIterations);
        state.counters["objects"] = double(World::Get().objects().size());
    }
};

// Frames before the standing frames are measured: the cars' emotes play every few seconds, and
// each particle system's list grows to its size the first times it plays (warm-up, not steady).
constexpr int kWarmUpFrames = 900;

void BM_GameFrame(benchmark::State& state) {
    const int level = int(state.range(0));
    if (!bench::PlayLevel(state, level)) return;
    state.SetLabel(bench::ShownLabel(level));
    for (int i = 0; i < kWarmUpFrames; ++i) bench::Frame();
    FrameStats stats;
    for (auto _ : state) {
        const auto a = Clock::now();
        bench::Frame();
        stats.Add(a, Clock::now());
    }
    stats.Report(state);
    World::Get().Reset();
}
BENCHMARK(BM_GameFrame)->DenseRange(1, 25)->ArgName("level")->Unit(benchmark::kMicrosecond);

// Orders one car back and forth between two cells; everything outside the frame itself is
// cheap next to it, so the whole loop is timed.
class Shuttle {
public:
    bool Pick() {
        LevelSpawner* ls = bench::Spawner();
        Grid* grid = bench::TheGrid();
        if (!ls || !grid) return false;
        for (const Ref<Car>& ref : ls->cars) {
            Car* c = ref.Get();
            if (!c || !c->currentCell || c->isPlaced) continue;
            Cell* from = c->currentCell.Get();
            grid->SetDistance(from->x, from->z);
            Cell* best = nullptr;
            for (const Ref<Cell>& k : ls->totalCells)
                if (k && !k->isParkingCell && k->isAvailable && k->visited > 0 && (!best || k->visited > best->visited))
                    best = k.Get();
            if (best) {
                car_ = c;
                cells_[0] = from;
                cells_[1] = best;
                return true;
            }
        }
        return false;
    }

    // Before each frame: the next input of the order under way, if any.
    void BeforeFrame() {
        Car* c = car_.Get();
        if (!c) return;
        switch (phase_) {
            case 0:  // idle: press on the car
                if (c->CountsAsMoving()) return;
                if (CanvasController* cc = World::Get().FindObjectOfType<CanvasController>()) cc->turnCount = 1000;
                at_ = bench::CarPoint(*c);
                bench::Press(at_);
                break;
            case 1:
            case 3: bench::Release(at_); break;
            case 2: {  // press on the other cell
                Cell* to = cells_[next_].Get();
                if (!to) return;
                at_ = bench::ScreenPoint(to->transform()->position());
                bench::Press(at_);
                next_ ^= 1;
                break;
            }
            default: break;
        }
        phase_ = (phase_ + 1) % 5;  // phase 4: one frame for the car to start
    }

private:
    Ref<Car> car_;
    Ref<Cell> cells_[2];
    int next_ = 1;
    int phase_ = 0;
    Vector2 at_{0, 0};
};

void BM_GameFrameDriving(benchmark::State& state) {
    const int level = int(state.range(0));
    if (!bench::PlayLevel(state, level)) return;
    state.SetLabel(bench::ShownLabel(level));
    Shuttle shuttle;
    if (!shuttle.Pick()) {
        state.SkipWithError("no car of the level can move");
        return;
    }
    FrameStats stats;
    for (auto _ : state) {
        shuttle.BeforeFrame();
        const auto a = Clock::now();
        bench::Frame();
        stats.Add(a, Clock::now());
    }
    stats.Report(state);
    World::Get().Reset();
}
BENCHMARK(BM_GameFrameDriving)->Arg(25)->ArgName("level")->Unit(benchmark::kMicrosecond);

}  // namespace
