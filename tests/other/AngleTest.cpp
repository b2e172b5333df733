/*
 * Checks the angle helpers of Ang, in degrees: signed differences and steps, tests and clamps
 * against an arc, and headings in a plane. The functions are called on plain numbers, largely from
 * tables, so no world is needed. Several results stay on the turn where they were reached and are
 * not folded into 0..360, which is why values such as 370 or -350 are expected.
 */
#include "Scripts/Other/Tools/VectorColorQuaternion/Ang.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace pl;

TEST(Angles, ShortestDifferencesAndSteps) {
    struct Case { const char* what; std::function<float()> got; float want; };
    // The shortest difference lies above -180 and goes up to 180: 0 to 181 gives 181 - 360 = -179.
    // A given direction can force the long way, so Lerp ccw from 350 to 10 covers -340 and is at
    // 350 - 170 = 180 halfway. Rep moves an angle into the turn that begins at its second
    // argument: 5 counted up from 350 is 365.
    const std::vector<Case> cases = {
        {"Dis(350, 10)", [] { return Ang::Dis(350, 10); }, 20},
        {"Dis(10, 350)", [] { return Ang::Dis(10, 350); }, -20},
        {"Dis(0, 180)", [] { return Ang::Dis(0, 180); }, 180},
        {"Dis(0, 181)", [] { return Ang::Dis(0, 181); }, -179},
        {"Dis(-720, 45)", [] { return Ang::Dis(-720, 45); }, 45},
        {"Lerp(350, 10, 0.5)", [] { return Ang::Lerp(350, 10, 0.5f); }, 360},
        {"Lerp(350, 10, 2) limits t", [] { return Ang::Lerp(350, 10, 2); }, 370},
        {"Lerp(350, 10, 0.5, ccw)", [] { return Ang::Lerp(350, 10, 0.5f, false); }, 180},
        {"Lerp(10, 350, 0.5, cw)", [] { return Ang::Lerp(10, 350, 0.5f, true); }, 180},
        {"Move(350, 10, 5)", [] { return Ang::Move(350, 10, 5); }, 355},
        {"Move(350, 10, 30) ends on b", [] { return Ang::Move(350, 10, 30); }, 10},
        {"Move(350, 10, 5, ccw)", [] { return Ang::Move(350, 10, 5, false); }, 345},
        {"Rep(370)", [] { return Ang::Rep(370); }, 10},
        {"Rep(10, 0, ccw)", [] { return Ang::Rep(10, 0, false); }, -350},
        {"Rep(5, 350)", [] { return Ang::Rep(5, 350); }, 365},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.got(), c.want, 1e-4f) << c.what;
}

TEST(Angles, ArcsAreTheShorterWayRound) {
    struct Case { float f, a, b; bool inside; };
    const Case cases[] = {
        {5, 350, 20, true},
        {180, 350, 20, false},
        {30, 350, 20, false},   // just past the far end
        {340, 350, 20, false},  // just before the start
        {5, 20, 350, true},     // ends given the other way round
        {100, 20, 350, false},
        {90, 0, 170, true},
        {200, 0, 170, false},
        {270, 0, 190, true},    // 0..190 is the long way: the short arc runs 190..360
        {90, 0, 190, false},
        {-355, 350, 20, true},  // any turn of f
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Ang::IsBet(c.f, c.a, c.b, true), c.inside) << c.f << " in " << c.a << ".." << c.b << " cw";
        EXPECT_EQ(Ang::IsBet(c.f, c.a, c.b, false), c.inside) << c.f << " in " << c.a << ".." << c.b << " ccw";
        EXPECT_EQ(Ang::IsBet(c.f, c.a, c.b), c.inside) << c.f << " in " << c.a << ".." << c.b;
    }
    // The ends count as inside when the chosen direction wraps onto the short arc; the form
    // without a direction always picks that one.
    EXPECT_TRUE(Ang::IsBet(350, 350, 20, true));
    EXPECT_FALSE(Ang::IsBet(350, 350, 20, false));
    for (const Case& c : {Case{350, 350, 20, true}, {20, 350, 20, true}, {350, 20, 350, true}, {20, 20, 350, true}})
        EXPECT_TRUE(Ang::IsBet(c.f, c.a, c.b)) << c.f << " in " << c.a << ".." << c.b;

    // IsNear asks whether the way from the first angle to the second, upward by default, is the
    // short one: 0 to 200 is 200 up but 160 down.
    EXPECT_TRUE(Ang::IsNear(350, 10));
    EXPECT_FALSE(Ang::IsNear(0, 200));
    EXPECT_TRUE(Ang::IsNear(0, 200, false));
}

TEST(Angles, ClampLandsOnTheArcAboveItsStart) {
    struct Case { float f, a, b, want; };
    // The result lies between the arc's start and that start plus its length, so 350 to 380 in the
    // first five cases. There 300, though nearer to 350, counts as 660 and is cut to 380.
    const Case cases[] = {
        {10, 350, 20, 370},
        {40, 350, 20, 380},
        {300, 350, 20, 380},  // every angle outside wraps above the far end
        {355, 350, 20, 355},
        {10, 20, 350, 370},   // same arc given the other way round: starts from 350
        {100, 0, 90, 90},
        {45, 0, 90, 45},
    };
    for (const Case& c : cases) EXPECT_NEAR(Ang::Clamp(c.f, c.a, c.b), c.want, 1e-4f) << c.f << " to " << c.a << ".." << c.b;
}

TEST(Angles, HeadingsCountFromForwardTowardRight) {
    // With true, an angle a becomes 90 - a folded into 0..360, so 180 gives -90 and then 270; with
    // false it is only folded.
    EXPECT_NEAR(Ang::EngineOrReal(0, true), 90, 1e-4f);
    EXPECT_NEAR(Ang::EngineOrReal(90, true), 0, 1e-4f);
    EXPECT_NEAR(Ang::EngineOrReal(180, true), 270, 1e-4f);
    EXPECT_NEAR(Ang::EngineOrReal(-90, false), 270, 1e-4f);
    EXPECT_NEAR(Ang::LookDown({0, 0, 0}, {0, 0, 1}), 0, 1e-4f);
    EXPECT_NEAR(Ang::LookDown({0, 0, 0}, {1, 0, 0}), 90, 1e-4f);
    // Height is ignored: from (1, 5, 1) the target lies along -x, a heading of 270.
    EXPECT_NEAR(Ang::LookDown({1, 5, 1}, {0, 0, 1}), 270, 1e-4f);
    EXPECT_NEAR(Ang::LookDown({0, 0, 0}, {0, 0, -1}, false), 270, 1e-4f);
    EXPECT_NEAR(Ang::LookForward({0, 0, 0}, {1, 1, 0}, false), 45, 1e-4f);

    const Vector3 p = Ang::V3(2, 90);
    EXPECT_NEAR(p.x, 0, 1e-5f);
    EXPECT_EQ(p.y, 0);
    EXPECT_NEAR(p.z, 2, 1e-5f);
}
