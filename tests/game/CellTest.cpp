// The board cell: registration and naming, turning, spawning its space, the backward probe and
// double-length spaces, occupancy from the cars in its trigger, availability for the wave, the
// ground markings and the drivers' exit point.
#include <gtest/gtest.h>

#include <cmath>

#include "Scripts/Main/Park.h"
#include "engine/render/TextMesh.h"
#include "tests/game/BoardFixture.h"

namespace pl::test {
namespace {

struct CellTest : BoardFixture, ::testing::Test {
    float Yaw(const SceneObject* o) { return o->transform()->eulerAngles().y; }
    float Yaw(const Ref<SceneObject>& o) { return Yaw(o.Get()); }
};

::testing::AssertionResult YawNear(float yaw, float expected) {
    const float d = std::fmod(std::fabs(yaw - expected) + 360.0f, 360.0f);
    if (d < 0.01f || d > 359.99f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "yaw " << yaw << ", expected " << expected;
}

TEST_F(CellTest, CellsRegisterColumnByColumnAndNameThemselves) {
    Grid* g = MakeBoard(4, 5);
    ASSERT_EQ(ls->totalCells.size(), 20u);
    for (size_t i = 0; i < 20; ++i) {
        const Cell* c = ls->totalCells[i].Get();
        EXPECT_EQ(c->x, int(i) / 5);
        EXPECT_EQ(c->z, int(i) % 5);
        EXPECT_EQ(g->gridArray[size_t(c->x)][size_t(c->z)].Get(), c->go());
        EXPECT_EQ(c->txt->text, std::to_string(i));
        EXPECT_TRUE(c->isStartPoint);
    }
    EXPECT_EQ(g->CellAt(3, 4)->go()->name, "3---4");
    // The entry cell is the bottom-right corner.
    EXPECT_EQ(ls->totalCells[size_t(g->z * (g->x - 1))].Get(), g->CellAt(3, 0));
    // gridPos: the world position truncated towards zero.
    const Vector3 p = g->CellAt(0, 0)->tf()->position();
    EXPECT_EQ(g->CellAt(0, 0)->gridPos, Vector2Int(int(p.x), int(p.z)));
    // Each cell reports its (missing) lot.
    EXPECT_EQ(ls->lotParents.size(), 20u);
}

TEST_F(CellTest, TurnFlagsApplyInOrderAndTheLastOneWins) {
    struct Case {
        bool spin, right, left;
        float yaw;
        bool turned;
    };
    const Case cases[] = {{false, false, false, 0, false}, {true, false, false, 180, true},
                          {false, true, false, -90, true}, {false, false, true, 90, true},
                          {true, true, false, -90, true},  {true, true, true, 90, true}};
    Grid* g = MakeBoard(6, 1, [&](const std::vector<Cell*>& cells) {
        for (size_t i = 0; i < 6; ++i) {
            cells[i]->isSpin = cases[i].spin;
            cells[i]->right = cases[i].right;
            cells[i]->left = cases[i].left;
        }
    });
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(YawNear(Yaw(g->CellAt(i, 0)->go()), cases[i].yaw)) << i;
        EXPECT_EQ(g->CellAt(i, 0)->isTurned, cases[i].turned) << i;
    }
}

TEST_F(CellTest, ATurnIntoParkCellSpawnsItsNumberedSpaceAndAnAuthoredReferenceStays) {
    Spine spine;
    SceneObject* authored = nullptr;
    Grid* g = MakeBoard(2, 2, [&](const std::vector<Cell*>& cells) {
        cells[1]->isTurnIntoPark = true;  // (0, 1)
        cells[1]->colorId = 7;
        cells[1]->parkTemplate = World::Get().LoadTemplate(content::kSpaceTemplate);
        authored = SceneObject::Create("Marker");
        cells[2]->park = authored;  // (1, 0): one child only, keeps what it was given
    });
    Cell* tip = g->CellAt(0, 1);
    ASSERT_TRUE(tip->park);
    EXPECT_EQ(tip->park.Get(), tip->tf()->GetChild(1)->gameObject());
    EXPECT_TRUE(tip->isParkingCell);
    ASSERT_EQ(g->parks.size(), 1u);
    EXPECT_EQ(g->parks[0].Get(), tip->park.Get());
    const Park* park = tip->park->GetComponent<Park>();
    EXPECT_EQ(park->id, 7);
    EXPECT_EQ(tip->park->transform()->localPosition(), Vector3(0, 0.2f, 0.5f));
    Frame();
    EXPECT_EQ(park->idTxt->text, "7");
    EXPECT_EQ(park->cell.Get(), tip);
    EXPECT_EQ(g->CellAt(1, 0)->park.Get(), authored);
}

TEST_F(CellTest, TheBackwardProbeFindsTheRoadInFrontAndJoinsADoubleLengthSpace) {
    Spine spine;
    // One column: (0,2) and (0,1) form a double-length space opening onto (0,0); a spun
    // parking cell on the bottom row of a second column looks up the board.
    Grid* g = MakeBoard(2, 3, [&](const std::vector<Cell*>& cells) {
        cells[2]->isParkingCell = true;  // (0, 2), outer
        cells[1]->isParkingCell = true;  // (0, 1), inner
        Instantiate(World::Get().LoadTemplate(content::kSpaceTemplate), cells[2]->tf());
        cells[3]->isParkingCell = true;  // (1, 0)
        cells[3]->isSpin = true;
    });
    Cell* outer = g->CellAt(0, 2);
    Cell* inner = g->CellAt(0, 1);
    EXPECT_EQ(outer->sameParkingGrid.Get(), inner->go());
    EXPECT_EQ(outer->belowNormalCell.Get(), inner->go());
    EXPECT_EQ(inner->belowNormalCell.Get(), g->CellAt(0, 0)->go());
    EXPECT_FALSE(inner->sameParkingGrid);
    EXPECT_EQ(g->CellAt(1, 0)->belowNormalCell.Get(), g->CellAt(1, 1)->go());
    EXPECT_FALSE(g->CellAt(0, 0)->belowNormalCell) << "nothing but ground behind the bottom row";

    // From the first frame's SetAvailable on, the inner cell's trigger covers both halves.
    EXPECT_FALSE(outer->go()->GetComponent<BoxCollider>()->enabled());
    const BoxCollider* box = inner->go()->GetComponent<BoxCollider>();
    EXPECT_EQ(box->center, Vector3(0, 0, 2));
    EXPECT_EQ(box->size, Vector3(3.3f, 1.5f, 6));
    EXPECT_EQ(inner->park.Get(), outer->park.Get());
    ASSERT_TRUE(outer->park);
}

TEST_F(CellTest, OccupancyFollowsTheStandingCarAndDropsADrivingOne) {
    Grid* g = MakeBoard(3, 1);
    Cell* a = g->CellAt(0, 0);
    Cell* b = g->CellAt(1, 0);
    Cell* last = g->CellAt(2, 0);
    Car* car = StandIn(a->tf()->position());
    Collider* body = car->gameObject()->GetComponent<BoxCollider>();

    // Standing, not held elsewhere: the cell claims it.
    a->OnTriggerStay(body);
    EXPECT_TRUE(a->haveCar);
    EXPECT_EQ(a->car.Get(), car);

    // Another cell that touches it drops it (the list's last cell is neither), then claims it
    // again at the last index.
    b->OnTriggerStay(body);
    EXPECT_TRUE(b->haveCar);
    EXPECT_EQ(b->car.Get(), car);

    // When the list's last cell holds the car, any other cell gives it up.
    last->car = car;
    last->haveCar = true;
    a->OnTriggerStay(body);
    EXPECT_FALSE(a->haveCar);
    EXPECT_FALSE(a->car);

    // A car with a road, or moving, never occupies.
    last->car = nullptr;
    car->road.push_back(b->go());
    b->OnTriggerStay(body);
    EXPECT_FALSE(b->haveCar);
    car->road.clear();
    car->movingState = CarMovingState::GoPath;
    b->car = car;
    b->haveCar = true;
    b->OnTriggerStay(body);
    EXPECT_FALSE(b->haveCar);
    EXPECT_FALSE(b->car);

    // Leaving clears it.
    car->movingState = CarMovingState::Idle;
    a->OnTriggerStay(body);
    EXPECT_TRUE(a->haveCar);
    a->OnTriggerExit(body);
    EXPECT_FALSE(a->haveCar);
    EXPECT_FALSE(a->car);
}

TEST_F(CellTest, AvailabilityFollowsSpacesStandingCarsAndObstacles) {
    Grid* g = MakeBoard(4, 1, [](const std::vector<Cell*>& cells) { cells[3]->isObstacle = true; });
    Cell* space = g->CellAt(0, 0);
    Cell* road = g->CellAt(1, 0);
    Cell* empty = g->CellAt(2, 0);
    Cell* obstacle = g->CellAt(3, 0);
    space->isParkingCell = true;
    Car* car = StandIn(road->tf()->position());
    road->car = car;
    road->haveCar = true;
    Frame();
    EXPECT_FALSE(space->isAvailable);
    EXPECT_FALSE(road->isAvailable);
    EXPECT_TRUE(empty->isAvailable);
    EXPECT_FALSE(obstacle->isAvailable);
    EXPECT_TRUE(obstacle->haveCar);
    EXPECT_TRUE(obstacle->obstGO->activeSelf());
    EXPECT_FALSE(empty->obstGO->activeSelf());

    // A driving car never blocks the cell it stands on.
    car->movingState = CarMovingState::GoIn;
    Frame();
    EXPECT_TRUE(road->isAvailable);
    EXPECT_FALSE(space->isAvailable);
}

TEST_F(CellTest, GroundMarkingsFollowTheEdgesOfTheBoard) {
    Grid* g = MakeBoard(3, 5, [](const std::vector<Cell*>& cells) { cells[9]->isParkingCell = true; });  // (1, 4)
    for (int i = 0; i < 30; ++i) Frame();  // past SetLine's first wait
    auto shown = [&](int x, int z, int piece) { return g->CellAt(x, z)->groundLines[size_t(piece)]->activeSelf(); };
    auto yaw = [&](int x, int z, int piece) { return Yaw(g->CellAt(x, z)->groundLines[size_t(piece)]); };

    // Inside: the straight marking turned across.
    EXPECT_TRUE(shown(1, 1, 0));
    EXPECT_TRUE(YawNear(yaw(1, 1, 0), 90));
    // Every third row on the sides: the edge marking, mirrored on the left.
    EXPECT_FALSE(shown(0, 3, 0));
    EXPECT_TRUE(shown(0, 3, 1));
    EXPECT_TRUE(YawNear(yaw(0, 3, 1), 180));
    EXPECT_TRUE(shown(2, 3, 1));
    EXPECT_TRUE(YawNear(yaw(2, 3, 1), 0));
    EXPECT_FALSE(shown(2, 2, 1));
    // Corners.
    EXPECT_TRUE(shown(0, 0, 2));
    EXPECT_FALSE(shown(0, 0, 0));
    EXPECT_TRUE(YawNear(yaw(0, 0, 2), 90));
    EXPECT_TRUE(YawNear(yaw(0, 4, 2), 180));
    EXPECT_TRUE(YawNear(yaw(2, 4, 2), -90));
    EXPECT_TRUE(YawNear(yaw(2, 0, 2), 0));
    // A parking cell inside the top row shows nothing.
    for (int piece = 0; piece < 3; ++piece) EXPECT_FALSE(shown(1, 4, piece)) << piece;

    // On a one-row board every side cell is a corner.
    World::Get().Reset();
    Grid* row = MakeBoard(3, 1);
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_TRUE(row->CellAt(0, 0)->groundLines[2]->activeSelf());
    EXPECT_TRUE(row->CellAt(2, 0)->groundLines[2]->activeSelf());
    EXPECT_FALSE(row->CellAt(1, 0)->groundLines[2]->activeSelf());
}

TEST_F(CellTest, TheExitPointLiesTwoUnitsPastTheNearestGround) {
    content::LevelData d;
    d.columns = 3;
    d.rows = 3;
    Grid* g = MakeBoard(3, 3);
    content::BuildSurroundings(g->go(), d, g, g->GetComponent<Level>());
    for (int i = 0; i < 30; ++i) Frame();  // SetLine: 0.1 s, the markings, 0.3 s, the exit
    // (0,1) sits 2.55 from the left sidewalk; the hit is on its near face, the point 2 beyond.
    const Vector3 exit = g->CellAt(0, 1)->nearestExitPoint;
    EXPECT_NEAR(exit.x, -7.65f - 2.0f, 1e-3f);
    EXPECT_NEAR(exit.z, 0.0f, 1e-3f);
    // The top-middle cell is nearest to the top sidewalk.
    EXPECT_NEAR(g->CellAt(1, 2)->nearestExitPoint.z, 7.65f + 2.0f, 1e-3f);

    // No ground anywhere: the point stays zero.
    World::Get().Reset();
    Grid* bare = MakeBoard(2, 2);
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(bare->CellAt(0, 0)->nearestExitPoint, Vector3(0, 0, 0));
}

}  // namespace
}  // namespace pl::test
