// Hpm: projectile (ballistic) motion under the physics gravity. g is the vertical component of
// Physics::gravity (negative when gravity points down); up is (0, 1, 0). Launches that cannot
// reach their target (a negative value under a square root) give NaN components.
#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace pl::Hpm {

// a + v0 t + up g t² / 2.
Vector3 Pnt(const Vector3& a, const Vector3& v0, float time);
// a, then Pnt at time × i / n for i = 1 … n: n + 1 points.
std::vector<Vector3> Pnts(const Vector3& a, const Vector3& v0, float time, int n);
// Apex height of a launch velocity: v0.y × (−v0.y) / (2g).
float V0H(const Vector3& v0);
// Launch elevation in degrees, negative for a downward launch; 90 straight up, 0 for a zero v0.
float V0Ang(const Vector3& v0);
// The velocity from a that rises h above a and comes down at b; time is the flight time and ang
// the launch elevation.
Vector3 H(const Vector3& a, const Vector3& b, float h);
Vector3 H(const Vector3& a, const Vector3& b, float h, float& time, float& ang);
// The velocity from a at elevation ang degrees that reaches b; time is the flight time and h the
// apex height.
Vector3 Ang(const Vector3& a, const Vector3& b, float ang);
Vector3 Ang(const Vector3& a, const Vector3& b, float ang, float& time, float& h);

}  // namespace pl::Hpm
