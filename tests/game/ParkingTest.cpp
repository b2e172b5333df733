// Parking and level completion: what an arrival means, the queue's call and the end of the
// level, the selection and the tutorial hand's next car.
#include "tests/game/CarTestFixture.h"

#include <cstring>
#include <functional>
#include <limits>
#include <utility>

#include "Scripts/Main/Coin.h"
#include "Scripts/Main/Driver.h"
#include "Scripts/Other/Extentions/ExtensionTypeCast.h"
#include "engine/platform/DevSwitch.h"

namespace pl {
namespace {

using namespace ExtensionTypeCast;

// Car 0 at (0, 0) and car 1 at (2, 1); their spaces on the top row.
constexpr const char* kLot = R"({
  "turnC": 9, "type": "I", "columns": 3, "rows": 4,
  "cars": [{"cell": 0}, {"cell": 9}],
  "spaces": [{"cell": 3, "side": "top", "car": 0}, {"cell": 11, "side": "top", "car": 1}]
})";

// One board car at (0, 0) and two queue cars that drive onto (1, 1) and (2, 1).
constexpr const char* kQueue = R"({
  "turnC": 9, "type": "I", "columns": 3, "rows": 3,
  "cars": [{"cell": 0}],
  "queue": [{"recentCell": 4}, {"recentCell": 7}],
  "spaces": [{"cell": 5, "side": "top", "car": 0}, {"cell": 2, "side": "top", "queueCar": 0},
             {"cell": 8, "side": "top", "queueCar": 1}]
})";

// 4 × 4 with spaces opening from the left edge, the right edge and the top row; the cars of
// the side spaces stand beside each other in the middle.
constexpr const char* kSides = R"({
  "turnC": 9, "type": "I", "columns": 4, "rows": 4,
  "cars": [{"cell": 5}, {"cell": 9}, {"cell": 6}],
  "spaces": [{"cell": 1, "side": "left", "car": 0}, {"cell": 14, "side": "right", "car": 1},
             {"cell": 7, "side": "top", "car": 2}]
})";

struct ParkingTest : ::testing::Test, test::PlayFixture {
    void Send(size_t car, int x, int z) {
        TapCar(car);
        TapCell(x, z);
    }
    size_t IndexOf(const Car* c) const {
        for (size_t i = 0; i < ls->cars.size(); ++i)
            if (ls->cars[i].Get() == c) return i;
        return ls->cars.size();
    }
};

TEST_F(ParkingTest, ACarInItsOwnSpaceParksEarnsACoinAndLeavesTheGame) {
    Play(kLot);
    Car* car = CarAt(1);
    Cell* space = CellAt(2, 3);
    Park* park = space->park->GetComponent<Park>();
    Send(1, 2, 3);
    UntilIdle();

    EXPECT_EQ(GameController::Coin, 1);
    EXPECT_EQ(I(Data::Coin), 1) << "the stored total follows the in-game one";
    EXPECT_EQ(Count("SUCCESS"), 1);
    EXPECT_TRUE(Logged("2---3")) << "the parking cell is logged";
    EXPECT_TRUE(Logged("False")) << "not every car is placed yet";
    EXPECT_TRUE(Logged("Vibrate 10 ms")) << "a light haptic pulse";
    EXPECT_TRUE(car->isPlaced);
    EXPECT_EQ(car->currentState, CarState::InPark);
    EXPECT_FALSE(car->canGo);
    EXPECT_FALSE(car->enabled()) << "the car takes no further part";
    EXPECT_TRUE(park->gTarget);
    EXPECT_TRUE(space->isDone);
    EXPECT_FALSE(space->go()->GetComponent<BoxCollider>()->enabled()) << "taps no longer hit the space";
    EXPECT_FALSE(car->ChildCollider()->enabled());
    EXPECT_FALSE(car->pumpSensorParent->gameObject()->activeSelf());
    EXPECT_FALSE(car->lotIdTxt->gameObject()->activeSelf());
    EXPECT_EQ(car->lotIdTxt->color, Color(0, 1, 0, 1));
    EXPECT_FALSE(car->GetComponent<Animator>()->enabled());
    EXPECT_EQ(car->changingMR->material()->GetFloat("_OutlineWidth", -1), 0.0f);
    EXPECT_TRUE(car->successPs->isPlaying());
    EXPECT_NEAR(car->successPs->transform()->position().y, car->tf()->position().y + 5.5f, 1e-4f);
    EXPECT_FALSE(car->emotes[0]->gameObject()->activeSelf());
    EXPECT_TRUE(car->emotes[1]->isPlaying());
    EXPECT_FALSE(car->emotes[2]->gameObject()->activeSelf());
    EXPECT_FALSE(car->emotes[3]->gameObject()->activeSelf());
    EXPECT_EQ(car->emotes[0]->transform()->parent()->parent(), car->driver->tf()) << "the emotes leave with the driver";
    ASSERT_EQ(ls->parkedCars.size(), 1u);
    EXPECT_EQ(ls->parkedCars[0].Get(), car);
    EXPECT_TRUE(gc->movingCars.empty());
    EXPECT_EQ(World::Get().FindObjectsOfType<Coin>().size(), 1u);
    EXPECT_EQ(GameController::State(), GameState::Playing);

    // The parked car cannot be selected again, and the space takes no order.
    TapCar(1);
    EXPECT_FALSE(gc->hoveringCar);
    TapCar(0);
    TapCell(2, 3);
    EXPECT_EQ(cc->turnCount, 8);
    EXPECT_EQ(gc->hoveringCar.Get(), CarAt(0));
}

