/*
 * Rotation helpers over glm quaternions, with angles in degrees. Lerp and Slerp limit t and pass
 * on to their unlimited forms, which end in Nor so the result has unit length. Rot measures the
 * gap with Ang and turns it into a fraction for UnSlerp. AngAxis, FromToRot and Nor give O for
 * input too short to divide by.
 */
#include "Scripts/Other/Tools/VectorColorQuaternion/Q.h"

#include "Scripts/Other/M.h"

#include <cmath>
#include <glm/gtx/quaternion.hpp>

namespace pl::Q {

float Ang(const Quaternion& a, const Quaternion& b) {
    // The absolute value makes q and -q count as one rotation; the cap at 1 stops rounding from
    // pushing acos out of its domain, which would give NaN.
    const float c = M::Min(std::fabs(Dot(a, b)), 1.0f);
    // The dot is the cosine of half the angle, hence the doubling: 0.7071 gives 2 * 45 = 90
    // degrees.
    return c > 0.999999f ? 0 : 2 * std::acos(c) * 57.29578f;
}

float Dot(const Quaternion& a, const Quaternion& b) { return glm::dot(a, b); }

Quaternion AngAxis(float angle, const Vector3& axis) {
    const float len = glm::length(axis);
    if (len < 1e-6f) return O;
    return glm::angleAxis(angle * M::DegRad, axis / len);
}

Quaternion Euler(const Vector3& v) { return EulerToQuat(v); }
Quaternion Euler(float x, float y, float z) { return Euler(Vector3(x, y, z)); }

Quaternion FromToRot(const Vector3& from, const Vector3& to) {
    const float lf = glm::length(from), lt = glm::length(to);
    if (lf < 1e-6f || lt < 1e-6f) return O;
    return glm::rotation(from / lf, to / lt);  // picks some axis for opposite directions
}

Quaternion Inv(const Quaternion& rot) { return glm::inverse(rot); }

Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) { return UnLerp(a, b, M::Clamp01(t)); }
Quaternion UnLerp(const Quaternion& a, const Quaternion& b, float t) {
    // b and -b are the same rotation; blending toward the nearer one keeps the blend away
    // from zero (a and -a would cancel halfway).
    const Quaternion target = Dot(a, b) < 0 ? -b : b;
    // A straight blend of two unit quaternions is shorter than 1 between its ends, so it must be
    // normalised again.
    return Nor(a + (target - a) * t);
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) { return UnSlerp(a, b, M::Clamp01(t)); }
Quaternion UnSlerp(const Quaternion& a, const Quaternion& b, float t) { return Nor(glm::slerp(a, b, t)); }

Quaternion LookRot(const Vector3& fwd, const Vector3& up) { return LookRotation(fwd, up); }

Quaternion Nor(const Quaternion& q) {
    const float len = glm::length(q);
    if (len < M::Epsilon) return O;
    return q / len;
}

Quaternion Rot(const Quaternion& a, const Quaternion& b, float d) {
    const float g = Ang(a, b);
    if (g == 0) return b;
    // With a gap of 90 and d = 30, t is 1/3; the cap stops a large d from overshooting b. A
    // negative d is not capped and turns away from b.
    return UnSlerp(a, b, M::Min(1.0f, d / g));
}

}  // namespace pl::Q
