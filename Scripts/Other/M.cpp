/*
 * Computes scalar math in free functions that keep no state; the one table, the noise permutation,
 * is a compile-time constant. Small private helpers carry the shared rules: half-even rounding,
 * saturating float-to-int conversion, wrapping integer arithmetic and held curve ends. The public
 * functions are layered on them and on each other, so a change to Clamp, Rep or UncLerp reaches
 * the wrapping, easing and noise functions too. Invalid float input mostly comes out as NaN, not
 * as an error. The degree trigonometry converts units and hands over to the Rad forms.
 */
#include "Scripts/Other/M.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace pl::M {

namespace {

// Ties go to the even neighbour; a result of zero keeps the sign of x (Round(-0.5) is -0).
template <class T>
T RoundHalfEven(T x) {
    if (!std::isfinite(x)) return x;
    const T f = std::floor(x);
    const T frac = x - f;  // exact for every finite float or double
    T r;
    // With 2.5, f is 2 and even, so 2 stays; with 3.5, f is 3 and odd, so the result is 4. For
    // -1.5, f is -2, which is kept.
    if (frac > T(0.5)) r = f + 1;
    else if (frac < T(0.5)) r = f;
    else r = std::fmod(f, T(2)) == 0 ? f : f + 1;
    return r == 0 ? std::copysign(T(0), x) : r;
}

// Float to int without undefined behaviour: out-of-range values saturate, NaN gives 0.
int ToInt(double v) {
    if (std::isnan(v)) return 0;
    // Both limits are exact as doubles, so the comparison settles every value that the cast below
    // could not represent.
    if (v >= 2147483647.0) return std::numeric_limits<int>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// Integer arithmetic that wraps like 32-bit hardware instead of overflowing.
int WrapMul(int a, int b) { return static_cast<int>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b)); }
int WrapSub(int a, int b) { return static_cast<int>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }

// Shared shape of Lerp and SmoothStep: the start before t = 0, the end after t = 1.
template <class Curve>
float HeldEnds(float a, float b, float t, Curve curve) {
    // A NaN t fails both tests and reaches the curve, which passes the NaN on.
    if (t < 0) return a;
    if (t > 1) return b;
    return curve(a, b, t);
}

// ---- gradient noise ----
// A fixed permutation of 0..255, built once by a Fisher-Yates shuffle driven by xorshift32,
// so the noise field is the same on every platform and every run.
constexpr std::array<uint8_t, 512> MakePermutation() {
    std::array<uint8_t, 256> p{};
    for (int i = 0; i < 256; ++i) p[i] = static_cast<uint8_t>(i);
    uint32_t s = 0x9E3779B9u;
    for (int i = 255; i > 0; --i) {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        // j falls in 0..i, so an element may stay where it is.
        const int j = static_cast<int>(s % static_cast<uint32_t>(i + 1));
        const uint8_t tmp = p[i];
        p[i] = p[j];
        p[j] = tmp;
    }
    // The table is stored twice so that sums of two indices need no mask: the largest one used,
    // 255 + 255 + 1 = 511, is still inside.
    std::array<uint8_t, 512> twice{};
    for (int i = 0; i < 512; ++i) twice[i] = p[i & 255];
    return twice;
}
constexpr std::array<uint8_t, 512> kPerm = MakePermutation();

// Runs from 0 at t = 0 to 1 at t = 1 with zero first and second derivatives at both ends, which
// hides the seams between cells. Fade(0.5) is 0.5.
float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

// Dot product of the offset with one of eight lattice gradients.
float Grad(int hash, float x, float y) {
    switch (hash & 7) {
        case 0: return x + y;
        case 1: return -x + y;
        case 2: return x - y;
        case 3: return -x - y;
        case 4: return x;
        case 5: return -x;
        case 6: return y;
        default: return -y;
    }
}

// Reduced modulo 256 while still a float, because casting a huge coordinate straight to int would
// be undefined. A floored value of -1 gives -1 + 256 = 255, so the pattern continues across zero.
int LatticeCell(float floored) {
    return static_cast<int>(floored - 256.0f * std::floor(floored / 256.0f)) & 255;
}

// Trial division as the prime helpers define it: 2 .. n/2.
bool TrialDivisionPrime(int n) {
    if (n <= 3) return n > 1;
    // A composite n has a divisor no larger than n / 2, so nothing is missed; a prime n costs
    // about n / 2 divisions.
    for (int i = 2; i <= n / 2; ++i)
        if (n % i == 0) return false;
    return true;
}

}  // namespace