// At the largest count the coin total stays there, as the stored level does, instead of wrapping
// to a negative count.
TEST_F(ParkingTest, TheCoinCountSaturatesAtTheLargestInteger) {
    Play(kLot);
    GameController::Coin = std::numeric_limits<int32_t>::max() - 1;
    Send(1, 2, 3);
    UntilIdle();
    EXPECT_EQ(GameController::Coin, std::numeric_limits<int32_t>::max());
    Send(0, 0, 3);
    UntilIdle();
    EXPECT_EQ(GameController::Coin, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(I(Data::Coin), std::numeric_limits<int32_t>::max());
}

// A car in a space of another number stands there in red, still allowed to go, but nothing
// drives it: with no moves left the level is lost (it used to wait for an order forever).
TEST_F(ParkingTest, ASpaceOfAnotherNumberHoldsTheCarInRedAndWithNoMovesLeftTheLevelIsLost) {
    Play(kLot);
    Car* car = CarAt(0);
    Cell* front = CellAt(2, 2);
    car->tf()->SetPosition(front->tf()->position());
    Frame();
    car->targetCell = front;
    car->inCell = CellAt(2, 3);
    car->canGo = true;
    car->movingState = CarMovingState::GoIn;
    Frame(120);
    EXPECT_EQ(car->currentCell.Get(), CellAt(2, 3));
    EXPECT_EQ(car->lotIdTxt->color, Color(1, 0, 0, 1));
    EXPECT_EQ(car->currentState, CarState::InPark);
    EXPECT_EQ(car->movingState, CarMovingState::Idle);
    EXPECT_TRUE(car->canGo) << "the check repeats while it stands there";
    EXPECT_TRUE(car->pumpSensorParent->gameObject()->activeSelf());
    EXPECT_TRUE(car->BodyCollider()->enabled());
    EXPECT_FALSE(car->isPlaced);
    EXPECT_EQ(GameController::Coin, 0);
    EXPECT_EQ(GameController::State(), GameState::Playing) << "moves left: the player may order it again";
    cc->turnCount = 0;
    Frame();
    EXPECT_EQ(GameController::State(), GameState::GameOver);
}

// A queue car sent, while it drives in, into a space of another number ends the same way.
TEST_F(ParkingTest, AQueueCarRedirectedIntoAnotherNumbersSpaceDoesNotHoldOffTheLoss) {
    Play(kQueue);
    Car* q1 = ls->queCars[1].Get();
    Send(0, 1, 2);
    for (int i = 0; i < 600 && q1->movingState != CarMovingState::GoPath; ++i) Frame();
    ASSERT_FALSE(q1->currentCell) << "still outside the board";
    Send(IndexOf(q1), 0, 2);  // queue car 0's space
    ASSERT_EQ(q1->movingState, CarMovingState::GoIn);
    cc->turnCount = 0;
    for (int i = 0; i < 600 && GameController::State() == GameState::Playing; ++i) Frame();
    EXPECT_EQ(q1->currentCell.Get(), CellAt(0, 2));
    EXPECT_EQ(q1->currentState, CarState::InPark);
    EXPECT_EQ(GameController::State(), GameState::GameOver);
}

TEST_F(ParkingTest, TheLastCarWithoutAQueueCompletesTheLevelAndTheNextOneLoads) {
    Play(kLot);
    Send(0, 0, 3);
    UntilIdle();
    EXPECT_EQ(GameController::State(), GameState::Playing);
    Send(1, 2, 3);
    UntilIdle();
    EXPECT_EQ(GameController::State(), GameState::LevelCompleted);
    EXPECT_TRUE(Logged("ASASA"));
    EXPECT_FALSE(Logged("EnterQueCars"));
    EXPECT_EQ(I(Data::Level), 2);
    EXPECT_EQ(I(Data::Coin), 2);

    // The level-completed panel's wait, then "Main" again: the next level.
    const Ref<LevelSpawner> old = ls;
    Frame(int((gc->levelCompletedWaitTime + cc->resultReplayTime) * 60) + 5);
    EXPECT_FALSE(old);
    Wire();
    EXPECT_EQ(GameController::Level, 2);
    EXPECT_EQ(GameController::State(), GameState::Playing);
}

TEST_F(ParkingTest, TheLastRegularCarCallsTheQueueInAndTheLevelEndsWhenTheQueueHasParked) {
    Play(kQueue);
    ASSERT_EQ(ls->queCars.size(), 2u);
    Car* q0 = ls->queCars[0].Get();
    Car* q1 = ls->queCars[1].Get();
    Send(0, 1, 2);
    for (int i = 0; i < 600 && !ls->queCarsEntered; ++i) Frame();
    ASSERT_TRUE(ls->queCarsEntered);
    EXPECT_EQ(Count("EnterQueCars"), 1);
    EXPECT_EQ(GameController::State(), GameState::Playing);
    EXPECT_TRUE(q0->isQueCar);
    EXPECT_TRUE(q1->isQueCar);
    EXPECT_FALSE(q0->isPlaced) << "a queue car counts as placed once it has parked";
    EXPECT_EQ(std::count_if(ls->cars.begin(), ls->cars.end(), [&](const Ref<Car>& c) { return c.Get() == q0; }), 1)
        << "each car is listed once";
    UntilIdle();
    EXPECT_EQ(q0->currentCell.Get(), CellAt(1, 1)) << "its way in ends on its cell";
    EXPECT_EQ(q1->currentCell.Get(), CellAt(2, 1));
    EXPECT_FALSE(q0->isQueCar);
    EXPECT_TRUE(q0->BodyCollider()->enabled());

    TapCar(IndexOf(q0));
    TapCell(0, 2);
    UntilIdle();
    EXPECT_TRUE(q0->isPlaced);
    EXPECT_EQ(GameController::State(), GameState::Playing) << "the other queue car has not parked yet";

    TapCar(IndexOf(q1));
    TapCell(2, 2);
    UntilIdle();
    EXPECT_EQ(GameController::State(), GameState::LevelCompleted);
    EXPECT_EQ(Count("EnterQueCars"), 1) << "the queue comes in once";
    EXPECT_EQ(GameController::Coin, 3);
}

TEST_F(ParkingTest, ParkingWhileSelectedClearsTheSelection) {
    Play(kLot);
    Car* car = CarAt(1);
    Send(1, 2, 3);
    TapCar(1);
    ASSERT_EQ(gc->hoveringCar.Get(), car);
    UntilIdle();
    EXPECT_FALSE(gc->hoveringCar);
    EXPECT_FALSE(car->chooseCircle->activeSelf());
}

TEST_F(ParkingTest, OnLevelOneTheHandMovesOnToTheFirstUnplacedCarOrHides) {
    struct HandCase {
        const char* what;
        int level;
        int selected;  // index into cars, -1 none
        CarMovingState state;
        bool moved, hidden;
    };
    const HandCase cases[] = {
        {"second car selected", 1, 1, CarMovingState::Idle, true, false},
        {"second car driving in", 1, 1, CarMovingState::GoIn, false, true},
        {"first car selected", 1, 0, CarMovingState::Idle, false, true},
        {"nothing selected", 1, -1, CarMovingState::Idle, false, true},
        {"another level", 2, 1, CarMovingState::Idle, false, false},
    };
    for (const HandCase& c : cases) {
        SCOPED_TRACE(c.what);
        Play(kLot, c.level);
        hand->tf()->SetPosition({1, 2, 0});
        handImg->SetEnabled(false);
        gc->hoveringCar = c.selected >= 0 ? CarAt(size_t(c.selected)) : nullptr;
        if (c.selected >= 0) CarAt(size_t(c.selected))->movingState = c.state;
        CarAt(0)->CalculateNextCarHand();
        const Vector3 first = cam->WorldToScreenPoint(CarAt(0)->tf()->position());
        EXPECT_EQ(glm::distance(hand->tf()->position(), first) < 0.01f, c.moved);
        EXPECT_EQ(handImg->enabled(), c.moved) << "the picture comes back with the move";
        EXPECT_EQ(!cc->handImageGo->activeSelf(), c.hidden);
    }
}

// Every number on the board reads upright from the camera: it lies flat (facing up) with its
// top pointing away from the camera along the ground, on spaces facing any way and on a car
// while it turns. Cell indices show only with the developer switch.
TEST_F(ParkingTest, BoardNumbersReadUprightAndCellIndicesAreForDevelopers) {
    for (const bool dev : {false, true}) {
        SCOPED_TRACE(dev ? "developer switch on" : "developer switch off");
        DevSwitch::Set(dev);
        Play(kSides);
        const Vector3 f = cam->transform()->forward();
        const Vector3 away = glm::normalize(Vector3(f.x, 0, f.z));
        auto expectUpright = [&](const TextMesh* t, const std::string& what) {
            const Quaternion r = t->transform()->rotation();
            EXPECT_GT(glm::dot(r * Vector3(0, 1, 0), away), 0.999f) << what << ": its top points away";
            EXPECT_GT(glm::dot(r * Vector3(0, 0, -1), Vector3(0, 1, 0)), 0.999f) << what << ": it faces up";
        };
        for (const Ref<SceneObject>& p : Grid::Instance()->parks) {
            const Park* park = p->GetComponent<Park>();
            expectUpright(park->idTxt.Get(), "space " + std::to_string(park->id));
        }
        Car* car = CarAt(1);
        TapCar(1);
        TapCell(3, 2);  // its space on the right edge: the car turns on the way
        for (int i = 0; i < 40; ++i) {
            Frame();
            expectUpright(car->lotIdTxt.Get(), "car 1 at frame " + std::to_string(i));
        }
        for (const Ref<Cell>& c : ls->totalCells) EXPECT_EQ(c->txt->gameObject()->activeInHierarchy(), dev);
        World::Get().Reset();
    }
    DevSwitch::Set(false);
}

// A number laid flat with what the last call read and wrote kept must turn exactly as one laid
// flat afresh, whatever moved in between: the camera, the parent, the number itself.
TEST_F(ParkingTest, ANumberLaidFlatWithItsLastCallKeptTurnsAsOneLaidFlatAfresh) {
    SceneObject* eye = SceneObject::Create("Eye");
    eye->tag = "MainCamera";
    eye->AddComponent<Camera>();
    eye->transform()->SetEulerAngles({60, 10, 0});
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    SceneObject* parents[2] = {SceneObject::Create("ParentKept"), SceneObject::Create("ParentFresh")};
    Transform* labels[2];
    for (int i = 0; i < 2; ++i) {
        parents[i]->transform()->SetLocalEulerAngles({0, 30, 0});
        labels[i] = SceneObject::Create("Label", parents[i]->transform())->transform();
    }
    Park::LabelPose kept;
    auto both = [&](auto&& f) {
        for (int i = 0; i < 2; ++i) f(i);
    };
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"nothing", [] {}},
        {"the camera turned", [&] { cam->transform()->Rotate({0, 25, 0}, Space::World); }},
        {"the parent turned", [&] { both([&](int i) { parents[i]->transform()->Rotate({0, 40, 0}); }); }},
        {"the parent tipped", [&] { both([&](int i) { parents[i]->transform()->Rotate({5, 0, 0}); }); }},
        {"the number turned by someone else",
         [&] { both([&](int i) { labels[i]->SetLocalRotation(Quaternion(0.5f, 0.5f, 0.5f, 0.5f)); }); }},
        {"the number put under another parent", [&] {
             both([&](int i) { labels[i]->SetParent(SceneObject::Create("Other")->transform(), false); });
         }},
        {"the camera looking straight down", [&] { cam->transform()->SetEulerAngles({90, 0, 0}); }},
        {"no camera", [&] { cam->gameObject()->SetActive(false); }},
    };
    for (const auto& [what, change] : changes) {
        change();
        for (int call = 0; call < 2; ++call) {
            Park::LayFlatUpright(labels[0], kept);
            Park::LabelPose fresh;
            Park::LayFlatUpright(labels[1], fresh);
            const Quaternion a = labels[0]->localRotation(), b = labels[1]->localRotation();
            EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << what;
        }
    }
}

}  // namespace
}  // namespace pl
