/*
 * Exercises the random generator behind Rnd: fixed sequences, range ends, index exclusion, points,
 * colours, rotations, list picks and enum picks. Rnd's calls share one generator state, so a test
 * seeds it before it draws, and replays a stream by seeding again with the same number. Several
 * tests rebuild a result from simpler draws after such a reseed, which makes the number and order
 * of draws part of the checked behaviour. Range tests instead collect many draws and look at which
 * values turned up.
 */
#include "Scripts/Other/Rnd.h"
#include "Scripts/Other/Tools/VectorColorQuaternion/Col.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

using namespace pl;

namespace {

enum class Shade { Light = 0, Pale = 0, Dark = 1 };  // two names share one value

}  // namespace

// The specialisation stands outside the unnamed namespace because a template can only be
// specialised in a namespace that encloses its own. It has to be seen before Rnd::Enum<Shade> is
// first used.
template <>
struct pl::EnumMembers<Shade> {
    // Light and Pale compare equal but each takes a slot, so value 0 holds two of the three
    // entries.
    static constexpr std::array values{Shade::Light, Shade::Pale, Shade::Dark};
};

namespace {

constexpr int kDraws = 4000;

// True when `draw` left the generator exactly where a fresh seed leaves it.
template <class F>
bool DrawsNothing(F draw) {
    // The first value after seed 99 is the reference. Had draw consumed a number, the later read
    // would return the second value of the stream instead.
    Rnd::Seed(99);
    const float first = Rnd::Val();
    Rnd::Seed(99);
    draw();
    return Rnd::Val() == first;
}

}  // namespace

TEST(Random, FixedSeedGivesFixedSequence) {
    // mt19937's first output for seed 5489 is 3499211612; a value is its top 24 bits over 2^24 - 1.
    Rnd::Seed(5489);
    // The shift leaves 13668795, so the expected value is about 0.81472. Both operands fit in the
    // 24 bits of a float's mantissa, which is why an exact comparison holds.
    EXPECT_EQ(Rnd::Val(), static_cast<float>(3499211612u >> 8) / 16777215.0f);

    auto run = [] {
        std::vector<float> out;
        for (int i = 0; i < 50; ++i) {
            // Integer, float and index draws are interleaved so that one replay covers all three.
            // Integers up to 1000 convert to float without loss, so no difference can hide in the
            // cast.
            out.push_back(static_cast<float>(Rnd::Rng(-1000, 1000)));
            out.push_back(Rnd::Rng(-3.0f, 5.0f));
            out.push_back(static_cast<float>(Rnd::Idx(7, 3)));
        }
        return out;
    };
    Rnd::Seed(1234);
    const auto a = run();
    Rnd::Seed(1234);
    EXPECT_EQ(run(), a);
}

TEST(Random, IntegerRangesExcludeOrIncludeTheirEnd) {
    Rnd::Seed(1);
    std::set<int> inclusive, exclusive;
    for (int i = 0; i < kDraws; ++i) {
        // RngIn(8, 24) can give 17 values and Rng(8, 24) only 16, as 24 is left out. With 4000
        // draws a reachable value is practically sure to appear, so the set sizes can be exact.
        inclusive.insert(Rnd::RngIn(8, 24));
        exclusive.insert(Rnd::Rng(8, 24));
    }
    EXPECT_EQ(inclusive.size(), 17u);
    EXPECT_EQ(*inclusive.begin(), 8);
    EXPECT_EQ(*inclusive.rbegin(), 24);
    EXPECT_EQ(exclusive.size(), 16u);
    EXPECT_EQ(*exclusive.rbegin(), 23);

    // Reversed bounds: b is still the end never reached.
    std::set<int> reversed;
    // Counting goes down from 5, which is included, and stops before 2.
    for (int i = 0; i < 200; ++i) reversed.insert(Rnd::Rng(5, 2));
    EXPECT_EQ(reversed, (std::set<int>{3, 4, 5}));

    std::set<int> small;
    for (int i = 0; i < 200; ++i) {
        // The offset of 10 keeps the two sources apart in one set: ValI fills 0 and 1, Val1I gives
        // -1, 0 and 1 and so fills 9, 10 and 11.
        small.insert(Rnd::ValI());
        small.insert(Rnd::Val1I() + 10);
    }
    EXPECT_EQ(small, (std::set<int>{0, 1, 9, 10, 11}));

    // With equal bounds there is nothing to choose, so the bound comes back and the stream does
    // not advance.
    EXPECT_TRUE(DrawsNothing([] { EXPECT_EQ(Rnd::Rng(4, 4), 4); }));
    // The full int range works without overflow.
    for (int i = 0; i < 100; ++i) Rnd::Rng(INT32_MIN, INT32_MAX);
}

