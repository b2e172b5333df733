/*
 * Turns the live level into a board of plain cell indices and lists of cars, hands them to Solve,
 * and reports either the level's minimum or the next order to give. ReadBoard has to run first,
 * since both phases look up cells and spaces in the maps it fills. Board cars and queue cars are
 * solved as two separate phases, each on the same board, and their counts are added. Failures
 * travel as text: a filled error or why means the other results are not to be used.
 */
#include "Scripts/Main/PlanBoard.h"

#include <algorithm>

#include "Scripts/Main/Car.h"
#include "Scripts/Main/Cell.h"
#include "Scripts/Main/Grid.h"
#include "Scripts/Main/LevelSpawner.h"

namespace pl::plan {

LiveBoard ReadBoard(const LevelSpawner& ls, const Grid& grid) {
    LiveBoard b;
    const int n = grid.x * grid.z;
    // The loops below index totalCells up to n, so a board with too few or too many cells is
    // refused here.
    if (n <= 0 || ls.totalCells.size() != size_t(n)) {
        b.error = "the board registered " + std::to_string(ls.totalCells.size()) + " cells, not " + std::to_string(n);
        return b;
    }
    b.board.Resize(grid.x, grid.z);
    for (int i = 0; i < n; ++i) {
        const Cell* c = ls.totalCells[size_t(i)].Get();
        // Indices run along z first: with grid.z = 6 the cell at x 2, z 3 must be entry 15.
        if (!c || c->x * grid.z + c->z != i) {
            b.error = "cell " + std::to_string(i) + " is not where its index says";
            return b;
        }
        b.cells.push_back(ls.totalCells[size_t(i)]);
        b.indexOf[c] = i;
    }
    // Needs a pass of its own: the cell below may have a higher index, which indexOf holds only
    // once the first loop is done.
    for (int i = 0; i < n; ++i) {
        const Cell* c = b.cells[size_t(i)].Get();
        b.board.road[size_t(i)] = !c->isParkingCell && !c->isObstacle;
        b.board.turnIntoPark[size_t(i)] = c->isTurnIntoPark;
        const SceneObject* below = c->belowNormalCell.Get();
        b.board.below[size_t(i)] = below ? b.Index(below->GetComponent<Cell>()) : -1;
        if (c->isObstacle) ++b.obstacles;
    }
    // A space is ordered into through the parking cell that opens onto the road: for a
    // double-length space the inner cell (the outer one knows it as sameParkingGrid).
    for (int i = 0; i < n; ++i) {
        const Cell* c = b.cells[size_t(i)].Get();
        // The outer cell only records itself under its inner one and is skipped as a space, so the
        // lot number leads to the inner cell.
        if (const SceneObject* inner = c->sameParkingGrid.Get()) {
            b.outerOf[b.Index(inner->GetComponent<Cell>())] = i;
            continue;
        }
        const int front = b.board.below[size_t(i)];
        // A space counts only when its front cell is road. Should two cells carry the same number,
        // the later index wins.
        if (c->isParkingCell && c->colorId > 0 && front >= 0 && b.board.road[size_t(front)]) b.spaceOf[c->colorId] = i;
    }
    return b;
}

namespace {

bool Waiting(const LevelSpawner& ls, const pl::Car* c) {
    return std::any_of(ls.queCars.begin(), ls.queCars.end(), [c](const Ref<pl::Car>& q) { return q.Get() == c; });
}

// Appends to cars and model together, so one index means the same car in both; NextOrder relies on
// this. A car without a space adds nothing and sets the error.
bool AddCar(Phase& p, const LiveBoard& b, pl::Car* c, int cell) {
    const auto space = b.spaceOf.find(c->lotId);
    if (space == b.spaceOf.end()) {
        p.error = "the car with number " + std::to_string(c->lotId) + " has no space to be ordered into";
        return false;
    }
    p.cars.push_back(Ref<pl::Car>(c));
    const auto outer = b.outerOf.find(space->second);
    p.model.push_back({cell, space->second, b.board.below[size_t(space->second)], outer == b.outerOf.end() ? -1 : outer->second});
    return true;
}

}  // namespace

Phase BoardPhase(const LevelSpawner& ls, const LiveBoard& b) {
    Phase p;
    for (const Ref<pl::Car>& ref : ls.cars) {
        pl::Car* c = ref.Get();
        if (!c || c->isPlaced || c->isQueCar || Waiting(ls, c) || !c->currentCell) continue;
        // Stopping here leaves the lists incomplete, so callers have to look at the error before
        // using the result.
        if (!AddCar(p, b, c, b.Index(c->currentCell.Get()))) break;
    }
    return p;
}

Phase QueuePhase(const LevelSpawner& ls, const LiveBoard& b) {
    Phase p;
    for (const Ref<pl::Car>& ref : ls.queCars) {
        pl::Car* c = ref.Get();
        if (!c) continue;
        // Queue cars are planned from recentCell, whereas board cars start from currentCell.
        const int cell = b.Index(c->recentCell.Get());
        if (cell < 0) {
            p.error = "a waiting queue car has no cell to drive to";
            break;
        }
        if (!AddCar(p, b, c, cell)) break;
    }
    return p;
}

std::string Describe(const Phase& p) {
    std::string out;
    for (const plan::Car& c : p.model) {
        out += (out.empty() ? "" : "; ") + std::string("car on cell ") + std::to_string(c.cell) + " for the space on cell " +
               std::to_string(c.space) + " (road cell " + std::to_string(c.front) + ")";
        if (c.outer >= 0) out += ", outer cell " + std::to_string(c.outer);
    }
    return out;
}

Minimum SolveLevel(const LevelSpawner& ls, const Grid& grid, const Limits& limits) {
    Minimum m;
    const LiveBoard b = ReadBoard(ls, grid);
    if (!b.error.empty()) {
        m.error = b.error;
        return m;
    }
    const Phase board = BoardPhase(ls, b);
    const Phase queue = QueuePhase(ls, b);
    if (!board.error.empty() || !queue.error.empty()) {
        m.error = !board.error.empty() ? board.error : queue.error;
        return m;
    }
    m.board = Solve(b.board, board.model, limits);
    const Result rq = Solve(b.board, queue.model, limits);
    m.boardCars = int(board.cars.size());
    m.queueCars = int(queue.cars.size());
    m.blocked = BlockedCount(b.board, board.model);
    m.nodes = m.board.nodes + rq.nodes;
    if (!m.board.solved) m.error = "no plan parks the cars of the board (" + Describe(board) + ")";
    else if (!rq.solved) m.error = "no plan parks the queue cars";
    m.solved = m.error.empty();
    // The sum is exact only if both searches were; one inexact phase makes the whole minimum
    // inexact.
    m.exact = m.solved && m.board.exact && rq.exact;
    // Each car costs one order to park, plus the moves aside: 6 board cars, 2 queue cars and 1
    // move aside make 9.
    if (m.solved) m.moves = m.boardCars + m.queueCars + m.board.movesAside + rq.movesAside;
    return m;
}

Suggestion NextOrder(const LevelSpawner& ls, const Grid& grid, int movesLeft, const Limits& limits) {
    Suggestion s;
    const LiveBoard b = ReadBoard(ls, grid);
    if (!b.error.empty()) {
        s.why = b.error;
        return s;
    }
    const Phase board = BoardPhase(ls, b);
    if (!board.error.empty()) {
        s.why = board.error;
        return s;
    }
    if (board.cars.empty()) {
        s.why = "no car on the board waits for an order";
        return s;
    }
    const Result r = Solve(b.board, board.model, limits);
    // An empty plan is turned away too, because front() below needs at least one action.
    if (!r.solved || r.actions.empty()) {
        s.why = "no plan parks the cars left";
        return s;
    }
    s.orders = int(r.actions.size());
    // The queue comes in once the board is clear; its orders count against the same moves.
    if (!ls.queCarsEntered) {
        const Phase queue = QueuePhase(ls, b);
        const Result rq = Solve(b.board, queue.model, limits);
        if (!queue.error.empty() || !rq.solved) {
            s.why = "no plan parks the queue cars";
            return s;
        }
        s.orders += int(rq.actions.size());
    }
    // Needing exactly the moves left still passes: 5 orders with 5 left give a suggestion, 6 do
    // not.
    if (s.orders > movesLeft) {
        s.why = "the cars left need " + std::to_string(s.orders) + " moves, " + std::to_string(movesLeft) + " are left";
        return s;
    }
    s.found = true;
    s.action = r.actions.front();
    // The action names its car by its index in the model, which is also its index in board.cars.
    s.car = board.cars[size_t(s.action.car)];
    return s;
}

}  // namespace pl::plan
