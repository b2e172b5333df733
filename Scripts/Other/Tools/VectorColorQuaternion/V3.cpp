/*
 * Geometry on float 3-vectors, built up from Dot, Cross, Mag and Nor. UnSlerp and Rot split each
 * vector into length and unit direction, turn the direction through TurnToward and scale it by a
 * separately blended length. Vectors too short to have a direction take a fallback path, so
 * near-zero lengths are not divided by. Ang and SignAng use degrees, while Rot and the internal
 * turning helpers use radians.
 */
#include "Scripts/Other/Tools/VectorColorQuaternion/V3.h"

#include "Scripts/Other/M.h"

#include <cmath>

namespace pl::V3 {

namespace {

template <class Op>
Vector3 PerComponent(const Vector3& a, const Vector3& b, Op op) {
    return {op(a.x, b.x), op(a.y, b.y), op(a.z, b.z)};
}

// Some unit vector perpendicular to v (x when v is zero).
Vector3 AnyPerpendicular(const Vector3& v) {
    // Crossing with r fails when v lies along x, so u takes over once x makes up 0.9 or more of
    // the length.
    const Vector3 p = Nor(Cross(v, std::fabs(v.x) < 0.9f * Mag(v) ? r : u));
    return p == O ? r : p;
}

// The unit direction `from` turned by `angle` radians in the plane it shares with `to`
// (toward `to` for a positive angle). Opposite directions share every plane: any one serves.
Vector3 TurnToward(const Vector3& from, const Vector3& to, float angle) {
    Vector3 axis = Cross(from, to);
    const float len = Mag(axis);
    // For unit vectors this length is the sine of their angle, so near zero they are parallel, and
    // the sign of the dot tells same from opposite.
    if (len < 1e-6f) {
        if (Dot(from, to) > 0) return from;
        axis = AnyPerpendicular(from);
    } else {
        axis /= len;
    }
    // The axis must have unit length here. From x toward y it is +z, and a quarter turn about it
    // takes x to y.
    return glm::angleAxis(angle, axis) * from;
}

// Angle in radians between two unit vectors.
float UnitAngle(const Vector3& a, const Vector3& b) { return std::acos(M::Clamp(Dot(a, b), -1.0f, 1.0f)); }

constexpr float kTinyLength = 1e-6f;

}  // namespace

Vector3 Mul(std::span<const Vector3> vs) {
    if (vs.empty()) return O;
    Vector3 p = vs[0];
    for (const Vector3& v : vs.subspan(1)) p = Mul(p, v);
    return p;
}

bool IsBet(const Vector3& v, const Vector3& a, const Vector3& b) {
    return M::IsBet(v.x, a.x, b.x) && M::IsBet(v.y, a.y, b.y) && M::IsBet(v.z, a.z, b.z);
}

Vector3 Clamp(const Vector3& v, const Vector3& a, const Vector3& b) {
    return {M::Clamp(v.x, a.x, b.x), M::Clamp(v.y, a.y, b.y), M::Clamp(v.z, a.z, b.z)};
}

Vector3 Min(const Vector3& a, const Vector3& b) { return PerComponent(a, b, [](float x, float y) { return M::Min(x, y); }); }
Vector3 Max(const Vector3& a, const Vector3& b) { return PerComponent(a, b, [](float x, float y) { return M::Max(x, y); }); }

void LisMinMax(std::span<const Vector3> list, Vector3& min, Vector3& max) {
    if (list.empty()) return;
    // Starting from inverted infinities lets the first vector replace both bounds.
    min = posInf;
    max = negInf;
    for (const Vector3& v : list) {
        min = Min(min, v);
        max = Max(max, v);
    }
}

float Dot(const Vector3& a, const Vector3& b) { return glm::dot(a, b); }
Vector3 Cross(const Vector3& a, const Vector3& b) { return glm::cross(a, b); }
float Mag(const Vector3& v) { return glm::length(v); }
float Dis(const Vector3& a, const Vector3& b) { return Mag(b - a); }

float Ang(const Vector3& a, const Vector3& b) {
    const float lengths = Mag(a) * Mag(b);
    if (lengths < 1e-15f) return 0;
    // Rounding can push the cosine of parallel vectors just past 1, where acos gives NaN, hence
    // the clamp.
    return std::acos(M::Clamp(Dot(a, b) / lengths, -1.0f, 1.0f)) * 57.29578f;
}

float SignAng(const Vector3& a, const Vector3& b, const Vector3& axis) {
    const float g = Ang(a, b);
    // With a = x and b = y the cross product is +z: axis +z gives 90, axis -z gives -90. An axis
    // at right angles to the cross product keeps the angle positive.
    return Dot(axis, Cross(a, b)) < 0 ? -g : g;
}

Vector3 Nor(const Vector3& v) {
    const float len = Mag(v);
    return len > 0.00001f ? v / len : O;
}

Vector3 ClampMag(const Vector3& v, float d) {
    const float len = Mag(v);
    // For d >= 0 a zero vector fails the test, so there is no division by zero. A negative d would
    // flip the vector.
    return len > d ? v * (d / len) : v;
}

Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return UnLerp(a, b, M::Clamp01(t)); }
Vector3 UnLerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }

