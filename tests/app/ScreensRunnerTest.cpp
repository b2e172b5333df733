// The runner's window side: the `screenshot FILE` line, how a headless run passes it over, and a
// scripted game played in the window under a virtual display, photographed along the way.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include "app/Runner.h"
#include "tests/support/RunBinary.h"

namespace pl::app {
namespace {

namespace fs = std::filesystem;
using test::BinaryRun;
using test::RunBinary;

TEST(ScreensRunnerParseTest, AScreenshotLineNamesItsFile) {
    const ScriptParse p = ParseScript("frames 2\nscreenshot shots/menu.png  # the start menu\n");
    ASSERT_EQ(p.error, "");
    ASSERT_EQ(p.commands.size(), 2u);
    EXPECT_EQ(p.commands[1].kind, CommandKind::Screenshot);
    EXPECT_EQ(p.commands[1].path, "shots/menu.png");
    EXPECT_EQ(p.commands[1].line, 2);

    EXPECT_EQ(ParseScript("dump\nscreenshot\n").error, "line 2: 'screenshot FILE' takes 1 value, got 0");
    EXPECT_EQ(ParseScript("screenshot a b\n").error, "line 1: 'screenshot FILE' takes 1 value, got 2");
}

class ScreensRunnerTest : public test::BinaryTest {};

TEST_F(ScreensRunnerTest, HeadlessRunsPassAScreenshotOverWithANote) {
    const fs::path shot = dir / "menu.png";
    const BinaryRun r = RunBinary({"--headless", "--prefs", (dir / "p.json").string(), "--script",
                                   Script("screenshot " + shot.string() + "\ndump\n").string()});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("script line 1: no window, screenshot " + shot.string() + " skipped"), std::string::npos)
        << r.err;
    EXPECT_FALSE(fs::exists(shot));
    EXPECT_EQ(r.dumps.size(), 1u) << "the script went on";
}

struct Image {
    int w = 0, h = 0;
    std::vector<unsigned char> px;
    bool Load(const fs::path& p) {
        int n = 0;
        unsigned char* data = stbi_load(p.string().c_str(), &w, &h, &n, 3);
        if (!data) return false;
        px.assign(data, data + size_t(w) * size_t(h) * 3);
        stbi_image_free(data);
        return true;
    }
    // The colour at a point given from the bottom left, as screen points are.
    std::array<int, 3> At(int x, int yFromBottom) const {
        const size_t i = (size_t(h - 1 - yFromBottom) * size_t(w) + size_t(x)) * 3;
        return {px[i], px[i + 1], px[i + 2]};
    }
};

// The green of the screens' main buttons (0.2, 0.72, 0.37), unlike the grass around the lot.
bool ButtonGreen(std::array<int, 3> c) {
    return std::abs(c[0] - 51) < 20 && std::abs(c[1] - 184) < 20 && std::abs(c[2] - 94) < 20;
}

// The acceptance run: press Play, play level 1 through taps, see the level-completed panel and
// then level 2 (in play, with no menu), photographed along the way by the window itself.
TEST_F(ScreensRunnerTest, AScriptedGameInTheWindowIsPhotographedAlongTheWay) {
    if (access("/usr/bin/xvfb-run", X_OK) != 0) GTEST_SKIP() << "no xvfb-run";
    const fs::path menu = dir / "menu.png", play = dir / "play.png", done = dir / "done.png", next = dir / "next.png";
    // Play sits at (270, 127) on a 540 × 960 screen; NEXT at (270, 458).
    const std::string script = "screenshot " + menu.string() +
                               "\n"
                               "tap-screen 270 127\n"
                               "tap-car 1\ntap-cell 2 3\nframes 3\n"
                               "screenshot " + play.string() +
                               "\n"
                               "until-idle\ntap-car 0\ntap-cell 0 3\nuntil-idle\nwait 1.6\n"
                               "screenshot " + done.string() +
                               "\n"
                               "next-level\nframes 5\n"
                               "screenshot " + next.string() + "\ndump\n";
    const BinaryRun r =
        RunBinary({"--prefs", (dir / "p.json").string(), "--script", Script(script).string(), "--frames", "3000"},
                  {.launcher = {"/usr/bin/xvfb-run", "-a", "-s", "-screen 0 540x960x24"}});
    if (r.code == 1 && r.err.find("cannot open a window") != std::string::npos) GTEST_SKIP() << r.err;
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 1u) << r.err;
    const nlohmann::json& j = r.dumps[0];
    EXPECT_EQ(j["level"], 2);
    EXPECT_EQ(j["prefs"]["Level"], 2);

    Image m, p, d, n;
    ASSERT_TRUE(m.Load(menu) && p.Load(play) && d.Load(done) && n.Load(next)) << r.err;
    EXPECT_EQ(m.w, 540);
    EXPECT_EQ(m.h, 960);
    EXPECT_TRUE(ButtonGreen(m.At(270, 127))) << "the Play button";
    EXPECT_FALSE(ButtonGreen(p.At(270, 127))) << "gone once pressed";
    EXPECT_TRUE(ButtonGreen(d.At(270, 458))) << "the level-completed panel's NEXT";
    EXPECT_FALSE(ButtonGreen(n.At(270, 127))) << "level 2 opens in play: the menu greets a run once";
    EXPECT_EQ(j["state"], "Playing");
}

}  // namespace
}  // namespace pl::app
