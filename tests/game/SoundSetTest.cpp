// The game's sound set as samples: each sound short, audible, with room to mix, and free of
// clicks at its ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/Sounds.h"

namespace pl {
namespace {

TEST(SoundSet, EverySoundIsShortAudibleUnclippedAndEndsWithoutAClick) {
    for (Snd s : EnumMembers<Snd>::values) {
        SCOPED_TRACE(ToString(s));
        const Audio::Samples x = content::MakeSound(s);
        ASSERT_FALSE(x.empty());
        const double seconds = double(x.size()) / Audio::kSampleRate;
        EXPECT_GT(seconds, 0.02);
        EXPECT_LT(seconds, 1.0);
        float peak = 0;
        for (float v : x) peak = std::max(peak, std::abs(v));
        EXPECT_GT(peak, 0.1f);
        EXPECT_LE(peak, 0.9f) << "room for a few sounds at once";
        EXPECT_LT(std::abs(x.front()), 0.01f) << "starts from silence";
        EXPECT_LT(std::abs(x.back()), 0.01f) << "fades out";
    }
}

}  // namespace
}  // namespace pl