// ---- [temperature] ----
float Ck(float f) { return f + 273.15f; }
float Cf(float f) { return f * 9 / 5 + 32; }
float Kc(float f) { return f - 273.15f; }
// Goes through Celsius: 273.15 K becomes 0, then 32.
float Kf(float f) { return Cf(Kc(f)); }
float Fc(float f) { return (f - 32) * 5 / 9; }
float Fk(float f) { return Ck(Fc(f)); }

// ---- [comparison] ----
bool IsZero(float f, float d) { return std::fabs(f) <= d; }
bool Apx(float a, float b, float d) { return std::fabs(a - b) <= d; }
bool Apx(float a, float b) {
    // The tolerance scales with the larger magnitude: around 1000000 it is about 1. The second
    // term keeps it above zero, since with a strict < the call Apx(0, 0) would otherwise fail.
    return std::fabs(b - a) < Max(0.000001f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8);
}
bool IsBet(float f, float a, float b) { return Min(a, b) <= f && f <= Max(a, b); }
float Dis(float a, float b) { return std::fabs(a - b); }
float Near(float f, float a, float b) { return std::fabs(f - a) < std::fabs(f - b) ? a : b; }
float Abs(float f) { return std::fabs(f); }
int Min(std::span<const int> values) { return detail::Fold(values, detail::Min<int>); }
float Min(std::span<const float> values) { return detail::Fold(values, detail::Min<float>); }
int Max(std::span<const int> values) { return detail::Fold(values, detail::Max<int>); }
float Max(std::span<const float> values) { return detail::Fold(values, detail::Max<float>); }

float PerlinNoise(float x, float y) {
    // NaN or infinity must stop here, before LatticeCell casts it to int.
    if (!std::isfinite(x) || !std::isfinite(y)) return NaN;
    const float fx = std::floor(x), fy = std::floor(y);
    const int xi = LatticeCell(fx), yi = LatticeCell(fy);
    const float dx = x - fx, dy = y - fy;
    const float u = Fade(dx), v = Fade(dy);
    // Hashes the four corners of the cell: the first letter picks the left or right x, the second
    // the lower or upper y.
    const int aa = kPerm[kPerm[xi] + yi], ab = kPerm[kPerm[xi] + yi + 1];
    const int ba = kPerm[kPerm[xi + 1] + yi], bb = kPerm[kPerm[xi + 1] + yi + 1];
    // Each gradient is dotted with the offset from its own corner, hence dx - 1 on the right and
    // dy - 1 above. On a lattice point the weights select a corner whose offset is zero, so the
    // final result there is exactly 0.5.
    const float bottom = UncLerp(Grad(aa, dx, dy), Grad(ba, dx - 1, dy), u);
    const float top = UncLerp(Grad(ab, dx, dy - 1), Grad(bb, dx - 1, dy - 1), u);
    // The raw noise lies in -1..1; the game wants it on 0..1.
    return Clamp01(0.5f + 0.5f * UncLerp(bottom, top, v));
}

// ---- [number theory] ----
int Fibonacci(int n) {
    if (n < 2) return n;
    // Unsigned, so that overflow wraps instead of being undefined. F(46) = 1836311903 is the last
    // value that fits an int; F(47) comes out negative.
    uint32_t prev = 0, cur = 1;
    for (int i = 2; i <= n; ++i) {
        const uint32_t next = prev + cur;
        prev = cur;
        cur = next;
    }
    return static_cast<int>(cur);
}

int GCD(int a, int b) {
    // Work on magnitudes: with negative operands the remainder keeps the dividend's sign
    // and the loop would never end.
    uint32_t x = a < 0 ? 0u - static_cast<uint32_t>(a) : static_cast<uint32_t>(a);
    uint32_t y = b < 0 ? 0u - static_cast<uint32_t>(b) : static_cast<uint32_t>(b);
    // Euclid's algorithm, reducing the larger value until one is zero: 12 and 18 become 12 and 6,
    // then 0 and 6, giving 6. Equal values leave y at 0 and x as the answer.
    while (x != 0 && y != 0) {
        if (x > y) x %= y;
        else y %= x;
    }
    return static_cast<int>(x != 0 ? x : y);
}

