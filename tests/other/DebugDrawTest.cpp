/*
 * Captures the line segments that the Dbg shapes break into and checks their number, geometry,
 * colour and duration without a display. The fixture installs a sink that appends each segment to
 * a list, and the tests draw a shape and then measure that list. The sink is shared by the whole
 * program, so it is set before a test and taken out after it. Segments pile up until the list is
 * cleared, which has to happen between shapes.
 */
#include "Scripts/Other/Dbg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace pl;

namespace {
// Filled by position from the sink's arguments, so the member order has to match the braces in
// SetUp.
struct Segment {
    Vector3 a, b;
    Color col;
    float dur;
};

class DebugDraw : public ::testing::Test {
protected:
    void SetUp() override {
        Dbg::SetSink([this](const Vector3& a, const Vector3& b, const Color& c, float d) { lines.push_back({a, b, c, d}); });
    }
    // The sink holds a pointer to this fixture, so it must be gone before the fixture is
    // destroyed.
    void TearDown() override { Dbg::SetSink(nullptr); }
    std::vector<Segment> lines;
};
}  // namespace

TEST_F(DebugDraw, ShapesBreakIntoTheirSegments) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; what they draw
        // reaches the test through the sink.
        void (*draw)();
        size_t segments;
    };
    // A curve is open, so four points give three links. Showing the points adds a 30-segment
    // sphere for each, hence 1 + 2 x 30 = 61 for two.
    const Case cases[] = {
        {"line", [] { Dbg::Line({0, 0, 0}, {1, 0, 0}, Color(1, 0, 0, 1)); }, 1},
        {"ray", [] { Dbg::Ray({0, 0, 0}, {0, 2, 0}, Color(1, 0, 0, 1)); }, 1},
        {"sphere: three ten-segment circles", [] { Dbg::Sphere({0, 0, 0}, 1, Color(1, 0, 0, 1)); }, 30},
        {"cylinder: two circles and ten uprights", [] { Dbg::Cylinder({0, 0, 0}, 1, 2, Color(1, 0, 0, 1)); }, 30},
        {"cube: twelve edges", [] { Dbg::Cube({0, 0, 0}, 2, Color(1, 0, 0, 1)); }, 12},
        {"curve of four points", [] {
             const Vector3 p[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
             Dbg::Curve(p, Color(1, 0, 0, 1));
         }, 3},
        {"curve with its points shown", [] {
             const Vector3 p[] = {{0, 0, 0}, {1, 0, 0}};
             Dbg::Curve(p, Color(1, 0, 0, 1), 0, true);
         }, 1 + 2 * 30},
    };
    for (const Case& c : cases) {
        lines.clear();
        c.draw();
        EXPECT_EQ(lines.size(), c.segments) << c.what;
    }
}

TEST_F(DebugDraw, GeometryColoursAndDurations) {
    // The second argument is a direction from the origin, not an end point: (1, 0, 0) + (0, 2, 0)
    // ends at (1, 2, 0).
    Dbg::Ray({1, 0, 0}, {0, 2, 0}, Color(), 3);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].b, Vector3(1, 2, 0));
    EXPECT_EQ(lines[0].col, Color(0, 0, 0, 1)) << "the unset colour draws black";
    EXPECT_EQ(lines[0].dur, 3);

    lines.clear();
    Dbg::Sphere({5, 0, 0}, 2, Color(0, 1, 0, 1));
    for (const Segment& s : lines) {
        EXPECT_NEAR(glm::distance(s.a, Vector3(5, 0, 0)), 2, 1e-4f);
        // Ten chords to a circle make 36 degrees each, and a chord is 2 r sin(18 degrees), about
        // 1.236 for r = 2.
        EXPECT_NEAR(glm::distance(s.a, s.b), 2 * 2 * std::sin(glm::radians(18.0f)), 1e-4f) << "36-degree chords";
    }

    lines.clear();
    Dbg::Cube({0, 0, 0}, Vector3(2, 4, 6), Color(0, 0, 1, 1));
    float total = 0;
    for (const Segment& s : lines) total += glm::distance(s.a, s.b);
    // A box has four edges along each axis, so the lengths add up to 4 x 12 = 48.
    EXPECT_FLOAT_EQ(total, 4 * (2 + 4 + 6));

    lines.clear();
    Dbg::Cylinder({0, 0, 0}, 1, 4, Color(1, 1, 1, 1));
    // Uprights span the full height of 4 while the circles lie flat, so the 3.9 limit below tells
    // them apart.
    int uprights = 0;
    for (const Segment& s : lines)
        if (std::fabs(s.a.y - s.b.y) > 3.9f) ++uprights;
    EXPECT_EQ(uprights, 10);

    lines.clear();
    const Vector3 p[] = {{0, 0, 0}, {1, 0, 0}};
    Dbg::Curve(p, Color(1, 0, 0, 1), 0, true, 0.1f, Color(0, 0, 1, 1));
    // The links are drawn before the point spheres, so the first segment has the curve's colour
    // and the last one the points'.
    EXPECT_EQ(lines.front().col, Color(1, 0, 0, 1));
    EXPECT_EQ(lines.back().col, Color(0, 0, 1, 1)) << "points in col2";
}

TEST_F(DebugDraw, WithoutASinkNothingIsDrawn) {
    Dbg::SetSink(nullptr);
    EXPECT_FALSE(Dbg::HasSink());
    Dbg::Sphere({0, 0, 0}, 1, Color(1, 0, 0, 1));
    EXPECT_TRUE(lines.empty());
}
