// The sounds a player hears, through the runner: each event of play gives its sound (the dump's
// "sounds"), the sound option silences them, and in the window, with openal-soft writing its
// output to a file instead of a sound card, the recording is loud exactly where the dump says a
// sound played and quiet elsewhere (measured with sox).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/RunBinary.h"

namespace pl::app {
namespace {

namespace fs = std::filesystem;
using test::BinaryRun;
using test::RunBinary;

// Play sits at (270, 127) on the 540 x 960 screen. Level 1: car 0 on cell (0, 1) belongs in the
// space on (0, 3), car 1 on (2, 1) in the one on (2, 3); five moves.
constexpr const char* kPlay = "tap-screen 270 127\n";
// The waits let each coin reach the counter and leave quiet stretches between the sounds.
constexpr const char* kLevelOne =
    "tap-car 1\ntap-cell 2 3\nuntil-idle\nwait 2.5\n"
    "tap-car 0\ntap-cell 0 3\nuntil-idle\nwait 1.5\n";

std::vector<std::string> Names(const nlohmann::json& dump) {
    std::vector<std::string> names;
    for (const auto& s : dump["sounds"]) names.push_back(s["name"]);
    return names;
}

class SoundRunnerTest : public test::BinaryTest {
protected:
    BinaryRun Run(const std::string& script, std::vector<std::string> extra = {}, const test::RunSetup& setup = {}) {
        std::vector<std::string> args = {"--prefs", (dir / "p.json").string(), "--script", Script(script).string(),
                                         "--frames", "3000", "--dump-state"};
        args.insert(args.end(), extra.begin(), extra.end());
        return RunBinary(args, setup);
    }
};

TEST_F(SoundRunnerTest, EachEventOfPlayGivesItsSound) {
    struct Case {
        const char* what;
        std::string script;
        std::vector<std::string> sounds;
    };
    const std::vector<Case> cases = {
        // The last coin is cleared away with the level-completed panel: no ding.
        {"a level played through", kLevelOne,
         {"CarTap", "Order", "Park", "Coin", "CarTap", "Order", "Park", "LevelCompleted"}},
        {"a space of another number", "tap-car 1\ntap-cell 0 3\nframes 2\n", {"CarTap", "Refused"}},
        {"two cars meet head on", "tap-car 0\ntap-cell 2 0\ntap-car 1\ntap-cell 0 0\nuntil-idle\n",
         {"CarTap", "Order", "CarTap", "Order", "Bump"}},
        {"the moves used up",
         "tap-car 1\ntap-cell 1 0\nuntil-idle\ntap-car 1\ntap-cell 2 0\nuntil-idle\ntap-car 1\ntap-cell 1 0\n"
         "until-idle\ntap-car 1\ntap-cell 2 0\nuntil-idle\ntap-car 1\ntap-cell 1 0\nuntil-idle\nframes 2\n",
         {"CarTap", "Order", "CarTap", "Order", "CarTap", "Order", "CarTap", "Order", "CarTap", "Order", "OutOfMoves"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(dir / "p.json");
        const BinaryRun r = Run(kPlay + c.script, {"--headless"});
        ASSERT_EQ(r.code, 0) << r.err;
        std::vector<std::string> want = {"Button"};  // Play
        want.insert(want.end(), c.sounds.begin(), c.sounds.end());
        const nlohmann::json last = r.Last();
        EXPECT_EQ(Names(last), want);
        for (const auto& s : last["sounds"]) EXPECT_TRUE(s["t"].is_null()) << "a headless run opens no device";
    }
}

TEST_F(SoundRunnerTest, WithTheSoundOptionOffNothingPlaysAndAnOldStoreHasItOn) {
    // A store from before the option: it reads as on.
    {
        std::ofstream(dir / "p.json") << R"({"version":1,"entries":{"Level":{"i":1}}})";
    }
    BinaryRun r = Run(kPlay, {"--headless"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.Last()["prefs"]["IsSound"], true);
    EXPECT_EQ(Names(r.Last()), std::vector<std::string>{"Button"});

    r = Run(std::string(kPlay) + kLevelOne, {"--headless", "--set", "IsSound=false"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.Last()["prefs"]["Level"], 2) << "the level was played";
    EXPECT_EQ(Names(r.Last()), std::vector<std::string>{});
}

// sox's statistics of a stretch of a sound file ("RMS     amplitude:     0.139"): one of them.
double SoxStat(const fs::path& wav, double from, double length, const std::string& stat) {
    char range[64];
    std::snprintf(range, sizeof range, " trim %.3f %.3f", from < 0 ? 0.0 : from, length);
    const std::string cmd = "sox '" + wav.string() + "' -n" + (length > 0 ? range : "") + " stat 2>&1";
    std::string out;
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
        char buf[4096];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
        ::pclose(p);
    }
    std::smatch m;
    if (!std::regex_search(out, m, std::regex(stat + R"(:\s+(-?[0-9.]+))"))) {
        ADD_FAILURE() << cmd << ": " << out;
        return -1;
    }
    return std::stod(m[1]);
}

TEST_F(SoundRunnerTest, InTheWindowTheRecordingIsLoudWhereSoundsPlayedAndQuietElsewhere) {
    if (access("/usr/bin/xvfb-run", X_OK) != 0) GTEST_SKIP() << "no xvfb-run";
    if (access("/usr/bin/sox", X_OK) != 0) GTEST_SKIP() << "no sox";
    // openal-soft's file backend, configured for this run only.
    const fs::path wav = dir / "run.wav", conf = dir / "alsoft.conf";
    std::ofstream(conf) << "[general]\ndrivers=wave\nfrequency=22050\nchannels=mono\nsample-type=int16\n"
                           "[wave]\nfile=" << wav.string() << "\n";
    const test::RunSetup setup{.env = {{"ALSOFT_CONF", conf.string()}},
                               .launcher = {"/usr/bin/xvfb-run", "-a", "-s", "-screen 0 540x960x24"}};

    BinaryRun r = Run(std::string(kPlay) + kLevelOne, {}, setup);
    if (r.code == 1 && r.err.find("cannot open a window") != std::string::npos) GTEST_SKIP() << r.err;
    ASSERT_EQ(r.code, 0) << r.err;
    const nlohmann::json sounds = r.Last()["sounds"];
    // The headless run above checks the list; here a coin, which flies a step a frame, may not
    // reach the counter on a slow machine before the level ends and clears it.
    ASSERT_GE(sounds.size(), 8u) << sounds;
    ASSERT_TRUE(fs::exists(wav)) << r.err;
    std::vector<double> at;
    for (const auto& s : sounds) {
        ASSERT_TRUE(s["t"].is_number()) << "played on the device: " << s;
        at.push_back(s["t"]);
    }
    // Loud within a moment of each play (the mixer runs a few milliseconds ahead or behind).
    for (size_t i = 0; i < at.size(); ++i)
        EXPECT_GT(SoxStat(wav, at[i] - 0.08, 0.2, "RMS +amplitude"), 0.02) << sounds[i];
    // Quiet before the first and in every long gap, once the last sound has faded (the longest
    // lasts under 0.9 s).
    EXPECT_LT(SoxStat(wav, 0, at[0] - 0.1, "Maximum amplitude"), 0.002);
    int gaps = 0;
    for (size_t i = 0; i + 1 < at.size(); ++i)
        if (at[i + 1] - at[i] > 1.1) {
            ++gaps;
            EXPECT_LT(SoxStat(wav, at[i] + 0.95, at[i + 1] - at[i] - 1.05, "Maximum amplitude"), 0.002)
                << "after " << sounds[i];
        }
    EXPECT_GE(gaps, 1);

    // The option off: the device opens, and hears nothing.
    fs::remove(wav);
    fs::remove(dir / "p.json");
    r = Run(std::string(kPlay) + kLevelOne, {"--set", "IsSound=false"}, setup);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(r.Last()["sounds"].empty());
    EXPECT_GT(SoxStat(wav, 0, 0, "Length \\(seconds\\)"), 4.0) << "recorded the whole run";
    EXPECT_LT(SoxStat(wav, 0, 0, "Maximum amplitude"), 0.002);
}

}  // namespace
}  // namespace pl::app
