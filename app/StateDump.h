// What a test reads of the running game: the state dump (--dump-state, the runner's `dump`, the
// web page's state()) and the board points where a tap on a car or a cell lands. The runner and
// the web build's test hook share them; the web build links this without the runner.
//
// [SECTION] state dump     the game state as one JSON object
// [SECTION] board points   where a tap on a car or a board cell lands on screen
#pragma once

#include <deque>
#include <optional>
#include <string>

#include "engine/core/Math.h"

namespace pl {
class Car;
class Cell;
}  // namespace pl

namespace pl::app {

// ---------------------------------------------------------------------------------------------
// [SECTION] state dump

// The game state as one JSON object (no newline): level, state, turnCount, coin, score,
// selected, cars, spaces, prefs, log (the lines given, oldest first), sounds (the last sounds
// played, oldest first: name, frame, and t, seconds since the sound device opened, or null
// without a device).
std::string StateJson(const std::deque<std::string>& logLines);
// The index in LevelSpawner.cars of the selected car, or -1 (the dump's `selected`).
int SelectedCarIndex();

// ---------------------------------------------------------------------------------------------
// [SECTION] board points
//
// The runner's tap-car and tap-cell and the browser page's test hook tap at these points, so a
// script and a browser test press the same pixel. Screen pixels from the bottom left, through
// the main camera; empty when there is no main camera or the level has no such car or cell.

// Car `index` of LevelSpawner.cars, at its tap target: its child, else its first child tagged
// "CarChild", else the car itself.
std::optional<Vector2> CarScreenPoint(int index);

// The board cell in column x, row z.
std::optional<Vector2> CellScreenPoint(int x, int z);

// The same points for a car or a cell already in hand (the autoplay's).
std::optional<Vector2> ScreenPointOf(const Car& car);
std::optional<Vector2> ScreenPointOf(const Cell& cell);

}  // namespace pl::app
