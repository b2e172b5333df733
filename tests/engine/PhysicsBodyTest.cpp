// Rigid bodies in the step (gravity, drag, constraints, kinematic moves) and the number of
// physics steps the world's frame runs.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "tests/support/Recording.h"

using namespace pl;
using namespace pl::test;

namespace {

// Expected values below are worked out from this step length, so it has to match the one
// Physics::Step uses. Fifty steps make one second.
constexpr float kDt = 0.02f;

// The world's physicsStep is captured while the fixture is being constructed, before SetUp runs,
// and TearDown writes it back last, after both resets. A test can therefore install its own step
// without leaving it behind for the next one.
class PhysicsBody : public ::testing::Test {
protected:
    WorldFixture fixture;
    Function<void()> savedStep = World::Get().physicsStep;

    void SetUp() override { Physics::ResetToDefaults(); }
    void TearDown() override {
        World::Get().Reset();
        Physics::ResetToDefaults();
        World::Get().physicsStep = savedStep;
    }

    // The position is set after parenting and is a world position, so a body under a moved parent
    // still starts exactly at pos.
    Rigidbody* Body(const Vector3& pos, Transform* parent = nullptr) {
        SceneObject* o = SceneObject::Create("body", parent);
        o->transform()->SetPosition(pos);
        return o->AddComponent<Rigidbody>();
    }
    // Calls the physics step directly, so frame time and time scale play no part in the tests that
    // use it.
    static void Steps(int n) {
        for (int i = 0; i < n; ++i) Physics::Step();
    }
};

TEST_F(PhysicsBody, GravityAcceleratesEachStep) {
    Rigidbody* rb = Body({0, 10, 0});
    Steps(10);
    // Velocity first, then position: y = 10 + g dt^2 n (n + 1) / 2.
    EXPECT_NEAR(rb->velocity.y, -9.81f * 10 * kDt, 1e-4f);
    // 55 is 1 + 2 + ... + 10: step k moves the body by k times g dt^2, because each move uses the
    // velocity just updated. The fall is about 0.216. Moving before accelerating would give 45
    // instead.
    EXPECT_NEAR(rb->position().y, 10 - 9.81f * kDt * kDt * 55, 1e-4f);
    EXPECT_NEAR(rb->position().x, 0, 1e-6f);

    // Gravity is read and written freely; a body without useGravity ignores it.
    Physics::gravity = {0, 0, -1};
    // Clears the speed gained from the earlier fall, so one step shows the new gravity alone: -1 *
    // 0.02 = -0.02 along z.
    rb->velocity = Vector3(0);
    Steps(1);
    EXPECT_NEAR(rb->velocity.z, -kDt, 1e-6f);
    rb->useGravity = false;
    rb->velocity = Vector3(0);
    const Vector3 before = rb->position();
    Steps(5);
    EXPECT_EQ(rb->position(), before);
}

// The body moves in world axes even under a turned parent.
TEST_F(PhysicsBody, MovesInWorldSpaceUnderAParent) {
    SceneObject* parent = SceneObject::Create("parent");
    parent->transform()->SetEulerAngles({0, 90, 0});
    parent->transform()->SetPosition({5, 0, 0});
    Rigidbody* rb = Body({5, 0, 0}, parent->transform());
    rb->useGravity = false;
    // The parent's 90 degree yaw carries its local +x to world -z. If velocity were taken in local
    // axes the body would end near (5, 0, -1); in world axes, one second at 1 unit per second
    // gives (6, 0, 0).
    rb->velocity = {1, 0, 0};
    Steps(50);
    EXPECT_NEAR(glm::distance(rb->position(), Vector3(6, 0, 0)), 0, 1e-4f);
}

TEST_F(PhysicsBody, ConstraintsFreezeWorldAxes) {
    using C = RigidbodyConstraints;
    // The flags say which axes are expected to change: move for position, turn for angular
    // velocity.
    struct Case {
        const char* what;
        C constraints;
        bool moveX, moveY, moveZ, turnX, turnY, turnZ;
    };
    // The raw 10 is 2 + 8, the position x and z flags combined, so plain numbers must work as well
    // as the named values.
    const Case cases[] = {
        {"none", C::None, true, true, true, true, true, true},
        {"position y", C::FreezePositionY, true, false, true, true, true, true},
        {"position x and z as a number", C(10), false, true, false, true, true, true},
        {"all positions", C::FreezePosition, false, false, false, true, true, true},
        {"rotation x and z", C::FreezeRotationX | C::FreezeRotationZ, true, true, true, false, true, false},
        {"all rotations", C::FreezeRotation, true, true, true, false, false, false},
        {"everything", C::FreezeAll, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row starts from an empty world with a new body at the origin, which is what lets
        // the checks compare against zero.
        World::Get().Reset();
        Rigidbody* rb = Body({0, 0, 0});
        rb->constraints = c.constraints;
        rb->velocity = {1, 1, 1};
        rb->angularVelocity = {1, 1, 1};
        Steps(3);
        const Vector3 p = rb->position();
        // Frozen axes must stay at exactly zero, not merely close to it. A free y is still nonzero
        // after three steps: the upward speed falls from 1 to about 0.41, leaving y near 0.036.
        EXPECT_EQ(p.x != 0, c.moveX);
        EXPECT_EQ(p.y != 0, c.moveY);
        EXPECT_EQ(p.z != 0, c.moveZ);
        EXPECT_EQ(rb->velocity.y != 0, c.moveY);  // gravity never builds up on a frozen axis
        EXPECT_EQ(rb->angularVelocity.x != 0, c.turnX);
        EXPECT_EQ(rb->angularVelocity.y != 0, c.turnY);
        EXPECT_EQ(rb->angularVelocity.z != 0, c.turnZ);
        const bool turns = c.turnX || c.turnY || c.turnZ;
        // For a unit quaternion w is the cosine of half the turn angle, so it stays at 1 only
        // while the body has not turned. The absolute value covers the negated form of the same
        // rotation.
        EXPECT_EQ(std::abs(rb->rotation().w) < 1 - 1e-6f, turns);
    }
    EXPECT_TRUE(HasFlags(C::FreezeAll, C::FreezePosition | C::FreezeRotation));
    // HasFlags needs every requested bit; x alone does not satisfy the mask for all three
    // positions.
    EXPECT_FALSE(HasFlags(C::FreezePositionX, C::FreezePosition));
}

TEST_F(PhysicsBody, AngularVelocityTurnsAboutWorldAxes) {
    Rigidbody* rb = Body({0, 0, 0});
    rb->useGravity = false;
    // Without drag the rate stays constant, so pi/2 radians per second for one second gives 90
    // degrees. Angular velocity is in radians, eulerAngles in degrees.
    rb->angularDrag = 0;
    rb->angularVelocity = {0, glm::radians(90.0f), 0};
    Steps(50);  // one second
    EXPECT_NEAR(rb->transform()->eulerAngles().y, 90.0f, 1e-2f);
}

TEST_F(PhysicsBody, DragSlowsTheBody) {
    Rigidbody* rb = Body({0, 0, 0});
    rb->useGravity = false;
    rb->drag = 5;
    rb->velocity = {10, 0, 0};
    Steps(1);
    // Drag divides the velocity by 1 + drag * dt, here 10 / 1.1 = 9.09, and the move then uses the
    // reduced value: 9.09 * 0.02 = 0.18.
    EXPECT_NEAR(rb->velocity.x, 10 / (1 + 5 * kDt), 1e-4f);
    EXPECT_NEAR(rb->position().x, 10 / (1 + 5 * kDt) * kDt, 1e-5f);
}

// Kinematic bodies ignore velocity and gravity; MovePosition/MoveRotation land at the step.
TEST_F(PhysicsBody, KinematicMovesOnlyByCode) {
    Rigidbody* rb = Body({0, 0, 0});
    rb->isKinematic = true;
    rb->velocity = {5, 0, 0};
    // A dynamic body would have moved 0.3 along x in these three steps.
    Steps(3);
    EXPECT_EQ(rb->position(), Vector3(0));

    rb->MovePosition({1, 2, 3});
    rb->MovePosition({4, 5, 6});  // the last call before the step wins
    rb->MoveRotation(EulerToQuat({0, 90, 0}));
    EXPECT_EQ(rb->position(), Vector3(0));  // not yet
    Steps(1);
    EXPECT_EQ(rb->position(), Vector3(4, 5, 6));
    EXPECT_NEAR(rb->transform()->eulerAngles().y, 90.0f, 1e-3f);
    Steps(1);
    EXPECT_EQ(rb->position(), Vector3(4, 5, 6));  // applied once

    // SetPosition moves at once.
    rb->SetPosition({7, 0, 0});
    // Read with no step in between, unlike the queued MovePosition above.
    EXPECT_EQ(rb->transform()->position(), Vector3(7, 0, 0));
}

// On a dynamic body the explicit move replaces that step's velocity move, frozen axes included.
TEST_F(PhysicsBody, MovePositionOnDynamicBodyReplacesTheVelocityMove) {
    Rigidbody* rb = Body({0, 0, 0});
    rb->constraints = RigidbodyConstraints::FreezePositionY;
    rb->velocity = {3, 0, 0};
    rb->MovePosition({0, 1, 0});
    Steps(1);
    EXPECT_EQ(rb->position(), Vector3(0, 1, 0));
    Steps(1);
    // Only the second step's velocity move shows, 3 * 0.02 = 0.06; the first step added nothing on
    // top of the explicit move.
    EXPECT_NEAR(rb->position().x, 3 * kDt, 1e-6f);
    EXPECT_EQ(rb->position().y, 1.0f);
}

TEST_F(PhysicsBody, InactiveBodiesStandStill) {
    Rigidbody* rb = Body({0, 0, 0});
    rb->velocity = {1, 0, 0};
    rb->gameObject()->SetActive(false);
    // Requested while the object is already inactive: the request is kept through the five idle
    // steps rather than dropped or applied.
    rb->MovePosition({9, 9, 9});
    Steps(5);
    EXPECT_EQ(rb->position(), Vector3(0));
    rb->gameObject()->SetActive(true);
    Steps(1);
    EXPECT_EQ(rb->position(), Vector3(9, 9, 9));  // the move waited
}

// The world runs one physics step per whole fixedDeltaTime of scaled time, at most 1/3 s a frame.
TEST_F(PhysicsBody, StepsPerFrameFollowScaledTime) {
    // Frames are the unscaled durations handed to RunFrame; steps is the total expected over all
    // of them.
    struct Case {
        const char* what;
        std::vector<float> frames;
        float timeScale;
        uint64_t steps;
    };
    const std::vector<float> sixty(60, 1.0f / 60.0f);
    // The capped frame gives 0.333 / 0.02 = 16.7, so 16 whole steps. The short frames reach 0.015,
    // 0.03, 0.045 and 0.06 s, running 0, 1, 1 and 1 steps, which works only if the remainder is
    // carried to the next frame.
    const Case cases[] = {
        {"60 frames of 1/60 s", sixty, 1, 50},
        {"one frame of 1 s counts 1/3 s", {1.0f}, 1, 16},
        {"time scale 0", sixty, 0, 0},
        {"time scale 0.5", sixty, 0.5f, 25},
        {"uneven frames summing to 0.1 s", {0.016f, 0.033f, 0.001f, 0.05f}, 1, 5},
        {"short frames carry over", {0.015f, 0.015f, 0.015f, 0.015f}, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // stepCount is compared as an absolute number, so the world is reset before each row; the
        // step is installed and the time scale set after that, ready for the first frame.
        World::Get().Reset();
        Physics::Install();
        Time::SetTimeScale(c.timeScale);
        Rigidbody* rb = Body({0, 0, 0});
        rb->useGravity = false;
        rb->velocity = {1, 0, 0};
        for (float dt : c.frames) World::Get().RunFrame(dt);
        EXPECT_EQ(Time::stepCount(), c.steps);
        EXPECT_NEAR(rb->position().x, float(c.steps) * kDt, 1e-4f);  // the body moved once per step
    }
}

}  // namespace
