// The automatic player: `parkline --headless --autoplay [--levels A-B] [--seed N]`.
//
// For every level it reads the board off the live scene (cells, spaces, cars, the waiting
// queue), plans on the rules' model (Scripts/Main/Planner.h) and plays the plan through real
// taps: a press and a release at the screen point of the car, then of the cell, the same
// input path as the runner's tap-car and tap-cell; between orders it waits until no car moves.
// When the game does something the model did not expect it says so on stderr and plans again
// from what it sees.
//
// Output, one line per level and a summary:
//   level N: completed in M moves (budget B, minimum K)
//   level N: FAILED (why)
//   autoplay: C/T levels completed
// K is the fewest moves the planner found; the levels table (--report-md FILE, written at the
// end) marks a K the search could not prove with "(best found)".
//
// With --hints N a level is played as a player stuck on it would: N random orders, each one
// that the planner says still leaves a win within the moves left, then the hint (the game's
// own, plan::NextOrder) one order at a time until the level is won.
//
// With --levels A-B the store gets Level = A before the first frame and the run goes on
// through the level completions until level B is completed or a level fails; without it the
// stored level is played once. From level 26 on the game draws what it plays (a random repeat
// of an authored board with its cars on random cells); --seed fixes those draws.
#pragma once

#include <string>

namespace pl::app {

struct AutoplayOptions {
    int from = -1, to = -1;  // --levels A-B; -1: the stored level only
    int width = 540, height = 960;
    std::string reportPath;  // --report-md FILE: the levels table (docs/levels.md) goes there
    // --hints N: each level starts with N random orders that still leave a win within the
    // moves (drawn from `seed`), then the player follows the game's hint one order at a time.
    int hintsAfter = -1;
    unsigned long long seed = 1;
};

// Runs the world (its first scene already asked for); returns 0 when every level asked for
// was completed, 1 otherwise.
int RunAutoplay(const AutoplayOptions& options);

}  // namespace pl::app
