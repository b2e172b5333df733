// The player's input: selecting cars and the orders they get, through real taps on a board
// built from the level templates.
#include "tests/game/CarTestFixture.h"

namespace pl {
namespace {

// 4 columns × 4 rows; the spaces on the top row are numbered 1, 2, 3 from the left and belong
// to car 0 at (0, 0), car 1 at (1, 1) and car 2 at (2, 2), which stands right in front of its
// space. The entry is (3, 0).
constexpr const char* kYard = R"({
  "turnC": 6, "type": "I", "columns": 4, "rows": 4,
  "cars": [{"cell": 0}, {"cell": 5}, {"cell": 10}],
  "spaces": [{"cell": 3, "side": "top", "car": 0}, {"cell": 7, "side": "top", "car": 1},
             {"cell": 11, "side": "top", "car": 2}]
})";

// 3 × 3: the corner (0, 0) is shut in by car 0 at (0, 1) and car 1 at (1, 0); car 2 stands at
// (2, 1).
constexpr const char* kCorner = R"({
  "turnC": 4, "type": "I", "columns": 3, "rows": 3,
  "cars": [{"cell": 1}, {"cell": 3}, {"cell": 7}],
  "spaces": [{"cell": 2, "side": "top", "car": 0}, {"cell": 5, "side": "top", "car": 1},
             {"cell": 8, "side": "top", "car": 2}]
})";

// 3 × 3 with a queue of one car that drives onto (1, 1); its space is (0, 2).
constexpr const char* kQueue = R"({
  "turnC": 4, "type": "I", "columns": 3, "rows": 3,
  "cars": [{"cell": 0}],
  "queue": [{"recentCell": 4}],
  "spaces": [{"cell": 5, "side": "top", "car": 0}, {"cell": 2, "side": "top", "queueCar": 0}]
})";

// 3 × 4: a double-length space on the left column, (0, 3) behind (0, 2), for car 0 at (1, 1);
// car 1 at (1, 2) has its space at the top of the right column.
constexpr const char* kDouble = R"({
  "turnC": 6, "type": "I", "columns": 3, "rows": 4,
  "cars": [{"cell": 5}, {"cell": 6}],
  "spaces": [{"cell": 3, "side": "top", "inner": 2, "car": 0}, {"cell": 11, "side": "top", "car": 1}]
})";

struct InputOrderTest : ::testing::Test, test::PlayFixture {
    size_t IndexOf(const Car* c) const {
        return size_t(std::find_if(ls->cars.begin(), ls->cars.end(), [&](const Ref<Car>& r) { return r.Get() == c; }) -
                      ls->cars.begin());
    }
};

TEST_F(InputOrderTest, AnOrderIntoTheCarsOwnSpaceCostsAMoveAndClaimsTheSpace) {
    Play(kYard);
    Car* car = CarAt(1);
    ASSERT_EQ(car->lotId, 2);
    TapCar(1);
    EXPECT_EQ(gc->hoveringCar.Get(), car);
    EXPECT_TRUE(car->chooseCircle->activeSelf());

    Cell* space = CellAt(1, 3);
    const Vector3 s = cam->WorldToScreenPoint(space->tf()->position());
    Input::SetPointer(true, {s.x, s.y});
    Frame();
    EXPECT_EQ(cc->turnCount, 5);
    EXPECT_TRUE(moveAnim->IsTriggerSet("TurnMinus")) << "the move label's parent plays TurnMinus";
    EXPECT_EQ(car->movingState, CarMovingState::GoIn);
    EXPECT_EQ(car->targetCell.Get(), CellAt(1, 2)) << "the road cell in front of the space";
    EXPECT_EQ(car->inCell.Get(), space);
    EXPECT_TRUE(space->isClicked);
    EXPECT_TRUE(car->canGo);
    EXPECT_FALSE(car->chooseCircle->activeSelf());
    EXPECT_FALSE(gc->hoveringCar);
    ASSERT_EQ(gc->movingCars.size(), 1u);
    EXPECT_EQ(gc->movingCars[0].Get(), car->gameObject());
    Input::SetPointer(false, {s.x, s.y});
    Frame();
    EXPECT_TRUE(moveAnim->IsInState("TurnMinus"));

    UntilIdle();
    EXPECT_TRUE(car->isPlaced);
    EXPECT_EQ(car->currentCell.Get(), space);
    EXPECT_EQ(cc->turnCount, 5);
}