Vector3 Slerp(const Vector3& a, const Vector3& b, float t) { return UnSlerp(a, b, M::Clamp01(t)); }
Vector3 UnSlerp(const Vector3& a, const Vector3& b, float t) {
    const float la = Mag(a), lb = Mag(b);
    if (la < kTinyLength || lb < kTinyLength) return UnLerp(a, b, t);  // no direction to turn
    const Vector3 da = a / la, db = b / lb;
    return TurnToward(da, db, UnitAngle(da, db) * t) * M::UncLerp(la, lb, t);
}

Vector3 DegLerp(float t, std::span<const Vector3> vs) { return M::detail::BezierPoint(t, vs); }

Vector3 Move(const Vector3& a, const Vector3& b, float d) {
    // Equal points have no direction, and a negative d would otherwise reach the division below
    // with a distance of 0.
    if (a == b) return b;
    const float dist = Dis(a, b);
    if (d >= 0 && dist <= d) return b;
    // From the origin toward (10, 0, 0), d = 3 gives (3, 0, 0) and d = -3 gives (-3, 0, 0).
    return a + (b - a) * (d / dist);
}

Vector3 Rot(const Vector3& a, const Vector3& b, float maxRadD, float maxMagD) {
    const float la = Mag(a), lb = Mag(b);
    // Without a direction on one side there is nothing to turn, so only maxMagD limits the step.
    if (la < kTinyLength || lb < kTinyLength) return Move(a, b, maxMagD);
    const Vector3 da = a / la, db = b / lb;
    // Capping at the full angle stops the turn at b's direction; a negative maxRadD turns away
    // from it.
    const float turn = M::Min(UnitAngle(da, db), maxRadD);
    return TurnToward(da, db, turn) * M::Move(la, lb, maxMagD);
}

Vector3 Project(const Vector3& v, const Vector3& n) {
    const float sq = Dot(n, n);
    if (sq < M::Epsilon) return O;
    // Dividing by the squared length means n need not be unit: v = (3, 4, 0) on n = (2, 0, 0)
    // gives n * (6 / 4) = (3, 0, 0).
    return n * (Dot(v, n) / sq);
}

Vector3 ProjectOnPlane(const Vector3& v, const Vector3& n) {
    const float sq = Dot(n, n);
    // Returning v matches the O from Project, so the two parts still add up to v.
    if (sq < M::Epsilon) return v;
    return v - n * (Dot(v, n) / sq);
}

// n must have unit length, as nothing here divides by it: (1, -1, 0) off (0, 1, 0) gives (1, 1,
// 0).
Vector3 Reflect(const Vector3& dir, const Vector3& n) { return dir - 2 * Dot(dir, n) * n; }

void OrthoNor(Vector3& n, Vector3& t) {
    n = Nor(n);
    // Needs the n normalised just above, since removing n's share this way is right only for a
    // unit vector.
    t = Nor(t - n * Dot(t, n));
    if (t == O) t = AnyPerpendicular(n);
}

void OrthoNor(Vector3& n, Vector3& t, Vector3& bi) {
    OrthoNor(n, t);
    // Both removals rely on n and t already being unit and perpendicular. What remains keeps the
    // side bi was on, so the three axes may be left- or right-handed.
    bi = Nor(bi - n * Dot(bi, n) - t * Dot(bi, t));
    if (bi == O) bi = Cross(n, t);
}

}  // namespace pl::V3
