/*
 * Checks how a road is laid out on an integer grid, how a new piece is tested against existing
 * ones, and how random roads are generated. The heading comes from the step between two successive
 * cells, and a piece's direction, taken relative to that heading, decides where the next cell
 * lies. Random roads draw from the shared Rnd state, so each run is seeded first and can be
 * replayed.
 */
#include "Scripts/Other/AHelpers.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <vector>

#include "Scripts/Other/Rnd.h"

using namespace pl;
using V3i = Vector3Int;

namespace {
std::vector<V3i> Cells(const std::vector<RoadData>& road) {
    std::vector<V3i> out;
    for (const RoadData& r : road) out.push_back(r.pos);
    return out;
}
// Cells are copied into tuples because std::set needs an ordering, which tuples supply. A repeated
// cell is inserted once, leaving the set smaller than the list.
bool AllDistinct(const std::vector<V3i>& cells) {
    std::set<std::tuple<int, int, int>> seen;
    for (const V3i& c : cells) seen.insert({c.x, c.y, c.z});
    return seen.size() == cells.size();
}
}  // namespace

TEST(RoadGenerator, PiecesArePlacedInTheHeadingOfTheRoad) {
    // A direction places the piece after it, so the last entry of dirs moves nothing. For F, R, F
    // the first F puts piece 1 at (0, 0, 1), and R then puts piece 2 at (1, 0, 1).
    struct Case {
        const char* what;
        std::vector<RoadDir> dirs;
        std::vector<V3i> cells;
    };
    using D = RoadDir;
    const std::vector<Case> cases{
        {"forward, right, forward", {D::F, D::R, D::F}, {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}}},
        {"after a right turn, forward runs along +x", {D::F, D::R, D::F, D::F}, {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {2, 0, 1}}},
        {"after a left turn, right turns back to +z", {D::L, D::R, D::F}, {{0, 0, 0}, {-1, 0, 0}, {-1, 0, 1}}},
        {"up then down", {D::FU, D::FD, D::F}, {{0, 0, 0}, {0, 1, 1}, {0, 0, 2}}},
        {"a ramp keeps the heading level", {D::FU, D::R, D::F}, {{0, 0, 0}, {0, 1, 1}, {1, 1, 1}}},
    };
    for (const Case& c : cases) {
        const std::vector<RoadData> road = A::RoadDirs2Datas(c.dirs);
        EXPECT_EQ(Cells(road), c.cells) << c.what;
        // The directions must come through unchanged; only position and rotation are worked out.
        for (size_t i = 0; i < road.size(); ++i) EXPECT_EQ(road[i].dir, c.dirs[i]) << c.what;
    }
    // The first piece heads forward; virtual cells sit before it.
    const std::vector<RoadData> road = A::RoadDirs2Datas(std::vector<RoadDir>{RoadDir::F, RoadDir::R});
    // Piece 1 has direction R but still faces +z: rot holds the heading with which a piece is
    // entered, and the turn shows only in the piece after it.
    EXPECT_LT(glm::length(road[0].rot * Vector3(0, 0, 1) - Vector3(0, 0, 1)), 1e-5f);
    EXPECT_LT(glm::length(road[1].rot * Vector3(0, 0, 1) - Vector3(0, 0, 1)), 1e-5f) << "heading from piece 0 to 1";
    // Negative indices continue the road backwards in a straight line, two cells behind the origin
    // for -2.
    EXPECT_EQ(A::RoadDatasPos(road, -2), V3i(0, 0, -2));
    EXPECT_EQ(A::RoadDatasPos(road, 1), V3i(0, 0, 1));
}

