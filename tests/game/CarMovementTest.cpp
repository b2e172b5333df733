// Car movement along a path: the first frame, the physics step (driving, turning, the current
// cell, the path line, tilt recovery) and the queue car driving in.
#include "tests/game/CarTestFixture.h"

#include "Scripts/Other/Tools/VectorColorQuaternion/Q.h"

namespace pl {
namespace {

// 3 columns × 4 rows, spaces on the top row for car 0 at (0, 0) and car 1 at (2, 1).
constexpr const char* kLot = R"({
  "turnC": 9, "type": "I", "columns": 3, "rows": 4,
  "cars": [{"cell": 0}, {"cell": 9}],
  "spaces": [{"cell": 3, "side": "top", "car": 0}, {"cell": 11, "side": "top", "car": 1}]
})";

struct CarMovementTest : ::testing::Test, test::PlayFixture {
    // Each frame lasts exactly one fixed time step, so a frame carries one physics step and the
    // tests can state distances and angles per step. Frame() from the fixture runs at the display
    // rate instead and suits checks in seconds.
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) World::Get().RunFrame(Time::fixedDeltaTime());
    }
};

TEST_F(CarMovementTest, TheFirstFrameRegistersTheCarAndSetsItsStartState) {
    Play(kLot);
    ASSERT_EQ(ls->cars.size(), 2u);
    Car* car = CarAt(0);
    EXPECT_EQ(car->child.Get(), car->tf()->GetChild(0)->gameObject());
    EXPECT_TRUE(car->child->CompareTag("CarChild"));
    EXPECT_EQ(car->grid.Get(), Grid::Instance());
    EXPECT_EQ(car->currentState, CarState::NotInPark);
    EXPECT_EQ(car->movingState, CarMovingState::Idle);
    EXPECT_EQ(car->handController.Get(), hand);
    // Labels count from one, so car 0 shows 1.
    EXPECT_EQ(car->lotIdTxt->text, "1");
    EXPECT_FALSE(car->isPlaced) << "the spawner clears it for the cars it stands on the board";
    EXPECT_GE(car->emotes[0]->duration, 2.0f);
    EXPECT_LE(car->emotes[0]->duration, 3.0f);
    // The label lies flat whichever way the car faces.
    car->tf()->SetEulerAngles({0, 130, 0});
    Frame();
    const Vector3 e = car->lotIdTxt->transform()->eulerAngles();
    EXPECT_NEAR(e.x, 90, 0.01f);
}

TEST_F(CarMovementTest, ACarDrivesItsRoadCellByCellAtItsStepLength) {
    Play(kLot);
    Car* car = CarAt(0);
    Cell* from = CellAt(0, 0);
    Cell* mid = CellAt(1, 0);
    Cell* to = CellAt(1, 1);
    // A road is stored back to front: the car drives to the last entry, drops it and goes on, so
    // the destination comes first. Here it goes (0, 0), (1, 0), (1, 1).
    car->road = {to->go(), mid->go()};
    car->movingState = CarMovingState::GoPath;
    car->currentState = CarState::NotInPark;
    const Vector3 start = car->tf()->position();
    Step();
    EXPECT_NEAR(glm::distance(car->tf()->position(), start), car->spd, 1e-4f);
    // The middle cell lies in the same row, so the first step runs along x alone. Heading straight
    // for (1, 1) would change z as well.
    EXPECT_NEAR(car->tf()->position().z, start.z, 1e-4f) << "straight towards the last entry";
    for (int i = 0; i < 200 && !car->road.empty(); ++i) Step();
    EXPECT_TRUE(car->road.empty());
    EXPECT_EQ(car->currentCell.Get(), to);
    EXPECT_EQ(car->recentCell.Get(), mid);
    EXPECT_LT(glm::distance(car->tf()->position(), to->tf()->position()), 1e-4f);
    // Emptying the road and going Idle take two steps: the step that reaches the last cell leaves
    // the state alone, and the next one finds nothing left to drive.
    Step();
    EXPECT_EQ(car->movingState, CarMovingState::Idle) << "road used up without canGo";
    (void)from;
}

TEST_F(CarMovementTest, ARoadHoldingOnlyTheCellItStandsOnIsDroppedAndTheCarStops) {
    Play(kLot);
    Car* car = CarAt(0);
    // The car already stands on this cell, so there is nothing to drive. The first step only
    // removes the entry and stays in GoPath; the second sees the empty road and stops.
    car->road = {CellAt(0, 0)->go()};
    car->movingState = CarMovingState::GoPath;
    Step();
    EXPECT_TRUE(car->road.empty());
    EXPECT_EQ(car->movingState, CarMovingState::GoPath);
    Step();
    EXPECT_EQ(car->movingState, CarMovingState::Idle);
}

