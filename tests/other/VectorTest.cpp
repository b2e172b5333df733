/*
 * Pins down the vector helpers for two to four components, float and integer, on values small
 * enough to work out by hand. Results that pass through roots, angles or divisions mostly go
 * through ExpectVec, which allows for rounding; the others are compared directly. Much of the
 * weight lies on the edges: zero divisors, zero-length vectors, empty lists, swapped corners and
 * factors outside 0 to 1. The tests share no state.
 */
#include "Scripts/Other/M.h"
#include "Scripts/Other/Tools/VectorColorQuaternion/V2.h"
#include "Scripts/Other/Tools/VectorColorQuaternion/V2I.h"
#include "Scripts/Other/Tools/VectorColorQuaternion/V3.h"
#include "Scripts/Other/Tools/VectorColorQuaternion/V3I.h"
#include "Scripts/Other/Tools/VectorColorQuaternion/V4.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

using namespace pl;

namespace {

// Compares each component on its own, so a failure shows which one is off, and `what` names the
// case. The tolerance is absolute: it suits values of the size used here but would be too strict
// for very large ones.
void ExpectVec(const Vector3& got, const Vector3& want, const char* what, float tol = 1e-5f) {
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
    EXPECT_NEAR(got.z, want.z, tol) << what;
}

}  // namespace

TEST(Vectors, SignConstantsFollowComponentOrder) {
    // Each letter gives one component in order: n is -1, p is 1 and z is 0, so npz is (-1, 1, 0).
    EXPECT_EQ(V3::npz, Vector3(-1, 1, 0));
    EXPECT_EQ(V2::pn, Vector2(1, -1));
    EXPECT_EQ(V2I::zp, Vector2Int(0, 1));
    EXPECT_EQ(V3I::pnp, Vector3Int(1, -1, 1));
    EXPECT_EQ(V4::pznp, Vector4(1, 0, -1, 1));
    EXPECT_EQ(V3::b, Vector3(0, 0, -1));
    EXPECT_EQ(V3I::f, Vector3Int(0, 0, 1));
    EXPECT_EQ(V3::O, V3::zzz);
    EXPECT_EQ(V4::I, V4::pppp);
    // std::isinf holds for both signs, so the comparison with zero is needed to tell them apart.
    EXPECT_TRUE(std::isinf(V3::negInf.y) && V3::negInf.y < 0);
    EXPECT_TRUE(std::isinf(V4::posInf.w) && V4::posInf.w > 0);
}

TEST(Vectors, ComponentEditsReplaceOnlyTheNamedComponents) {
    // Both inputs are const and used again by later lines, so an edit must return a changed copy.
    // Their components all differ, so a swapped or lost one shows up.
    const Vector3 v3{7, 8, 9};
    const Vector4 v4{1, 2, 3, 4};
    EXPECT_EQ(V3::Xz(v3, 1, 2), Vector3(1, 8, 2));
    EXPECT_EQ(V3::Y(v3, 0), Vector3(7, 0, 9));
    EXPECT_EQ(V3::Yz(v3, 5, 6), Vector3(7, 5, 6));
    EXPECT_EQ(V2::Y(Vector2(1, 2), 5), Vector2(1, 5));
    EXPECT_EQ(V2I::X(Vector2Int(1, 2), -3), Vector2Int(-3, 2));
    EXPECT_EQ(V3I::Xy(Vector3Int(1, 2, 3), 9, 8), Vector3Int(9, 8, 3));
    EXPECT_EQ(V4::W(v4, 0), Vector4(1, 2, 3, 0));
    EXPECT_EQ(V4::Xzw(v4, 7, 8, 9), Vector4(7, 2, 8, 9));
    EXPECT_EQ(V4::Yw(v4, 7, 8), Vector4(1, 7, 3, 8));
    EXPECT_EQ(V4::Xyz(v4, 0, 0, 0), Vector4(0, 0, 0, 4));
}

TEST(Vectors, QuotientsTruncateAndSurviveZeroDivisors) {
    EXPECT_EQ(V2I::Div(Vector2Int(7, -7), Vector2Int(2, 2)), Vector2Int(3, -3));
    // By component: a zero divisor gives 0, 6 / -4 is cut from -1.5 to -1, and INT_MIN stays as it
    // is because its negation does not fit an int and the plain division would be undefined.
    EXPECT_EQ(V3I::Div(Vector3Int(5, 6, INT_MIN), Vector3Int(0, -4, -1)), Vector3Int(0, -1, INT_MIN));
    EXPECT_EQ(V3I::Mul(Vector3Int(2, 3, 4), Vector3Int(-1, 0, 2)), Vector3Int(-2, 0, 8));
    EXPECT_EQ(V3::Div(Vector3(1, 4, 9), Vector3(2, 2, 3)), Vector3(0.5f, 2, 3));
    EXPECT_EQ(V2::Mul(Vector2(2, 3), Vector2(4, 5)), Vector2(8, 15));
    EXPECT_EQ(V4::Div(Vector4(8), Vector4(2, 4, 8, 16)), Vector4(4, 2, 1, 0.5f));
}

