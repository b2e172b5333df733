// The planner on the shipped levels as the game runs it: the level's minimum at load (both the
// board's cars and the queue's, read off the live scene), and a hint, the plan from the board as
// it stands, on level 25 after a few orders have moved it off the start.
#include <benchmark/benchmark.h>

#include "Scripts/Main/Grid.h"
#include "Scripts/Main/LevelSpawner.h"
#include "Scripts/Main/PlanBoard.h"
#include "bench/BenchSupport.h"

using namespace pl;

namespace {

void BM_LevelMinimum(benchmark::State& state) {
    const int level = int(state.range(0));
    bench::SetUpGame();
    if (!bench::PlayLevel(state, level)) return;
    const LevelSpawner* ls = bench::Spawner();
    const Grid* grid = bench::TheGrid();
    plan::Minimum m;
    for (auto _ : state) {
        m = plan::SolveLevel(*ls, *grid);
        benchmark::DoNotOptimize(m.moves);
    }
    state.counters["moves"] = m.moves;
    state.counters["nodes"] = double(m.nodes);
    state.SetLabel(bench::ShownLabel(level) + (m.solved ? "" : " no plan"));
}
BENCHMARK(BM_LevelMinimum)->DenseRange(1, 25)->ArgName("level")->Unit(benchmark::kMicrosecond);

// The hint's search: the board phase from where the cars stand (the level's start, the worst
// case: the most cars left to park).
void BM_HintLevel25(benchmark::State& state) {
    bench::SetUpGame();
    if (!bench::PlayLevel(state, 25)) return;
    const LevelSpawner* ls = bench::Spawner();
    const Grid* grid = bench::TheGrid();
    long nodes = 0;
    for (auto _ : state) {
        const plan::LiveBoard b = plan::ReadBoard(*ls, *grid);
        const plan::Phase p = plan::BoardPhase(*ls, b);
        const plan::Result r = plan::Solve(b.board, p.model);
        nodes = r.nodes;
        benchmark::DoNotOptimize(r.actions.data());
    }
    state.counters["nodes"] = double(nodes);
}
BENCHMARK(BM_HintLevel25)->Unit(benchmark::kMicrosecond);

}  // namespace

// The trap ratio of the levels table: every legal first order followed by a search, bounded by
// the budget, for a plan that still fits. The autoplay's report pays this once per level; the
// levels with the most cars and the tightest budgets cost the most.
void BM_LevelTraps(benchmark::State& state) {
    const int level = int(state.range(0));
    bench::SetUpGame();
    if (!bench::PlayLevel(state, level)) return;
    const LevelSpawner* ls = bench::Spawner();
    const Grid* grid = bench::TheGrid();
    const plan::Minimum m = plan::SolveLevel(*ls, *grid);
    const plan::LiveBoard b = plan::ReadBoard(*ls, *grid);
    const plan::Phase p = plan::BoardPhase(*ls, b);
    // What the queue's orders leave of the budget for the board's.
    const int boardOrders = ls->currentLevel->turnC - (m.moves - m.boardCars - m.board.movesAside);
    plan::Traps t;
    for (auto _ : state) {
        t = plan::CountTraps(b.board, p.model, boardOrders);
        benchmark::DoNotOptimize(t.traps);
    }
    state.counters["orders"] = t.orders;
    state.counters["traps"] = t.traps;
    state.counters["nodes"] = double(t.nodes);
    state.SetLabel(bench::ShownLabel(level) + (m.solved ? "" : " no plan"));
}
BENCHMARK(BM_LevelTraps)->Arg(14)->Arg(18)->Arg(21)->Arg(23)->Arg(25)->ArgName("level")->Unit(benchmark::kMillisecond);
