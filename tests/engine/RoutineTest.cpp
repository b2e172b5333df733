/*
 * Drives coroutines by hand and checks when they resume and what ends them. A test starts one of
 * Runner's routines, which append text to a log around their waits, then advances the world frame
 * by frame and compares the log or the world's routine count. Time and the world are global state,
 * so the fixture sets them up around each routine test. The closing test has no fixture: it counts
 * physics steps for uneven frames and resets the world itself.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "tests/support/Recording.h"

using namespace pl;
using namespace pl::test;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class Runner : public Behaviour {
public:
    std::vector<std::string> log;
    Routine Waits(float s) {
        log.push_back("begin");
        co_await Wait(s);
        log.push_back("after-wait@" + std::to_string(Time::frameCount()));
    }
    Routine Frames() {
        log.push_back("f0@" + std::to_string(Time::frameCount()));
        co_await NextFrame();
        log.push_back("f1@" + std::to_string(Time::frameCount()));
        co_await EndOfFrame();
        log.push_back("eof@" + std::to_string(Time::frameCount()));
    }
    Routine Inner() {
        log.push_back("inner-begin");
        co_await Wait(0.1f);
        log.push_back("inner-end");
    }
    Routine Outer() {
        log.push_back("outer-begin");
        co_await Inner();
        log.push_back("outer-end");
    }
    Routine Forever() {
        // The loop below never ends, so this destructor can run only when the suspended coroutine
        // is destroyed. Its log entry therefore proves that a stop released the frame and its
        // locals. It writes through a pointer to the Runner's log, which must still exist then.
        struct Guard {
            std::vector<std::string>* l;
            ~Guard() { l->push_back("frame-destroyed"); }
        } g{&log};
        while (true) {
            log.push_back("tick");
            co_await NextFrame();
        }
    }
    Routine Steps() {
        for (int i = 0; i < 3; ++i) {
            co_await NextStep();
            log.push_back("step" + std::to_string(Time::stepCount()));
        }
    }
};

class RoutineTest : public ::testing::Test {
protected:
    // Members are built in this order: the fixture comes first because the next two lines already
    // use the world.
    WorldFixture fixture;
    World& w = World::Get();
    Runner* r = SceneObject::Create("r")->AddComponent<Runner>();
    void Frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) w.RunFrame(dt);
    }
};

TEST_F(RoutineTest, RunsAtOnceUpToTheFirstWaitThenNextFrameAndEndOfFrame) {
    w.RunFrame(kFrame);  // frame 1
    r->StartRoutine(r->Frames());
    EXPECT_EQ(r->log, std::vector<std::string>({"f0@1"}));
    Frames(1);  // frame 2
    // Both entries carry frame 2: the end-of-frame wait begun in that frame is met at its end, not
    // one frame later.
    EXPECT_EQ(r->log, std::vector<std::string>({"f0@1", "f1@2", "eof@2"}));
    EXPECT_EQ(w.routineCount(), 0u);
}

TEST_F(RoutineTest, WaitsRunInScaledTime) {
    struct Case {
        float scale;
        int frames;
        bool done;
    };
    // 0.5 s at 1/60 s frames: 30 frames at scale 1, 60 at scale 0.5, never at scale 0.
    const Case cases[] = {{1.0f, 29, false}, {1.0f, 31, true}, {0.5f, 58, false}, {0.5f, 62, true}, {0.0f, 500, false}};
    // The frame counts stay clear of the exact limit, where float rounding would decide: 29 frames
    // give 0.483 s and 31 give 0.517 s. At half speed 58 and 62 frames give the same two times.
    for (const Case& c : cases) {
        World::Get().Reset();
        Runner* x = SceneObject::Create("x")->AddComponent<Runner>();
        Time::SetTimeScale(c.scale);
        x->StartRoutine(x->Waits(0.5f));
        Frames(c.frames);
        EXPECT_EQ(x->log.size() == 2, c.done) << "scale " << c.scale << " frames " << c.frames;
    }
}

TEST_F(RoutineTest, ZeroWaitStillLastsIntoTheNextFrame) {
    w.RunFrame(kFrame);
    r->StartRoutine(r->Waits(0));
    EXPECT_EQ(r->log.size(), 1u);
    Frames(1);
    ASSERT_EQ(r->log.size(), 2u);
    EXPECT_EQ(r->log[1], "after-wait@2");
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndFirst) {
    r->StartRoutine(r->Outer());
    // The inner wait of 0.1 s takes about 6 frames, so 10 are enough for both routines to finish.
    Frames(10);
    EXPECT_EQ(r->log, std::vector<std::string>({"outer-begin", "inner-begin", "inner-end", "outer-end"}));
}

TEST_F(RoutineTest, DeactivationStopsRoutinesButDisablingDoesNot) {
    r->StartRoutine(r->Forever());
    Frames(2);
    r->SetEnabled(false);
    Frames(2);
    // One tick at the start, two in the enabled frames and two in the disabled ones make 5.
    EXPECT_EQ(std::count(r->log.begin(), r->log.end(), "tick"), 5);
    r->gameObject()->SetActive(false);
    // Checked before another frame runs: deactivation destroys the routine at once.
    EXPECT_EQ(r->log.back(), "frame-destroyed");
    Frames(3);
    EXPECT_EQ(std::count(r->log.begin(), r->log.end(), "tick"), 5);
    EXPECT_EQ(w.routineCount(), 0u);
}

TEST_F(RoutineTest, DestructionStopsRoutinesAndStopRoutineStopsOne) {
    RoutineId a = r->StartRoutine(r->Forever());
    EXPECT_TRUE(a);
    r->StopRoutine(a);
    EXPECT_EQ(r->log.back(), "frame-destroyed");
    Runner* other = SceneObject::Create("o")->AddComponent<Runner>();
    other->StartRoutine(other->Forever());
    // From here on only the world's count is checked, since other's log goes with its object.
    SceneObject::Destroy(other->gameObject());
    Frames(1);
    EXPECT_EQ(w.routineCount(), 0u);
}

TEST_F(RoutineTest, InactiveOwnerCannotStartARoutine) {
    r->gameObject()->SetActive(false);
    EXPECT_FALSE(r->StartRoutine(r->Forever()));
    EXPECT_EQ(w.routineCount(), 0u);
}

TEST_F(RoutineTest, ManyRoutinesPerFrameEachActOnce) {
    struct Counter : Behaviour {
        int fired = 0;
        Routine Once() {
            co_await Wait(0.1f);
            ++fired;
        }
        void Update() override { StartRoutine(Once()); }
    };
    auto* c = SceneObject::Create("c")->AddComponent<Counter>();
    Frames(60);
    // One routine per frame, each fires once 0.1 s later: about 60 - 6 fired.
    EXPECT_GE(c->fired, 53);
    // The margin of one either side of 54 allows for rounding in the summed frame times.
    EXPECT_LE(c->fired, 55);
}

TEST_F(RoutineTest, StepWaitsResumeAfterEachPhysicsStep) {
    r->StartRoutine(r->Steps());
    Frames(1, 0.05f);  // two steps (0.04 s), 0.01 s left over
    EXPECT_EQ(r->log, std::vector<std::string>({"step1", "step2"}));
    Frames(1, 0.01f);  // the remainder makes a third step
    EXPECT_EQ(r->log.size(), 3u);
}

TEST(TimeTest, PhysicsStepsForUnevenFrames) {
    struct Case {
        std::vector<float> frames;
        float scale;
        uint64_t steps;
    };
    // With 0.02 s steps, the long frame is cut to 0.333 s and holds 16 whole steps (0.32 s). At
    // half speed two 0.1 s frames give 0.1 s, which is 5 steps.
    const Case cases[] = {
        {std::vector<float>(60, 1.0f / 60.0f), 1.0f, 50},  // one second of 60 fps
        {{1.0f}, 1.0f, 16},                                // a long frame counts 1/3 s
        {{0.015f, 0.015f, 0.015f, 0.015f}, 1.0f, 3},       // 0.06 s
        {{0.1f, 0.1f}, 0.5f, 5},                           // half speed
        {{0.5f, 0.5f}, 0.0f, 0},                           // paused
    };
    for (const Case& c : cases) {
        World::Get().Reset();
        Time::SetTimeScale(c.scale);
        for (float f : c.frames) World::Get().RunFrame(f);
        EXPECT_EQ(Time::stepCount(), c.steps) << c.frames.size() << " frames at scale " << c.scale;
    }
    // Leaves no time scale or step count behind for the next test.
    World::Get().Reset();
}

}  // namespace