TEST(Random, FloatRangesStayInsideEitherOrder) {
    Rnd::Seed(2);
    for (int i = 0; i < kDraws; ++i) {
        // Float ranges may touch both ends, unlike the integer Rng, hence the inclusive
        // comparisons.
        const float v = Rnd::Rng(0.1f, 0.7f);
        EXPECT_GE(v, 0.1f);
        EXPECT_LE(v, 0.7f);
        const float w = Rnd::Rng(5.0f, -5.0f);
        EXPECT_GE(w, -5.0f);
        EXPECT_LE(w, 5.0f);
        const float u = Rnd::Val();
        EXPECT_GE(u, 0.0f);
        EXPECT_LE(u, 1.0f);
        const float a = Rnd::Ang();
        EXPECT_GE(a, 0.0f);
        EXPECT_LE(a, 360.0f);
        EXPECT_NE(Rnd::Sign(), 0);
        EXPECT_FALSE(Rnd::P(0));
    }
}

TEST(Random, IndexWithExclusion) {
    // With no more than one index to choose from the answer is 0 without a draw, even when 0 is
    // the excluded index.
    EXPECT_TRUE(DrawsNothing([] { EXPECT_EQ(Rnd::Idx(1, 0), 0); }));
    EXPECT_TRUE(DrawsNothing([] { EXPECT_EQ(Rnd::Idx(0, 3), 0); }));
    EXPECT_TRUE(DrawsNothing([] { EXPECT_EQ(Rnd::Idx(1, -1), 0); }));

    // Here never is the index that must not come up. Both negative exclusions leave out the last
    // index, 4 of 5 and 2 of 3, so -5 with three entries is not wrapped round to 1.
    struct Case { int n, i, never; };
    for (const Case& c : {Case{5, 2, 2}, {5, -1, 4}, {2, 0, 0}, {3, -5, 2}}) {
        Rnd::Seed(3);
        std::set<int> seen;
        for (int k = 0; k < 500; ++k) seen.insert(Rnd::Idx(c.n, c.i));
        EXPECT_EQ(seen.count(c.never), 0u) << "Idx(" << c.n << ", " << c.i << ")";
        // All the other indices must still turn up: Idx(5, 2) has to yield 0, 1, 3 and 4.
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.n - 1)) << "Idx(" << c.n << ", " << c.i << ")";
    }
}

TEST(Random, BoxPointsDrawXThenYThenZ) {
    const Vector3 a{1, 0, 5}, b{-1, 2, 3};
    Rnd::Seed(4);
    for (int i = 0; i < kDraws; ++i) {
        // The corners are not sorted: x runs from 1 to -1 and z from 5 to 3, so each axis has to
        // cope with either order.
        const Vector3 p = Rnd::Pos(a, b);
        EXPECT_TRUE(p.x >= -1 && p.x <= 1 && p.y >= 0 && p.y <= 2 && p.z >= 3 && p.z <= 5);
    }
    Rnd::Seed(5);
    // Declarators in one declaration are evaluated left to right, which fixes the draw order.
    // Passing the three calls straight to a constructor in parentheses would not. The bounds go
    // from low to high, so Pos must match that even where a holds the larger value.
    const float x = Rnd::Rng(-1.0f, 1.0f), y = Rnd::Rng(0.0f, 2.0f), z = Rnd::Rng(3.0f, 5.0f);
    Rnd::Seed(5);
    EXPECT_EQ(Rnd::Pos(a, b), Vector3(x, y, z));
}

TEST(Random, ColoursDrawInTheirStatedOrder) {
    Rnd::Seed(6);
    const float r = Rnd::Val(), g = Rnd::Val(), bl = Rnd::Val();
    Rnd::Seed(6);
    EXPECT_EQ(Rnd::Col(), Color(r, g, bl, 1));

    Rnd::Seed(7);
    const float h = Rnd::Rng(0.1f, 0.2f), s = Rnd::Rng(0.5f, 1.0f), v = Rnd::Rng(0.3f, 0.4f), al = Rnd::Rng(0.6f, 0.9f);
    Color want = Col::HsvRgb(h, s, v, true);
    // Alpha is the fourth draw and replaces whatever alpha the conversion gave.
    want.a = al;
    Rnd::Seed(7);
    EXPECT_EQ(Rnd::ColHSV(0.1f, 0.2f, 0.5f, 1.0f, 0.3f, 0.4f, 0.6f, 0.9f), want);
    EXPECT_EQ(Rnd::ColA().a, 1.0f);
}

