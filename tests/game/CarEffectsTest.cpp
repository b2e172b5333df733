// Car effects: the staggered animator start, the lights after a parking, the driver walking
// off, the coin flying to the HUD.
#include "tests/game/CarTestFixture.h"

#include "Scripts/Main/Coin.h"
#include "Scripts/Main/Driver.h"
#include "Scripts/Other/Tools/VectorColorQuaternion/Q.h"

namespace pl {
namespace {

// Cells are numbered column by column, so a cell's index is column × rows + row: 9 is (2, 1),
// where car 1 starts, and 11 is (2, 3), the space ParkCarOne taps.
constexpr const char* kLot = R"({
  "turnC": 9, "type": "I", "columns": 3, "rows": 4,
  "cars": [{"cell": 0}, {"cell": 9}],
  "spaces": [{"cell": 3, "side": "top", "car": 0}, {"cell": 11, "side": "top", "car": 1}]
})";

struct CarEffectsTest : ::testing::Test, test::PlayFixture {
    // Car 1 driven into its space; returns once it has parked.
    Car* ParkCarOne() {
        Car* car = CarAt(1);
        TapCar(1);
        TapCell(2, 3);
        // A parked car disables its own component, and that is the sign waited for. The limit of
        // 600 frames, ten seconds, makes a car that never parks fail the next check instead of
        // hanging the test.
        for (int i = 0; i < 600 && car->enabled(); ++i) Frame();
        EXPECT_FALSE(car->enabled());
        return car;
    }
};

TEST_F(CarEffectsTest, AnimatorsStartWithinTheFirstSecond) {
    Play(kLot);
    Frame(60);
    for (const Ref<Car>& c : ls->cars) EXPECT_TRUE(c->GetComponent<Animator>()->enabled());
}

TEST_F(CarEffectsTest, AfterParkingTheLightsBlinkOffTheSmokeStopsAndTheBodySwaps) {
    Play(kLot);
    Car* car = CarAt(1);
    SceneObject* lamp = car->lightASmk[0].Get();
    SceneObject* smoke = car->lightASmk[2].Get();
    // Read before the parking, because the parking changes this colour and the checks below
    // subtract from the original value.
    const Color lampCol = lamp->GetComponent<MeshRenderer>()->material()->color;
    ParkCarOne();
    // Within the first 0.2 s everything is off, then back on.
    EXPECT_FALSE(lamp->activeSelf());
    EXPECT_FALSE(smoke->activeSelf());
    EXPECT_TRUE(car->inParkModel->activeSelf());
    EXPECT_FALSE(car->changingMR->gameObject()->activeSelf());
    const Color dimmed = lamp->GetComponent<MeshRenderer>()->material()->color;
    EXPECT_NEAR(dimmed.r, lampCol.r - 0.3f, 1e-5f);
    EXPECT_NEAR(dimmed.a, lampCol.a - 1, 1e-5f);
    // 14 frames are about 0.23 s, just past the first 0.2 s phase. The second 14 bring the total
    // to about 0.47 s, when the blinking is over.
    Frame(14);
    EXPECT_TRUE(lamp->activeSelf());
    EXPECT_TRUE(smoke->activeSelf());
    Frame(14);
    EXPECT_TRUE(lamp->activeSelf()) << "a lamp stays";
    EXPECT_FALSE(lamp->transform()->GetChild(0)->gameObject()->activeSelf()) << "its glow goes";
    EXPECT_FALSE(smoke->activeSelf()) << "smoke stops";
}

TEST_F(CarEffectsTest, TheDriverGetsOutByTheDistanceToTheExitPoint) {
    struct DriverCase {
        const char* what;
        Vector3 exitOffset;  // from the driver
        bool far;
    };
    // The two distances lie on either side of the driver's near/far limit. The far driver is put
    // 30 % along the offset, 0.3 × 20 = 6 units; the near one ignores the exit point and steps 4
    // units along the cell's forward axis.
    const DriverCase cases[] = {{"far", {20, 0, 0}, true}, {"near", {3, 0, 0}, false}};
    for (const DriverCase& c : cases) {
        SCOPED_TRACE(c.what);
        Play(kLot);
        Car* car = CarAt(1);
        Driver* d = car->driver.Get();
        Cell* cell = car->currentCell.Get();
        const Vector3 start = d->tf()->position();
        cell->nearestExitPoint = start + c.exitOffset;
        const auto figure = d->gameObject()->GetComponentsInChildren<Renderer>(true);
        ASSERT_EQ(figure.size(), 2u) << "head and body";
        for (Renderer* r : figure) EXPECT_FALSE(r->isVisible()) << "seated, hidden by the cabin, not drawn";
        // The routine runs up to its first wait inside this call, so the checks below need no
        // frame in between. A frame would let the driver walk on and spoil the exact positions.
        car->StartRoutine(car->TurnOffLight());
        for (Renderer* r : figure) EXPECT_TRUE(r->isVisible()) << "drawn from the frame it gets out";
        EXPECT_TRUE(d->isLeave);
        EXPECT_EQ(d->currentCell.Get(), cell);
        EXPECT_TRUE(d->anim->GetBool("Walk"));
        if (c.far) {
            EXPECT_LT(glm::distance(d->tf()->position(), start + c.exitOffset * 0.3f), 1e-4f) << "30 % of the way";
        } else {
            EXPECT_LT(glm::distance(d->tf()->position(), start + cell->tf()->forward() * 4.0f), 1e-4f);
            // The side of the board decides the turn: +90 for a driver at positive x, -90
            // otherwise.
            const float yaw = d->tf()->position().x > 0 ? 90.0f : -90.0f;
            EXPECT_LT(Q::Ang(d->tf()->rotation(), Q::Euler(0, yaw, 0)), 0.01f) << "turned sideways";
        }
    }
}