TEST(Vectors, BoxTestsAndClampTakeTheLowerCornerFirst) {
    struct Case { Vector3 v, a, b, clamped; bool between; };
    // The first corner is tested before the second, which matters once they are swapped: in the
    // last row 0.5 is below 1 and becomes 1, while 1.5 is not below 1 but above 0 and becomes 0.
    // The between test accepts the corners in either order and counts the bounds as inside.
    const Case cases[] = {
        {{5, -5, 0}, {0, 0, 0}, {1, 1, 1}, {1, 0, 0}, false},
        {{0.5f, 0.5f, 0.5f}, {1, 1, 1}, {0, 0, 0}, {1, 1, 1}, true},
        {{0.5f, 1, 0}, {0, 0, 0}, {1, 1, 1}, {0.5f, 1, 0}, true},
        {{0.5f, 1.5f, 0}, {1, 1, 1}, {0, 0, 0}, {1, 0, 1}, false},  // then b, the upper corner
    };
    for (const Case& c : cases) {
        ExpectVec(V3::Clamp(c.v, c.a, c.b), c.clamped, "Clamp");
        EXPECT_EQ(V3::IsBet(c.v, c.a, c.b), c.between);
    }

    Vector3 mn{9, 9, 9}, mx{-9, -9, -9};
    const std::vector<Vector3> list{{1, 5, 0}, {3, 2, 7}};
    V3::LisMinMax(list, mn, mx);
    // The bounds are taken per component, so neither needs to be a point of the list.
    EXPECT_EQ(mn, Vector3(1, 2, 0));
    EXPECT_EQ(mx, Vector3(3, 5, 7));
    Vector3 keepMin{4, 4, 4}, keepMax{5, 5, 5};
    // An empty list has no bounds, so the caller's values must stay.
    V3::LisMinMax(std::vector<Vector3>{}, keepMin, keepMax);
    EXPECT_EQ(keepMin, Vector3(4, 4, 4));
    EXPECT_EQ(keepMax, Vector3(5, 5, 5));
    // Bounds start from the infinities, not from what the caller passed.
    V3::LisMinMax(std::vector<Vector3>{{20, 20, 20}}, keepMin, keepMax);
    EXPECT_EQ(keepMin, Vector3(20, 20, 20));

    // The product of no vectors is zero, not one, so a product that started from this value would
    // always stay zero.
    EXPECT_EQ(V3::Mul(std::vector<Vector3>{}), Vector3(0, 0, 0));
    EXPECT_EQ(V3::Mul(std::vector<Vector3>{{1, 2, 3}}), Vector3(1, 2, 3));
    EXPECT_EQ(V3::Mul(std::vector<Vector3>{{1, 2, 3}, {2, 2, 2}, {0.5f, 1, 1}}), Vector3(1, 4, 6));
}

TEST(Vectors, AnglesLengthsAndProjections) {
    EXPECT_NEAR(V3::Ang({1, 0, 0}, {0, 0, 3}), 90, 1e-4f);
    EXPECT_NEAR(V3::Ang({1, 0, 0}, {-2, 0, 0}), 180, 1e-4f);
    // A zero vector has no direction; the angle is defined as 0 instead of becoming NaN.
    EXPECT_EQ(V3::Ang({0, 0, 0}, {1, 0, 0}), 0);
    // The cross product of the two vectors is (0, -1, 0), which points against the axis, hence the
    // minus; turning the axis round flips the sign.
    EXPECT_NEAR(V3::SignAng({1, 0, 0}, {0, 0, 1}, {0, 1, 0}), -90, 1e-4f);
    EXPECT_NEAR(V3::SignAng({1, 0, 0}, {0, 0, 1}, {0, -1, 0}), 90, 1e-4f);
    EXPECT_EQ(V3::Cross({1, 0, 0}, {0, 1, 0}), Vector3(0, 0, 1));

    // A length this close to zero counts as zero, so no direction is made out of rounding noise.
    EXPECT_EQ(V3::Nor({0, 0.000005f, 0}), Vector3(0, 0, 0));
    ExpectVec(V3::Nor({0, 3, 4}), {0, 0.6f, 0.8f}, "Nor");
    ExpectVec(V3::ClampMag({0, 3, 4}, 2.5f), {0, 1.5f, 2}, "ClampMag");
    EXPECT_EQ(V3::ClampMag({0, 3, 4}, 6), Vector3(0, 3, 4));

    // The axis has length 2, so its squared length must be divided out: 6 / 4 * 2 = 3.
    ExpectVec(V3::Project({2, 3, 4}, {0, 2, 0}), {0, 3, 0}, "Project");
    ExpectVec(V3::ProjectOnPlane({2, 3, 4}, {0, 2, 0}), {2, 0, 4}, "ProjectOnPlane");
    EXPECT_EQ(V3::Project({2, 3, 4}, {0, 0, 0}), Vector3(0, 0, 0));
    // With no normal nothing is taken away, so the two projections still add up to the input.
    EXPECT_EQ(V3::ProjectOnPlane({2, 3, 4}, {0, 0, 0}), Vector3(2, 3, 4));
    ExpectVec(V3::Reflect({1, -1, 0}, {0, 1, 0}), {1, 1, 0}, "Reflect");
}