TEST_F(InputOrderTest, ASpaceOfAnotherNumberCostsNothingAndKeepsTheCarSelected) {
    Play(kYard);
    TapCar(1);
    TapCell(0, 3);  // space 1
    Car* car = CarAt(1);
    EXPECT_EQ(cc->turnCount, 6);
    EXPECT_EQ(gc->hoveringCar.Get(), car);
    EXPECT_TRUE(car->chooseCircle->activeSelf());
    EXPECT_EQ(car->movingState, CarMovingState::Idle);
    EXPECT_TRUE(car->road.empty());
    EXPECT_FALSE(CellAt(0, 3)->isClicked);
    EXPECT_TRUE(gc->movingCars.empty());
}

// The refused tap says why: the tapped space shakes, the selected car's number flashes, and a
// short vibration plays when vibration is on; all of it settles back.
TEST_F(InputOrderTest, ARefusedTapShakesTheSpaceFlashesTheNumberAndVibratesWhenOn) {
    for (const bool vibration : {true, false}) {
        SCOPED_TRACE(vibration ? "vibration on" : "vibration off");
        ExtensionData::Set(Data::IsVibration, vibration);
        Play(kYard);
        Car* car = CarAt(1);
        Transform* space = CellAt(0, 3)->park->transform();
        const Vector3 rest = space->position();
        const Color own = car->lotIdTxt->color;
        logLines.clear();
        TapCar(1);
        TapCell(0, 3);  // space 1, for car 0
        float moved = glm::distance(space->position(), rest);
        bool flashed = car->lotIdTxt->color != own;
        for (int i = 0; i < 40; ++i) {
            Frame();
            moved = std::max(moved, glm::distance(space->position(), rest));
            flashed = flashed || car->lotIdTxt->color != own;
        }
        EXPECT_GT(moved, 0.1f) << "the space shook";
        EXPECT_TRUE(flashed) << "the number flashed";
        EXPECT_LT(glm::distance(space->position(), rest), 1e-4f) << "and stands still again";
        EXPECT_EQ(car->lotIdTxt->color, own);
        EXPECT_EQ(Count("Vibrate pattern 10, 10 repeat -1"), vibration ? 1 : 0);
        EXPECT_EQ(cc->turnCount, 6) << "still free";
        EXPECT_EQ(gc->hoveringCar.Get(), car);
        World::Get().Reset();
    }
}

// The budget is a limit: with no move left while a car still drives, a road order or an order
// into the car's own space is refused and nothing is spent, so the count never goes below 0.
TEST_F(InputOrderTest, WithNoMoveLeftWhileACarDrivesAnOrderIsRefused) {
    Play(kYard);
    cc->turnCount = 1;
    TapCar(0);
    TapCell(3, 2);  // the last move: car 0 drives off
    ASSERT_EQ(cc->turnCount, 0);
    ASSERT_EQ(CarAt(0)->movingState, CarMovingState::GoPath);
    Car* car = CarAt(1);
    for (const auto& [x, z] : {std::pair{3, 1}, std::pair{1, 3}}) {  // a road cell, then its own space
        SCOPED_TRACE(z == 3 ? "own space" : "road cell");
        TapCar(1);
        TapCell(x, z);
        EXPECT_EQ(cc->turnCount, 0);
        EXPECT_EQ(car->movingState, CarMovingState::Idle);
        EXPECT_EQ(gc->hoveringCar.Get(), car) << "still selected";
        EXPECT_FALSE(CellAt(1, 3)->isClicked);
    }
    UntilIdle();
    EXPECT_EQ(GameController::State(), GameState::GameOver) << "out of moves once car 0 stands";
}

