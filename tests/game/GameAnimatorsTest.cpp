// The game's animator controllers, and the animator rules they rely on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "content/Animators.h"
#include "engine/render/Animator.h"
#include "tests/support/Recording.h"

using namespace pl;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class AnimatorTest : public ::testing::Test {
protected:
    test::WorldFixture fixture;
    std::vector<std::string> warnings;
    int listener = Log::AddListener([this](LogKind k, const std::string& t) {
        if (k == LogKind::Warning) warnings.push_back(t);
    });
    ~AnimatorTest() override { Log::RemoveListener(listener); }

    Animator* Make(const std::string& controller) {
        SceneObject* o = SceneObject::Create("Animated");
        return content::AddAnimator(o, controller);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) World::Get().RunFrame(kFrame);
    }
};

void ExpectVec(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

// The move counter: each spent move punches the label once and it settles back at rest.
TEST_F(AnimatorTest, TriggerPlaysItsStateOnceAndIsConsumed) {
    Animator* a = Make("MoveCounter");
    EXPECT_EQ(a->currentState(), "Idle");
    a->SetTrigger("TurnMinus");
    EXPECT_TRUE(a->IsTriggerSet("TurnMinus"));
    a->Step(0.05f);
    EXPECT_EQ(a->currentState(), "TurnMinus");
    EXPECT_FALSE(a->IsTriggerSet("TurnMinus"));
    EXPECT_GT(a->transform()->localScale().x, 1.05f);  // punched
    a->Step(0.2f);
    a->Step(0.1f);  // past the 0.3 s clip: back to Idle at rest
    EXPECT_EQ(a->currentState(), "Idle");
    ExpectVec(a->transform()->localScale(), {1, 1, 1});

    // A second move while the punch runs restarts it.
    a->SetTrigger("TurnMinus");
    a->Step(0.1f);
    const float t = a->stateTime();
    a->SetTrigger("TurnMinus");
    a->Step(0.01f);
    EXPECT_EQ(a->currentState(), "TurnMinus");
    EXPECT_LT(a->stateTime(), t);
}

// A trigger no transition can take (the gate is already open) waits until one can.
TEST_F(AnimatorTest, TriggerWaitsWhileItsTransitionCannotFire) {
    Animator* gate = Make("Gate");
    gate->SetTrigger("Open");
    gate->Step(0.05f);
    ASSERT_EQ(gate->currentState(), "Open");
    const Quaternion opening = gate->transform()->localRotation();
    EXPECT_LT(std::abs(opening.w), 0.9999f);  // turned
    gate->SetTrigger("Open");
    gate->Step(0.1f);
    EXPECT_EQ(gate->currentState(), "Open");
    EXPECT_TRUE(gate->IsTriggerSet("Open"));
    gate->Step(2.0f);  // the swing ends and returns to Closed...
    EXPECT_EQ(gate->currentState(), "Closed");
    gate->Step(0.01f);  // ...where the waiting trigger opens it again
    EXPECT_EQ(gate->currentState(), "Open");
    EXPECT_FALSE(gate->IsTriggerSet("Open"));
    gate->ResetTrigger("Open");
}

TEST_F(AnimatorTest, BoolParametersSwitchStatesBothWays) {
    struct Case {
        const char* controller;
        const char* parameter;
        const char* idle;
        const char* active;
    };
    for (const Case& c : {Case{"Driver", "Walk", "Idle", "Walk"}, Case{"TutorialHand", "isClick", "Idle", "Click"}}) {
        Animator* a = Make(c.controller);
        EXPECT_FALSE(a->GetBool(c.parameter));
        a->SetBool(c.parameter, true);
        EXPECT_TRUE(a->GetBool(c.parameter));
        a->Step(kFrame);
        EXPECT_EQ(a->currentState(), c.active) << c.controller;
        a->Step(kFrame);
        EXPECT_EQ(a->currentState(), c.active) << "a bool holds the state";
        a->SetBool(c.parameter, false);
        a->Step(kFrame);
        EXPECT_EQ(a->currentState(), c.idle) << c.controller;
    }
}

TEST_F(AnimatorTest, PlayJumpsToANamedStateAndUnknownNamesAreLogged) {
    Animator* stage = Make("Stage");
    EXPECT_EQ(stage->currentState(), "StageNone");
    for (const char* s : {"StageSelected", "StageDone", "StageNone"}) {
        stage->Play(s);
        EXPECT_EQ(stage->currentState(), s);
        EXPECT_TRUE(stage->IsInState(s));
    }
    stage->Play("StageDone", -1, 0.5f);
    EXPECT_NEAR(stage->normalizedTime(), 0.5f, 1e-5f);
    warnings.clear();
    stage->Play("StageMissing");
    EXPECT_EQ(stage->currentState(), "StageDone");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("StageMissing"), std::string::npos);
}

