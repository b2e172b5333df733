// The planner: a model of the board's rules and a search over it for the fewest
// orders that park every car. It knows nothing of the engine; Scripts/Main/PlanBoard reads the
// model off the live scene, for the stars, the hint and the autoplay.
//
// The rules as the planner sees them (the game's own, as an order meets them):
//   - an order into a space reaches it when the real wave from the car's cell reaches the road
//     cell in front of the space (free road cells only: no parking cell, no obstacle, no
//     standing car), or when the car already stands on that cell; the space itself must be
//     free (a car standing on a parking cell blocks it)
//   - a parked car leaves the road for good, so parking only ever frees cells
//   - a car may be moved aside to any free road cell the real wave reaches
//   - every such order costs one move; the queue comes in once the board is cleared and its
//     cars then stand on the cells they drove to
//
// Because parking only frees cells, parking a car as soon as it can park never costs a move
// that another plan would save: the search closes every state under "park whatever can park"
// and branches on moves aside only. The minimum is then the number of cars plus the fewest
// moves aside.
//
// [SECTION] model     board, cars, actions
// [SECTION] search    iterative deepening with a transposition table and a cycle bound, a beam
//                     search when the node budget runs out
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pl::plan {

// ---------------------------------------------------------------------------------------------
// [SECTION] model

struct Board {
    int columns = 0, rows = 0;
    // Per cell: a road cell (not a parking cell, not an obstacle).
    std::vector<bool> road;
    // Per cell: the cell its backward probe meets (for a parking cell the road cell in front of
    // its space), -1 when none.
    std::vector<int> below;
    // Per cell: a turn-into-park cell (a car standing on one starts its waves in front of it,
    // unless the order goes into a space entered from that same cell).
    std::vector<bool> turnIntoPark;

    int cellCount() const { return columns * rows; }
    // Sized for columns × rows: every cell a road cell, no probes.
    void Resize(int columns, int rows);
};

struct Car {
    int cell = -1;   // where it stands (a queue car: the cell it drives to when let in)
    int space = -1;  // the parking cell tapped to order it in (the inner one of a double space)
    int front = -1;  // the road cell in front of that space
    // A double-length space's outer cell, -1 for other spaces. The inner cell's trigger covers
    // both halves, so a car standing on the outer one blocks the space as well.
    int outer = -1;
};

struct Action {
    enum class Kind { Park, Move };
    Kind kind = Kind::Park;
    int car = 0;   // index into the cars given to Solve
    int cell = 0;  // Park: the space's cell; Move: the target road cell
};

std::string Describe(const Action& a);

// ---------------------------------------------------------------------------------------------
// [SECTION] search

struct Limits {
    long nodes = 400000;  // states expanded by the exact search before it gives up
    int maxMovesAside = 12;
    int beamWidth = 256;   // states kept per step by the fallback search
};

struct Result {
    bool solved = false;
    bool exact = false;    // the exact search proved that no plan with fewer moves exists
    int movesAside = 0;
    std::vector<Action> actions;
    long nodes = 0;        // states expanded, both searches together
};

// The fewest orders that park every car (no order for a car already parked: pass those with
// cell -1).
Result Solve(const Board& board, const std::vector<Car>& cars, const Limits& limits = {});

// How many cars cannot be ordered into their space as the board stands.
int BlockedCount(const Board& board, const std::vector<Car>& cars);

// Every order a player can give as the board stands whose way is clear: each car into its
// space when the real wave reaches it, each move aside to a free road cell the wave reaches.
// (An order whose path runs through cars also costs a move, but ends in a bump wherever the
// cars meet; it is no order a plan would give.)
std::vector<Action> FirstOrders(const Board& board, const std::vector<Car>& cars);

// How the first order can go wrong: of the orders FirstOrders gives, how many leave a board
// that can no longer be cleared within `orders` orders (the first one included).
struct Traps {
    int orders = 0;      // the legal first orders
    int traps = 0;       // those after which no plan fits
    bool exact = true;   // every order was decided within the node budget (undecided ones count as no trap)
    long nodes = 0;      // states expanded, all orders together
};
Traps CountTraps(const Board& board, const std::vector<Car>& cars, int orders, const Limits& limits = {});

}  // namespace pl::plan
