// The planner's model (Scripts/Main/Planner.h) read off the live scene: the board from the level
// spawner's cells, and the cars still to park, either those on the board or the waiting queue
// on the cells they will drive to. The stars' minimum, the hint and the autoplay all plan on it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Scripts/Main/Planner.h"
#include "engine/core/World.h"

namespace pl {
class Car;
class Cell;
class Grid;
class LevelSpawner;
}  // namespace pl

namespace pl::plan {

struct LiveBoard {
    Board board;
    std::vector<Ref<pl::Cell>> cells;  // by index
    std::map<const pl::Cell*, int> indexOf;
    std::map<int, int> spaceOf;    // lot number -> the cell tapped to order its car in
    std::map<int, int> outerOf;    // inner cell of a double-length space -> its outer cell
    int obstacles = 0;
    std::string error;             // set when the scene's board does not read as a board

    int Index(const pl::Cell* c) const {
        const auto it = indexOf.find(c);
        return it == indexOf.end() ? -1 : it->second;
    }
};

LiveBoard ReadBoard(const LevelSpawner& ls, const Grid& grid);

// Cars to plan for, with their model (same order).
struct Phase {
    std::vector<Ref<pl::Car>> cars;
    std::vector<plan::Car> model;
    std::string error;
};

// The cars still to park as the board stands (cars driving in from the queue not among them).
Phase BoardPhase(const LevelSpawner& ls, const LiveBoard& b);
// The waiting queue cars, standing on the cells they will drive to.
Phase QueuePhase(const LevelSpawner& ls, const LiveBoard& b);
// The cars of a phase as the planner got them, for a note when it finds no plan.
std::string Describe(const Phase& p);

// The fewest orders that complete the level from its start: the board's cars, then the queue's.
struct Minimum {
    bool solved = false;
    bool exact = false;  // proved: no plan with fewer orders exists
    int moves = 0;
    int boardCars = 0, queueCars = 0;
    int blocked = 0;     // board cars that cannot be ordered in at the start
    long nodes = 0;
    Result board;        // the board phase's plan
    std::string error;   // the scene does not read, or no plan was found
};
Minimum SolveLevel(const LevelSpawner& ls, const Grid& grid, const Limits& limits = {});

// The hint: the next order of a plan that completes the level from the board as it stands.
struct Suggestion {
    bool found = false;
    Ref<pl::Car> car;       // the car to tap
    Action action;          // where to send it (action.car is its index in the board phase)
    int orders = 0;         // orders the whole plan needs from here, the queue's included
    std::string why;        // when none is found
};
// `movesLeft`: the moves the player has; a plan that needs more is no plan. Cars must stand
// (nothing driving) for the board to read true.
Suggestion NextOrder(const LevelSpawner& ls, const Grid& grid, int movesLeft, const Limits& limits = {});

}  // namespace pl::plan
