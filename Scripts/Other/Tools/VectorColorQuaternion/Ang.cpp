#include "Scripts/Other/Tools/VectorColorQuaternion/Ang.h"

#include "Scripts/Other/M.h"

#include <cmath>

namespace pl::Ang {

float Dis(float a, float b) {
    const float r = M::Rep(b - a, 360.0f);
    return r > 180 ? r - 360 : r;
}

float Rep(float f, float a, bool cw) { return M::Rep(f, a, cw ? a + 360 : a - 360); }

bool IsNear(float a, float b, bool cw) { return std::fabs(Rep(b, a, cw) - a) < 180; }

bool IsBet(float f, float a, float b, bool cw) {
    const float bw = Rep(b, a, cw);
    const bool inside = M::IsBet(Rep(f, a, cw), a, bw);
    // Past half a turn the wrapped span is the long arc: the short one is everything else.
    return std::fabs(a - bw) < 180 ? inside : !inside;
}

// Wraps in the direction of the short way from a to b, so both ends count as inside whichever
// order they come in. (Comparing signed differences instead would take angles just past b,
// such as 30 for the arc 350..20, as inside.)
bool IsBet(float f, float a, float b) { return IsBet(f, a, b, Dis(a, b) >= 0); }

float Clamp(float f, float a, float b) {
    const float bw = M::Rep(b, a, a + 360);
    if (std::fabs(a - bw) < 180) return M::Clamp(M::Rep(f, a, a + 360), a, bw);
    return M::Clamp(M::Rep(f, b, b + 360), b, M::Rep(a, b, b + 360));
}

float Lerp(float a, float b, float t) { return a + Dis(a, b) * M::Clamp01(t); }
float Lerp(float a, float b, float t, bool cw) { return M::Lerp(a, Rep(b, a, cw), t); }

float Move(float a, float b, float d) {
    const float diff = Dis(a, b);
    if (std::fabs(diff) < d) return b;
    return M::Move(a, a + diff, d);
}
float Move(float a, float b, float d, bool cw) { return M::Move(a, Rep(b, a, cw), d); }

float EngineOrReal(float ang, bool isEngine) {
    if (!isEngine) return M::Rep(ang, 360.0f);
    return M::Rep(540 - M::Rep(ang + 90, 0, 360), 360.0f);
}

float LookDown(const Vector3& a, const Vector3& b, bool isEngine) {
    return EngineOrReal(M::Atan2(b.z - a.z, b.x - a.x), isEngine);
}

float LookForward(const Vector3& a, const Vector3& b, bool isEngine) {
    return EngineOrReal(M::Atan2(b.y - a.y, b.x - a.x), isEngine);
}

Vector3 V3(float r, float ang) { return {r * M::Cos(ang), 0, r * M::Sin(ang)}; }

}  // namespace pl::Ang
