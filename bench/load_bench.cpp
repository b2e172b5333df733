// Loading, in process and headless (the desktop's process start to its first rendered frame is
// measured by tools/bench.sh, which starts the real binary):
//
//   BM_StartupFirstFrame       every scene and template registered (the level files read and
//                              checked), the first scene asked for, and its first frame run
//   BM_StartupToLevel          the same, then frames until the publishing SDK's stand-in is
//                              ready, "Main" is loaded and level 25's cars stand (its 0.2 s
//                              wait runs as 1/60 s frames, so this is CPU time, not wall time)
//   BM_LevelInstantiate/N      the level's object tree built from its template in an empty
//                              world (cells, spaces, cars, queue, ground, gate) with the
//                              creation hooks of everything in it
//   BM_LoadLevel/N             "Main" loaded with level N stored and its frames run until the
//                              level spawner's cars stand (frames counts them)
#include <benchmark/benchmark.h>

#include "Scripts/Main/LevelSpawner.h"
#include "Scripts/Other/Extentions/ExtensionData.h"
#include "bench/BenchSupport.h"
#include "content/Content.h"
#include "content/LevelFile.h"
#include "engine/core/World.h"
#include "engine/platform/PublishingSdk.h"
#include "engine/prefs/Prefs.h"

using namespace pl;

namespace {

bool CarsSet() {
    const LevelSpawner* ls = bench::Spawner();
    return World::Get().activeScene() == "Main" && ls && ls->isCarSet;
}

// Frames until "Main" stands with its cars set (60 s of game time at the most); how many.
long FramesUntilCarsSet() {
    long frames = 0;
    do {
        bench::Frame();
        ++frames;
    } while (!CarsSet() && frames < 3600);
    return frames;
}

// The counters and label of a load benchmark of `level`, from its last load.
void Report(benchmark::State& state, int level, long frames, const char* tooLong) {
    if (!CarsSet()) state.SkipWithError(tooLong);
    state.counters["frames"] = double(frames);
    state.SetLabel(bench::ShownLabel(level));
}

void BM_StartupFirstFrame(benchmark::State& state) {
    bench::SetUpGame();
    World& w = World::Get();
    for (auto _ : state) {
        state.PauseTiming();
        w.Reset();
        Prefs::DeleteAll();
        PublishingSdk::Api().Reset();  // as a new process finds it: not yet ready
        state.ResumeTiming();
        content::RegisterAll();
        w.LoadScene(content::FirstScene());
        bench::Frame();
    }
    w.Reset();
}
BENCHMARK(BM_StartupFirstFrame)->Unit(benchmark::kMillisecond);

void BM_StartupToLevel(benchmark::State& state) {
    bench::SetUpGame();
    World& w = World::Get();
    long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        w.Reset();
        Prefs::DeleteAll();
        PublishingSdk::Api().Reset();  // a ready one would never tell a new start-up scene
        ExtensionData::Set(Data::Level, 25);
        state.ResumeTiming();
        content::RegisterAll();
        w.LoadScene(content::FirstScene());
        frames = FramesUntilCarsSet();
    }
    Report(state, 25, frames, "level 25's cars were not set within 60 s of game time");
    w.Reset();
}
BENCHMARK(BM_StartupToLevel)->Unit(benchmark::kMillisecond);

// The template of level n, or of the last level before it that exists (as the spawner mends).
Template LevelTemplate(int n, int& shown) {
    const std::vector<Template> all = content::LevelTemplates();
    for (shown = n; shown >= 1; --shown)
        if (size_t(shown) <= all.size() && all[size_t(shown - 1)]) return all[size_t(shown - 1)];
    shown = 0;
    return {};
}

void BM_LevelInstantiate(benchmark::State& state) {
    bench::SetUpGame();
    const int level = int(state.range(0));
    int shown = 0;
    const Template t = LevelTemplate(level, shown);
    if (!t) {
        state.SkipWithError("no level template");
        return;
    }
    if (shown != level) state.SetLabel("shows level " + std::to_string(shown));
    World& w = World::Get();
    size_t objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        w.Reset();
        state.ResumeTiming();
        benchmark::DoNotOptimize(w.Instantiate(t));
        objects = w.objects().size();
    }
    state.counters["objects"] = double(objects);
    w.Reset();
}
BENCHMARK(BM_LevelInstantiate)->DenseRange(1, 25)->ArgName("level")->Unit(benchmark::kMicrosecond);

void BM_LoadLevel(benchmark::State& state) {
    bench::SetUpGame();
    const int level = int(state.range(0));
    World& w = World::Get();
    long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        w.Reset();
        Prefs::DeleteAll();
        ExtensionData::Set(Data::Level, level);
        state.ResumeTiming();
        w.LoadScene("Main");
        frames = FramesUntilCarsSet();
    }
    Report(state, level, frames, "the level's cars were not set within 60 s of game time");
    w.Reset();
}
BENCHMARK(BM_LoadLevel)->DenseRange(1, 25)->ArgName("level")->Unit(benchmark::kMillisecond);

}  // namespace
