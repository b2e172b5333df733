/*
 * Checks the quaternion helpers in Q and the transform snapshot Tf, which keeps a position, Euler
 * angles and a scale. Rotations are mostly judged by the angle between them or by where they send
 * a vector, because q and -q describe the same rotation and a component comparison would tell them
 * apart. Angles are in degrees, and a positive yaw turns +z towards +x.
 */
#include "Scripts/Other/Tools/VectorColorQuaternion/Q.h"
#include "Scripts/Other/Tools/VectorColorQuaternion/Tf.h"

#include <gtest/gtest.h>

using namespace pl;

namespace {

// Each axis is compared on its own, with an absolute tolerance that absorbs float rounding.
void ExpectVec(const Vector3& got, const Vector3& want, const char* what, float tol = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
    EXPECT_NEAR(got.z, want.z, tol) << what;
}

}  // namespace

TEST(Rotations, AnglesAndCappedTurns) {
    const Quaternion a = Q::Euler(0, 30, 0), b = Q::Euler(0, 120, 0);
    EXPECT_EQ(Q::Ang(a, a), 0);
    EXPECT_EQ(Q::Ang(a, -a), 0);  // q and -q are one rotation
    EXPECT_NEAR(Q::Ang(a, b), 90, 1e-3f);

    // A cap of 200 exceeds the 90 degrees between a and b, so the target itself is returned, exact
    // enough for ==.
    EXPECT_EQ(Q::Rot(a, b, 200), b);
    EXPECT_EQ(Q::Rot(a, a, 5), a);
    const Quaternion step = Q::Rot(a, b, 10);
    // Checking both angles shows the step lies on the way to b: 10 degrees from a and 80 of the 90
    // left.
    EXPECT_NEAR(Q::Ang(a, step), 10, 1e-2f);
    EXPECT_NEAR(Q::Ang(step, b), 80, 1e-2f);
}

TEST(Rotations, BlendsStayUnitAndTakeTheShortWay) {
    const Quaternion a = Q::O, b = Q::Euler(0, 90, 0);
    // The target -b is the same rotation as b with the opposite sign. A blend that ignored the
    // sign would go the long way and end up 135 degrees from a instead of 45.
    for (const Quaternion& target : {b, -b}) {
        const Quaternion l = Q::Lerp(a, target, 0.5f), s = Q::Slerp(a, target, 0.5f);
        EXPECT_NEAR(glm::length(l), 1, 1e-5f);
        EXPECT_NEAR(Q::Ang(a, l), 45, 1e-2f);
        EXPECT_NEAR(Q::Ang(a, s), 45, 1e-2f);
    }
    // Lerp limits the factor 3 to 1 and stops at b, while UnSlerp goes on past it: factor 2 turns
    // 90 degrees into 180.
    EXPECT_NEAR(Q::Ang(Q::Lerp(a, b, 3), b), 0, 1e-2f);
    EXPECT_NEAR(Q::Ang(Q::UnSlerp(a, b, 2), Q::Euler(0, 180, 0)), 0, 1e-2f);
    // A zero quaternion has no direction to normalise, so the identity stands in for it.
    EXPECT_EQ(Q::Nor(Quaternion(0, 0, 0, 0)), Q::O);
}

TEST(Rotations, ConstructionsFollowTheEngineConvention) {
    const Vector3 e{20, 45, 10};
    EXPECT_NEAR(Q::Ang(Q::Euler(e), EulerToQuat(e)), 0, 1e-4f);
    // The axis has length 2, so it must be normalised before use. A zero axis, in the next check,
    // yields the identity.
    ExpectVec(Q::AngAxis(90, {0, 2, 0}) * Vector3(0, 0, 1), {1, 0, 0}, "yaw 90 turns forward to right");
    EXPECT_EQ(Q::AngAxis(90, {0, 0, 0}), Q::O);
    ExpectVec(Q::FromToRot({1, 0, 0}, {0, 3, 0}) * Vector3(1, 0, 0), {0, 1, 0}, "FromToRot");
    // Opposite vectors have a zero cross product and no unique turning axis, so only the turned
    // vector is checked, not the rotation.
    ExpectVec(Q::FromToRot({1, 0, 0}, {-1, 0, 0}) * Vector3(1, 0, 0), {-1, 0, 0}, "FromToRot opposite");
    ExpectVec(Q::LookRot({1, 0, 0}) * Vector3(0, 0, 1), {1, 0, 0}, "LookRot");
    ExpectVec(Q::Inv(Q::Euler(e)) * (Q::Euler(e) * Vector3(1, 2, 3)), {1, 2, 3}, "Inv");
    EXPECT_NEAR(Q::Dot(Q::O, Q::O), 1, 1e-6f);
}

TEST(TransformSnapshot, CreationStoresEngineEulerAngles) {
    const Tf fromRot(Vector3(1, 2, 3), Q::AngAxis(-90, {0, 1, 0}));
    // Angles derived from a quaternion are read back as positive values, so -90 becomes 270.
    EXPECT_NEAR(fromRot.r.y, 270, 1e-3f);
    EXPECT_EQ(fromRot.s, Vector3(1, 1, 1));
    const Tf fromEuler(Vector3(0, 0, 0), Vector3(-90, 0, 0), Vector3(2, 2, 2));
    EXPECT_EQ(fromEuler.r, Vector3(-90, 0, 0));  // Euler angles are kept as given
    const Tf empty;
    EXPECT_EQ(empty.t, Vector3(0, 0, 0));
    EXPECT_EQ(empty.r, Vector3(0, 0, 0));
    EXPECT_EQ(empty.s, Vector3(1, 1, 1));
    Tf set(Vector3(5, 5, 5));
    set.Set({1, 1, 1}, {0, 90, 0}, {3, 3, 3});
    EXPECT_EQ(set.s, Vector3(3, 3, 3));
    ExpectVec(set.q() * Vector3(0, 0, 1), {1, 0, 0}, "q from r");
}

TEST(TransformSnapshot, PointsScaleThenRotateThenMove) {
    const Tf tf(Vector3(0, 1, 0), Vector3(0, 90, 0), Vector3(2, 1, 1));
    // (1, 1, 1) scaled to (2, 1, 1), yawed 90 to (1, 1, -2), moved up to (1, 2, -2).
    ExpectVec(Tf::Pnt(tf, {1, 1, 1}), {1, 2, -2}, "Pnt");
    // Undoing a point takes the steps in reverse: move back, turn back, then divide by the scale.
    ExpectVec(Tf::InvPnt(tf, Tf::Pnt(tf, {0.3f, -4, 7})), {0.3f, -4, 7}, "InvPnt undoes Pnt");
    ExpectVec(Tf::Rot(Vector3(0, 90, 0), {0, 0, 2}), {2, 0, 0}, "Rot by Euler");
    ExpectVec(Tf::Dir(Q::Euler(0, 180, 0), {1, 0, 0}), {-1, 0, 0}, "Dir");

    const Tf at(Vector3(2, 0, 0));
    // The offset from the pivot is (1, 0, 0); yawed by 90 it becomes (0, 0, -1), and adding the
    // pivot gives (1, 0, -1). The result is returned and the snapshot keeps its position.
    ExpectVec(Tf::RotAround(at, {1, 0, 0}, {0, 1, 0}, 90), {1, 0, -1}, "RotAround");
    EXPECT_EQ(at.t, Vector3(2, 0, 0));
    ExpectVec(Tf::LookAt({1, 1, 1}, {1, 1, 5}) * Vector3(0, 0, 1), {0, 0, 1}, "LookAt");
}
