#include "Scripts/Other/Hpm.h"

#include <cmath>

#include "Scripts/Other/M.h"
#include "Scripts/Other/Tools/VectorColorQuaternion/Q.h"
#include "engine/physics/Physics.h"

namespace pl::Hpm {

namespace {
float G() { return Physics::gravity.y; }

// Rise from a to the apex h above it, then the fall to b's height.
float FlightTime(const Vector3& a, const Vector3& b, float h) {
    const float g = G();
    return std::sqrt(-2 * h / g) + std::sqrt(2 * (b.y - a.y - h) / g);
}
}  // namespace

Vector3 Pnt(const Vector3& a, const Vector3& v0, float time) {
    return a + v0 * time + Vector3(0, 1, 0) * (G() * time * time / 2);
}

std::vector<Vector3> Pnts(const Vector3& a, const Vector3& v0, float time, int n) {
    std::vector<Vector3> points{a};
    for (int i = 1; i <= n; ++i) points.push_back(Pnt(a, v0, time * static_cast<float>(i) / static_cast<float>(n)));
    return points;
}

float V0H(const Vector3& v0) { return v0.y * -v0.y / (2 * G()); }

// The angle to the horizontal part, taken with atan2 so that a vertical launch reads 90 degrees
// (the horizontal part then has no length to measure against).
float V0Ang(const Vector3& v0) {
    if (glm::length(v0) == 0) return 0;
    return M::Atan2(v0.y, glm::length(Vector3(v0.x, 0, v0.z)));
}

Vector3 H(const Vector3& a, const Vector3& b, float h) {
    float time, ang;
    return H(a, b, h, time, ang);
}

Vector3 H(const Vector3& a, const Vector3& b, float h, float& time, float& ang) {
    const float g = G();
    time = FlightTime(a, b, h);
    const float up = std::sqrt(-2 * g * h);
    const Vector3 v((b.x - a.x) / time, g < 0 ? up : -up, (b.z - a.z) / time);
    ang = V0Ang(v);
    return v;
}

Vector3 Ang(const Vector3& a, const Vector3& b, float ang) {
    float time, h;
    return Ang(a, b, ang, time, h);
}

Vector3 Ang(const Vector3& a, const Vector3& b, float ang, float& time, float& h) {
    const Vector3 flat(b.x - a.x, 0, b.z - a.z);
    const float d = glm::length(flat);
    const float k = M::Tan(ang);
    const float v = std::sqrt(d * d * G() / (2 * (b.y - a.y - d * k)));
    const Vector3 velocity = Q::LookRot(flat) * Vector3(0, k * v, v);
    h = V0H(velocity);
    time = FlightTime(a, b, h);
    return velocity;
}

}  // namespace pl::Hpm
