/*
 * Converts Euler angles in degrees to quaternions and back, and checks that a positive yaw turns
 * forward (+z) toward +x.
 */
#include "engine/core/Math.h"

#include <gtest/gtest.h>

using namespace pl;

TEST(EngineMath, EulerRoundTripsAndReadsBackInZeroTo360) {
    const Vector3 cases[] = {{0, 0, 0}, {10, 20, 30}, {0, 270, 0}, {45, 300, 10}, {80, 0, 350}};
    for (const Vector3& e : cases) {
        const Vector3 back = QuatToEuler(EulerToQuat(e));
        const Quaternion a = EulerToQuat(e), b = EulerToQuat(back);
        // A quaternion and its negation are the same rotation, so the absolute dot product is
        // compared. The angles themselves may come back as a different triple.
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f) << e.x << "," << e.y << "," << e.z;
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
    }
    // -90 about y reads back as 270.
    EXPECT_NEAR(QuatToEuler(EulerToQuat({0, -90, 0})).y, 270.0f, 1e-3f);
}

TEST(EngineMath, YawTurnsForwardTowardRight) {
    const Vector3 f = EulerToQuat({0, 90, 0}) * Vector3(0, 0, 1);
    EXPECT_NEAR(f.x, 1.0f, 1e-5f);
    EXPECT_NEAR(f.z, 0.0f, 1e-5f);
    const Quaternion look = LookRotation({1, 0, 0});
    EXPECT_NEAR(QuatToEuler(look).y, 90.0f, 1e-3f);
}