// A double-length space takes the order on either half, at one move, and once its car has
// parked neither half takes another car's tap.
TEST_F(InputOrderTest, EitherHalfOfADoubleLengthSpaceOrdersTheCarIn) {
    for (const auto& [x, z] : {std::pair{0, 3}, std::pair{0, 2}}) {
        SCOPED_TRACE("tapped (" + std::to_string(x) + ", " + std::to_string(z) + ")");
        Play(kDouble);
        Car* car = CarAt(0);
        TapCar(0);
        TapCell(x, z);
        EXPECT_EQ(cc->turnCount, 5);
        EXPECT_EQ(car->movingState, CarMovingState::GoIn);
        UntilIdle();
        EXPECT_TRUE(car->isPlaced);
        EXPECT_TRUE(CellAt(0, 3)->isDone) << "the space reads as taken";
        EXPECT_FALSE(CellAt(0, 3)->park->GetComponent<Park>()->idTxt->gameObject()->activeSelf())
            << "its number goes: the numbered half shows no free space";

        TapCar(1);
        TapCell(0, 3);
        TapCell(0, 2);
        EXPECT_EQ(cc->turnCount, 5);
        EXPECT_EQ(CarAt(1)->movingState, CarMovingState::Idle);
        EXPECT_EQ(gc->hoveringCar.Get(), CarAt(1));
        World::Get().Reset();
    }
}

TEST_F(InputOrderTest, AClaimedSpaceSpendsTheMoveAndChangesNothingElse) {
    Play(kYard);
    Car* car = CarAt(1);
    TapCar(1);
    TapCell(1, 3);
    ASSERT_EQ(car->movingState, CarMovingState::GoIn);
    const auto road = car->road;
    TapCar(1);  // selected again while it drives in
    TapCell(1, 3);
    EXPECT_EQ(cc->turnCount, 4);
    EXPECT_EQ(gc->hoveringCar.Get(), car) << "a refused order keeps the selection";
    EXPECT_EQ(car->movingState, CarMovingState::GoIn);
    EXPECT_EQ(gc->movingCars.size(), 2u) << "every paid order appends the car";
}

TEST_F(InputOrderTest, ACarInFrontOfItsSpaceDrivesInWithoutAPath) {
    Play(kYard);
    Car* car = CarAt(2);
    TapCar(2);
    TapCell(2, 3);
    EXPECT_TRUE(car->canGo);
    EXPECT_TRUE(car->road.empty());
    EXPECT_FALSE(car->moveLine) << "no line for a car already in front of its space";
    EXPECT_EQ(cc->turnCount, 5);
    UntilIdle();
    EXPECT_EQ(car->currentState, CarState::InPark);
    EXPECT_TRUE(car->isPlaced);
}

TEST_F(InputOrderTest, ARoadCellCutOffByCarsGetsAPathThroughThemAndTheBumpCancelsBothOrders) {
    Play(kCorner);
    Car* driver = CarAt(2);
    Car* blocker = CarAt(0);
    TapCar(2);
    TapCell(0, 0);
    EXPECT_EQ(cc->turnCount, 3) << "a road order always costs a move";
    EXPECT_EQ(driver->movingState, CarMovingState::GoPath);
    EXPECT_TRUE(driver->fakeGo);
    EXPECT_TRUE(Logged("CantReach"));
    const bool endInRoad = std::any_of(driver->road.begin(), driver->road.end(),
                                       [&](const Ref<SceneObject>& r) { return r.Get() == CellAt(0, 0)->gameObject(); });
    EXPECT_FALSE(endInRoad) << "the through-cars path stops before the cut-off cell";
    // The line shows where the car stops: faded from the last cell before the car in the way.
    LineRenderer* line = driver->moveLine.Get();
    ASSERT_NE(line, nullptr);
    ASSERT_GE(line->tailFrom, 1);
    std::vector<Vector3> reached;
    for (int i = 1; i <= line->tailFrom; ++i) reached.push_back(line->GetPosition(i));

    UntilIdle();
    const bool sideBump = Logged("Left") || Logged("Right");
    EXPECT_TRUE(sideBump) << "the driving car ran into the side of car 0";
    EXPECT_TRUE(driver->road.empty());
    EXPECT_FALSE(driver->canGo);
    EXPECT_FALSE(blocker->canGo);
    EXPECT_EQ(driver->movingState, CarMovingState::Idle);
    EXPECT_NE(driver->currentCell.Get(), CellAt(0, 0));
    ASSERT_TRUE(driver->currentCell);
    const Vector3 stop = driver->currentCell->tf()->position();
    EXPECT_TRUE(std::any_of(reached.begin(), reached.end(), [&](const Vector3& p) { return glm::distance(p, stop) < 1e-3f; }))
        << "the car stops on the line's drawn part";
    EXPECT_FALSE(driver->fakeGo);
    // The struck car rights itself.
    Frame(120);
    const Vector3 e = blocker->tf()->eulerAngles();
    EXPECT_NEAR(std::min(e.z, 360 - e.z), 0, 0.01f);
}

