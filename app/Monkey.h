// The monkey: random play, headless, the way a player on a phone may tap. It taps random
// screen points, cars, board cells and whatever UI element is on screen (buttons, toggles,
// fields, sliders, the pause and settings panels), sometimes drags, types into a focused
// field, and waits a random while between taps, level after level.
//
//   parkline --headless --monkey N [--seed S] [--levels A-B]
//
// The taps are shared out over the levels A to B (1-30 by default), in order. For each level
// the monkey stores it as Level (and, past the authored levels, a LvlRndIdx as a completion
// would draw), loads "Main" as a fresh start would, waits for its cars, taps its share (the
// game may move on to other levels meanwhile), then lets the game settle.
//
// Random taps seldom get past a board to what its queue may do, so on half the level slots the
// monkey plays a level with a waiting queue by the planner's orders until the queue is called
// in; a queue car seen driving in from outside the board is mostly caught and sent to a free
// space, often of another number, and such a car is mostly left standing there while the moves
// left go to the other cars. With no move left and nothing driving, it waits for the end.
//
// It fails (exit 1) on:
//   - an exception out of a frame, or a log line of kind error, exception or assert;
//   - while playing, a car that counts as moving getting nowhere for 10 s of game time;
//   - with no move left, no car getting anywhere for 10 s of game time while the level is
//     neither won nor lost;
//   - a stuck level: after the taps stop, within 60 s of game time the level must end
//     (completed or game over) or leave the game where a further order is possible (playing,
//     no car moving, moves left, a car to order). A pause or settings panel left open must
//     let the monkey out again by tapping its UI within that time;
//   - "Main" not setting up a level's cars within 60 s of game time;
//   - the game quitting.
// Everything is drawn from one generator seeded with S (default 1), and the game's own random
// generator is seeded from it, so a seed replays the same run. The developer switch is on (the
// settings panel is part of the play). The last line on stdout sums the run up; the reason of
// a failure goes to stderr with the tap, the level and the game state.
#pragma once

#include <cstdint>

namespace pl::app {

struct MonkeyOptions {
    long taps = 0;
    std::uint64_t seed = 1;
    int firstLevel = 1, lastLevel = 30;
    int width = 540, height = 960;
    bool dumpState = false;  // print the state object at the end, as --dump-state does
    bool trace = false;      // print every tap and level change to stderr (--verbose)
    // Go on after an error line or a stuck level (the next level of the range follows a stuck
    // one) and sum the failures up by kind at the end; still exit 1 if there was any.
    bool keepGoing = false;
};

// Runs the world (its first scene already asked for) and returns the exit code: 0 when
// nothing failed, 1 otherwise.
int RunMonkey(const MonkeyOptions& options);

}  // namespace pl::app
