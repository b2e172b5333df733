/*
 * Checks the spline, resampling and Bezier functions of Crv against points and counts worked out
 * by hand. Most inputs lie in the y = 0 plane, so a result can be followed on a flat drawing.
 * Point counts come first, then positions, then the spacing that resampling puts on top of a
 * spline, and the later tests lean on the counts the first one fixes. Where cases sit in a table,
 * their text goes into the failure message, so a failing row can be told from its neighbours.
 */
#include "Scripts/Other/Crv.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace pl;

namespace {
// Each axis gets its own non-fatal check, so one wrong point reports all the axes that are off and
// the test carries on.
void ExpectNear(const Vector3& got, const Vector3& want, const char* what, float tol = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
    EXPECT_NEAR(got.z, want.z, tol) << what;
}
// Corners in walking order, side 4. Taken as an open list this is three sides, 12 long; the
// closing side exists only where a call asks for a loop.
const std::vector<Vector3> kSquare{{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 4}};
}  // namespace

TEST(Curves, SplinePointCountsFollowOpenAndClosedRules) {
    struct Case {
        const char* what;
        std::vector<Vector3> points;
        int smt;
        bool isLoop;
        size_t count;
    };
    // An open list of n points has n - 3 spans and gives (n - 3) x smt + 1 points: five points at
    // smt 3 make 2 x 3 + 1 = 7. A closed list has a span for each point and gives n x smt, as in 3
    // x 4 = 12.
    const std::vector<Case> cases{
        {"four points, open, smt 5: p1, four inner, p2", kSquare, 5, false, 6},
        {"three points, closed, smt 4: count x smt", {kSquare.begin(), kSquare.begin() + 3}, 4, true, 12},
        {"four points, closed, smt 5", kSquare, 5, true, 20},
        {"five points, open, smt 3: two spans, the shared point once", {kSquare[0], kSquare[1], kSquare[2],
                                                                         kSquare[3], {-4, 0, 4}}, 3, false, 7},
        {"three points, open: too few", {kSquare.begin(), kSquare.begin() + 3}, 5, false, 0},
        {"no points, closed", {}, 5, true, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Crv::CatmullRomSpline(c.points, c.smt, -1, c.isLoop).size(), c.count) << c.what;
}

TEST(Curves, SplinesRunThroughTheirControlPoints) {
    // A closed spline ends on the list's first point and passes every point once per smt steps.
    const std::vector<Vector3> three{kSquare[0], kSquare[1], kSquare[2]};
    // Twelve points come back. Each span leaves out its own start and ends on a control point, so
    // the control points sit at indices 3, 7 and 11.
    const std::vector<Vector3> loop = Crv::CatmullRomSpline(three, 4, -1, true);
    ExpectNear(loop[3], three[1], "closed: after the first span");
    ExpectNear(loop[7], three[2], "closed: after the second span");
    ExpectNear(loop.back(), three[0], "closed: the first point comes last");

    // An open spline runs from the second point to the last but one.
    const std::vector<Vector3> open = Crv::CatmullRomSpline(kSquare, 5, -1, false);
    ExpectNear(open.front(), kSquare[1], "open: starts at the second point");
    ExpectNear(open.back(), kSquare[2], "open: ends at the last but one");

    // The curve runs between the two middle arguments; the outer two only shape its direction
    // there, so t = 0 gives the second point and not the first.
    ExpectNear(Crv::GetCatmullRomPosition(kSquare[0], kSquare[1], kSquare[2], kSquare[3], 0), kSquare[1], "t = 0");
    ExpectNear(Crv::GetCatmullRomPosition(kSquare[0], kSquare[1], kSquare[2], kSquare[3], 1), kSquare[2], "t = 1");
    // One span without its ends keeps only the inner points.
    EXPECT_EQ(Crv::CatmullRomSpline(kSquare[0], kSquare[1], kSquare[2], kSquare[3], 5, false, false).size(), 4u);
}

TEST(Curves, ResamplingStepsStraightAndEndsOnTheLastPoint) {
    struct Case {
        const char* what;
        std::vector<Vector3> points;
        float dis;
        std::vector<Vector3> want;
    };
    // In the corner case the walk stands at (0, 0, 3), only 1 short of the corner, so it heads for
    // (4, 0, 4). That is 4.1231 away, and 3 / 4.1231 = 0.7276 of the way lands on (2.9104, 0,
    // 3.7276).
    const std::vector<Case> cases{
        {"one segment, step 3", {{0, 0, 0}, {0, 0, 10}}, 3, {{0, 0, 0}, {0, 0, 3}, {0, 0, 6}, {0, 0, 9}, {0, 0, 10}}},
        {"an exact multiple ends without a short step", {{0, 0, 0}, {0, 0, 9}}, 3,
         {{0, 0, 0}, {0, 0, 3}, {0, 0, 6}, {0, 0, 9}}},
        {"a corner is cut: the steps head for the next point from where they are",
         {{0, 0, 0}, {0, 0, 4}, {4, 0, 4}}, 3, {{0, 0, 0}, {0, 0, 3}, {2.9104f, 0, 3.7276f}, {4, 0, 4}}},
        {"a point nearer than a step adds nothing of its own", {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}}, 3,
         {{0, 0, 0}, {0, 0, 2}}},
        {"empty", {}, 3, {}},
    };
    for (const Case& c : cases) {
        const std::vector<Vector3> got = Crv::PntsSameDisBetPnts(c.points, c.dis);
        // Fatal on purpose of the loop below, which indexes both lists by the length of the
        // result.
        ASSERT_EQ(got.size(), c.want.size()) << c.what;
        for (size_t i = 0; i < got.size(); ++i) ExpectNear(got[i], c.want[i], c.what);
    }
    // A step that is not positive would never arrive.
    EXPECT_THROW(Crv::PntsSameDisBetPnts(kSquare, 0), std::invalid_argument);
    EXPECT_THROW(Crv::PntsSameDisBetPnts(kSquare, -1), std::invalid_argument);
}