TEST_F(InputOrderTest, TapsOnOccupiedCellsOrWithNothingSelectedDoNothing) {
    Play(kYard);
    TapCell(1, 2);  // nothing selected
    EXPECT_EQ(cc->turnCount, 6);
    TapCar(0);
    TapCell(1, 1);  // car 1 stands there; the tap hits car 1's tap target and selects it
    EXPECT_EQ(gc->hoveringCar.Get(), CarAt(1));
    EXPECT_FALSE(CarAt(0)->chooseCircle->activeSelf()) << "selecting another car moves the ring";
    EXPECT_TRUE(CarAt(1)->chooseCircle->activeSelf());
    EXPECT_EQ(cc->turnCount, 6);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(CarAt(i)->movingState, CarMovingState::Idle);
}

TEST_F(InputOrderTest, ARoadOrderDrivesTheCarOntoTheCellAndCancelsItsSpaceClaim) {
    Play(kYard);
    Car* car = CarAt(1);
    TapCar(1);
    TapCell(1, 3);
    ASSERT_TRUE(CellAt(1, 3)->isClicked);
    TapCar(1);
    TapCell(3, 1);
    EXPECT_FALSE(CellAt(1, 3)->isClicked) << "the earlier claim is released";
    EXPECT_EQ(car->movingState, CarMovingState::GoPath);
    EXPECT_FALSE(car->canGo);
    EXPECT_EQ(cc->turnCount, 4);
    UntilIdle();
    EXPECT_EQ(car->currentCell.Get(), CellAt(3, 1));
    EXPECT_FALSE(car->isPlaced);
}

TEST_F(InputOrderTest, ACarStandingInASpaceStartsItsWavesFromTheRoadInFrontOfIt) {
    Play(kYard);
    Car* car = CarAt(1);
    Cell* space = CellAt(1, 3);
    space->isTurnIntoPark = true;  // as a space the cell made itself
    car->tf()->SetPosition(space->tf()->position());
    Frame(2);
    ASSERT_EQ(car->currentCell.Get(), space);
    TapCar(1);
    TapCell(3, 2);
    EXPECT_EQ(CellAt(1, 2)->visited, 0) << "the waves start in front of the space";
    EXPECT_EQ(space->visited, -1);
}

// A waiting queue car is off the tap layers: a tap on it selects nothing, keeps the selection
// and costs nothing; once the grid calls it in, it takes taps again.
TEST_F(InputOrderTest, AWaitingQueueCarTakesNoTapUntilTheGridCallsItIn) {
    Play(kQueue);
    Car* q = ls->queCars.front().Get();
    const size_t index = IndexOf(q);
    TapCar(index);
    EXPECT_FALSE(gc->hoveringCar);
    EXPECT_FALSE(q->chooseCircle->activeSelf());
    TapCell(1, 1);
    TapCar(0);
    TapCar(index);
    EXPECT_EQ(gc->hoveringCar.Get(), CarAt(0)) << "the tap went through to nothing";
    TapCell(2, 1);  // car 0 drives off; nothing orders the waiting car
    UntilIdle();
    EXPECT_EQ(cc->turnCount, 3) << "only car 0's order cost a move";
    EXPECT_EQ(q->movingState, CarMovingState::Idle);
    EXPECT_FALSE(q->currentCell);
}