TEST_F(CarMovementTest, ALockedCarKeepsItsPlaceButDropsWhatItStandsOnAndTurnsItsLabelWhite) {
    Play(kLot);
    Car* car = CarAt(0);
    // Any colour but white would do; it makes the change visible.
    car->lotIdTxt->color = {1, 0, 0, 1};
    // The car's own cell is last and therefore next in line. Only that entry goes, and the three
    // steps below show that the lock keeps the other two from being used up.
    car->road = {CellAt(1, 1)->go(), CellAt(1, 0)->go(), CellAt(0, 0)->go()};
    car->movingState = CarMovingState::GoPath;
    car->carInWay = true;
    const Vector3 start = car->tf()->position();
    Step(3);
    EXPECT_EQ(car->road.size(), 2u) << "the entry of its own cell is dropped";
    EXPECT_NEAR(glm::distance(car->tf()->position(), start), 0, 1e-4f);
    EXPECT_EQ(car->lotIdTxt->color, Color::White());
}

TEST_F(CarMovementTest, TheCarTurnsAtMostTwelveDegreesPerStepTowardsItsNextCell) {
    Play(kLot);
    Car* car = CarAt(0);
    car->tf()->SetEulerAngles({0, 0, 0});
    car->road = {CellAt(1, 0)->go()};  // along +x: yaw 90
    car->movingState = CarMovingState::GoPath;
    Step();  // the first step sets the target
    EXPECT_NEAR(car->tf()->eulerAngles().y, 0, 0.01f);
    EXPECT_EQ(car->recentCell.Get(), CellAt(0, 0)) << "taken from the current cell on the first turn";
    Step();
    EXPECT_NEAR(car->tf()->eulerAngles().y, 12, 0.01f);
    // Ten turning steps in all by now. Seven of them reach 84 degrees, the eighth adds the missing
    // 6, and the rest must hold 90 instead of running on to 120.
    Step(9);
    EXPECT_NEAR(car->tf()->eulerAngles().y, 90, 0.01f);
}

TEST_F(CarMovementTest, WithoutATurnTargetTheCarKeepsTheHeadingItWasGiven) {
    Play(kLot);
    Car* car = CarAt(1);
    const float yaw = car->tf()->eulerAngles().y;
    // At 12 degrees per step, 20 steps would be enough to turn the car to any heading, so a stray
    // target would show.
    Step(20);
    EXPECT_NEAR(car->tf()->eulerAngles().y, yaw, 0.01f);
}

TEST_F(CarMovementTest, ATiltedCarComesBackUprightByATenthPerStep) {
    Play(kLot);
    Car* car = CarAt(0);
    car->tf()->SetEulerAngles({15, 40, 0});
    // All zeros is not a rotation and leaves the car without a turn target. The tilt recovery then
    // works alone, and the yaw of 40 has to survive it.
    car->toRotation = Quaternion(0, 0, 0, 0);
    Step();
    const Vector3 e = car->tf()->eulerAngles();
    // A tenth of 15 is 1.5, which leaves 13.5. Each step takes a tenth of what remains, so the
    // angle shrinks ever more slowly, but after 120 more steps it is far below 0.01.
    EXPECT_NEAR(e.x, 13.5f, 0.1f);
    EXPECT_NEAR(e.y, 40, 0.1f);
    Step(120);
    // Euler angles are read in the range 0 to 360, so a tiny tilt the other way appears as almost
    // 360. The smaller of the two values is the real distance from upright.
    EXPECT_NEAR(std::min(car->tf()->eulerAngles().x, 360 - car->tf()->eulerAngles().x), 0, 0.01f);
}

// The last two points of a line and the yaw the arrow must take from them: +x gives 90, -x 270, -z
// 180 and +z 0.
struct ArrowCase {
    Vector3 before, last;
    float yaw;
};

TEST_F(CarMovementTest, TheArrowPointsAlongTheLastSegmentOfThePath) {
    Play(kLot);
    Car* car = CarAt(0);
    const ArrowCase cases[] = {
        {{0, 1, 0}, {5, 1, 0}, 90}, {{0, 1, 0}, {-5, 1, 0}, 270}, {{0, 1, 0}, {0, 1, -5}, 180}, {{0, 1, 0}, {0, 1, 5}, 0}};
    for (const ArrowCase& c : cases) {
        SceneObject* lineGo = Instantiate(ls->linePf);
        auto* line = lineGo->GetComponent<LineRenderer>();
        // The car's own position comes first, as on a real path. It must not influence the arrow,
        // which follows only the final two points.
        line->SetPositions({car->tf()->position(), c.before, c.last});
        car->moveLine = line;
        car->SetLineArrow();
        const Quaternion r = lineGo->transform()->GetChild(0)->rotation();
        EXPECT_LT(Q::Ang(r, Q::Euler(-90, c.yaw, 0)), 0.01f) << c.last.x << " " << c.last.z;
        SceneObject::Destroy(lineGo);
    }
    // Equal in x and z: the arrow is left as it was.
    SceneObject* lineGo = Instantiate(ls->linePf);
    auto* line = lineGo->GetComponent<LineRenderer>();
    // The last two points differ in height alone, so the segment has no direction on the ground to
    // take a yaw from. The odd yaw of 33 set below shows whether the arrow was touched.
    line->SetPositions({{0, 1, 0}, {3, 1, 3}, {3, 2, 3}});
    Transform* arrow = lineGo->transform()->GetChild(0);
    arrow->SetEulerAngles({0, 33, 0});
    car->moveLine = line;
    car->SetLineArrow();
    EXPECT_LT(Q::Ang(arrow->rotation(), Q::Euler(0, 33, 0)), 0.01f);
}