TEST(Curves, SpacingAboveAHundredthResamplesTheSpline) {
    // The spacing of -1 leaves the spline as computed, which makes this the unspaced reference for
    // the two calls below.
    const std::vector<Vector3> raw = Crv::CatmullRomSpline(kSquare, 5, -1, true);
    const std::vector<Vector3> spaced = Crv::CatmullRomSpline(kSquare, 5, 0.5f, true);
    const std::vector<Vector3> tiny = Crv::CatmullRomSpline(kSquare, 5, 0.01f, true);
    EXPECT_EQ(tiny.size(), raw.size()) << "0.01 is not above the threshold";
    EXPECT_GT(spaced.size(), raw.size());
    // The last segment is left out: the walk ends on the final point, so that step may be shorter
    // than 0.5.
    for (size_t i = 1; i + 1 < spaced.size(); ++i)
        EXPECT_NEAR(glm::distance(spaced[i - 1], spaced[i]), 0.5f, 1e-3f) << "step " << i;
    // The polyline length is the sum of its segments.
    EXPECT_FLOAT_EQ(Crv::PntsDis(kSquare), 12.0f);
}

TEST(Curves, BezierPointsClampTheirParameter) {
    const Vector3 a(0, 0, 0), b(1, 2, 0), c(2, 0, 0), d(3, 2, 0);
    // At t = 0.5 the weights are 1/4, 1/2, 1/4, so x = 0.5 + 0.5 = 1 and y = 2 / 2 = 1.
    ExpectNear(Crv::QuadraticCurve(a, b, c, 0.5f), {1, 1, 0}, "quadratic midpoint");
    ExpectNear(Crv::QuadraticCurve(a, b, c, 2), c, "quadratic beyond the end");
    ExpectNear(Crv::QuadraticCurve(a, b, c, -1), a, "quadratic before the start");
    // The cubic weights at 0.5 are 1, 3, 3, 1 over 8: x = (3 + 6 + 3) / 8 = 1.5 and y = (6 + 2) /
    // 8 = 1.
    ExpectNear(Crv::CubicCurve(a, b, c, d, 0.5f), {1.5f, 1, 0}, "cubic midpoint");
    ExpectNear(Crv::CubicCurve(a, b, c, d, 1), d, "cubic end");
}