int LCM(int a, int b) {
    const int g = GCD(a, b);
    // Happens only when both arguments are 0. Otherwise the result takes the sign of the product:
    // LCM(-4, 6) is -24 / 2 = -12.
    if (g == 0) return 0;
    return WrapMul(a, b) / g;  // g is never -1, so the division cannot overflow
}

int Factorial(int n) {
    int r = 1;
    // 12! is the last factorial that fits; from 34! on, the factors of two push every set bit out
    // and the wrapped value is 0.
    for (int i = 2; i <= n; ++i) r = WrapMul(r, i);
    return r;
}

// Divided as floats: a wrapped factorial can be 0, and an integer division by it would trap.
float Permutation(int n, int k) {
    return static_cast<float>(Factorial(n)) / static_cast<float>(Factorial(WrapSub(n, k)));
}

float Combination(int n, int k) {
    // The divisor is multiplied with wrapping as well. Combination(5, 2) is 120 / (2 * 6) = 10.
    const int divisor = WrapMul(Factorial(k), Factorial(WrapSub(n, k)));
    return static_cast<float>(Factorial(n)) / static_cast<float>(divisor);
}

bool IsPrime(int n) { return TrialDivisionPrime(n); }

int Prime(int n) {
    if (n < 0) return 2;
    // Starts at -1 so that the first prime, 2, brings the count to 0. Prime(3) passes 2, 3 and 5
    // and returns 7.
    int found = -1;
    for (int c = 2;; ++c) {
        if (TrialDivisionPrime(c) && ++found == n) return c;
    }
}

Vector2 QuadraticEquation(float a, float b, float c) {
    // Dividing by a tiny a would blow up the roots, so the equation is solved as b x + c = 0, and
    // its single root goes in the first slot.
    if (std::fabs(a) <= 0.001f) {
        if (std::fabs(b) > 0.001f) return {-c / b, NaN};
        return {NaN, NaN};
    }
    const float d = b * b - 4 * a * c;
    if (d < 0) return {NaN, NaN};
    const float root = std::sqrt(d);
    // The root with +sqrt comes first: x^2 - 3x + 2 gives {2, 1}, while a negative a puts the
    // smaller one first. A zero discriminant gives the same root twice.
    return {(root - b) / (2 * a), (-b - root) / (2 * a)};
}

// ---- [powers] ----
float Pow(float b, float n) { return std::pow(b, n); }
float Pow10(float n) { return std::pow(10.0f, n); }
float Pow2(float n) { return std::pow(2.0f, n); }
float PowNeg1(float n) { return std::pow(-1.0f, n); }
float Exp(float n) { return std::exp(n); }

bool IsPow2(float v) {
    const uint32_t i = static_cast<uint32_t>(ToInt(std::trunc(v)));
    // i & (i - 1) clears the lowest set bit, so nothing remains when there was at most one: 8 & 7
    // is 0, but 6 & 5 is 4.
    return (i & (i - 1)) == 0;
}

int NxtPow2(float v) {
    // Smear the highest set bit of (v - 1) downwards; values <= 0 come out as 0.
    uint32_t i = static_cast<uint32_t>(ToInt(std::trunc(v))) - 1;
    // For 5, i starts as 4 (binary 100), fills up to 7 and the final + 1 gives 8. The earlier
    // subtraction is what lets 8 map to itself and not to 16.
    i |= i >> 1;
    i |= i >> 2;
    i |= i >> 4;
    i |= i >> 8;
    i |= i >> 16;
    return static_cast<int>(i + 1);
}

int CloPow2(float v) {
    const int64_t i = ToInt(std::trunc(v));
    // Read back as unsigned because 2^31 arrives from NxtPow2 as a negative int; the 64-bit type
    // then keeps the differences below from overflowing.
    const int64_t next = static_cast<uint32_t>(NxtPow2(v));
    const int64_t prev = next >> 1;
    // A tie goes up: 5 lies between 4 and 8 and gives 4, but 6 gives 8. An exact power is its own
    // next, at distance 0, and is kept.
    return static_cast<int>(i - prev < next - i ? prev : next);
}

