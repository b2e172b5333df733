// Ang: angle arithmetic on a circle in degrees: wrapping, signed shortest differences, arcs,
// interpolation and headings. Where a direction is chosen, cw = true is the positive one.
#pragma once

#include "engine/core/Math.h"

namespace pl::Ang {

// Signed shortest difference from a to b, in -180..180.
float Dis(float a, float b);
// f wrapped into a..a+360 (cw) or a-360..a.
float Rep(float f, float a = 0, bool cw = true);
// b, wrapped to the chosen side of a, lies less than 180 degrees from a.
bool IsNear(float a, float b, bool cw = true);
// f lies on the shorter arc between a and b, for either cw. cw only decides the ends: they
// count as inside when wrapping b in that direction lands on the short arc, and as outside
// when it lands on the long one.
bool IsBet(float f, float a, float b, bool cw);
// The shorter arc with both ends inside.
bool IsBet(float f, float a, float b);
// f limited to the shorter arc between a and b. The result lies between lo and lo + 360, where
// lo is the end the arc starts from; an angle outside the arc lands on the arc's far end when
// that is where it wraps (so Clamp(300, 350, 20) is 380, not 350).
float Clamp(float f, float a, float b);
float Lerp(float a, float b, float t);           // the short way, t limited to 0..1
float Lerp(float a, float b, float t, bool cw);  // in the chosen direction
float Move(float a, float b, float d);           // the short way, at most d degrees
float Move(float a, float b, float d, bool cw);  // in the chosen direction
// With isEngine: the heading 90 - ang counted clockwise from the forward axis, in 0..360;
// without: ang wrapped into 0..360.
float EngineOrReal(float ang, bool isEngine);
// Heading from a to b seen from above (x-z plane).
float LookDown(const Vector3& a, const Vector3& b, bool isEngine = true);
// Angle from a to b in the vertical x-y plane.
float LookForward(const Vector3& a, const Vector3& b, bool isEngine = true);
// The point at angle ang (degrees, from +x toward +z) on the horizontal circle of radius r.
Vector3 V3(float r, float ang);

}  // namespace pl::Ang
