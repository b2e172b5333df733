// The engine's sound: what a play notes with and without a device (heard in
// tests/app/SoundRunnerTest.cpp).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace pl {
namespace {

std::vector<std::string> RecentNames() {
    std::vector<std::string> names;
    for (const Audio::Played& p : Audio::Recent()) names.push_back(p.name);
    return names;
}

struct AudioTest : ::testing::Test {
    AudioTest() { Audio::ClearRecent(); }
    ~AudioTest() override {
        Audio::Close();
        Audio::ClearRecent();
        World::Get().Reset();
    }
    static void Frame() { World::Get().RunFrame(1.0f / 60.0f); }
};

TEST_F(AudioTest, WithoutADevicePlaysAreNotedOncePerFrameAndTheLastTwentyKept) {
    ASSERT_FALSE(Audio::IsOpen());
    Audio::Play("Bump");
    Audio::Play("Bump");  // the other car of the same meeting
    Audio::Play("Park");
    EXPECT_EQ(RecentNames(), (std::vector<std::string>{"Bump", "Park"}));
    EXPECT_EQ(Audio::Recent().front().seconds, -1) << "no device: no time on it";
    Frame();
    Audio::Play("Bump");
    EXPECT_EQ(RecentNames(), (std::vector<std::string>{"Bump", "Park", "Bump"})) << "a new frame plays it again";
    EXPECT_EQ(Audio::Recent().back().frame, Audio::Recent().front().frame + 1);

    for (int i = 0; i < 25; ++i) {
        Frame();
        Audio::Play("Coin" + std::to_string(i));
    }
    ASSERT_EQ(Audio::Recent().size(), Audio::kRecent);
    EXPECT_EQ(Audio::Recent().front().name, "Coin5");
    EXPECT_EQ(Audio::Recent().back().name, "Coin24");
}

TEST_F(AudioTest, AnOpenDeviceMakesEveryDefinedSoundAndTimesItsPlays) {
    // openal-soft's silent backend stands in for a sound card.
    setenv("ALSOFT_DRIVERS", "null", 1);
    Audio::Define("Park", [] { return Audio::Samples(2205, 0.25f); });
    if (!Audio::Open()) GTEST_SKIP() << "openal-soft has no null backend here";
    EXPECT_TRUE(Audio::Open()) << "opening again keeps the device";
    EXPECT_FALSE(Audio::DeviceName().empty());
    std::vector<std::string> warnings;
    const int listener = Log::AddListener([&](LogKind k, const std::string& text) {
        if (k == LogKind::Warning) warnings.push_back(text);
    });
    Audio::Play("Park");
    ASSERT_EQ(Audio::Recent().size(), 1u);
    EXPECT_GE(Audio::Recent().back().seconds, 0);
    Audio::Define("Late", [] { return Audio::Samples(100, 0.5f); });  // made at once while open
    Audio::Play("Late");
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    Audio::Play("Nothing");
    Frame();
    Audio::Play("Nothing");
    EXPECT_EQ(warnings, std::vector<std::string>{"Audio: no sound named Nothing"}) << "warned once";
    Log::RemoveListener(listener);
    Audio::Close();
    EXPECT_FALSE(Audio::IsOpen());
    EXPECT_EQ(Audio::DeviceName(), "");
    Frame();
    Audio::Play("Park");
    EXPECT_EQ(Audio::Recent().back().seconds, -1) << "closed: noted again without a time";
}

TEST_F(AudioTest, ASoundAskedForWhileTheDeviceOpensIsHeardOnceItIsOpen) {
    setenv("ALSOFT_DRIVERS", "null", 1);
    Audio::Define("Park", [] { return Audio::Samples(2205, 0.25f); });
    Audio::OpenInBackground();
    Audio::OpenInBackground();  // already opening: one device
    Audio::Define("Late", [] { return Audio::Samples(100, 0.5f); });  // defined while it opens
    Audio::Play("Park");
    ASSERT_EQ(RecentNames(), std::vector<std::string>{"Park"});
    // The main thread takes the device over at a later call; Close waits for it if need be.
    for (int i = 0; i < 500 && !Audio::IsOpen(); ++i) usleep(2000);
    if (!Audio::IsOpen()) GTEST_SKIP() << "openal-soft has no null backend here";
    EXPECT_GE(Audio::Recent().back().seconds, 0) << "played once the device was open";
    Frame();
    std::vector<std::string> warnings;
    const int listener = Log::AddListener([&](LogKind k, const std::string& text) {
        if (k == LogKind::Warning) warnings.push_back(text);
    });
    Audio::Play("Late");
    Audio::Play("Park");
    Log::RemoveListener(listener);
    EXPECT_TRUE(warnings.empty()) << "both sounds have buffers: " << warnings.front();
    EXPECT_GE(Audio::Recent().back().seconds, 0);
    Audio::Close();
    EXPECT_FALSE(Audio::IsOpen());

    // Asked for longer than kLateness before the main thread takes the device over: not heard.
    Frame();
    Audio::OpenInBackground();
    Audio::Play("Park");
    usleep(useconds_t((Audio::kLateness + 0.1) * 1e6));
    ASSERT_TRUE(Audio::IsOpen());
    EXPECT_EQ(Audio::Recent().back().seconds, -1);
}

TEST_F(AudioTest, WithoutADeviceTheSoundsAskedForWhileOpeningAreOnlyNoted) {
    setenv("ALSOFT_DRIVERS", "no-such-backend", 1);
    Audio::Define("Park", [] { return Audio::Samples(2205, 0.25f); });
    Audio::OpenInBackground();
    Audio::Play("Park");
    Audio::Close();  // waits for the worker, which found nothing
    EXPECT_FALSE(Audio::IsOpen());
    if (Audio::Recent().back().seconds >= 0) GTEST_SKIP() << "openal-soft chose its backends earlier in this process";
    Frame();
    Audio::Play("Park");
    EXPECT_EQ(RecentNames(), (std::vector<std::string>{"Park", "Park"}));
    for (const Audio::Played& p : Audio::Recent()) EXPECT_EQ(p.seconds, -1);

    // Opening in the background and closing at once, as a window that fails to open does.
    setenv("ALSOFT_DRIVERS", "null", 1);
    Audio::OpenInBackground();
    Audio::Close();
    EXPECT_FALSE(Audio::IsOpen());
}

}  // namespace
}  // namespace pl
