/*
 * Computes curve points by pure functions that share no state. The Bézier forms nest linear
 * interpolations. The list spline slides a window of four control points along its input, joins
 * the spans and, on request, passes the result to PntsSameDisBetPnts for even spacing.
 */
#include "Scripts/Other/Crv.h"

#include <stdexcept>

#include "Scripts/Other/Extentions/ExtensionList.h"
#include "Scripts/Other/Tools/VectorColorQuaternion/V3.h"

namespace pl::Crv {

// An empty list or a single point has length 0.
float PntsDis(std::span<const Vector3> points) {
    float sum = 0;
    for (size_t i = 1; i < points.size(); ++i) sum += V3::Dis(points[i - 1], points[i]);
    return sum;
}

Vector3 QuadraticCurve(const Vector3& a, const Vector3& b, const Vector3& c, float t) {
    return V3::Lerp(V3::Lerp(a, b, t), V3::Lerp(b, c, t), t);
}

Vector3 CubicCurve(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, float t) {
    return V3::Lerp(QuadraticCurve(a, b, c, t), QuadraticCurve(b, c, d, t), t);
}

// A cubic in t whose coefficients make the curve meet its inner points: t = 0 leaves 0.5 · 2 · p1
// = p1, and at t = 1 the terms add up to p2. The slope at p1 is (p2 − p0) / 2, so neighbouring
// spans join smoothly. Unlike in the Bézier functions, t is not limited.
Vector3 GetCatmullRomPosition(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float t) {
    const Vector3 a = 2.0f * p1;
    const Vector3 b = p2 - p0;
    const Vector3 c = 2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3;
    const Vector3 d = -p0 + 3.0f * p1 - 3.0f * p2 + p3;
    return 0.5f * (a + b * t + c * (t * t) + d * (t * t * t));
}

std::vector<Vector3> CatmullRomSpline(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3,
                                      int smt, bool isStaIn, bool isEndIn) {
    std::vector<Vector3> out;
    if (isStaIn) out.push_back(p1);
    // With smt = 5 this adds t = 0.2, 0.4, 0.6 and 0.8. The ends are copied instead of evaluated,
    // so they are exact.
    for (int i = 1; i < smt; ++i)
        out.push_back(GetCatmullRomPosition(p0, p1, p2, p3, static_cast<float>(i) / static_cast<float>(smt)));
    if (isEndIn) out.push_back(p2);
    return out;
}

std::vector<Vector3> CatmullRomSpline(std::span<const Vector3> points, int smt, float spc, bool isLoop) {
    std::vector<Vector3> out;
    const int count = static_cast<int>(points.size());
    // Adds the span from point k + 1 to point k + 2. Its end is always included, so only an open
    // curve's first span also needs its start; otherwise joints would appear twice.
    auto append = [&](int k, bool isStaIn) {
        const std::vector<Vector3> span = CatmullRomSpline(
            ExtensionList::RepIdx(points, k), ExtensionList::RepIdx(points, k + 1), ExtensionList::RepIdx(points, k + 2),
            ExtensionList::RepIdx(points, k + 3), smt, isStaIn, true);
        out.insert(out.end(), span.begin(), span.end());
    };
    if (isLoop) {
        // Four points give k = −1 … 2, the spans 0→1, 1→2, 2→3 and 3→0, which relies on RepIdx
        // wrapping indices at both ends.
        for (int k = -1; k <= count - 2; ++k) append(k, false);
    } else {
        for (int k = 0; k <= count - 4; ++k) append(k, k == 0);
    }
    return spc > 0.01f ? PntsSameDisBetPnts(out, spc) : out;
}

std::vector<Vector3> PntsSameDisBetPnts(std::span<const Vector3> points, float dis) {
    if (points.empty()) return {};
    // Written as a negation so that NaN is refused too. An empty list has already returned,
    // whatever dis is.
    if (!(dis > 0)) throw std::invalid_argument("PntsSameDisBetPnts: the step must be positive");
    std::vector<Vector3> out;
    Vector3 cur = points.front();
    out.push_back(cur);
    for (const Vector3& p : points.subspan(1)) {
        // What is left of a segment carries over to the next. For 0, 2.5, 5 on a line and dis = 1,
        // the steps give 0, 1, 2, then 3, 4, and the last point 5 is added after the loop.
        while (V3::Dis(cur, p) > dis) {
            const Vector3 next = V3::Move(cur, p, dis);
            if (next == cur) break;  // a step below the float spacing here would never arrive
            cur = next;
            out.push_back(cur);
        }
    }
    out.push_back(points.back());
    return out;
}

}  // namespace pl::Crv
