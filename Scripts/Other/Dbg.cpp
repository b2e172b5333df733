/*
 * Reduces debug shapes to line segments. Curves, spheres, cylinders and boxes all end in Line, the
 * one function that calls the sink. The sink is a single shared function object that SetSink
 * replaces, and while it is empty Line returns at once.
 */
#include "Scripts/Other/Dbg.h"

#include <cmath>

#include "Scripts/Other/Tools/VectorColorQuaternion/Col.h"

namespace pl::Dbg {

namespace {
// A function-local static is built on first use, so a sink can be installed even during static
// initialisation.
LineSink& Sink() {
    static LineSink sink;
    return sink;
}

// Tied to the 36 degrees in CirclePoint: 10 · 36 = 360. Changing one alone leaves the circle open
// or overlapping.
constexpr int kCircleSegments = 10;

// Point k of a ten-point circle of radius r around c, in the plane of the axes u and v.
Vector3 CirclePoint(const Vector3& c, float r, const Vector3& u, const Vector3& v, int k) {
    const float a = glm::radians(36.0f * static_cast<float>(k));
    return c + r * (std::cos(a) * u + std::sin(a) * v);
}

// The last segment ends at k = 10, which is 360 degrees and so meets point 0 again.
void Circle(const Vector3& c, float r, const Vector3& u, const Vector3& v, const Color& col, float dur) {
    for (int k = 0; k < kCircleSegments; ++k)
        Line(CirclePoint(c, r, u, v, k), CirclePoint(c, r, u, v, k + 1), col, dur);
}
}  // namespace

void SetSink(LineSink sink) { Sink() = std::move(sink); }
bool HasSink() { return static_cast<bool>(Sink()); }

void Line(const Vector3& a, const Vector3& b, const Color& col, float dur) {
    const LineSink& sink = Sink();
    if (!sink) return;
    // Copied because DefBlack changes its argument in place.
    Color c = col;
    Col::DefBlack(c);
    sink(a, b, c, dur);
}

void Ray(const Vector3& a, const Vector3& dir, const Color& col, float dur) { Line(a, a + dir, col, dur); }

// A single point draws no line but still gets its marker when isShowPnt is set. Each marker costs
// 30 segments.
void Curve(std::span<const Vector3> points, const Color& col, float dur, bool isShowPnt, float r, const Color& col2) {
    for (size_t i = 1; i < points.size(); ++i) Line(points[i - 1], points[i], col, dur);
    if (isShowPnt)
        for (const Vector3& p : points) Sphere(p, r, col2, dur);
}

void Sphere(const Vector3& pos, float r, const Color& col, float dur) {
    const Vector3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    Circle(pos, r, y, z, col, dur);
    Circle(pos, r, x, y, col, dur);
    Circle(pos, r, x, z, col, dur);
}

void Cylinder(const Vector3& pos, float r, float h, const Color& col, float dur) {
    const Vector3 x(1, 0, 0), z(0, 0, 1), half(0, h / 2, 0);
    Circle(pos + half, r, x, z, col, dur);
    Circle(pos - half, r, x, z, col, dur);
    // Both rings use the same k, so each line joins points directly above each other.
    for (int k = 0; k < kCircleSegments; ++k)
        Line(CirclePoint(pos - half, r, x, z, k), CirclePoint(pos + half, r, x, z, k), col, dur);
}

void Cube(const Vector3& pos, const Vector3& size, const Color& col, float dur) {
    const Vector3 h = size * 0.5f;
    // Bits 0, 1 and 2 of i choose the positive side in x, y and z: corner 5 is (+x, −y, +z).
    // Starting edges only where the bit is clear draws each one once, 8 · 3 / 2 = 12.
    auto corner = [&](int i) {
        return pos + Vector3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
    };
    // Corners i and i ^ bit differ along one axis: each such pair is one edge.
    for (int i = 0; i < 8; ++i)
        for (int bit = 1; bit < 8; bit <<= 1)
            if (!(i & bit)) Line(corner(i), corner(i | bit), col, dur);
}

}  // namespace pl::Dbg