TEST_F(CarEffectsTest, TheDriverWalksToTheExitPointThenStraightOffTheBoard) {
    Play(kLot);
    Car* car = CarAt(1);
    Driver* d = car->driver.Get();
    Cell* cell = car->currentCell.Get();
    // Taken off its parent, so that the car no longer carries the driver and the distances below
    // are its own steps.
    d->tf()->SetParent(nullptr);
    d->tf()->SetPosition({10, 0, 0});
    cell->nearestExitPoint = {10, 0, 3};
    // The cell and isLeave are what TurnOffLight hands over when the driver gets out. Setting both
    // by hand starts the walk without a parking.
    d->currentCell = cell;
    d->isLeave = true;
    Frame();
    EXPECT_NEAR(glm::distance(d->tf()->position(), Vector3(10, 0, 0.15f)), 0, 1e-4f) << "0.15 per frame";
    // The exit point is 3 units away, 20 frames at 0.15 each, so 40 frames leave ample room.
    for (int i = 0; i < 40 && !d->isOut; ++i) Frame();
    ASSERT_TRUE(d->isOut);
    // The driver counts as out shortly before the point itself: within 0.5, plus a little over one
    // step.
    EXPECT_LT(glm::distance(d->tf()->position(), cell->nearestExitPoint), 0.5f + 0.16f);
    const Vector3 at = d->tf()->position();
    Frame(120);
    EXPECT_GT(d->tf()->position().x, at.x + 5) << "off towards +x on the right half";
    EXPECT_LT(Q::Ang(d->tf()->rotation(), Q::Euler(0, 90, 0)), 1.0f);
}

TEST_F(CarEffectsTest, TheCoinFliesToTheCounterAndIsGoneAfterThreeSeconds) {
    Play(kLot);
    ParkCarOne();
    std::vector<Coin*> coins = World::Get().FindObjectsOfType<Coin>();
    ASSERT_EQ(coins.size(), 1u);
    // A Ref turns false once its object is destroyed, which the last check relies on; a raw
    // pointer could not tell.
    Ref<Coin> coin = coins[0];
    EXPECT_EQ(coin->tf()->parent(), ls->tf()) << "under the level spawner";
    const Vector3 s = cc->coinParent->transform()->position();
    // The counter's position serves as screen coordinates, and the goal is the world point under
    // it at depth 90.
    const Vector3 goal = cam->ScreenToWorldPoint({s.x, s.y, 90});
    Vector3 last = coin->tf()->position();
    for (int i = 0; i < 30; ++i) {
        Frame();
        const Vector3 p = coin->tf()->position();
        EXPECT_LE(glm::distance(p, last), 0.4f + 1e-4f);
        EXPECT_LE(glm::distance(p, goal), glm::distance(last, goal) + 1e-4f);
        last = p;
    }
    // With the 30 frames above this makes 170, about 2.83 s. The next 15 bring it to 185, about
    // 3.08 s, so the two checks enclose the three-second limit.
    Frame(140);
    EXPECT_TRUE(coin) << "still there at 2.8 s";
    Frame(15);
    EXPECT_FALSE(coin) << "gone 3 s after the parking, wherever it is";
}

// Frame steps are tuned at 60 frames a second and cover the same ground per second at any rate.
TEST_F(CarEffectsTest, TheCoinAndTheDriverMoveAlikeAtAnyFrameRate) {
    Play(kLot);
    ParkCarOne();
    Frame();  // the coin's first frame does nothing
    Ref<Coin> coin = World::Get().FindObjectsOfType<Coin>()[0];
    Car* car = CarAt(1);
    Driver* d = car->driver.Get();
    d->tf()->SetParent(nullptr);
    d->tf()->SetPosition({10, 0, 0});
    // Far enough away that the driver is still on its straight walk in all three frames, which
    // together cover only about half a unit.
    car->currentCell->nearestExitPoint = {10, 0, 30};
    d->currentCell = car->currentCell;
    d->isLeave = true;
    for (const float fps : {30.0f, 60.0f, 144.0f}) {
        const Vector3 c0 = coin->tf()->position(), d0 = d->tf()->position();
        // One frame of each length: at 30 fps the coin has to cover 0.8 and the driver 0.3, at 60
        // fps 0.4 and 0.15, at 144 fps about 0.167 and 0.0625.
        World::Get().RunFrame(1 / fps);
        // Within a per cent: the walk's own bob adds a little to the driver's step.
        EXPECT_NEAR(glm::distance(coin->tf()->position(), c0), 0.4f * 60 / fps, 0.004f * 60 / fps) << fps << " fps";
        EXPECT_NEAR(glm::distance(d->tf()->position(), d0), 0.15f * 60 / fps, 0.0015f * 60 / fps) << fps << " fps";
    }
}

}  // namespace
}  // namespace pl
