#include "engine/physics/OrientedBox.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pl {

void OrientedBox::Bounds(Vector3& min, Vector3& max) const {
    Vector3 r(0);
    for (int i = 0; i < 3; ++i) r += glm::abs(axis[i]) * half[i];
    min = center - r;
    max = center + r;
}

bool OrientedBox::Contains(const Vector3& p) const {
    const Vector3 d = p - center;
    for (int i = 0; i < 3; ++i)
        if (std::abs(glm::dot(d, axis[i])) > half[i]) return false;
    return true;
}

Vector3 OrientedBox::ClosestPoint(const Vector3& p) const {
    const Vector3 d = p - center;
    Vector3 q = center;
    for (int i = 0; i < 3; ++i) q += axis[i] * glm::clamp(glm::dot(d, axis[i]), -half[i], half[i]);
    return q;
}

// Separating axis test on the 15 candidate axes: 3 face normals of each box and the 9 cross
// products of their edges. Cross axes are not unit length; the touch tolerance is scaled by
// their length, and a small epsilon keeps near-parallel edges from inventing a separation.
bool Overlaps(const OrientedBox& a, const OrientedBox& b) {
    constexpr float eps = 1e-6f;
    float R[3][3], AbsR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            R[i][j] = glm::dot(a.axis[i], b.axis[j]);
            AbsR[i][j] = std::abs(R[i][j]) + eps;
        }
    const Vector3 d = b.center - a.center;
    const float t[3] = {glm::dot(d, a.axis[0]), glm::dot(d, a.axis[1]), glm::dot(d, a.axis[2])};
    const float* ea = &a.half[0];
    const float* eb = &b.half[0];
    const float tol = kTouchTolerance;

    for (int i = 0; i < 3; ++i) {
        const float ra = ea[i];
        const float rb = eb[0] * AbsR[i][0] + eb[1] * AbsR[i][1] + eb[2] * AbsR[i][2];
        if (std::abs(t[i]) > ra + rb - tol) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ea[0] * AbsR[0][j] + ea[1] * AbsR[1][j] + ea[2] * AbsR[2][j];
        const float rb = eb[j];
        if (std::abs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + rb - tol) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float ra = ea[i1] * AbsR[i2][j] + ea[i2] * AbsR[i1][j];
            const float rb = eb[j1] * AbsR[i][j2] + eb[j2] * AbsR[i][j1];
            const float dist = std::abs(t[i2] * R[i1][j] - t[i1] * R[i2][j]);
            const float len = std::sqrt(std::max(0.0f, 1.0f - R[i][j] * R[i][j]));
            if (dist > ra + rb - tol * len) return false;
        }
    }
    return true;
}

bool OverlapsSphere(const OrientedBox& box, const Vector3& center, float radius) {
    const Vector3 q = box.ClosestPoint(center);
    const Vector3 d = q - center;
    return glm::dot(d, d) <= radius * radius;
}

bool RayEnters(const OrientedBox& box, const Vector3& origin, const Vector3& dir, float& t, Vector3& normal) {
    float tmin = -std::numeric_limits<float>::infinity();
    float tmax = std::numeric_limits<float>::infinity();
    Vector3 n(0);
    const Vector3 rel = origin - box.center;
    for (int i = 0; i < 3; ++i) {
        const float o = glm::dot(rel, box.axis[i]);
        const float dd = glm::dot(dir, box.axis[i]);
        const float e = box.half[i];
        if (std::abs(dd) < 1e-9f) {
            if (std::abs(o) > e) return false;  // parallel to this slab and outside it
            continue;
        }
        // Near face: the -axis face when travelling along +axis, else the +axis face.
        const float tNear = ((dd > 0 ? -e : e) - o) / dd;
        const float tFar = ((dd > 0 ? e : -e) - o) / dd;
        if (tNear > tmin) {
            tmin = tNear;
            n = dd > 0 ? -box.axis[i] : box.axis[i];
        }
        if (tFar < tmax) tmax = tFar;
        if (tmin > tmax) return false;
    }
    if (tmax < 0 || tmin < 0) return false;  // behind the origin, or the origin is inside
    t = tmin;
    normal = n;
    return true;
}

}  // namespace pl
