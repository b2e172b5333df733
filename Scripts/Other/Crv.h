// Crv: smooth point lists on float 3-vectors: quadratic and cubic Bézier points, uniform
// Catmull-Rom splines (one span or through a whole list, open or closed) and resampling of a
// polyline at equal steps. The tutorial hand follows such a spline.
#pragma once

#include <span>
#include <vector>

#include "engine/core/Math.h"

namespace pl::Crv {

// Total length of the polyline.
float PntsDis(std::span<const Vector3> points);

// Bézier points by repeated interpolation; t limited to 0 … 1.
Vector3 QuadraticCurve(const Vector3& a, const Vector3& b, const Vector3& c, float t);
Vector3 CubicCurve(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, float t);

// The uniform Catmull-Rom point between p1 (t = 0) and p2 (t = 1).
Vector3 GetCatmullRomPosition(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float t);

// One span: p1 when isStaIn, the points at t = i / smt for i = 1 … smt − 1, then p2 when isEndIn.
std::vector<Vector3> CatmullRomSpline(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3,
                                      int smt, bool isStaIn = true, bool isEndIn = true);

// Through a list. Closed (isLoop): count × smt points through every point, the list's first
// point coming last. Open: from the second point to the last but one, the end points only
// steering it; fewer than four points give an empty list. With spc > 0.01 the result is
// resampled at steps of spc.
std::vector<Vector3> CatmullRomSpline(std::span<const Vector3> points, int smt = 5, float spc = -1,
                                      bool isLoop = true);

// The first point, then a point every `dis` along straight steps from the current point toward
// each following input point (corners are cut by less than one step), then the last input
// point. An empty list gives an empty list. A `dis` that is not positive would never end and
// throws std::invalid_argument.
std::vector<Vector3> PntsSameDisBetPnts(std::span<const Vector3> points, float dis);

}  // namespace pl::Crv