// Called in, it drives in from outside the board and may be ordered from the entry, for free.
TEST_F(InputOrderTest, AQueueCarDrivingInIsOrderedFromTheEntryForFree) {
    Play(kQueue);
    Car* q = ls->queCars.front().Get();
    const size_t index = IndexOf(q);
    TapCar(0);
    TapCell(1, 2);  // car 0 parks; the queue comes in
    for (int i = 0; i < 600 && q->movingState != CarMovingState::GoPath; ++i) Frame();
    ASSERT_EQ(q->movingState, CarMovingState::GoPath);
    ASSERT_FALSE(q->currentCell) << "still outside the board";
    const int moves = cc->turnCount;
    TapCar(index);
    ASSERT_EQ(gc->hoveringCar.Get(), q);
    ASSERT_FALSE(q->currentCell);
    TapCell(2, 1);
    EXPECT_EQ(cc->turnCount, moves) << "no move is spent";
    EXPECT_EQ(q->movingState, CarMovingState::GoPath);
    EXPECT_FALSE(gc->hoveringCar);
    UntilIdle();
    EXPECT_EQ(q->currentCell.Get(), CellAt(2, 1));
}

TEST_F(InputOrderTest, HoldingOnACarPointsTheTutorialHandOnLevelsOneAndThree) {
    Play(kYard, 1);
    TapCar(0);
    const Vector3 s = cam->WorldToScreenPoint(CarAt(1)->child->transform()->position());
    Input::SetPointer(true, {s.x, s.y});
    Frame(3);  // held on car 1 with car 0 selected before the press
    const Transform* parent = CarAt(0)->tf()->parent();
    const Vector3 want = cam->WorldToScreenPoint(parent->position() - parent->forward() * 2.0f);
    EXPECT_NEAR(glm::distance(hand->tf()->position(), want), 0, 0.01f);
    Input::SetPointer(false, {s.x, s.y});
    Frame();
}

TEST_F(InputOrderTest, OnLevelThreeTheHoldHidesTheHintAndPointsAtCellThirteen) {
    Play(kYard, 3);
    ASSERT_TRUE(hint->activeSelf());
    TapCar(0);
    const Vector3 s = cam->WorldToScreenPoint(CarAt(1)->child->transform()->position());
    Input::SetPointer(true, {s.x, s.y});
    Frame(2);
    Input::SetPointer(false, {s.x, s.y});
    Frame();
    EXPECT_FALSE(hint->activeSelf());
    const Vector3 want = cam->WorldToScreenPoint(ls->totalCells[13]->tf()->position());
    EXPECT_NEAR(glm::distance(hand->tf()->position(), want), 0, 0.01f);
}

TEST_F(InputOrderTest, AnOrderEndsTheTutorialFlagAndHidesTheHandPicture) {
    Play(kYard, 1);  // a level whose tutorial shows the hand
    cc->isTuto = true;
    ASSERT_TRUE(handImg->enabled());
    TapCar(0);
    TapCell(1, 2);
    EXPECT_FALSE(cc->isTuto);
    EXPECT_FALSE(handImg->enabled());
}

// A reload goes straight to play, so a tap can come before the spawner has put the cars on
// their cells: such a car has no cell yet and would pass for one outside the board, ordered in
// from the entry for free. Taps wait until the cars stand.
TEST_F(InputOrderTest, TapsBeforeTheCarsStandOrderNothing) {
    content::LevelParse parse = content::ParseLevel("level90.json", kYard);
    ASSERT_TRUE(parse.level) << parse.error;
    auto data = std::make_shared<const content::LevelData>(*parse.level);
    ExtensionData::Set(Data::Level, 1);
    World::Get().RegisterScene("Main", [this, data] { Build(data); });
    World::Get().LoadScene("Main");
    Frame();
    Wire();
    ls->LvlCarPos[1] = {0, 5, 10};
    GameController::SetState(GameState::Playing);
    ASSERT_FALSE(ls->isCarSet);
    ASSERT_FALSE(CarAt(1)->currentCell);
    const int moves = cc->turnCount;
    TapCar(1);
    TapCell(2, 1);
    EXPECT_FALSE(gc->hoveringCar);
    EXPECT_EQ(cc->turnCount, moves);
    Frame(15);
    ASSERT_TRUE(ls->isCarSet);
    UntilIdle();
    EXPECT_EQ(CarAt(1)->currentCell.Get(), CellAt(1, 1)) << "the car stands where the level puts it";
    EXPECT_EQ(cc->turnCount, moves);
}

}  // namespace
}  // namespace pl