// Clips add to the game's own movement and come off again when the animator is disabled.
TEST_F(AnimatorTest, PoseIsAdditiveAndDisablingTakesItOff) {
    Animator* walker = Make("Driver");
    Transform* t = walker->transform();
    t->SetLocalPosition({5, 0, 0});
    walker->SetBool("Walk", true);
    walker->Step(0.2f);
    walker->Step(0.1f);
    EXPECT_GT(t->localPosition().y, 0.001f);  // bobbing
    t->SetLocalPosition(t->localPosition() + Vector3(0, 0, 2));  // the game moves it meanwhile
    walker->Step(0.1f);
    EXPECT_NEAR(t->localPosition().z, 2, 1e-5f);
    EXPECT_NEAR(t->localPosition().x, 5, 1e-5f);
    walker->SetEnabled(false);
    ExpectVec(t->localPosition(), {5, 0, 2});
    EXPECT_NEAR(std::abs(t->localRotation().w), 1, 1e-5f);
}

// Through the world: a disabled animator keeps its parameters and state but does not advance.
TEST_F(AnimatorTest, DisabledAnimatorKeepsStateButDoesNotRun) {
    Animator* a = Make("MoveCounter");
    a->SetEnabled(false);
    a->SetTrigger("TurnMinus");
    Frames(3);
    EXPECT_EQ(a->currentState(), "Idle");
    EXPECT_TRUE(a->IsTriggerSet("TurnMinus"));
    a->SetEnabled(true);
    Frames(2);  // the first frame runs its first-frame hook, then Update
    EXPECT_EQ(a->currentState(), "TurnMinus");
}

TEST_F(AnimatorTest, CustomControllersWithExitTransitionsAndUnknownNames) {
    AnimatorController c;
    c.name = "TestDoor";
    c.defaultState = "Shut";
    c.parameters = {{"Knock", AnimParamType::Trigger, 0}};
    c.states = {{"Shut", AnimClips::Still(), "", 1}, {"Ajar", AnimClips::ScalePunch(0.1f, 0.5f), "", 1},
                {"Wide", AnimClips::Still(), "", 1}};
    c.transitions = {{"", "Ajar", {{"Knock", true}}, false}, {"Ajar", "Wide", {}, false}};
    AnimatorController::Register(c);
    Animator* a = Make("TestDoor");
    a->SetTrigger("Knock");
    a->Step(0.1f);
    EXPECT_EQ(a->currentState(), "Ajar");
    a->Step(0.3f);
    EXPECT_EQ(a->currentState(), "Ajar");
    a->Step(0.2f);  // the clip has played once: its exit transition fires next
    a->Step(0.01f);
    EXPECT_EQ(a->currentState(), "Wide");

    warnings.clear();
    Animator* none = Make("NoSuchController");
    EXPECT_FALSE(none->hasController());
    EXPECT_EQ(warnings.size(), 1u);
    none->SetBool("Walk", true);  // parameters still work for game code
    EXPECT_TRUE(none->GetBool("Walk"));
    none->Step(kFrame);
    EXPECT_EQ(none->currentState(), "");
}
