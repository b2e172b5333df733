// The autoplay's planner on small boards drawn as text: what can park, what must wait, what
// must be moved aside, and the fewest orders for each.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Scripts/Main/Planner.h"

namespace pl::plan {
namespace {

// A board drawn top row first, one character a cell:
//   .  road          #  obstacle
//   0-9 a car (its index) on a road cell
//   a-j the space of car 0-9, opening onto the next cell inwards from `side`
// Spaces open away from the edge they stand on: top row down, bottom row up, left column
// right, right column left (a corner opens down or up).
struct Drawn {
    Board board;
    std::vector<Car> cars;
};

Drawn Draw(const std::vector<std::string>& lines) {
    Drawn d;
    const int rows = int(lines.size()), cols = int(lines[0].size());
    d.board.Resize(cols, rows);
    auto index = [&](int col, int row) { return col * rows + row; };
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const char ch = lines[size_t(rows - 1 - r)][size_t(c)];
            const int i = index(c, r);
            if (ch == '#') d.board.road[size_t(i)] = false;
            if (ch >= '0' && ch <= '9') {
                const size_t k = size_t(ch - '0');
                if (d.cars.size() <= k) d.cars.resize(k + 1);
                d.cars[k].cell = i;
            }
        }
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const char ch = lines[size_t(rows - 1 - r)][size_t(c)];
            if (ch < 'a' || ch > 'j') continue;
            const int i = index(c, r);
            int fc = c, fr = r;
            if (r == rows - 1) fr = r - 1;
            else if (r == 0) fr = r + 1;
            else if (c == 0) fc = c + 1;
            else fc = c - 1;
            const size_t k = size_t(ch - 'a');
            if (d.cars.size() <= k) d.cars.resize(k + 1);
            d.board.road[size_t(i)] = false;
            d.board.below[size_t(i)] = index(fc, fr);
            d.cars[k].space = i;
            d.cars[k].front = index(fc, fr);
        }
    return d;
}

int Moves(const Result& r) { return int(r.actions.size()); }

TEST(AutoplayPlannerTest, FewestOrdersByBoard) {
    struct Case {
        const char* name;
        std::vector<std::string> board;
        int orders;      // the fewest orders
        int movesAside;
        int blocked;     // cars that cannot park at the start
    };
    const Case cases[] = {
        {"every car parks at once", {"a.b", "0.1", "..."}, 2, 0, 0},
        // Car 1 stands on the road cell in front of car 0's space: car 0 waits, nothing more.
        {"a car waits for another", {"a.b", "1..", "0##"}, 2, 0, 1},
        // Each car stands in front of the other's space: one of them must be moved aside.
        {"two cars block each other", {"ba..", "01..", "...."}, 3, 1, 2},
        // Two such pairs on one board need two moves aside.
        {"two pairs", {"ba.dc", "01.23", "....."}, 6, 2, 4},
        // A car standing in front of its own space parks without driving anywhere.
        {"already in front of its space", {"a..", "0..", "..."}, 1, 0, 0},
    };
    for (const Case& c : cases) {
        const Drawn d = Draw(c.board);
        const Result r = Solve(d.board, d.cars);
        ASSERT_TRUE(r.solved) << c.name;
        EXPECT_TRUE(r.exact) << c.name;
        EXPECT_EQ(Moves(r), c.orders) << c.name;
        EXPECT_EQ(r.movesAside, c.movesAside) << c.name;
        EXPECT_EQ(BlockedCount(d.board, d.cars), c.blocked) << c.name;
    }
}

// Plays a plan on the model by hand: every order must be one the rules allow as the board
// stands, and at the end every car is parked.
TEST(AutoplayPlannerTest, APlanIsPlayableOrderByOrder) {
    const Drawn d = Draw({"badc.", "0123.", "....#"});
    const Result r = Solve(d.board, d.cars);
    ASSERT_TRUE(r.solved);
    std::vector<int> at;
    for (const Car& c : d.cars) at.push_back(c.cell);
    auto occupied = [&](int cell) {
        for (int p : at)
            if (p == cell) return true;
        return false;
    };
    const int rows = d.board.rows, n = d.board.cellCount();
    // The cells the real wave reaches from `start` through free road cells.
    auto reach = [&](int start) {
        std::vector<bool> seen(size_t(n), false);
        std::vector<int> todo{start};
        seen[size_t(start)] = true;
        while (!todo.empty()) {
            const int c = todo.back();
            todo.pop_back();
            const int col = c / rows, row = c % rows;
            const int nb[4][2] = {{col, row + 1}, {col + 1, row}, {col, row - 1}, {col - 1, row}};
            for (const auto& p : nb) {
                if (p[0] < 0 || p[1] < 0 || p[0] >= d.board.columns || p[1] >= rows) continue;
                const int k = p[0] * rows + p[1];
                if (seen[size_t(k)] || !d.board.road[size_t(k)] || occupied(k)) continue;
                seen[size_t(k)] = true;
                todo.push_back(k);
            }
        }
        seen[size_t(start)] = false;
        return seen;
    };
    for (const Action& a : r.actions) {
        const int pos = at[size_t(a.car)];
        ASSERT_GE(pos, 0) << Describe(a) << ": the car is already parked";
        if (a.kind == Action::Kind::Park) {
            const Car& c = d.cars[size_t(a.car)];
            ASSERT_EQ(a.cell, c.space);
            EXPECT_TRUE(pos == c.front || reach(pos)[size_t(c.front)]) << Describe(a) << ": the space is out of reach";
            at[size_t(a.car)] = -1;
        } else {
            EXPECT_TRUE(reach(pos)[size_t(a.cell)]) << Describe(a) << ": the cell is out of reach";
            at[size_t(a.car)] = a.cell;
        }
    }
    for (int p : at) EXPECT_EQ(p, -1);
    // Four cars in front of each other's spaces, two pairs: two moves aside.
    EXPECT_EQ(r.movesAside, 2);
}

