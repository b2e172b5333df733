// The grid's order work on the largest shipped board (the level with the most cells; the label
// names it): both distance waves from a car's cell (SetDistance), the walk back from a target
// with its path line (SetPath), and the two together as one order runs them. The target is the
// free road cell farthest from the car, so the walk back is the longest the board has.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Scripts/Main/Car.h"
#include "Scripts/Main/Cell.h"
#include "Scripts/Main/Grid.h"
#include "Scripts/Main/LevelSpawner.h"
#include "bench/BenchSupport.h"
#include "content/LevelFile.h"
#include "engine/core/World.h"
#include "engine/render/LineRenderer.h"

using namespace pl;

namespace {

// The shipped level with the most cells (the first of equals), or 0.
int LargestLevel(int& columns, int& rows) {
    int best = 0, cells = 0;
    const std::string dir = content::ContentDir() + "/levels/";
    for (int n = 1; n <= bench::LastLevelFile(); ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "level%02d.json", n);
        const content::LevelParse p = content::ReadLevelFile(dir + name);
        if (p.level && p.level->cellCount() > cells) {
            cells = p.level->cellCount();
            best = n;
            columns = p.level->columns;
            rows = p.level->rows;
        }
    }
    return best;
}

struct Order {
    Car* car = nullptr;
    Cell* from = nullptr;
    Cell* to = nullptr;
};

// A board car and the free road cell farthest from it by the real wave.
Order PickOrder() {
    Order o;
    LevelSpawner* ls = bench::Spawner();
    Grid* grid = bench::TheGrid();
    if (!ls || !grid) return o;
    int bestSteps = 0;
    for (const Ref<Car>& ref : ls->cars) {
        Car* c = ref.Get();
        if (!c || !c->currentCell) continue;
        grid->SetDistance(c->currentCell->x, c->currentCell->z);
        for (const Ref<Cell>& k : ls->totalCells)
            if (k && !k->isParkingCell && k->isAvailable && k->visited > bestSteps) {
                bestSteps = k->visited;
                o = {c, c->currentCell.Get(), k.Get()};
            }
    }
    return o;
}

enum class Work { Distance, Path, Both };

void RunGrid(benchmark::State& state, Work work) {
    int columns = 0, rows = 0;
    const int level = LargestLevel(columns, rows);
    if (!level) {
        state.SkipWithError("no level files");
        return;
    }
    if (!bench::PlayLevel(state, level)) return;
    Grid* grid = bench::TheGrid();
    const Order o = PickOrder();
    if (!grid || !o.car) {
        state.SkipWithError("no car of the level can move");
        return;
    }
    state.SetLabel("level " + std::to_string(level) + ", " + std::to_string(columns) + " x " + std::to_string(rows));
    std::vector<Ref<SceneObject>> path;
    grid->SetDistance(o.from->x, o.from->z);
    long n = 0;
    for (auto _ : state) {
        if (work != Work::Path) grid->SetDistance(o.from->x, o.from->z);
        if (work != Work::Distance) grid->SetPath(o.to->x, o.to->z, path, o.car, false, o.to->x, o.to->z);
        benchmark::DoNotOptimize(path.data());
        // Each SetPath makes a path line; they go in the frame's destruction step.
        if (work != Work::Distance && ++n % 64 == 0) {
            state.PauseTiming();
            for (Transform* t : grid->transform()->children())
                if (t->gameObject()->GetComponent<LineRenderer>()) SceneObject::Destroy(t->gameObject());
            bench::Frame();
            state.ResumeTiming();
        }
    }
    state.counters["path_cells"] = double(path.size());
    state.counters["steps"] = double(o.to->visited);
    World::Get().Reset();
}

void BM_SetDistance(benchmark::State& state) { RunGrid(state, Work::Distance); }
void BM_SetPath(benchmark::State& state) { RunGrid(state, Work::Path); }
void BM_SetDistanceSetPath(benchmark::State& state) { RunGrid(state, Work::Both); }
BENCHMARK(BM_SetDistance)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SetPath)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SetDistanceSetPath)->Unit(benchmark::kMicrosecond);

}  // namespace
