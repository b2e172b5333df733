// V3: constants, component edits and common operations on float 3-vectors
// (x right, y up, z forward).
#pragma once

#include "Scripts/Other/Tools/VectorColorQuaternion/VecEdit.h"
#include "engine/core/Math.h"

#include <limits>
#include <span>

namespace pl::V3 {

inline constexpr Vector3 l{-1, 0, 0}, r{1, 0, 0}, d{0, -1, 0}, u{0, 1, 0}, b{0, 0, -1}, f{0, 0, 1};
inline constexpr Vector3 O{0, 0, 0}, I{1, 1, 1};
inline constexpr Vector3 negInf{-std::numeric_limits<float>::infinity()}, posInf{std::numeric_limits<float>::infinity()};
// Sign combinations, one letter per component: n = -1, z = 0, p = +1.
inline constexpr Vector3 nnn{-1, -1, -1}, nnz{-1, -1, 0}, nnp{-1, -1, 1};
inline constexpr Vector3 nzn{-1, 0, -1}, nzz{-1, 0, 0}, nzp{-1, 0, 1};
inline constexpr Vector3 npn{-1, 1, -1}, npz{-1, 1, 0}, npp{-1, 1, 1};
inline constexpr Vector3 znn{0, -1, -1}, znz{0, -1, 0}, znp{0, -1, 1};
inline constexpr Vector3 zzn{0, 0, -1}, zzz{0, 0, 0}, zzp{0, 0, 1};
inline constexpr Vector3 zpn{0, 1, -1}, zpz{0, 1, 0}, zpp{0, 1, 1};
inline constexpr Vector3 pnn{1, -1, -1}, pnz{1, -1, 0}, pnp{1, -1, 1};
inline constexpr Vector3 pzn{1, 0, -1}, pzz{1, 0, 0}, pzp{1, 0, 1};
inline constexpr Vector3 ppn{1, 1, -1}, ppz{1, 1, 0}, ppp{1, 1, 1};

using VecEdit::X;
using VecEdit::Y;
using VecEdit::Z;
using VecEdit::Xy;
using VecEdit::Xz;
using VecEdit::Yz;
using VecEdit::Mul;
using VecEdit::Div;

// Product of all vectors, per component; an empty list gives (0, 0, 0).
Vector3 Mul(std::span<const Vector3> vs);

// Every component of v between those of a and b (either order, ends included).
bool IsBet(const Vector3& v, const Vector3& a, const Vector3& b);
// Per component: a when v < a, else b when v > b (a, the lower corner, is tested first).
Vector3 Clamp(const Vector3& v, const Vector3& a, const Vector3& b);
Vector3 Min(const Vector3& a, const Vector3& b);
Vector3 Max(const Vector3& a, const Vector3& b);
// Per-component bounds of a list; an empty list leaves min and max as they were.
void LisMinMax(std::span<const Vector3> list, Vector3& min, Vector3& max);

float Dot(const Vector3& a, const Vector3& b);
Vector3 Cross(const Vector3& a, const Vector3& b);
float Mag(const Vector3& v);
float Dis(const Vector3& a, const Vector3& b);
// Unsigned angle in degrees; 0 when either vector is (nearly) zero.
float Ang(const Vector3& a, const Vector3& b);
// Ang, negative when the cross product of a and b points against axis.
float SignAng(const Vector3& a, const Vector3& b, const Vector3& axis);
Vector3 Nor(const Vector3& v);                  // (0, 0, 0) for length <= 0.00001
Vector3 ClampMag(const Vector3& v, float d);    // length at most d

Vector3 Lerp(const Vector3& a, const Vector3& b, float t);    // t limited to 0..1
Vector3 UnLerp(const Vector3& a, const Vector3& b, float t);
// Direction turned by the angle, length interpolated linearly.
Vector3 Slerp(const Vector3& a, const Vector3& b, float t);   // t limited to 0..1
Vector3 UnSlerp(const Vector3& a, const Vector3& b, float t);
// Point on the Bezier curve with these control points; empty: (0, 0, 0).
Vector3 DegLerp(float t, std::span<const Vector3> vs);
// a moved by d toward b, arriving exactly; a negative d moves away.
Vector3 Move(const Vector3& a, const Vector3& b, float d);
// a turned toward b by at most maxRadD radians, its length moved toward b's by at most maxMagD.
Vector3 Rot(const Vector3& a, const Vector3& b, float maxRadD, float maxMagD);

Vector3 Project(const Vector3& v, const Vector3& n);
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& n);
Vector3 Reflect(const Vector3& dir, const Vector3& n);
// Gram-Schmidt: n normalised, t made unit and perpendicular to n, b perpendicular to both.
// A t (or b) with nothing left after removing the other axes becomes some perpendicular unit vector.
void OrthoNor(Vector3& n, Vector3& t);
void OrthoNor(Vector3& n, Vector3& t, Vector3& b);

}  // namespace pl::V3
