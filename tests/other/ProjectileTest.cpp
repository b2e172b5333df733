/*
 * Checks the ballistic helpers in Hpm against hand-worked numbers and against each other: a launch
 * velocity from H or Ang goes back through Pnt with the flight time it reported and must arrive at
 * the target. The expected values rely on the global Physics::gravity, which the fixture replaces
 * for each test and restores afterwards.
 */
#include "Scripts/Other/Hpm.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/Physics.h"

using namespace pl;

namespace {
class Projectile : public ::testing::Test {
protected:
    void SetUp() override { Physics::gravity = Vector3(0, -10, 0); }
    void TearDown() override { Physics::gravity = saved_; }

private:
    // Initialised while the fixture is constructed, so it captures the global before SetUp
    // overwrites it.
    Vector3 saved_ = Physics::gravity;
};

void ExpectNear(const Vector3& got, const Vector3& want, const char* what, float tol = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
    EXPECT_NEAR(got.z, want.z, tol) << what;
}
}  // namespace

TEST_F(Projectile, PointsAndApexFollowGravity) {
    // Height after 1 s is 10 * 1 - 10 * 1 / 2 = 5, which is also the apex, 10 * 10 / (2 * 10).
    ExpectNear(Hpm::Pnt({0, 0, 0}, {1, 10, 0}, 1), {1, 5, 0}, "Pnt after 1 s");
    EXPECT_FLOAT_EQ(Hpm::V0H({0, 10, 0}), 5);
    const std::vector<Vector3> pts = Hpm::Pnts({0, 0, 0}, {1, 10, 0}, 2, 4);
    ASSERT_EQ(pts.size(), 5u) << "n + 1 points";
    ExpectNear(pts[0], {0, 0, 0}, "start");
    ExpectNear(pts[2], {1, 5, 0}, "halfway");
    ExpectNear(pts[4], {2, 0, 0}, "back down after 2 s");
}

TEST_F(Projectile, ElevationIsSignedAndVerticalReadsNinety) {
    struct Case {
        Vector3 v0;
        float ang;
    };
    for (const Case& c : {Case{{1, 1, 0}, 45}, Case{{0, -2, 2}, -45}, Case{{0, 3, 0}, 90}, Case{{0, 0, 0}, 0},
                          Case{{5, 0, 0}, 0}})
        EXPECT_NEAR(Hpm::V0Ang(c.v0), c.ang, 1e-3f) << c.v0.x << "," << c.v0.y << "," << c.v0.z;
}

TEST_F(Projectile, LaunchesOverAHeightOrAtAnAngleLandOnTheTarget) {
    const Vector3 a(1, 2, 3), b(9, 1, -3);
    float time = 0, ang = 0, h = 0;
    const Vector3 byHeight = Hpm::H(a, b, 4, time, ang);
    ExpectNear(Hpm::Pnt(a, byHeight, time), b, "H lands on b");
    EXPECT_NEAR(Hpm::V0H(byHeight), 4, 1e-3f) << "rises 4 above a";
    EXPECT_NEAR(ang, Hpm::V0Ang(byHeight), 1e-4f);

    const Vector3 byAngle = Hpm::Ang(a, b, 50, time, h);
    ExpectNear(Hpm::Pnt(a, byAngle, time), b, "Ang lands on b", 2e-3f);
    EXPECT_NEAR(Hpm::V0Ang(byAngle), 50, 1e-3f);
    EXPECT_NEAR(h, Hpm::V0H(byAngle), 1e-4f);

    // Too flat a launch toward a higher target cannot reach it.
    const Vector3 none = Hpm::Ang({0, 0, 0}, {10, 20, 0}, 30);
    // At 30 degrees even a straight line climbs only about 5.8 over the 10 units across, well
    // short of 20.
    EXPECT_TRUE(std::isnan(none.x) || std::isnan(none.y) || std::isnan(none.z));
}
