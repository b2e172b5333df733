/*
 * Turns the raw 32-bit outputs of one generator into numbers, colours, points and rotations. Next
 * is the one place that draws; Below builds integers on it, Val builds floats, and the other
 * helpers are made from those two. Seed restarts the same generator, so an added, dropped or
 * reordered draw in one helper shifts what later calls return for a given seed.
 */
#include "Scripts/Other/Rnd.h"

#include "Scripts/Other/Tools/VectorColorQuaternion/Col.h"

#include <cmath>
#include <random>

namespace pl::Rnd {

namespace {

std::mt19937& Gen() {
    // Built on first use, so a call to Seed before that still constructs it from random_device and
    // then overwrites that state.
    static std::mt19937 gen{std::random_device{}()};
    return gen;
}

uint32_t Next() { return static_cast<uint32_t>(Gen()()); }

// Uniform on [0, span) for span >= 1 (Lemire's method: the low word of the 64-bit product
// decides whether a draw falls into the short, biased slice and must be repeated).
uint32_t Below(uint32_t span) {
    uint64_t m = static_cast<uint64_t>(Next()) * span;
    uint32_t low = static_cast<uint32_t>(m);
    // The threshold is smaller than span, so a low word of span or more can be accepted without
    // paying for the modulo.
    if (low < span) {
        // 0u - span wraps to 2^32 - span, which makes this 2^32 mod span in 32-bit arithmetic. For
        // span 6 it is 4, so the draw 0x80000000 (product 3 * 2^32, low word 0) is repeated.
        const uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            m = static_cast<uint64_t>(Next()) * span;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<uint32_t>(m >> 32);
}

constexpr float kTwoPi = 2 * M::PI;

}  // namespace

void Seed(uint32_t seed) { Gen().seed(seed); }

namespace detail {
int RngInt(int a, int b) {
    if (a == b) return a;
    // Spans are taken in unsigned arithmetic so that the full int range works.
    if (a < b) return static_cast<int>(static_cast<uint32_t>(a) + Below(static_cast<uint32_t>(b) - static_cast<uint32_t>(a)));
    // Rng(5, 2) has span 3 and gives 2 + 1 + 0..2, that is 3..5.
    return static_cast<int>(static_cast<uint32_t>(b) + 1u + Below(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)));
}
}  // namespace detail

// 24 bits fit a float exactly, so the conversion does not round.
float Val() { return static_cast<float>(Next() >> 8) / 16777215.0f; }
int ValI() { return Rng(0, 2); }
float Val1() { return Rng(-1.0f, 1.0f); }
int Val1I() { return Rng(-1, 2); }
int Sign() { return Val() < 0.5f ? -1 : 1; }
bool Bool() { return Val() < 0.5f; }
float Ang() { return Val() * 360; }

Color Col() {
    const float r = Val();
    const float g = Val();
    const float b = Val();
    return {r, g, b, 1};
}

Color ColA() { return ColHSV(0, 1, 0, 1, 0, 1, 1, 1); }

Vector2 InUnitCircle() {
    const float angle = Val() * kTwoPi;
    const float radius = std::sqrt(Val());  // the square root spreads points evenly over the area
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

Vector2 OnUnitCircle() {
    // The radius is divided out again but its draw still counts, so a call uses two outputs.
    const Vector2 p = InUnitCircle();
    const float len = glm::length(p);
    return len <= 0.00001f ? Vector2(0, 0) : p / len;
}

Vector3 OnUnitSphere() {
    // Bands of equal height on a sphere have equal area, so an even height gives evenly spread
    // points.
    const float z = Val1();
    const float angle = Val() * kTwoPi;
    const float ring = std::sqrt(M::Max(0.0f, 1 - z * z));
    return {ring * std::cos(angle), ring * std::sin(angle), z};
}

Vector3 InUnitSphere() {
    const Vector3 dir = OnUnitSphere();
    return dir * std::cbrt(Val());  // the cube root spreads points evenly over the volume
}

Quaternion Rot() {
    const float x = Ang();
    const float y = Ang();
    const float z = Ang();
    return EulerToQuat({x, y, z});
}

Quaternion RotUniform() {
    // Shoemake's subgroup method.
    const float u1 = Val();
    // Separate statements fix the draw order; the order of constructor arguments in parentheses is
    // unspecified.
    const float u2 = Val() * kTwoPi;
    const float u3 = Val() * kTwoPi;
    const float a = std::sqrt(1 - u1), b = std::sqrt(u1);
    return glm::normalize(Quaternion(b * std::cos(u3), a * std::sin(u2), a * std::cos(u2), b * std::sin(u3)));
}

float N(float n) { return Val() * n; }
bool P(float p) { return Val() < p; }

float Rng(float a, float b) {
    const float t = Val();
    // This form hits a at t = 0 and b at t = 1 exactly; the clamp keeps rounding inside.
    return M::Clamp(a * (1 - t) + b * t, M::Min(a, b), M::Max(a, b));
}

int RngIn(int a, int b) { return Rng(a, b + 1); }
// For n = 0 this is 0 without a draw, which List's at() then rejects on an empty list.
int Idx(int n) { return Rng(0, n); }

int Idx(int n, int i) {
    const int excluded = i >= 0 ? i : n - 1;
    if (n < 2) return 0;
    // Ends because n >= 2 leaves at least one other index; the number of draws varies.
    for (;;) {
        const int r = Rng(0, n);
        if (r != excluded) return r;
    }
}

float Select(float a, float b) { return Select(0.5f, a, b); }
float Select(float p, float a, float b) { return Val() < p ? a : b; }

Vector3 Pos(const Vector3& a, const Vector3& b) {
    // Sorting the ends gives the same point for the same draws whichever corner comes first.
    const float x = Rng(M::Min(a.x, b.x), M::Max(a.x, b.x));
    const float y = Rng(M::Min(a.y, b.y), M::Max(a.y, b.y));
    const float z = Rng(M::Min(a.z, b.z), M::Max(a.z, b.z));
    return {x, y, z};
}

Color ColHSV(float hMin, float hMax, float sMin, float sMax, float vMin, float vMax, float aMin, float aMax) {
    const float h = Rng(hMin, hMax);
    const float s = Rng(sMin, sMax);
    const float v = Rng(vMin, vMax);
    const float a = Rng(aMin, aMax);
    Color c = ::pl::Col::HsvRgb(h, s, v, true);
    c.a = a;
    return c;
}

Color ColHSV(float hMin, float hMax, float sMin, float sMax, float vMin, float vMax) {
    // The fixed alpha 1..1 still draws a value, so the shorter overloads also use four draws.
    return ColHSV(hMin, hMax, sMin, sMax, vMin, vMax, 1, 1);
}
Color ColHSV(float hMin, float hMax, float sMin, float sMax) { return ColHSV(hMin, hMax, sMin, sMax, 0, 1); }
Color ColHSV(float hMin, float hMax) { return ColHSV(hMin, hMax, 0, 1); }

}  // namespace pl::Rnd
