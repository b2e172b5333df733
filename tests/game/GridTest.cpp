// The grid: the two distance waves, the path walked back from a target with its tie rules, the
// path line, reachability, and the queue let in through the entrance one car per frame.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/render/Animator.h"
#include "engine/render/LineRenderer.h"
#include "tests/game/BoardFixture.h"

namespace pl::test {
namespace {

using Cells = std::vector<std::pair<int, int>>;

// Turns a road into board coordinates so that it can be compared as a list. An entry that is null
// or has no Cell becomes (-9, -9), a place no board has, so a bad road shows as a mismatch and
// keeps its length.
Cells CellsOf(const std::vector<Ref<SceneObject>>& path) {
    Cells out;
    for (const auto& o : path) {
        const Cell* c = o ? o->GetComponent<Cell>() : nullptr;
        out.emplace_back(c ? c->x : -9, c ? c->z : -9);
    }
    return out;
}

struct GridTest : BoardFixture, ::testing::Test {};

TEST_F(GridTest, WavesCountStepsAndTheRealOneStopsAtCarsWhileNeitherEntersSpaces) {
    // 4 × 3 board. A standing car at (1,1), a parking space at (2,2).
    Grid* g = MakeBoard(4, 3);
    ParkedOn(g->CellAt(1, 1));
    g->CellAt(2, 2)->isParkingCell = true;
    g->CellAt(2, 2)->isAvailable = false;

    g->SetDistance(0, 1);
    // 0 is the start and -1 a cell the wave did not enter. With the car at (1,1) the real wave has
    // to go round by (1,0) and (2,0), so (2,1) reads 4, while the fake wave runs straight through
    // the car and reads 2 there.
    const int real[4][3] = {{1, 0, 1}, {2, -1, 2}, {3, 4, -1}, {4, 5, 6}};  // [x][z]
    const int fake[4][3] = {{1, 0, 1}, {2, 1, 2}, {3, 2, -1}, {4, 3, 4}};
    for (int x = 0; x < 4; ++x)
        for (int z = 0; z < 3; ++z) {
            EXPECT_EQ(g->CellAt(x, z)->visited, real[x][z]) << x << "," << z;
            EXPECT_EQ(g->CellAt(x, z)->visitedFake, fake[x][z]) << x << "," << z;
        }
    // Reachable when cars are ignored; never the start itself, never a space.
    EXPECT_TRUE(g->CanGo(3, 2));
    // The cell under the car has no real mark but a fake one of 1, and that is enough. The start
    // is refused with its 0, the space with its -1, and (7,7), outside the 4 × 3 board, must give
    // false as well.
    EXPECT_TRUE(g->CanGo(1, 1));
    EXPECT_FALSE(g->CanGo(0, 1));
    EXPECT_FALSE(g->CanGo(2, 2));
    EXPECT_FALSE(g->CanGo(7, 7));
}

// Spaces are barred only to a wave arriving from another cell; the start gets its 0 whatever kind
// of cell it is.
TEST_F(GridTest, AParkingCellStartsBothWavesAndASingleCellBoardMarksOnlyItsStart) {
    Grid* g = MakeBoard(2, 2);
    g->CellAt(0, 0)->isParkingCell = true;
    g->SetDistance(0, 0);
    EXPECT_EQ(g->CellAt(0, 0)->visited, 0);
    EXPECT_EQ(g->CellAt(1, 1)->visited, 2);
    EXPECT_EQ(g->CellAt(1, 1)->visitedFake, 2);

    World::Get().Reset();
    A::LS()->linePf = World::Get().LoadTemplate(content::kPathLineTemplate);
    Grid* one = MakeBoard(1, 1);
    // The stale 7 makes sure that the 0 read below was written by the call. A 1 × 1 board has no
    // cell to step to, so setting up the marks must do it alone.
    one->CellAt(0, 0)->visited = 7;
    one->SetDistance(0, 0);
    EXPECT_EQ(one->CellAt(0, 0)->visited, 0);
    EXPECT_EQ(one->CellAt(0, 0)->visitedFake, 0);
}

// The walk back takes the predecessor nearest to the end cell in a straight line; between
// equally near ones the first found, in the order up, right, down, left.
struct PathCase {
    const char* name;
    std::pair<int, int> start, end;
    Cells drives;  // the cells in driving order (the road read from its end)
};

// First case, walked back from (2,2): (2,1) and (1,2) are equally near the end, and down comes
// before left, so (2,1). Next (1,1) at √2 beats (2,0) at 2. Then (1,0) and (0,1) tie at √5, and
// down wins again. The second case mirrors this with up before right.
TEST_F(GridTest, PathsFollowTheTieRules) {
    const PathCase cases[] = {
        {"down before left", {0, 0}, {2, 2}, {{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}}},
        {"up before right", {2, 2}, {0, 0}, {{2, 2}, {1, 2}, {1, 1}, {0, 1}, {0, 0}}},
        {"straight", {1, 0}, {1, 2}, {{1, 0}, {1, 1}, {1, 2}}},
    };
    for (const PathCase& pc : cases) {
        World::Get().Reset();
        A::LS()->linePf = World::Get().LoadTemplate(content::kPathLineTemplate);
        Grid* g = MakeBoard(3, 3);
        Car* car = StandIn(g->CellAt(pc.start.first, pc.start.second)->tf()->position());
        car->currentState = CarState::NotInPark;
        // The marks have to be laid from the start cell before SetPath, which walks back along
        // them from the end.
        g->SetDistance(pc.start.first, pc.start.second);
        g->SetPath(pc.end.first, pc.end.second, car->road, car, false, pc.end.first, pc.end.second);
        Cells road = CellsOf(car->road);
        // A road is stored target first, so it is reversed to compare it in driving order.
        Cells drives(road.rbegin(), road.rend());
        EXPECT_EQ(drives, pc.drives) << pc.name;
        EXPECT_FALSE(car->fakeGo) << pc.name;
    }
}

TEST_F(GridTest, TheLineRunsFromTheCarAlongThePathToTheTappedCell) {
    Grid* g = MakeBoard(3, 3);
    Car* car = StandIn({0.5f, 0, -5.1f});
    car->currentState = CarState::NotInPark;
    g->SetDistance(0, 0);
    g->SetPath(2, 2, car->road, car, false, 2, 2);
    ASSERT_TRUE(car->moveLine);
    const LineRenderer* line = car->moveLine.Get();
    // The car, the path from its last entry back to entry 1, then the tapped cell.
    const std::vector<std::pair<int, int>> expect = {{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}};
    // The road has five entries with the tapped cell as entry 0: one point for the car, four for
    // entries 4 to 1 and one for the tapped cell make six.
    ASSERT_EQ(line->positionCount(), 6);
    EXPECT_EQ(line->GetPosition(0), car->tf()->position());
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(line->GetPosition(i + 1), g->CellAt(expect[size_t(i)].first, expect[size_t(i)].second)->tf()->position());
    EXPECT_EQ(line->gameObject()->transform()->parent(), g->tf());
    EXPECT_EQ(line->gameObject()->transform()->GetChild(0)->gameObject()->name, "Arrow");
    // Turn marks where the path bends.
    EXPECT_TRUE(g->CellAt(1, 0)->isTurnCell);
}

// The road would normally end with the start cell (0,0). Here that cell holds the car, so the last
// entry repeats (1,0) instead, and the road still has three entries.
TEST_F(GridTest, AStartCellHoldingItsCarRepeatsTheCellNextToIt) {
    Grid* g = MakeBoard(3, 1);
    Car* car = ParkedOn(g->CellAt(0, 0));
    car->currentState = CarState::NotInPark;
    g->SetDistance(0, 0);
    g->SetPath(2, 0, car->road, car, false, 2, 0);
    EXPECT_EQ(CellsOf(car->road), (Cells{{2, 0}, {1, 0}, {1, 0}}));
}

TEST_F(GridTest, ACarInASpaceLeavesThroughTheRoadCellInFrontOfIt) {
    Grid* g = MakeBoard(3, 3);
    Cell* space = g->CellAt(1, 2);
    space->isParkingCell = true;
    space->belowNormalCell = g->CellAt(1, 1)->go();
    Car* car = ParkedOn(space);
    car->currentState = CarState::InPark;
    // The waves start at the road cell (1,1), not at the space (1,2) where the car stands. The
    // road's last entry is driven first, so it has to be that same cell.
    g->SetDistance(1, 1);
    g->SetPath(0, 0, car->road, car, false, 0, 0);
    ASSERT_FALSE(car->road.empty());
    EXPECT_EQ(CellsOf(car->road).back(), (std::pair<int, int>{1, 1}));
}

TEST_F(GridTest, ATargetCutOffByCarsGetsAPathThroughThemWithoutTheEndCell) {
    // A wall of standing cars across column 1 of a 3 × 2 board.
    Grid* g = MakeBoard(3, 2);
    ParkedOn(g->CellAt(1, 0));
    ParkedOn(g->CellAt(1, 1));
    Car* car = StandIn(g->CellAt(0, 0)->tf()->position());
    car->currentState = CarState::NotInPark;
    g->SetDistance(0, 0);
    g->SetPath(2, 0, car->road, car, false, 2, 0);
    // The real wave cannot pass column 1, so the path follows the fake marks 2, 1, 0 from (2,0)
    // through the car at (1,0). The road leaves the target out, yet the line below still runs up
    // to it.
    EXPECT_TRUE(car->fakeGo);
    EXPECT_TRUE(Logged("CantReach"));
    EXPECT_EQ(CellsOf(car->road), (Cells{{1, 0}, {0, 0}}));
    ASSERT_TRUE(car->moveLine);
    EXPECT_EQ(car->lineIdx, 0);
    EXPECT_EQ(car->moveLine->GetPosition(car->moveLine->positionCount() - 1), g->CellAt(2, 0)->tf()->position());
}

TEST_F(GridTest, ASpaceRightInFrontOfTheCarButCutOffGetsNoPathAndNoLine) {
    Grid* g = MakeBoard(2, 2);
    Cell* space = g->CellAt(0, 1);
    space->isParkingCell = true;
    space->belowNormalCell = g->CellAt(0, 0)->go();
    Car* car = ParkedOn(g->CellAt(0, 0));
    g->SetDistance(0, 0);
    // The path's end is (0,0), the road cell below the space and also the cell the car stands on;
    // the last two arguments name the tapped space itself.
    g->SetPath(0, 0, car->road, car, false, 0, 1);
    EXPECT_TRUE(car->road.empty());
    EXPECT_FALSE(car->moveLine);
    EXPECT_FALSE(car->fakeGo);
    // Objects queued for destruction go at the end of a frame, so the search afterwards shows that
    // no line is left in the world, not merely that the car holds none.
    Frame();
    EXPECT_TRUE(World::Get().FindObjectsOfType<LineRenderer>().empty());
}

// Neighbours differ by one step along a single axis: (0,0) and (1,1) are two steps apart, and a
// cell is not its own neighbour.
TEST_F(GridTest, NeighboursAreOneCellApartInWholeUnits) {
    Grid* g = MakeBoard(3, 3);
    EXPECT_TRUE(g->IsNeighbor(g->CellAt(1, 1), g->CellAt(1, 2)));
    EXPECT_TRUE(g->IsNeighbor(g->CellAt(1, 1), g->CellAt(0, 1)));
    EXPECT_FALSE(g->IsNeighbor(g->CellAt(0, 0), g->CellAt(1, 1)));
    EXPECT_FALSE(g->IsNeighbor(g->CellAt(0, 0), g->CellAt(0, 0)));
}

TEST_F(GridTest, TheQueueGoesInOneCarPerFrameThroughTheOpeningGate) {
    Grid* g = MakeBoard(3, 3);
    SceneObject* gate = Instantiate(World::Get().LoadTemplate(content::kGateTemplate), g->tf());
    g->enterDoor = gate;
    Animator* anim = gate->GetComponent<Animator>();
    // Cells are listed column by column, so with 3 rows index 3 × 2 = 6 is the first cell of the
    // last column, (2,0).
    const Cell* entry = ls->totalCells[size_t(g->z * (g->x - 1))].Get();
    ASSERT_EQ(entry->x, 2);
    ASSERT_EQ(entry->z, 0);

    std::vector<Car*> queue;
    for (int i = 0; i < 3; ++i) {
        Car* q = StandIn({5.1f, 0, -12.0f - 7.0f * float(i)});
        // The collider starts switched off so that the check in the loop can see it being switched
        // on as the car is let in.
        q->modelParent->gameObject()->GetComponent<BoxCollider>()->SetEnabled(false);
        queue.push_back(q);
        ls->queCars.push_back(q);
    }
    // recentCell is where each queued car is to drive, so it ends up as the front entry of its
    // road.
    queue[0]->recentCell = g->CellAt(0, 2);
    queue[1]->recentCell = g->CellAt(1, 1);
    queue[2]->recentCell = nullptr;  // drives onto the entry cell instead of failing the grid

    ls->queCarsEntered = true;
    for (int frame = 0; frame < 3; ++frame) {
        Frame();
        EXPECT_EQ(ls->queCars.size(), size_t(2 - frame));
        Car* q = queue[size_t(frame)];
        EXPECT_EQ(q->movingState, CarMovingState::GoPath) << frame;
        EXPECT_TRUE(q->modelParent->gameObject()->GetComponent<BoxCollider>()->enabled());
        ASSERT_FALSE(q->road.empty());
        EXPECT_EQ(CellsOf(q->road).back(), (std::pair<int, int>{2, 0})) << "the way in starts at the entry";
        if (frame + 1 < 3) {
            // The car behind must still be idle, which shows that a frame lets in one car and not
            // the whole queue.
            EXPECT_EQ(queue[size_t(frame + 1)]->movingState, CarMovingState::Idle);
        }
    }
    EXPECT_EQ(CellsOf(queue[0]->road).front(), (std::pair<int, int>{0, 2}));
    EXPECT_EQ(CellsOf(queue[1]->road).front(), (std::pair<int, int>{1, 1}));
    EXPECT_EQ(CellsOf(queue[2]->road), (Cells{{2, 0}}));
    // Either answer will do, since the animator may already have used up the trigger by entering
    // the state.
    EXPECT_TRUE(anim->IsTriggerSet("Open") || anim->IsInState("Open"));
    // The lines of cars coming in from outside are never shown.
    Frame();
    EXPECT_TRUE(World::Get().FindObjectsOfType<LineRenderer>().empty());
}

}  // namespace
}  // namespace pl::test
