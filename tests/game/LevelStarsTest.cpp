// The stars of a completed level and the best per level as the store keeps them.
#include <gtest/gtest.h>

#include "Scripts/Main/LevelStars.h"

namespace pl {
namespace {

TEST(LevelStarsTest, StarsByMovesOverTheMinimum) {
    struct Case {
        int moves, minimum, stars;
    } cases[] = {
        {10, 10, 3}, {9, 10, 3},  // fewer than the planner found cannot happen, but is not less than 3
        {11, 10, 2}, {12, 10, 2}, {13, 10, 1}, {40, 10, 1},
        {5, 0, 0},                // no known minimum: no rating
    };
    for (const Case& c : cases)
        EXPECT_EQ(LevelStars::For(c.moves, c.minimum), c.stars) << c.moves << " moves, minimum " << c.minimum;
}

TEST(LevelStarsTest, TheBestIsRaisedNeverLoweredAndDamageStaysLocal) {
    EXPECT_EQ(LevelStars::Best("", 1), 0) << "a store from before the stars";
    std::string t = LevelStars::Raised("", 3, 2);
    EXPECT_EQ(t, "002");
    t = LevelStars::Raised(t, 3, 1);
    EXPECT_EQ(t, "002") << "never lowered";
    t = LevelStars::Raised(t, 1, 3);
    EXPECT_EQ(t, "302");
    EXPECT_EQ(LevelStars::Best(t, 1), 3);
    EXPECT_EQ(LevelStars::Best(t, 4), 0) << "past the text";

    // A damaged entry: its bad characters read as none, the others still count and are kept.
    EXPECT_EQ(LevelStars::Best("3x9", 2), 0);
    EXPECT_EQ(LevelStars::Best("3x9", 3), 0);
    EXPECT_EQ(LevelStars::Raised("3x9", 2, 1), "319");
    EXPECT_EQ(LevelStars::Best("3x9", 1), 3);

    EXPECT_EQ(LevelStars::Raised("3", 26, 3), "3") << "random repeats keep no best";
    EXPECT_EQ(LevelStars::Raised("3", 0, 3), "3");
    EXPECT_EQ(LevelStars::Raised("", 25, 3).size(), 25u);
}

}  // namespace
}  // namespace pl