TEST(Vectors, MovesAndInterpolations) {
    struct MoveCase { Vector3 a, b; float d; Vector3 want; const char* what; };
    const MoveCase moves[] = {
        {{0, 0, 0}, {10, 0, 0}, 3, {3, 0, 0}, "step"},
        {{0, 0, 0}, {10, 0, 0}, 15, {10, 0, 0}, "arrives exactly"},
        {{0, 0, 0}, {10, 0, 0}, -2, {-2, 0, 0}, "negative moves away"},
        {{1, 1, 1}, {1, 1, 1}, -2, {1, 1, 1}, "already there"},
    };
    for (const MoveCase& m : moves) ExpectVec(V3::Move(m.a, m.b, m.d), m.want, m.what);

    ExpectVec(V3::Lerp({0, 0, 0}, {10, 0, 0}, 1.5f), {10, 0, 0}, "Lerp limits t");
    ExpectVec(V3::UnLerp({0, 0, 0}, {10, 0, 0}, 1.5f), {15, 0, 0}, "UnLerp");

    // Spherical: the direction turns by the angle, the length changes linearly.
    const float h = std::sqrt(0.5f);
    ExpectVec(V3::Slerp({1, 0, 0}, {0, 0, 2}, 0.5f), Vector3(h, 0, h) * 1.5f, "Slerp halfway");
    ExpectVec(V3::Slerp({1, 0, 0}, {0, 0, 2}, 3), {0, 0, 2}, "Slerp limits t");
    // At 2 the quarter turn doubles to 180 degrees and the length goes on from 1 past 2 to 3.
    ExpectVec(V3::UnSlerp({1, 0, 0}, {0, 0, 2}, 2), {-3, 0, 0}, "UnSlerp extends");
    const Vector3 half = V3::Slerp({1, 0, 0}, {-1, 0, 0}, 0.5f);  // opposite: some half-way turn
    EXPECT_NEAR(V3::Mag(half), 1, 1e-5f);
    EXPECT_NEAR(V3::Ang(half, {1, 0, 0}), 90, 1e-3f);

    // The turn limit is in radians, unlike the angles in degrees above. Turn and length are capped
    // separately: 45 of the 90 degrees, and 1 of the 2 units of growth.
    ExpectVec(V3::Rot({1, 0, 0}, {0, 0, 3}, M::PI / 4, 1), Vector3(h, 0, h) * 2.0f, "Rot capped");
    ExpectVec(V3::Rot({1, 0, 0}, {0, 0, 3}, 10, 10), {0, 0, 3}, "Rot arrives");
    ExpectVec(V3::Rot({0, 0, 0}, {0, 0, 3}, 1, 1), {0, 0, 1}, "Rot from zero grows");

    const std::vector<Vector3> pts{{0, 0, 0}, {10, 20, 0}, {20, 0, 4}};
    // Neighbours are blended until one point is left: (5, 10, 0) and (15, 10, 2), then (10, 10,
    // 1).
    ExpectVec(V3::DegLerp(0.5f, pts), {10, 10, 1}, "DegLerp");
    ExpectVec(V3::DegLerp(2, pts), {20, 0, 4}, "DegLerp past the end");
    EXPECT_EQ(V3::DegLerp(0.5f, std::vector<Vector3>{}), Vector3(0, 0, 0));
}

TEST(Vectors, OrthoNormalisationBuildsAFrame) {
    Vector3 n{0, 2, 0}, t{1, 1, 0}, b{1, 1, 1};
    // All three change in place, in order: n is only scaled, t loses its part along n, and b loses
    // its parts along both.
    V3::OrthoNor(n, t, b);
    ExpectVec(n, {0, 1, 0}, "n");
    ExpectVec(t, {1, 0, 0}, "t");
    ExpectVec(b, {0, 0, 1}, "b");

    // A tangent along the normal has nothing left: it becomes some perpendicular unit vector.
    Vector3 n2{0, 0, 5}, t2{0, 0, 1}, b2{0, 0, 0};
    V3::OrthoNor(n2, t2, b2);
    // Which perpendicular is chosen is left open, so only lengths and right angles are checked.
    EXPECT_NEAR(V3::Mag(t2), 1, 1e-5f);
    EXPECT_NEAR(V3::Dot(n2, t2), 0, 1e-5f);
    EXPECT_NEAR(V3::Mag(b2), 1, 1e-5f);
    EXPECT_NEAR(V3::Dot(b2, t2), 0, 1e-5f);
    EXPECT_NEAR(V3::Dot(b2, n2), 0, 1e-5f);
}