TEST_F(CarMovementTest, ThePathLineShrinksBehindTheCarAndGoesAtTheEnd) {
    Play(kLot);
    Car* car = CarAt(0);
    TapCar(0);
    TapCell(1, 2);
    LineRenderer* line = car->moveLine.Get();
    ASSERT_NE(line, nullptr);
    SceneObject* lineGo = line->gameObject();
    // Copied before the drive, because points vanish from the front of the line as the car passes
    // them. The arrow has to stay at this end point throughout.
    const Vector3 last = line->GetPosition(line->positionCount() - 1);
    // The car lets go of moveLine at the end, so the line object is watched through its own Ref.
    // It turns false on destruction and ends the loop.
    Ref<SceneObject> alive = lineGo;
    int passed = 0;
    for (int i = 0; i < 300 && alive; ++i) {
        Frame();
        if (car->moveLine) {
            // Written before the step's move: the line's start trails the car by one step.
            EXPECT_LE(glm::distance(car->moveLine->GetPosition(0), car->tf()->position()), car->spd + 1e-3f);
            // lineIdx falls back to 0 when the line is removed, so its highest value has to be
            // caught during the drive.
            passed = std::max(passed, car->lineIdx);
            const Vector3 arrow = lineGo->transform()->GetChild(0)->position();
            EXPECT_NEAR(arrow.x, last.x, 1e-3f);
            EXPECT_NEAR(arrow.z, last.z, 1e-3f);
        }
    }
    EXPECT_FALSE(alive) << "the line is removed once the car reaches its end";
    EXPECT_GT(passed, 1);
    EXPECT_EQ(car->lineIdx, 0);
}

TEST_F(CarMovementTest, AQueueCarDrivesInAtDoubleSpeedUnseenAndGetsItsSensorsBackAtTheEnd) {
    Play(kLot);
    Car* car = CarAt(0);
    car->isQueCar = true;
    car->road = {CellAt(2, 0)->go(), CellAt(1, 0)->go()};
    car->movingState = CarMovingState::GoPath;
    const Vector3 start = car->tf()->position();
    Step();
    EXPECT_NEAR(glm::distance(car->tf()->position(), start), car->spd * car->queCarSpdMulti, 1e-4f);
    EXPECT_FALSE(car->pumpSensorParent->gameObject()->activeSelf());
    EXPECT_FALSE(car->BodyCollider()->enabled());
    // An emote hangs directly under the holder, so the holder is the parent of its transform.
    // Hiding that one object hides the emotes under it.
    EXPECT_FALSE(car->emotes[0]->transform()->parent()->gameObject()->activeSelf()) << "the emote holder hides";
    int steps = 0;
    while (!car->road.empty() && steps < 200) {
        Step();
        ++steps;
        // Checked only while entries remain, since the step that removes the last one also
        // switches the collider back on.
        if (!car->road.empty()) {
            EXPECT_FALSE(car->BodyCollider()->enabled());
        }
    }
    EXPECT_FALSE(car->isQueCar) << "the step that empties the road ends the drive in";
    EXPECT_TRUE(car->BodyCollider()->enabled());
    EXPECT_TRUE(car->pumpSensorParent->gameObject()->activeSelf());
}

TEST_F(CarMovementTest, AnOrderStandingInFrontOfTheSpaceStartsTheFinalApproachOnTheNextStep) {
    Play(kLot);
    Car* car = CarAt(0);
    Cell* front = CellAt(0, 2);
    car->tf()->SetPosition(front->tf()->position());
    // The car was put on the cell by hand, so one step is needed for currentCell to catch up
    // before the order is given.
    Step();
    ASSERT_EQ(car->currentCell.Get(), front);
    car->canGo = true;
    car->movingState = CarMovingState::GoIn;
    // Target cell and current cell are the same and the road is empty, so nothing is left to drive
    // before the space. The next step can go straight from GoIn to the final approach.
    car->targetCell = front;
    car->inCell = CellAt(0, 3);
    Step();
    EXPECT_EQ(car->movingState, CarMovingState::Idle) << "the final approach runs in Idle with canGo";
    EXPECT_TRUE(car->canGo);
    EXPECT_TRUE(car->CountsAsMoving());
    // The bound comes to 4.8, so the car must already have moved towards the space in this step
    // and not just have changed its state.
    EXPECT_LT(glm::distance(car->tf()->position(), CellAt(0, 3)->tf()->position()), 5.1f - 0.3f);
    EXPECT_TRUE(car->ChildCollider()->enabled());
}

}  // namespace
}  // namespace pl