float Sqrt(float x) { return std::sqrt(x); }
// pow gives NaN for a negative base with a fractional exponent, so the root is taken of the
// magnitude and the sign restored.
float Cbrt(float x) { return x >= 0 ? std::pow(x, 0.33333334f) : -std::pow(-x, 0.33333334f); }
float NthRoot(float x, int n) {
    const float inv = 1.0f / static_cast<float>(n);
    // Only an odd root of a negative number is real here; for an even n the pow below returns NaN.
    if (x < 0 && n % 2 == 1) return -std::pow(-x, inv);
    return std::pow(x, inv);
}
float Log(float x, float b) { return std::log(x) / std::log(b); }
float Lb(float x) { return std::log2(x); }
float Ln(float x) { return std::log(x); }
float Lg(float x) { return std::log10(x); }

// ---- [rounding] ----
float Round(float x) { return RoundHalfEven(x); }
int RoundInt(float f) { return ToInt(RoundHalfEven(static_cast<double>(f))); }
float Floor(float x) { return std::floor(x); }
float Ceil(float x) { return std::ceil(x); }
int FloorInt(float x) { return ToInt(Floor(x)); }
int CeilInt(float x) { return ToInt(Ceil(x)); }
float Truncate(float x) { return x >= 0 ? std::floor(x) : std::ceil(x); }
int TruncateInt(float x) { return ToInt(Truncate(x)); }
float Sgn(float x) { return x >= 0 ? std::ceil(x) : std::floor(x); }
int SgnInt(float x) { return ToInt(Sgn(x)); }
// Shifts the grid so that c sits at zero, counts in steps of b, then shifts back: BaseRound(7, 5,
// 1) rounds 1.2 to 1 and returns 6. A step of 0 gives NaN.
float BaseRound(float x, float b, float c) { return Round((x - c) / b) * b + c; }
float BaseFloor(float x, float b, float c) { return Floor((x - c) / b) * b + c; }
float BaseCeil(float x, float b, float c) { return Ceil((x - c) / b) * b + c; }

// ---- [clamping] ----
float Clamp(float f) { return Clamp(f, -1.0f, 1.0f); }
float ClampN(float f, float n) { return Clamp(f, 0.0f, n); }
float Clamp01(float f) { return Clamp(f, 0.0f, 1.0f); }
// Needs n of at least 1 for the result to be a valid index.
int ClampIdx(int idx, int n) {
    if (idx < 0) return 0;
    if (idx > n - 1) return n - 1;
    return idx;
}

// ---- [wrapping] ----
float Rep(float f, float n) {
    // floor, unlike truncation, makes negative values wrap upwards: for f = -1 and n = 5 it gives
    // -1, so r is -1 + 5 = 4.
    const float r = f - std::floor(f / n) * n;
    // Rounding can push r a hair past either end; keep it inside the period.
    return n >= 0 ? Clamp(r, 0.0f, n) : Clamp(r, n, 0.0f);
}
// Rep(190, -180, 180) wraps 370 to 10 and returns -170.
float Rep(float f, float a, float b) { return Rep(f - a, b - a) + a; }
// Goes through float, which represents integers exactly only up to 16777216 in magnitude.
int RepIdx(int idx, int n) { return TruncateInt(Rep(static_cast<float>(idx), static_cast<float>(n))); }

float PingPong(float f, float n) {
    if (n < 0) return -PingPong(-f, -n);
    // One full period is there and back, 2n long. PingPong(7, 5) has r = 7, two past the turning
    // point, and returns 5 - 2 = 3.
    const float r = Rep(f, 2 * n);
    return n - std::fabs(r - n);
}
float PingPong(float f, float a, float b) { return PingPong(f - a, b - a) + a; }