TEST(RoadGenerator, OverlapGuardsCellsAndTheRoomRampsNeed) {
    // An existing level piece at (0, 0, 1) seen from a road standing at (0, 0, 0) heading +z.
    auto overlaps = [](RoadDir next, V3i existing, RoadDir existingDir) {
        // The quaternion takes w first, so (1, 0, 0, 0) is no rotation.
        const std::vector<RoadData> datas{RoadData(existingDir, existing, Quaternion(1, 0, 0, 0))};
        const RoadDir dirs[] = {next};
        // The step from (0, 0, -1) to (0, 0, 0) gives the heading +z, and F carries it on, so the
        // candidate is tested at (0, 0, 1).
        return A::RoadIsOverlap(RoadDir::F, {0, 0, -1}, {0, 0, 0}, dirs, datas);
    };
    EXPECT_TRUE(overlaps(RoadDir::F, {0, 0, 1}, RoadDir::F)) << "the same cell";
    EXPECT_FALSE(overlaps(RoadDir::F, {1, 0, 1}, RoadDir::F)) << "a neighbour";
    EXPECT_TRUE(overlaps(RoadDir::FU, {0, 1, 1}, RoadDir::F)) << "an up piece needs the cell above";
    // The up piece at height 0 and the down piece at height 2 both need the cell at height 1. A
    // level piece at height 2 does not reach down, so the next case is free.
    EXPECT_TRUE(overlaps(RoadDir::FU, {0, 2, 1}, RoadDir::FD)) << "and a down piece two above";
    EXPECT_FALSE(overlaps(RoadDir::FU, {0, 2, 1}, RoadDir::F));
    // The existing ramp claims the room here: going down from (0, 1, 1) it needs (0, 0, 1), where
    // the level candidate would lie.
    EXPECT_TRUE(overlaps(RoadDir::F, {0, 1, 1}, RoadDir::LD)) << "a level piece under a down piece";
    EXPECT_TRUE(overlaps(RoadDir::F, {0, -1, 1}, RoadDir::RU)) << "a level piece over an up piece";
    EXPECT_FALSE(overlaps(RoadDir::F, {0, -1, 1}, RoadDir::F));
    EXPECT_TRUE(overlaps(RoadDir::FD, {0, -1, 1}, RoadDir::F)) << "a down piece needs the cell below";
    EXPECT_TRUE(overlaps(RoadDir::FD, {0, -2, 1}, RoadDir::FU));
}

TEST(RoadGenerator, RandomRoadsHaveTheirLengthStraightEndsAndNoSharedCells) {
    for (uint32_t seed : {1u, 2u, 3u, 42u, 1234u}) {
        Rnd::Seed(seed);
        const std::vector<RoadData> road = A::RoadCreateDatas(10, 2, 2);
        // This has to be an ASSERT, since the lines below index up to piece 9.
        ASSERT_EQ(road.size(), 10u) << "seed " << seed;
        EXPECT_EQ(road[0].pos, V3i(0, 0, 0));
        EXPECT_EQ(road[1].pos, V3i(0, 0, 1));
        EXPECT_EQ(road[0].dir, RoadDir::F);
        EXPECT_EQ(road[1].dir, RoadDir::F);
        // The arguments (10, 2, 2) ask for ten pieces with two straight ones at each end, so
        // pieces 8 and 9 are as fixed as 0 and 1.
        EXPECT_EQ(road[8].dir, RoadDir::F);
        EXPECT_EQ(road[9].dir, RoadDir::F);
        const std::vector<V3i> cells = Cells(road);
        EXPECT_TRUE(AllDistinct(cells)) << "seed " << seed;
        // Each piece lies where the one before it says.
        for (size_t i = 2; i < road.size(); ++i)
            EXPECT_EQ(road[i].pos, A::RoadCurPos(road[i - 1].dir, road[i - 2].pos, road[i - 1].pos)) << seed << ":" << i;
    }
    // One seed, one road.
    Rnd::Seed(5);
    const std::vector<V3i> first = Cells(A::RoadCreateDatas(12, 1, 1));
    Rnd::Seed(5);
    EXPECT_EQ(Cells(A::RoadCreateDatas(12, 1, 1)), first);
}

TEST(RoadGenerator, AFailedStepLeavesTheRoadAsItWas) {
    // A candidate that runs into the road fails its branch and appends nothing.
    std::vector<RoadData> datas{RoadData(RoadDir::F, {0, 0, 1}, Quaternion(1, 0, 0, 0))};
    bool isDone = false;
    // From the origin heading +z the candidate would land on (0, 0, 1), which datas already holds.
    A::RoadCreateData(RoadDir::F, RoadDir::F, {0, 0, -1}, {0, 0, 0}, 0, 5, datas, isDone);
    EXPECT_FALSE(isDone);
    EXPECT_EQ(datas.size(), 1u);
    // A length of zero is done at once; negative middles give only the straight pieces.
    Rnd::Seed(3);
    // The middle would be 2 - 2 - 2 = -2 pieces long, so it is left out. The straight ends are
    // still laid in full, giving four pieces where two were asked for.
    const std::vector<RoadData> shortRoad = A::RoadCreateDatas(2, 2, 2);
    EXPECT_EQ(Cells(shortRoad), (std::vector<V3i>{{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 3}}));
}