TEST(Random, DirectionsAndRotations) {
    Rnd::Seed(8);
    for (int i = 0; i < 1000; ++i) {
        EXPECT_NEAR(glm::length(Rnd::OnUnitCircle()), 1.0f, 1e-5f);
        // Points inside the circle or sphere have only an upper limit on their length; the small
        // margin allows for rounding.
        EXPECT_LE(glm::length(Rnd::InUnitCircle()), 1.0f + 1e-6f);
        EXPECT_NEAR(glm::length(Rnd::OnUnitSphere()), 1.0f, 1e-5f);
        EXPECT_LE(glm::length(Rnd::InUnitSphere()), 1.0f + 1e-6f);
        EXPECT_NEAR(glm::length(Rnd::Rot()), 1.0f, 1e-5f);
        EXPECT_NEAR(glm::length(Rnd::RotUniform()), 1.0f, 1e-5f);
        const float v1 = Rnd::Val1();
        EXPECT_TRUE(v1 >= -1 && v1 <= 1);
    }
}

TEST(Random, ListPicksDistinctWhenItCan) {
    const std::vector<std::string> five{"Ann", "Bob", "Cid", "Dee", "Eve"};
    const std::vector<std::string> two{"Ann", "Bob"};
    Rnd::Seed(9);
    for (int k = 0; k < 200; ++k) {
        const auto picked = Rnd::List(five, 3);
        ASSERT_EQ(picked.size(), 3u);
        EXPECT_EQ(std::set<std::string>(picked.begin(), picked.end()).size(), 3u);

        // Three picks from two names cannot be distinct, so the size is kept and names repeat.
        const auto repeated = Rnd::List(two, 3);
        ASSERT_EQ(repeated.size(), 3u);
        EXPECT_LE(std::set<std::string>(repeated.begin(), repeated.end()).size(), 2u);
    }
    EXPECT_TRUE(Rnd::List(five, 0).empty());
    // A negative count acts like zero and gives an empty list.
    EXPECT_TRUE(Rnd::List(five, -2).empty());
    EXPECT_EQ(Rnd::List(five, 5).size(), 5u);

    // Enough elements but too few distinct values: the pick stops with each value once.
    const auto few = Rnd::List(std::vector<int>{1, 1, 2, 2}, 3);
    EXPECT_EQ(std::set<int>(few.begin(), few.end()), (std::set<int>{1, 2}));
    EXPECT_EQ(few.size(), 2u);

    // An empty source throws for a single pick and for a counted one alike.
    EXPECT_THROW(Rnd::List(std::vector<int>{}), std::out_of_range);
    EXPECT_THROW(Rnd::List(std::vector<int>{}, 2), std::out_of_range);

    // One element is list[Idx(count)].
    Rnd::Seed(10);
    const int idx = Rnd::Idx(5);
    Rnd::Seed(10);
    EXPECT_EQ(Rnd::List(five), five[static_cast<std::size_t>(idx)]);
}

TEST(Random, EnumCountsEveryDeclaredMember) {
    Rnd::Seed(11);
    int zeros = 0;
    // Picking by distinct value instead of by entry would give about 1500 zeros and fall below the
    // lower limit. The standard deviation is about 26, so the limits of 200 either way leave ample
    // room.
    for (int i = 0; i < 3000; ++i) zeros += Rnd::Enum<Shade>() == Shade::Light ? 1 : 0;
    // Light and Pale are two of three entries: about 2000 of 3000 draws.
    EXPECT_GT(zeros, 1800);
    EXPECT_LT(zeros, 2200);

    Rnd::Seed(12);
    const int idx = Rnd::Idx(3);
    Rnd::Seed(12);
    // An enum pick costs the same single draw as Idx(3) and uses it as a position in the values
    // array.
    EXPECT_EQ(Rnd::Enum<Shade>(), EnumMembers<Shade>::values[static_cast<std::size_t>(idx)]);
}
