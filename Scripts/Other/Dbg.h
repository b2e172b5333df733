// Dbg: debug drawing of lines, rays, curves, spheres, cylinders and boxes, which only the
// development tools show. Every shape is cut into line segments here and handed to the line
// sink that a build with a debug-line view installs (SetSink); without one, drawing does
// nothing. A colour left unset (0, 0, 0, 0) draws black; `dur` is how long a line stays, 0 for
// one frame.
#pragma once

#include <span>

#include "engine/core/Function.h"
#include "engine/core/Math.h"

namespace pl::Dbg {

// Receives every segment: from a to b in col, kept for dur seconds.
using LineSink = Function<void(const Vector3& a, const Vector3& b, const Color& col, float dur)>;
// Installs the sink (an empty one removes it).
void SetSink(LineSink sink);
bool HasSink();

void Line(const Vector3& a, const Vector3& b, const Color& col, float dur = 0);
// From a to a + dir.
void Ray(const Vector3& a, const Vector3& dir, const Color& col, float dur = 0);
// Lines between consecutive points in col; with isShowPnt a Sphere of radius r in col2 at every point.
void Curve(std::span<const Vector3> points, const Color& col, float dur = 0, bool isShowPnt = false, float r = 0.1f,
           const Color& col2 = Color());
// Three circles of ten segments (every 36 degrees) in the planes y-z, x-y and x-z around pos.
void Sphere(const Vector3& pos, float r, const Color& col, float dur = 0);
// Ten-segment circles at pos ± (0, h/2, 0) and a vertical line at each of the ten points.
void Cylinder(const Vector3& pos, float r, float h, const Color& col, float dur = 0);
// The twelve edges of the axis-aligned box centred on pos.
void Cube(const Vector3& pos, const Vector3& size, const Color& col, float dur = 0);
inline void Cube(const Vector3& pos, float size, const Color& col, float dur = 0) {
    Cube(pos, Vector3(size), col, dur);
}

}  // namespace pl::Dbg
