// Rnd: short random helpers over the game's one global generator: numbers in ranges, indices,
// signs, choices, points in a box, directions and rotations, colours, picks from lists and
// enumerations.
//
// The generator is a std::mt19937 (its output sequence is fixed by the C++ standard). Values
// are derived from its raw 32-bit outputs by this file's own rules, never by the standard
// distributions (whose output differs between standard libraries), so one seed gives one
// sequence on every platform:
//   value          the top 24 bits k of one output, k / (2^24 - 1): 0 and 1 both possible
//   integer range  Lemire's multiply-and-reject on [0, span): unbiased, usually one output
//   float range    a·(1 - value) + b·value from one value: both ends possible
// The order in which a helper draws is part of its behaviour and is documented with it.
// Until Seed is called the generator is seeded from std::random_device.
#pragma once

#include "Scripts/Other/M.h"
#include "engine/core/Math.h"

#include <array>
#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

namespace pl {

// The declared members of an enumeration, in declaration order, for Rnd::Enum<T>(). C++ cannot
// list them by itself, so an enumeration that wants random members specialises this:
//   template <> struct EnumMembers<Direction> {
//       static constexpr std::array values{Direction::left, Direction::right, ...};
//   };
template <class T>
struct EnumMembers;

namespace Rnd {

void Seed(uint32_t seed);

// ---- properties: each call draws anew ----
float Val();      // value: 0..1, both ends possible
int ValI();       // 0 or 1
float Val1();     // -1..1
int Val1I();      // -1, 0 or 1
int Sign();       // -1 or 1, never 0
bool Bool();
float Ang();      // 0..360 degrees
Color Col();      // r, g, b each a value, drawn in that order; alpha 1
Color ColA();     // hue, saturation and value each 0..1; alpha 1
Vector2 InUnitCircle();   // draws the angle, then the radius
Vector2 OnUnitCircle();   // InUnitCircle made length 1; (0, 0) when it lies within 0.00001 of the centre
Vector3 OnUnitSphere();   // draws the height, then the angle
Vector3 InUnitSphere();   // OnUnitSphere, then the radius
Quaternion Rot();         // three Euler angles x, y, z, each a value × 360
Quaternion RotUniform();  // uniformly distributed over all rotations (three values)

// ---- methods ----
float N(float n);        // value × n
bool P(float p);         // true with probability p
float Rng(float a, float b);  // both ends possible
namespace detail {
int RngInt(int a, int b);
}
// Integers (taken when both arguments are integers): b excluded; a when a == b, without a
// draw; for a > b the range is b+1..a, so b is still the end never reached.
template <M::Int A, M::Int B>
int Rng(A a, B b) { return detail::RngInt(static_cast<int>(a), static_cast<int>(b)); }
int RngIn(int a, int b);       // both ends possible
int Idx(int n);                // 0..n-1
int Idx(int n, int i);         // 0..n-1 but never i (never n-1 when i < 0); 0 without drawing for n < 2
float Select(float a, float b);
float Select(float p, float a, float b);
Vector3 Pos(const Vector3& a, const Vector3& b);  // a point of the box a..b; draws x, then y, then z

Color ColHSV(float hMin, float hMax, float sMin, float sMax, float vMin, float vMax, float aMin, float aMax);
Color ColHSV(float hMin, float hMax, float sMin, float sMax, float vMin, float vMax);
Color ColHSV(float hMin, float hMax, float sMin, float sMax);
Color ColHSV(float hMin, float hMax);

// A declared member of T, each declared entry equally likely (members sharing a value count
// separately).
template <class T>
T Enum() {
    const auto& members = EnumMembers<T>::values;
    return members[static_cast<std::size_t>(Idx(static_cast<int>(members.size())))];
}

// One element. An empty list throws std::out_of_range.
template <class T>
T List(const std::vector<T>& list) {
    return list.at(static_cast<std::size_t>(Idx(static_cast<int>(list.size()))));
}

// n elements drawn from the list. When the list holds at least n elements the result holds
// distinct values in the order drawn; if it has fewer than n distinct values, drawing stops
// once each of them is in (so the result is shorter than n instead of never ending). A list
// shorter than n gives n draws with repeats. n <= 0 gives an empty list; n > 0 on an empty
// list throws std::out_of_range.
template <class T>
std::vector<T> List(const std::vector<T>& list, int n) {
    std::vector<T> result;
    if (n <= 0) return result;
    const std::size_t want = static_cast<std::size_t>(n);
    if (list.size() < want) {
        for (std::size_t k = 0; k < want; ++k) result.push_back(List(list));
        return result;
    }
    std::vector<T> distinct;
    for (const T& v : list) {
        bool seen = false;
        for (const T& d : distinct) seen = seen || d == v;
        if (!seen) distinct.push_back(v);
    }
    const std::size_t target = distinct.size() < want ? distinct.size() : want;
    while (result.size() < target) {
        T v = List(list);
        bool seen = false;
        for (const T& r : result) seen = seen || r == v;
        if (!seen) result.push_back(std::move(v));
    }
    return result;
}

}  // namespace Rnd
}  // namespace pl
