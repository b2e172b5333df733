// World-space boxes of any orientation and the three tests the physics needs on them:
// box against box (separating axes), ray against box (slabs), sphere against box.
#pragma once

#include "engine/core/Math.h"

namespace pl {

struct OrientedBox {
    Vector3 center{0, 0, 0};
    Vector3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // unit length, at right angles
    Vector3 half{0.5f, 0.5f, 0.5f};                        // half extents along the axes, >= 0

    // The smallest world-aligned box around it, as min and max corners.
    void Bounds(Vector3& min, Vector3& max) const;
    bool Contains(const Vector3& p) const;
    Vector3 ClosestPoint(const Vector3& p) const;
};

// Boxes that only touch (penetrate by less than this) do not overlap: cells laid edge to edge
// must not report each other.
inline constexpr float kTouchTolerance = 1e-4f;

// True when the two boxes overlap by more than kTouchTolerance along every separating axis.
bool Overlaps(const OrientedBox& a, const OrientedBox& b);

bool OverlapsSphere(const OrientedBox& box, const Vector3& center, float radius);

// Where a ray (unit direction) enters the box. False when it misses, when the box lies behind
// the origin, and when the origin is inside the box (t would be negative). `normal` is the
// outward normal of the face it enters through.
bool RayEnters(const OrientedBox& box, const Vector3& origin, const Vector3& dir, float& t, Vector3& normal);

}  // namespace pl
