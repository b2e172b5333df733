/*
 * Checks the scalar helpers of M against worked values, with most of the weight on edges: ties,
 * negative input, reversed ranges, overflow and NaN. Float results mostly go through tables of
 * small functions and one shared checker that treats an expected NaN apart. Integer and boolean
 * results are compared exactly. The tests share no state, so they can run in any order.
 */
#include "Scripts/Other/M.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <vector>

using namespace pl;

namespace {

// Holds the call and not its result, so the helper runs inside the checker.
struct FloatCase {
    const char* what;
    std::function<float()> got;
    float want;
};

// NaN compares unequal to everything, itself included, so a wanted NaN needs its own test; a
// tolerance check on it would fail even for the right answer.
void ExpectCases(const std::vector<FloatCase>& cases, float tol = 1e-5f) {
    for (const FloatCase& c : cases) {
        const float got = c.got();
        if (std::isnan(c.want)) {
            EXPECT_TRUE(std::isnan(got)) << c.what << " gave " << got;
        } else {
            EXPECT_NEAR(got, c.want, tol) << c.what;
        }
    }
}

}  // namespace

TEST(MathHelpers, RoundingSendsTiesToEvenAndKeepsSignOfZero) {
    // Sgn rounds away from zero, so 2.3 gives 3 and -0.1 gives -1. BaseRound works on multiples of
    // its base: 12.5 / 5 = 2.5 ties to the even 2, hence 10. The third argument of BaseFloor and
    // BaseCeil shifts that grid, so with 1 the neighbours of 7 are 6 and 11.
    ExpectCases({
        {"Round(0.5)", [] { return M::Round(0.5f); }, 0},
        {"Round(1.5)", [] { return M::Round(1.5f); }, 2},
        {"Round(2.5)", [] { return M::Round(2.5f); }, 2},
        {"Round(3.5)", [] { return M::Round(3.5f); }, 4},
        {"Round(-2.5)", [] { return M::Round(-2.5f); }, -2},
        {"Round(-1.5)", [] { return M::Round(-1.5f); }, -2},
        {"Round(2.4)", [] { return M::Round(2.4f); }, 2},
        {"Round(2.6)", [] { return M::Round(2.6f); }, 3},
        {"Sgn(-0.1)", [] { return M::Sgn(-0.1f); }, -1},
        {"Sgn(2.3)", [] { return M::Sgn(2.3f); }, 3},
        {"Sgn(-2.3)", [] { return M::Sgn(-2.3f); }, -3},
        {"Truncate(2.7)", [] { return M::Truncate(2.7f); }, 2},
        {"Truncate(-2.7)", [] { return M::Truncate(-2.7f); }, -2},
        {"BaseRound(7, 5)", [] { return M::BaseRound(7, 5); }, 5},
        {"BaseRound(8, 5)", [] { return M::BaseRound(8, 5); }, 10},
        {"BaseRound(12.5, 5) tie", [] { return M::BaseRound(12.5f, 5); }, 10},
        {"BaseFloor(7, 5, 1)", [] { return M::BaseFloor(7, 5, 1); }, 6},
        {"BaseCeil(7, 5, 1)", [] { return M::BaseCeil(7, 5, 1); }, 11},
    });
    // Zero results keep the sign of their input.
    EXPECT_TRUE(std::signbit(M::Round(-0.5f)));
    // The sign bit has to be read directly, because -0 and 0 compare equal.
    EXPECT_TRUE(std::signbit(M::Round(-0.2f)));
    EXPECT_FALSE(std::signbit(M::Round(0.5f)));
    EXPECT_TRUE(std::signbit(M::Truncate(-0.9f)));
    EXPECT_EQ(M::Truncate(-0.9f), 0.0f);

    struct IntCase { const char* what; int got; int want; };
    // Values beyond the int range stop at its ends and NaN becomes 0, where a bare cast would be
    // undefined behaviour.
    const IntCase ints[] = {
        {"RoundInt(2.5)", M::RoundInt(2.5f), 2},
        {"RoundInt(3.5)", M::RoundInt(3.5f), 4},
        {"RoundInt(-2.5)", M::RoundInt(-2.5f), -2},
        {"FloorInt(-0.5)", M::FloorInt(-0.5f), -1},
        {"CeilInt(-0.5)", M::CeilInt(-0.5f), 0},
        {"TruncateInt(-1.9)", M::TruncateInt(-1.9f), -1},
        {"SgnInt(-1.1)", M::SgnInt(-1.1f), -2},
        {"RoundInt(1e10) saturates", M::RoundInt(1e10f), INT_MAX},
        {"FloorInt(-1e10) saturates", M::FloorInt(-1e10f), INT_MIN},
        {"RoundInt(NaN)", M::RoundInt(M::NaN), 0},
    };
    for (const IntCase& c : ints) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(MathHelpers, RepeatAndPingPongWrapIntoTheirPeriod) {
    // Rep takes away whole periods by rounding the quotient down: 5 / -4 goes down to -2, and 5 -
    // 8 = -3, so the result has the sign of the period. PingPong runs up and back over twice the
    // length: 3 on a length of 2 is one step into the way back, at 1. In the three-argument forms
    // the range starts at the lower bound: 25 in 10 to 20 is 10 + 5 = 15.
    ExpectCases({
        {"Rep(370, 360)", [] { return M::Rep(370, 360); }, 10},
        {"Rep(-10, 360)", [] { return M::Rep(-10, 360); }, 350},
        {"Rep(720, 360)", [] { return M::Rep(720, 360); }, 0},
        {"Rep(5, -4)", [] { return M::Rep(5, -4); }, -3},
        {"Rep(-30, 0, 360)", [] { return M::Rep(-30, 0, 360); }, 330},
        {"Rep(25, 10, 20)", [] { return M::Rep(25, 10, 20); }, 15},
        {"Rep(1, 0) is NaN", [] { return M::Rep(1, 0); }, M::NaN},
        {"PingPong(3, 2)", [] { return M::PingPong(3, 2); }, 1},
        {"PingPong(5, 2)", [] { return M::PingPong(5, 2); }, 1},
        {"PingPong(-1, 2)", [] { return M::PingPong(-1, 2); }, 1},
        {"PingPong(2, 2)", [] { return M::PingPong(2, 2); }, 2},
        {"PingPong(4, 2)", [] { return M::PingPong(4, 2); }, 0},
        {"PingPong(1, -2) mirrors", [] { return M::PingPong(1, -2); }, -1},
        {"PingPong(-3, -2)", [] { return M::PingPong(-3, -2); }, -1},
        {"PingPong(11, 10, 12)", [] { return M::PingPong(11, 10, 12); }, 11},
        {"PingPong(13, 10, 12)", [] { return M::PingPong(13, 10, 12); }, 11},
    });
    // Wrapped results stay inside the period even when rounding would push them out.
    const float tiny = M::Rep(-1e-7f, 360);
    EXPECT_GE(tiny, 0.0f);
    // The upper bound is included because 360 - 1e-7 has no float of its own and rounds to 360.
    EXPECT_LE(tiny, 360.0f);

    struct IdxCase { int idx, n, want; };
    // The % operator alone would give -1 for both -1 and -6 in 5, and neither is a usable index.
    for (const IdxCase& c : {IdxCase{-1, 5, 4}, {5, 5, 0}, {-6, 5, 4}, {7, 5, 2}, {3, 5, 3}})
        EXPECT_EQ(M::RepIdx(c.idx, c.n), c.want) << c.idx << " in " << c.n;
}

TEST(MathHelpers, InterpolationHoldsOrExtendsItsEnds) {
    // The Unc forms run on past the ends where their partners stop. SuperLerp first turns 5 in the
    // span 2 to 4 into t = 1.5, which gives 15 unlimited and 10 limited; with the span reversed t
    // is -0.5, which is held at 0. SmoothStep follows 3t² - 2t³, so 0.25 gives 0.15625 of the way,
    // and t = 2 left unlimited gives -4, hence -40. An empty span in InvUncLerp divides 0 by 0.
    ExpectCases({
        {"Lerp(0, 10, 1.5)", [] { return M::Lerp(0, 10, 1.5f); }, 10},
        {"Lerp(0, 10, -1)", [] { return M::Lerp(0, 10, -1); }, 0},
        {"UncLerp(0, 10, 1.5)", [] { return M::UncLerp(0, 10, 1.5f); }, 15},
        {"InvLerp(10, 0, 12)", [] { return M::InvLerp(10, 0, 12); }, 0},
        {"InvLerp(10, 0, -2)", [] { return M::InvLerp(10, 0, -2); }, 1},
        {"InvLerp(10, 0, 7.5)", [] { return M::InvLerp(10, 0, 7.5f); }, 0.25f},
        {"InvLerp(0, 10, 12)", [] { return M::InvLerp(0, 10, 12); }, 1},
        {"InvLerp(0, 10, -1)", [] { return M::InvLerp(0, 10, -1); }, 0},
        {"InvUncLerp(0, 10, 12)", [] { return M::InvUncLerp(0, 10, 12); }, 1.2f},
        {"InvUncLerp(3, 3, 3)", [] { return M::InvUncLerp(3, 3, 3); }, M::NaN},
        {"SmoothStep(0, 10, 0.5)", [] { return M::SmoothStep(0, 10, 0.5f); }, 5},
        {"SmoothStep(0, 10, 0.25)", [] { return M::SmoothStep(0, 10, 0.25f); }, 1.5625f},
        {"SmoothStep(0, 10, 2)", [] { return M::SmoothStep(0, 10, 2); }, 10},
        {"UncSmoothStep(0, 10, 2)", [] { return M::UncSmoothStep(0, 10, 2); }, -40},
        {"SuperLerp limits t to a2..b2", [] { return M::SuperLerp(0, 10, 2, 4, 5); }, 10},
        {"SuperLerp with reversed span", [] { return M::SuperLerp(0, 10, 4, 2, 5); }, 0},
        {"UncSuperLerp(0, 10, 2, 4, 5)", [] { return M::UncSuperLerp(0, 10, 2, 4, 5); }, 15},
        {"Remap(5, 0, 10, 100, 200)", [] { return M::Remap(5, 0, 10, 100, 200); }, 150},
        {"Move(0, 10, 3)", [] { return M::Move(0, 10, 3); }, 3},
        {"Move(10, 0, 3)", [] { return M::Move(10, 0, 3); }, 7},
        {"Move(0, 10, 20)", [] { return M::Move(0, 10, 20); }, 10},
        {"Coserp(2, 4, 0)", [] { return M::Coserp(2, 4, 0); }, 2},
        {"Coserp(2, 4, 1)", [] { return M::Coserp(2, 4, 1); }, 4},
        {"Sinerp(2, 4, 1)", [] { return M::Sinerp(2, 4, 1); }, 4},
        {"SinLerp(0, 1, 0.5)", [] { return M::SinLerp(0, 1, 0.5f); }, 1},
        {"SinLerp(0, 1, 1)", [] { return M::SinLerp(0, 1, 1); }, 0},
        {"Berp(0, 1, 0)", [] { return M::Berp(0, 1, 0); }, 0},
        {"Berp(0, 1, 1)", [] { return M::Berp(0, 1, 1); }, 1},
        {"Berp(0, 1, 3) limits t", [] { return M::Berp(0, 1, 3); }, 1},
        {"Bounce(0, 1, 1)", [] { return M::Bounce(0, 1, 1); }, 0},
    });
    // Berp overshoots the end on its way.
    EXPECT_GT(M::Berp(0, 1, 0.7f), 1.0f);
}

TEST(MathHelpers, DegLerpIsABezierPointStoppingAtTheEnds) {
    struct Case { float t; std::vector<float> values; float want; };
    // With three values the middle one weighs 2t(1 - t), so 10 at t = 0.25 gives 3.75. Evenly
    // spaced values fall back to a straight line, as in 0.25 x 12 = 3. One value is its own
    // result, and no values give 0.
    const Case cases[] = {
        {0.5f, {0, 10}, 5},
        {0.5f, {0, 10, 0}, 5},
        {0.25f, {0, 10, 0}, 3.75f},
        {2, {1, 2, 3}, 3},
        {-1, {1, 2, 3}, 1},
        {0.25f, {0, 4, 8, 12}, 3},
        {0.5f, {7}, 7},
        {0.5f, {}, 0},
    };
    for (const Case& c : cases) EXPECT_NEAR(M::DegLerp(c.t, c.values), c.want, 1e-5f) << "t=" << c.t;
}

TEST(MathHelpers, ComparisonsAndClamps) {
    EXPECT_EQ(M::Near(5, 4, 6), 6);  // a tie gives b
    EXPECT_EQ(M::Near(4.9f, 4, 6), 4);
    // The two bounds may come in either order, and both belong to the range.
    EXPECT_TRUE(M::IsBet(5, 10, 0));
    EXPECT_TRUE(M::IsBet(10, 10, 0));
    EXPECT_FALSE(M::IsBet(10.5f, 10, 0));
    // The tolerance is tiny and shrinks with the operands, so near zero even 1e-30 counts as
    // different. A third argument replaces it with a fixed distance.
    EXPECT_TRUE(M::Apx(1, 1 + 1e-7f));
    EXPECT_FALSE(M::Apx(1, 1.00001f));
    EXPECT_TRUE(M::Apx(0, 0));
    EXPECT_FALSE(M::Apx(0, 1e-30f));
    EXPECT_TRUE(M::Apx(1, 1.4f, 0.5f));
    EXPECT_TRUE(M::IsZero(-0.1f, 0.1f));

    // Mixed int and float arguments take the float form, all-integer ones the int form.
    EXPECT_EQ(M::Clamp(0.5f, 0, 1), 0.5f);
    EXPECT_EQ(M::Clamp(5, 0, 3), 3);
    EXPECT_EQ(M::Clamp(0.5f, 1.0f, 0.0f), 1.0f);  // the lower bound is tested first
    EXPECT_EQ(M::Min(2, 3.5f), 2.0f);
    EXPECT_EQ(M::Clamp(-3.0f), -1.0f);
    EXPECT_EQ(M::ClampN(7.0f, 5.0f), 5.0f);
    // Holds an index at the ends, unlike RepIdx, which wraps: -1 in 5 gives 0 here and 4 there.
    EXPECT_EQ(M::ClampIdx(-1, 5), 0);
    EXPECT_EQ(M::ClampIdx(7, 5), 4);

    // An empty list answers 0, which cannot be told from a real 0, so callers who care must check
    // the size.
    EXPECT_EQ(M::Min(std::vector<int>{}), 0);
    EXPECT_EQ(M::Max(std::vector<float>{}), 0.0f);
    EXPECT_EQ(M::Min(std::vector<int>{3, -1, 2}), -1);
    EXPECT_EQ(M::Max(std::vector<float>{3, -1, 7.5f}), 7.5f);
}

TEST(MathHelpers, NumberTheoryInWrappingIntegers) {
    const int fib[] = {0, 1, 1, 2, 3, 5, 8, 13};
    for (int n = 0; n < 8; ++n) EXPECT_EQ(M::Fibonacci(n), fib[n]) << n;
    // A negative index comes back unchanged instead of being counted down or refused.
    EXPECT_EQ(M::Fibonacci(-3), -3);

    // Counts from zero along 2, 3, 5, 7, 11, and a negative index gives the first prime.
    EXPECT_EQ(M::Prime(0), 2);
    EXPECT_EQ(M::Prime(4), 11);
    EXPECT_EQ(M::Prime(-1), 2);
    struct PrimeCase { int n; bool prime; };
    // 9 and 25 are squares of primes, whose only proper divisor above 1 is the root itself. They
    // catch a divisor search that stops one step early.
    for (const PrimeCase& c : {PrimeCase{9, false}, {2, true}, {1, false}, {0, false}, {-7, false}, {3, true},
                               {4, false}, {5, true}, {25, false}, {97, true}})
        EXPECT_EQ(M::IsPrime(c.n), c.prime) << c.n;

    EXPECT_EQ(M::GCD(12, 18), 6);
    EXPECT_EQ(M::GCD(0, 7), 7);
    EXPECT_EQ(M::GCD(0, 0), 0);
    EXPECT_EQ(M::GCD(-4, 6), 2);  // negative operands end like their magnitudes
    EXPECT_EQ(M::LCM(4, 6), 12);
    // The product divided by the common divisor would be 0 / 0 here, so this case has to be
    // answered on its own.
    EXPECT_EQ(M::LCM(0, 0), 0);

    EXPECT_EQ(M::Factorial(5), 120);
    EXPECT_EQ(M::Factorial(0), 1);
    EXPECT_EQ(M::Factorial(-2), 1);
    // 13! is 6227020800, and taking away 2 to the 32nd leaves 1932053504.
    EXPECT_EQ(M::Factorial(13), 1932053504);  // 13! wrapped to 32 bits
    // 5! / 3! = 120 / 6 = 20, and dividing by 2! as well gives the 10 below.
    EXPECT_FLOAT_EQ(M::Permutation(5, 2), 20);
    EXPECT_FLOAT_EQ(M::Combination(5, 2), 10);
    // 38! and 40! wrap to 0: the quotient is NaN instead of a trap.
    EXPECT_TRUE(std::isnan(M::Combination(40, 2)));
}

TEST(MathHelpers, QuadraticEquationMarksMissingRootsWithNaN) {
    struct Case { float a, b, c, r0, r1; };
    const Case cases[] = {
        {1, -3, 2, 2, 1},
        {0, 2, -4, 2, M::NaN},
        {0.0005f, 2, -4, 2, M::NaN},  // nearly linear
        {0, 0, 1, M::NaN, M::NaN},
        {1, 0, 1, M::NaN, M::NaN},
        {1, -2, 1, 1, 1},
        {-1, 0, 4, -2, 2},
    };
    for (const Case& c : cases) {
        const Vector2 r = M::QuadraticEquation(c.a, c.b, c.c);
        for (int i = 0; i < 2; ++i) {
            const float want = i == 0 ? c.r0 : c.r1;
            if (std::isnan(want)) EXPECT_TRUE(std::isnan(r[i])) << c.a << "," << c.b << "," << c.c;
            else EXPECT_NEAR(r[i], want, 1e-5f) << c.a << "," << c.b << "," << c.c;
        }
    }
}

TEST(MathHelpers, PowersRootsAndPowersOfTwo) {
    // Odd roots of negative numbers are real and keep the sign, even ones are NaN, and so is the
    // negative degree tried here. PowNeg1 has a real answer only for whole exponents. Log takes
    // the value first and the base second.
    ExpectCases({
        {"Cbrt(-8)", [] { return M::Cbrt(-8); }, -2},
        {"Cbrt(27)", [] { return M::Cbrt(27); }, 3},
        {"NthRoot(-8, 3)", [] { return M::NthRoot(-8, 3); }, -2},
        {"NthRoot(16, 4)", [] { return M::NthRoot(16, 4); }, 2},
        {"NthRoot(-16, 4)", [] { return M::NthRoot(-16, 4); }, M::NaN},
        {"NthRoot(-8, -3)", [] { return M::NthRoot(-8, -3); }, M::NaN},
        {"PowNeg1(2)", [] { return M::PowNeg1(2); }, 1},
        {"PowNeg1(3)", [] { return M::PowNeg1(3); }, -1},
        {"PowNeg1(0.5)", [] { return M::PowNeg1(0.5f); }, M::NaN},
        {"Pow10(2)", [] { return M::Pow10(2); }, 100},
        {"Log(8, 2)", [] { return M::Log(8, 2); }, 3},
        {"Lg(1000)", [] { return M::Lg(1000); }, 3},
    }, 1e-4f);
    // Zero passes as a power of two, so a caller for whom it does not count must test for it
    // separately.
    EXPECT_TRUE(M::IsPow2(0));
    EXPECT_TRUE(M::IsPow2(8.9f));  // truncated to 8
    EXPECT_FALSE(M::IsPow2(6));
    struct Case { float v; int next, closest; };
    // 5 is 1 away from 4 and 3 away from 8, so the closest is 4; 6 lies midway and goes up to 8.
    // An exact power is its own next one, and values below 1 give 0 in both columns.
    for (const Case& c : {Case{5, 8, 4}, {8, 8, 8}, {7, 8, 8}, {6, 8, 8}, {0, 0, 0}, {1, 1, 1}, {-3, 0, 0}})
    {
        EXPECT_EQ(M::NxtPow2(c.v), c.next) << c.v;
        EXPECT_EQ(M::CloPow2(c.v), c.closest) << c.v;
    }
}

TEST(MathHelpers, TrigonometryInDegreesAndConversions) {
    // Plain names work in degrees in both directions, while the Rad forms stay in radians. The
    // temperature rows use freezing and boiling water: 273.15 kelvin is 32 Fahrenheit, and 100
    // Celsius is 100 x 9 / 5 + 32 = 212.
    ExpectCases({
        {"Sin(90)", [] { return M::Sin(90); }, 1},
        {"Cos(180)", [] { return M::Cos(180); }, -1},
        {"Sec(60)", [] { return M::Sec(60); }, 2},
        {"Atan2(1, 1)", [] { return M::Atan2(1, 1); }, 45},
        {"Acot(1)", [] { return M::Acot(1); }, 45},
        {"Asec(2)", [] { return M::Asec(2); }, 60},
        {"RadAtan2(1, 0)", [] { return M::RadAtan2(1, 0); }, M::PI / 2},
        {"Kf(273.15)", [] { return M::Kf(273.15f); }, 32},
        {"Fk(32)", [] { return M::Fk(32); }, 273.15f},
        {"Cf(100)", [] { return M::Cf(100); }, 212},
        {"Fc(212)", [] { return M::Fc(212); }, 100},
    }, 1e-3f);
    // This is the smallest positive float, not the gap next to 1: adding it to 1 changes nothing.
    EXPECT_EQ(M::Epsilon, std::numeric_limits<float>::denorm_min());
}

TEST(MathHelpers, PerlinNoiseIsSmoothBoundedAndRepeatsEvery256) {
    // The running extremes start at the opposite ends of the range, so the first sample already
    // replaces them or equals them.
    float lo = 1, hi = 0;
    for (int i = 0; i < 400; ++i) {
        const float x = i * 0.173f, y = i * 0.311f;
        const float n = M::PerlinNoise(x, y);
        lo = std::min(lo, n);
        hi = std::max(hi, n);
        // One period forward in x and two back in y. The tolerance covers the digits a float loses
        // in its fraction once its whole part grows into the hundreds.
        EXPECT_NEAR(n, M::PerlinNoise(x + 256, y - 512), 1e-3f);
        // A small step in x may move the result only a little, which catches seams between
        // neighbouring lattice cells that a sample happens to meet.
        EXPECT_NEAR(n, M::PerlinNoise(x + 0.001f, y), 0.01f);
    }
    EXPECT_GE(lo, 0.0f);
    EXPECT_LE(hi, 1.0f);
    // Without this a constant 0.5 would pass the checks above.
    EXPECT_GT(hi - lo, 0.3f);  // it does vary
    EXPECT_FLOAT_EQ(M::PerlinNoise(3, 7), 0.5f);  // lattice points sit at the middle
}