TEST(AutoplayPlannerTest, ACarOnItsOwnSpaceLeavesAndComesBack) {
    // Random placement may stand a car on a parking cell; its own space is then taken by
    // itself and can't be tapped until it has driven out.
    Drawn d = Draw({"a..", "...", "..."});
    d.cars.resize(1);
    d.cars[0].cell = d.cars[0].space;
    const Result r = Solve(d.board, d.cars);
    ASSERT_TRUE(r.solved);
    ASSERT_EQ(r.actions.size(), 2u);
    EXPECT_EQ(r.actions[0].kind, Action::Kind::Move);
    EXPECT_EQ(r.actions[1].kind, Action::Kind::Park);
    EXPECT_EQ(BlockedCount(d.board, d.cars), 1);
}

TEST(AutoplayPlannerTest, BoardsWithNoPlan) {
    // Both cars stand in front of each other's spaces and there is no free road cell to move
    // either of them to.
    const Drawn full = Draw({"ba", "01"});
    Result r = Solve(full.board, full.cars);
    EXPECT_FALSE(r.solved);
    EXPECT_TRUE(r.actions.empty());

    // A random start put car 2 on a cell with spaces beside it and a cone in front (the outer
    // cell of a double-length space is such a cell): it can never drive off to its space.
    Drawn walled = Draw({"ab#c", "..#.", "0.12"});
    walled.cars[2].cell = 2 * walled.board.rows + 2;
    r = Solve(walled.board, walled.cars);
    EXPECT_FALSE(r.solved);
    EXPECT_TRUE(r.actions.empty());
    EXPECT_EQ(BlockedCount(walled.board, walled.cars), 1);
}

TEST(AutoplayPlannerTest, ACarOnATurnIntoParkCellLeavesThroughTheCellInFrontOfIt) {
    // Car 0 stands on a turn-into-park cell (bottom row, column 1) whose space opens upwards;
    // its orders start their waves on the cell in front of it, where car 1 stands. So car 0
    // waits for car 1, although the road beside its own cell leads straight to its space.
    Drawn d = Draw({"a..b", "....", "...."});
    const int rows = d.board.rows;
    const int tip = 1 * rows + 0, front = 1 * rows + 1;
    d.board.road[size_t(tip)] = false;
    d.board.turnIntoPark[size_t(tip)] = true;
    d.board.below[size_t(tip)] = front;
    d.cars[0].cell = tip;
    d.cars[1].cell = front;
    EXPECT_EQ(BlockedCount(d.board, d.cars), 1);
    const Result r = Solve(d.board, d.cars);
    ASSERT_TRUE(r.solved);
    ASSERT_EQ(r.actions.size(), 2u);
    EXPECT_EQ(r.movesAside, 0);
    EXPECT_EQ(r.actions[0].car, 1);
    EXPECT_EQ(r.actions[1].car, 0);
}

// A trap is a first order after which the budget no longer suffices. Car 2 stands in front of
// its own space while cars 0 and 1 stand in front of each other's: the fewest orders are 4
// (one move aside). On a budget of 4 every move of car 2 away from its space is a trap; one
// spare move forgives any single first order here.
TEST(AutoplayPlannerTest, TrapsAreTheFirstOrdersTheBudgetCannotAbsorb) {
    const Drawn d = Draw({"ba.c", "01.2", "...."});
    const Result r = Solve(d.board, d.cars);
    ASSERT_TRUE(r.solved);
    ASSERT_EQ(Moves(r), 4);

    // Car 2 into its space; each of the three cars to each of the six free road cells it reaches.
    const std::vector<Action> first = FirstOrders(d.board, d.cars);
    ASSERT_EQ(first.size(), 19u);
    EXPECT_EQ(std::count_if(first.begin(), first.end(), [](const Action& a) { return a.kind == Action::Kind::Park; }), 1);
    for (int car = 0; car < 3; ++car)
        EXPECT_EQ(std::count_if(first.begin(), first.end(), [car](const Action& a) { return a.kind == Action::Kind::Move && a.car == car; }), 6)
            << "car " << car;

    const Traps tight = CountTraps(d.board, d.cars, 4);
    EXPECT_EQ(tight.orders, 19);
    EXPECT_EQ(tight.traps, 6);
    EXPECT_TRUE(tight.exact);
    EXPECT_EQ(CountTraps(d.board, d.cars, 5).traps, 0);
    // Below the minimum every order is a trap.
    EXPECT_EQ(CountTraps(d.board, d.cars, 3).traps, 19);
}

}  // namespace
}  // namespace pl::plan
