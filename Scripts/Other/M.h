// M: scalar math on 32-bit floats and ints for the game and its utility library.
// Constants and unit conversions, tolerant comparisons, number theory, powers and roots,
// rounding (ties go to the even neighbour), clamping, periodic wrapping, interpolation and
// easing, trigonometry in degrees (and radians under the Rad prefix). Everything is pure.
//
// Sections: [constants] [temperature] [comparison] [number theory] [powers] [rounding]
//           [clamping] [wrapping] [interpolation] [trigonometry]
#pragma once

#include "engine/core/Math.h"

#include <concepts>
#include <limits>
#include <span>
#include <vector>

namespace pl::M {

// The int forms are templates taken only when every argument is an integer (converted to
// 32-bit int); as soon as one argument is a float the float form is taken, so Clamp(0.5f, 0, 1)
// never truncates without a word.
template <class T>
concept Int = std::integral<T>;

// ---- [constants] ----
inline constexpr float PI = 3.1415927f;
inline constexpr float e = 2.7182817f;
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();  // 1.4E-45
inline constexpr float MaxVal = std::numeric_limits<float>::max();
inline constexpr float MinVal = -std::numeric_limits<float>::max();
inline constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
inline constexpr float NegInf = -std::numeric_limits<float>::infinity();
inline constexpr float PosInf = std::numeric_limits<float>::infinity();
inline constexpr float GoldenRatio = 1.618034f;
inline constexpr float Sqrt2 = 1.4142135f, Sqrt3 = 1.7320508f, Sqrt5 = 2.236068f;
inline constexpr float Sqrt6 = 2.4494898f, Sqrt7 = 2.6457512f, Sqrt8 = 2.828427f;
inline constexpr float DegRad = 0.017453292f;  // radians per degree
inline constexpr float RadDeg = 57.29578f;     // degrees per radian
inline constexpr float KmMi = 0.6213712f, MiKm = 1.609344f;
inline constexpr float MFt = 3.28084f, FtM = 0.3048f;
inline constexpr float CmIn = 0.39370078f, InCm = 2.54f;
inline constexpr float KgLbs = 2.2046225f, LbsKg = 0.45359236f;
inline constexpr float LOz = 33.814022f, OzL = 0.02957353f;

namespace detail {
template <class T>
constexpr T Min(T a, T b) { return a < b ? a : b; }
template <class T>
constexpr T Max(T a, T b) { return a > b ? a : b; }
// The lower bound is tested first, so with a > b the result is a.
template <class T>
constexpr T Clamp(T f, T a, T b) { return f < a ? a : (f > b ? b : f); }
// Fold of an array; an empty array gives 0.
template <class T, class Pick>
T Fold(std::span<const T> values, Pick pick) {
    if (values.empty()) return T(0);
    T r = values[0];
    for (const T& v : values.subspan(1)) r = pick(r, v);
    return r;
}

// Bezier point by repeated interpolation of neighbours (de Casteljau). Before the start
// (t < 0) every pair gives its first value, after the end (t > 1) its second, so the curve
// stops at the first and last control values. An empty list gives the zero value.
template <class T>
T BezierPoint(float t, std::span<const T> values) {
    if (values.empty()) return T(0);
    std::vector<T> w(values.begin(), values.end());
    for (std::size_t n = w.size(); n > 1; --n) {
        for (std::size_t i = 0; i + 1 < n; ++i) {
            if (t < 0) continue;  // w[i] stays the first of the pair
            w[i] = t > 1 ? w[i + 1] : w[i] + (w[i + 1] - w[i]) * t;
        }
    }
    return w[0];
}
}  // namespace detail

// ---- [temperature] ----
float Ck(float f);  // Celsius -> Kelvin
float Cf(float f);  // Celsius -> Fahrenheit
float Kc(float f);  // Kelvin -> Celsius
float Kf(float f);  // Kelvin -> Fahrenheit
float Fc(float f);  // Fahrenheit -> Celsius
float Fk(float f);  // Fahrenheit -> Kelvin

// ---- [comparison] ----
bool IsZero(float f, float d);            // |f| <= d
bool Apx(float a, float b, float d);      // |a - b| <= d
bool Apx(float a, float b);               // equal up to a relative 1e-6 (and a few ulps near 0)
bool IsBet(float f, float a, float b);    // between a and b, bounds in either order, ends included
float Dis(float a, float b);              // |a - b|
float Near(float f, float a, float b);    // the closer of a and b; a tie gives b
float Abs(float f);
inline float Min(float a, float b) { return detail::Min(a, b); }
inline float Max(float a, float b) { return detail::Max(a, b); }
template <Int A, Int B>
int Min(A a, B b) { return detail::Min(static_cast<int>(a), static_cast<int>(b)); }
template <Int A, Int B>
int Max(A a, B b) { return detail::Max(static_cast<int>(a), static_cast<int>(b)); }
int Min(std::span<const int> values);      // empty: 0
float Min(std::span<const float> values);  // empty: 0
int Max(std::span<const int> values);
float Max(std::span<const float> values);
// Two-dimensional gradient noise, about 0.5 on average, within 0..1, period 256 on both axes.
float PerlinNoise(float x, float y);

// ---- [number theory] 32-bit integers, wrapping on overflow ----
int Fibonacci(int n);        // F(0) = 0, F(1) = 1; n < 2 gives n
int GCD(int a, int b);       // GCD(0, b) = |b|
int LCM(int a, int b);       // a * b / GCD; 0 when GCD is 0
int Factorial(int n);        // 1 for n <= 1
float Permutation(int n, int k);
float Combination(int n, int k);
bool IsPrime(int n);
int Prime(int n);            // the n-th prime counting from 0; n < 0 gives 2
// Roots of a x^2 + b x + c = 0; NaN marks a missing root. |a| <= 0.001 is treated as linear.
Vector2 QuadraticEquation(float a, float b, float c);

// ---- [powers] ----
float Pow(float b, float n);
float Pow10(float n);
float Pow2(float n);
float PowNeg1(float n);  // NaN for a non-integer n
float Exp(float n);
bool IsPow2(float v);    // v truncated; 0 counts as a power of two
int CloPow2(float v);    // nearest power of two to trunc(v)
int NxtPow2(float v);    // smallest power of two >= trunc(v); 0 for trunc(v) <= 0
float Sqrt(float x);
float Cbrt(float x);
float NthRoot(float x, int n);
float Log(float x, float b);
float Lb(float x);
float Ln(float x);
float Lg(float x);

// ---- [rounding] ----
// Round and RoundInt send a tie to the even neighbour: 0.5 -> 0, 1.5 -> 2, 2.5 -> 2, -2.5 -> -2.
// The *Int forms saturate at the int range; NaN gives 0.
float Round(float x);
int RoundInt(float f);  // rounds in double precision
float Floor(float x);
float Ceil(float x);
int FloorInt(float x);
int CeilInt(float x);
float Truncate(float x);  // toward zero
int TruncateInt(float x);
float Sgn(float x);       // away from zero: 2.3 -> 3, -2.3 -> -3
int SgnInt(float x);
// Nearest point (floor, ceiling) of the grid of step b through c.
float BaseRound(float x, float b, float c = 0);
float BaseFloor(float x, float b, float c = 0);
float BaseCeil(float x, float b, float c = 0);

// ---- [clamping] ----
inline float Clamp(float f, float a, float b) { return detail::Clamp(f, a, b); }
template <Int F, Int A, Int B>
int Clamp(F f, A a, B b) {
    return detail::Clamp(static_cast<int>(f), static_cast<int>(a), static_cast<int>(b));
}
float Clamp(float f);             // -1..1
float ClampN(float f, float n);   // 0..n
float Clamp01(float f);           // 0..1
int ClampIdx(int idx, int n);     // 0..n-1

// ---- [wrapping] ----
float Rep(float f, float n);            // into 0..n (n >= 0) or n..0 (n < 0); Rep(f, 0) is NaN
float Rep(float f, float a, float b);   // into the span from a to b
int RepIdx(int idx, int n);             // wrapped index: RepIdx(-1, 5) = 4
float PingPong(float f, float n);       // back and forth between 0 and n
float PingPong(float f, float a, float b);

// ---- [interpolation] a start, b end, t parameter ----
float Lerp(float a, float b, float t);            // a before t = 0, b after t = 1
float UncLerp(float a, float b, float t);
float InvLerp(float a, float b, float t);         // parameter of t, limited to 0..1
float InvUncLerp(float a, float b, float t);
float SmoothStep(float a, float b, float t);      // a before t = 0, b after t = 1
float UncSmoothStep(float a, float b, float t);
// Maps t from the span a2..b2 onto a..b; the clamped form first limits t to that span.
float SuperLerp(float a, float b, float a2, float b2, float t);
float UncSuperLerp(float a, float b, float a2, float b2, float t);
// Maps f from a..b onto a2..b2, unclamped (note the order differs from SuperLerp).
float Remap(float f, float a, float b, float a2, float b2);
float Move(float a, float b, float d);            // a stepped toward b by at most d
float DegLerp(float t, std::span<const float> values);  // Bezier point; empty: 0
float Sinerp(float a, float b, float t);          // eases out
float Coserp(float a, float b, float t);          // eases in
float SinLerp(float a, float b, float t);         // a -> b at t = 0.5 -> a at t = 1
float Berp(float a, float b, float t);            // overshoots, then settles on b
float Bounce(float a, float b, float t);

// ---- [trigonometry] degrees in, degrees out ----
float Sin(float f);
float Cos(float f);
float Tan(float f);
float Csc(float f);
float Sec(float f);
float Cot(float f);
float Asin(float f);
float Acos(float f);
float Atan(float f);
float Acsc(float f);
float Asec(float f);
float Acot(float f);
float Atan2(float y, float x);
// The same in radians.
float RadSin(float f);
float RadCos(float f);
float RadTan(float f);
float RadCsc(float f);
float RadSec(float f);
float RadCot(float f);
float RadAsin(float f);
float RadAcos(float f);
float RadAtan(float f);
float RadAcsc(float f);
float RadAsec(float f);
float RadAcot(float f);
float RadAtan2(float y, float x);

}  // namespace pl::M