// ---- [interpolation] ----
float Lerp(float a, float b, float t) { return HeldEnds(a, b, t, UncLerp); }
float UncLerp(float a, float b, float t) { return (b - a) * t + a; }
float InvLerp(float a, float b, float t) {
    // The limits swap roles on a descending span: from a = 10 to b = 0, a t of 12 lies before the
    // start and gives 0. When a equals b, t at that same value divides 0 by 0 and gives NaN.
    if (a < b) {
        if (t < a) return 0;
        if (t > b) return 1;
    } else {
        if (t < b) return 1;
        if (t > a) return 0;
    }
    return InvUncLerp(a, b, t);
}
float InvUncLerp(float a, float b, float t) { return (t - a) / (b - a); }
float SmoothStep(float a, float b, float t) { return HeldEnds(a, b, t, UncSmoothStep); }
// The slope is zero at both ends; a quarter of the way in t, only 0.15625 of the distance is
// covered.
float UncSmoothStep(float a, float b, float t) { return (b - a) * t * t * (3 - 2 * t) + a; }
float SuperLerp(float a, float b, float a2, float b2, float t) {
    // The span may run downwards, but Clamp needs its bounds in ascending order, hence Min and
    // Max.
    return UncSuperLerp(a, b, a2, b2, Clamp(t, Min(a2, b2), Max(a2, b2)));
}
float UncSuperLerp(float a, float b, float a2, float b2, float t) {
    return (b - a) * (t - a2) / (b2 - a2) + a;
}
float Remap(float f, float a, float b, float a2, float b2) { return (f - a) / (b - a) * (b2 - a2) + a2; }
float Move(float a, float b, float d) {
    // Lands exactly on b when the step would reach or pass it: Move(0, 2, 3) is 2. A negative d
    // steps away from b.
    if (d >= std::fabs(b - a)) return b;
    return b - a >= 0 ? a + d : a - d;
}
float DegLerp(float t, std::span<const float> values) { return detail::BezierPoint(t, values); }
float Sinerp(float a, float b, float t) { return (b - a) * std::sin(t * PI * 0.5f) + a; }
float Coserp(float a, float b, float t) { return (b - a) * (1 - std::cos(t * PI * 0.5f)) + a; }
float SinLerp(float a, float b, float t) { return (b - a) * std::sin(t * PI) + a; }
float Berp(float a, float b, float t) {
    // Without the clamp, t > 1 would give pow a negative base and the result would be NaN.
    t = Clamp01(t);
    const float s = std::sin(t * PI * (0.2f + 2.5f * t * t * t));
    // At t = 0 both s and t are 0, giving a; at t = 1 the power term vanishes and k is 1, giving
    // b.
    const float k = (s * std::pow(1 - t, 2.2f) + t) * (1 + 1.2f * (1 - t));
    return (b - a) * k + a;
}
float Bounce(float a, float b, float t) {
    // The factor 1 - t damps the swings and is 0 at t = 1, so the curve ends on a, not on b; fabs
    // folds each downward swing up. t is not limited here.
    return (b - a) * std::fabs((1 - t) * std::sin(6.2831855f * (t + 1) * (t + 1))) + a;
}

// ---- [trigonometry] ----
float RadSin(float f) { return std::sin(f); }
float RadCos(float f) { return std::cos(f); }
float RadTan(float f) { return std::tan(f); }
float RadCsc(float f) { return 1 / std::sin(f); }
float RadSec(float f) { return 1 / std::cos(f); }
float RadCot(float f) { return 1 / std::tan(f); }
float RadAsin(float f) { return std::asin(f); }
float RadAcos(float f) { return std::acos(f); }
float RadAtan(float f) { return std::atan(f); }
// The inverse reciprocal functions use asec(f) = acos(1 / f) and its counterparts; for asin and
// acos an |f| below 1 is out of domain and gives NaN.
float RadAcsc(float f) { return std::asin(1 / f); }
float RadAsec(float f) { return std::acos(1 / f); }
// Results lie between -PI/2 and PI/2 and jump at f = 0: an input of -1 gives -PI/4, not 3 PI/4.
float RadAcot(float f) { return std::atan(1 / f); }
float RadAtan2(float y, float x) { return std::atan2(y, x); }

float Sin(float f) { return RadSin(f * DegRad); }
// No float is exactly a quarter turn in radians, so Cos(90) is tiny but not zero, and Tan(90) is
// huge but finite.
float Cos(float f) { return RadCos(f * DegRad); }
float Tan(float f) { return RadTan(f * DegRad); }
float Csc(float f) { return RadCsc(f * DegRad); }
float Sec(float f) { return RadSec(f * DegRad); }
float Cot(float f) { return RadCot(f * DegRad); }
float Asin(float f) { return RadAsin(f) * RadDeg; }
float Acos(float f) { return RadAcos(f) * RadDeg; }
float Atan(float f) { return RadAtan(f) * RadDeg; }
float Acsc(float f) { return RadAcsc(f) * RadDeg; }
float Asec(float f) { return RadAsec(f) * RadDeg; }
float Acot(float f) { return RadAcot(f) * RadDeg; }
// Takes y first and uses both signs to find the quadrant: Atan2(1, -1) is 135, where Atan(1 / -1)
// would give -45.
float Atan2(float y, float x) { return RadAtan2(y, x) * RadDeg; }

}  // namespace pl::M
