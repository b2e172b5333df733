// Q: short names for rotations (quaternions). Euler angles and look rotations use the engine's
// conventions (degrees; z, then x, then y applied; +z forward, +y up).
#pragma once

#include "engine/core/Math.h"

namespace pl::Q {

inline constexpr Quaternion O{1, 0, 0, 0};  // identity (w first)

// Angle in degrees between two rotations; 0 when they are within about 0.16 degrees.
float Ang(const Quaternion& a, const Quaternion& b);
float Dot(const Quaternion& a, const Quaternion& b);
Quaternion AngAxis(float angle, const Vector3& axis);  // angle in degrees; a zero axis gives O
Quaternion Euler(const Vector3& v);
Quaternion Euler(float x, float y, float z);
Quaternion FromToRot(const Vector3& from, const Vector3& to);  // O when either is zero
Quaternion Inv(const Quaternion& rot);
// Normalised component-wise blend, along the shorter of the two equal quaternions (q and -q).
Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);  // t limited to 0..1
Quaternion UnLerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);  // t limited to 0..1
Quaternion UnSlerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion LookRot(const Vector3& fwd, const Vector3& up = Vector3(0, 1, 0));
Quaternion Nor(const Quaternion& q);  // O for a zero quaternion
// a turned toward b by at most d degrees.
Quaternion Rot(const Quaternion& a, const Quaternion& b, float d);

}  // namespace pl::Q
