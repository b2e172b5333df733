// Shared set-up for the game benchmarks: the content registered once, a store in memory, the
// "Main" scene loaded at a given level and played up to the moment its cars stand; taps the way
// the headless runner makes them; the one desktop window the window benchmarks share; and the
// allocation counter (AllocCounter.cpp).
#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace pl {
class Car;
class Cell;
class DesktopWindow;
class Grid;
class LevelSpawner;
}  // namespace pl

namespace pl::bench {

// Heap allocations (every form of the global operator new) since the process started.
unsigned long long Allocations();

// Once per process: the engine's systems, every scene and template, an empty in-memory store,
// the 540 x 960 screen, and the game's log lines kept off the console.
void SetUpGame();

// Loads "Main" with `level` stored and runs 1/60 s frames until the level spawner's cars stand
// on their cells, then `settleFrames` more (so the cars have come to rest); with `play` the
// start menu's Play follows (as its button does) and a few frames after it, so what runs is
// the level in play under the HUD. False, with the benchmark skipped, if the cars are not set
// within 60 s of game time.
bool PlayLevel(benchmark::State& state, int level, int settleFrames = 60, bool play = true);

// Runs one frame of 1/60 s (headless).
void Frame();

// The level actually shown (a missing level is replaced by the last one before it), or 0.
int ShownLevel();
// "shows level N" when a missing level was replaced, else "" (for the benchmark's label).
std::string ShownLabel(int asked);

LevelSpawner* Spawner();
Grid* TheGrid();

// The screen point of a world position through the main camera.
Vector2 ScreenPoint(const Vector3& world);
// The point the runner taps for a car: its first child tagged "CarChild".
Vector2 CarPoint(const Car& car);
// Presses at a screen point for this frame (Frame() then runs it); Release() lets go.
void Press(Vector2 p);
void Release(Vector2 p);

// The highest level number with a file in content/levels (levelNN.json), 0 if none.
int LastLevelFile();

// The shared window (vsync off, not resizable) with `samples` multisampling; reopened when a
// benchmark asks for other multisampling. nullptr, with a line on stderr, without a display.
DesktopWindow* Window(int samples);

// Median of the samples (the middle one, or the mean of the middle two); 0 for none.
double Median(std::vector<double> v);

}  // namespace pl::bench
