#include "engine/render/AdaptiveScale.h"

#include <gtest/gtest.h>

namespace pl {
namespace {

constexpr double kBudget = 1000.0 / 60.0;

float Feed(AdaptiveScale& s, int frames, double ms) {
    float scale = s.scale();
    for (int i = 0; i < frames; ++i) scale = s.Frame(ms, kBudget);
    return scale;
}

TEST(AdaptiveScaleTest, LongFramesStepDownToTheFloorAndOnTimeFramesStepBackUp) {
    AdaptiveScale s;
    EXPECT_EQ(Feed(s, 600, kBudget), 1.0f) << "frames on time keep the full scale";
    EXPECT_EQ(Feed(s, AdaptiveScale::kWindow, 33.3), 0.85f) << "one long window, one step down";
    EXPECT_EQ(Feed(s, 10 * AdaptiveScale::kWindow, 33.3), AdaptiveScale::kSteps.back()) << "never below the last step";
    // Back on time: a step up only after kGoodWindows windows, then one per kGoodWindows.
    const int up = AdaptiveScale::kGoodWindows * AdaptiveScale::kWindow;
    EXPECT_EQ(Feed(s, up - 1, kBudget), AdaptiveScale::kSteps.back());
    EXPECT_EQ(Feed(s, 1, kBudget), AdaptiveScale::kSteps[AdaptiveScale::kSteps.size() - 2]);
    EXPECT_EQ(Feed(s, 10 * up, kBudget), 1.0f);
}

TEST(AdaptiveScaleTest, SpikesAndBorderlineFramesChangeNothing) {
    AdaptiveScale s;
    // Every third frame a long one: the window's median is on time.
    for (int i = 0; i < 900; ++i) s.Frame(i % 3 == 0 ? 80.0 : kBudget, kBudget);
    EXPECT_EQ(s.scale(), 1.0f);
    Feed(s, AdaptiveScale::kWindow, 40.0);
    ASSERT_EQ(s.scale(), 0.85f);
    // Frames just over the on-time line (a scale that just fits) never step back up.
    EXPECT_EQ(Feed(s, 3000, kBudget * 1.1), 0.85f);
    // A restart forgets a half-seen window: the long frames before it count for nothing.
    Feed(s, AdaptiveScale::kWindow - 1, 40.0);
    s.Restart();
    EXPECT_EQ(Feed(s, AdaptiveScale::kWindow - 1, kBudget), 0.85f);
    EXPECT_EQ(Feed(s, 1, kBudget), 0.85f);
}

}  // namespace
}  // namespace pl
