/*
 * Checks when a particle system emits, how long its particles live and what its play state
 * reports. Most tests build a system through the fixture, adjust its fields before Play, then step
 * Simulate by hand, so particle counts follow from the number of fixed steps and not from a real
 * clock. The last test steps the whole world instead, which brings activation, time scale and a
 * child system into play.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "tests/support/Recording.h"

using namespace pl;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class ParticleTest : public ::testing::Test {
protected:
    test::WorldFixture fixture;

    // Burst of 10, half-second lifetime and one-second cycle are the baseline the expected counts
    // below build on. Play on awake is off by default, so a test decides when time zero is.
    ParticleSystem* Make(bool playOnAwake = false) {
        World::Get().BeginBuild();
        SceneObject* o = SceneObject::Create("Effect");
        auto* ps = o->AddComponent<ParticleSystem>();
        ps->playOnAwake = playOnAwake;
        ps->duration = 1;
        ps->startLifetime = 0.5f;
        ps->burstCount = 10;
        World::Get().EndBuild();
        return ps;
    }
    // Rounds to whole frames, so a product a hair under an integer loses no step: 0.7 s is 42
    // steps.
    static void Run(ParticleSystem* ps, float seconds) {
        for (long i = std::lround(seconds * 60); i > 0; --i) ps->Simulate(kFrame);
    }
};

}  // namespace

// A one-shot burst: playing until the cycle is over and the last particle has died.
TEST_F(ParticleTest, BurstLivesItsLifetimeAndThePlayStateFollows) {
    ParticleSystem* ps = Make();
    EXPECT_FALSE(ps->isPlaying());
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_TRUE(ps->isEmitting());
    ps->Simulate(kFrame);
    EXPECT_EQ(ps->particleCount(), 10);
    for (const auto& p : ps->particles()) {
        // The bounds allow a spread of a fifth either side of the 0.5 s start lifetime.
        EXPECT_GE(p.lifetime, 0.4f);
        EXPECT_LE(p.lifetime, 0.6f + 1e-5f);
        EXPECT_EQ(p.color, Color(1, 1, 1, 1));
    }
    Run(ps, 0.7f);  // every particle is older than its lifetime
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isPlaying()) << "the cycle still runs";
    // 1 + 42 + 24 steps make about 1.12 s, past the one-second cycle.
    Run(ps, 0.4f);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleTest, StopEndsEmittingAndClearRemovesParticles) {
    ParticleSystem* ps = Make();
    ps->rateOverTime = 100;
    ps->Play();
    // Six steps at 100 per second add about 10 to the burst, and at 0.1 s none has reached the
    // shortest lifetime.
    Run(ps, 0.1f);
    const int n = ps->particleCount();
    EXPECT_GT(n, 10);
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    ps->Simulate(kFrame);
    EXPECT_LE(ps->particleCount(), n) << "no new particles after Stop";
    EXPECT_GT(ps->particleCount(), 0) << "live ones die on their own";
    ps->Play();
    ps->Stop(true, true);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleTest, LoopingSystemBurstsEveryCycleAndRateEmitsPerSecond) {
    ParticleSystem* ps = Make();
    ps->loop = true;
    ps->duration = 0.25f;
    // Outlasts the run, so the live count equals the total emitted.
    ps->startLifetime = 10;
    ps->Play();
    Run(ps, 0.9f);
    EXPECT_EQ(ps->particleCount(), 40);  // bursts at 0, 0.25, 0.5 and 0.75 s
    EXPECT_TRUE(ps->isPlaying());

    ParticleSystem* rate = Make();
    rate->burstCount = 0;
    rate->rateOverTime = 30;
    rate->startLifetime = 10;
    rate->duration = 5;
    rate->Play();
    Run(rate, 1.0f);
    EXPECT_NEAR(rate->particleCount(), 30, 1);

    // Without the cap the second second would bring the count to about 60.
    rate->maxParticles = 35;
    Run(rate, 1.0f);
    EXPECT_EQ(rate->particleCount(), 35);
}

TEST_F(ParticleTest, StartDelayPlayingTwiceAndGravity) {
    ParticleSystem* ps = Make();
    ps->startDelay = 0.5f;
    ps->gravityModifier = 1;
    // With no start speed and no spawn radius, only gravity can make the y values below negative.
    ps->startSpeed = 0;
    ps->shapeRadius = 0;
    ps->Play();
    Run(ps, 0.4f);
    EXPECT_EQ(ps->particleCount(), 0);
    Run(ps, 0.2f);
    EXPECT_EQ(ps->particleCount(), 10);
    ps->Play();  // already emitting: goes on, no second burst
    ps->Simulate(kFrame);
    EXPECT_EQ(ps->particleCount(), 10);
    const auto p = ps->particles().front();
    EXPECT_LT(p.velocity.y, 0);
    EXPECT_LT(p.position.y, 0);
    // Size and alpha shrink toward their end fractions over the lifetime.
    auto old = p;
    // Age equal to lifetime is the very end of the fade, where the end fractions apply in full.
    old.age = old.lifetime;
    EXPECT_NEAR(old.CurrentSize(ps->endSize), old.size * ps->endSize, 1e-5f);
    EXPECT_NEAR(old.CurrentColor(ps->endAlpha).a, 0, 1e-5f);
}

// In the world: play on activation, cleared on deactivation, scaled time, children.
TEST_F(ParticleTest, WorldDrivesPlayOnAwakeActivationTimeScaleAndChildren) {
    World::Get().BeginBuild();
    SceneObject* parent = SceneObject::Create("Fx");
    parent->SetActive(false);
    auto* ps = parent->AddComponent<ParticleSystem>();
    ps->startLifetime = 5;
    SceneObject* child = SceneObject::Create("Sparks", parent->transform());
    auto* sparks = child->AddComponent<ParticleSystem>();
    sparks->playOnAwake = false;
    sparks->startLifetime = 5;
    World::Get().EndBuild();

    ps->Play();
    EXPECT_FALSE(ps->isPlaying()) << "an inactive system does not play";
    parent->SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FALSE(sparks->isPlaying());
    World::Get().RunFrame(kFrame);
    World::Get().RunFrame(kFrame);
    // Burst and rate keep their defaults here, so changing those defaults changes this number.
    EXPECT_EQ(ps->particleCount(), 12);

    Time::SetTimeScale(0);
    const Vector3 before = ps->particles().front().position;
    World::Get().RunFrame(kFrame);
    EXPECT_EQ(ps->particles().front().position, before);
    // The scale is set through a static call, so it must go back to 1 before later frames.
    Time::SetTimeScale(1);

    ps->Stop();
    ps->Play(true);
    EXPECT_TRUE(sparks->isPlaying());
    parent->SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(sparks->isPlaying());
}
