// Scenarios through the built binary: the headless runner's contract as tools see it.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

struct Result {
    int code = -1;
    std::vector<std::string> out;  // stdout lines
    std::string err;
    nlohmann::json Last() const { return out.empty() ? nlohmann::json() : nlohmann::json::parse(out.back()); }
};

std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

class RunnerScenarioTest : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        char tmpl[] = "/tmp/parkline-runner-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string Store() const { return (dir / "store" / "prefs.json").string(); }

    fs::path Script(const std::string& text) const {
        const fs::path p = dir / "script.txt";
        std::ofstream(p) << text;
        return p;
    }

    Result Run(const std::vector<std::string>& args) const {
        std::string cmd = Quote(PARKLINE_BINARY);
        for (const std::string& a : args) cmd += " " + Quote(a);
        const fs::path errPath = dir / "stderr.txt";
        cmd += " 2>" + Quote(errPath.string());
        Result r;
        FILE* p = ::popen(cmd.c_str(), "r");
        if (!p) return r;
        std::string all;
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) all.append(buf, n);
        const int status = ::pclose(p);
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::istringstream lines(all);
        for (std::string line; std::getline(lines, line);)
            if (!line.empty()) r.out.push_back(line);
        std::ifstream e(errPath);
        r.err.assign(std::istreambuf_iterator<char>(e), {});
        return r;
    }
};

TEST_F(RunnerScenarioTest, AFreshStartEndsItsFirstSecondPlaying) {
    const Result r = Run({"--headless", "--frames", "60", "--prefs", Store(), "--dump-state"});
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_EQ(r.out.size(), 1u) << "one JSON object on its own line";
    const nlohmann::json j = r.Last();
    EXPECT_EQ(j["state"], "Playing");
    EXPECT_EQ(j["level"], 1);
    EXPECT_EQ(j["coin"], 0);
    EXPECT_EQ(j["score"], 0);
    // The move counter holds level 1's budget once the first frame is over.
    std::ifstream level1(std::string(PARKLINE_CONTENT_DIR) + "/levels/level01.json");
    EXPECT_EQ(j["turnCount"], nlohmann::json::parse(level1)["turnC"]);
    EXPECT_TRUE(j["selected"].is_null());
    EXPECT_TRUE(j["cars"].is_array());
    EXPECT_TRUE(j["spaces"].is_array());
    const nlohmann::json expected = {{"IsWin", true},       {"Score", 0},        {"Best", 0},
                                     {"Level", 1},          {"Diamond", 0},      {"Coin", 0},
                                     {"PlayerName", "Player"}, {"IsVibration", true}, {"PlayerSkinIdx", 0},
                                     {"LevelIdx", -1},      {"IsSlower", false}, {"LvlRndIdx", 0}};
    EXPECT_EQ(j["prefs"], expected);
    EXPECT_TRUE(j["log"].is_array());
    EXPECT_LE(j["log"].size(), 50u);
    const std::vector<std::string> keys = {"level", "state", "turnCount", "coin", "score", "selected",
                                           "cars",  "spaces", "prefs",    "log"};
    std::vector<std::string> order;
    for (auto it = j.begin(); it != j.end(); ++it) order.push_back(it.key());
    std::sort(order.begin(), order.end());
    std::vector<std::string> sortedKeys = keys;
    std::sort(sortedKeys.begin(), sortedKeys.end());
    EXPECT_EQ(order, sortedKeys);
}

TEST_F(RunnerScenarioTest, SetWritesTypedValuesThatLaterRunsRead) {
    Result r = Run({"--headless", "--frames", "60", "--prefs", Store(), "--set", "Level=25", "--set",
                    "IsVibration=false", "--set", "Score=4.5", "--dump-state"});
    ASSERT_EQ(r.code, 0) << r.err;
    nlohmann::json j = r.Last();
    EXPECT_EQ(j["level"], 25);
    EXPECT_EQ(j["score"], 4.5);
    EXPECT_EQ(j["prefs"]["IsVibration"], false);

    // The quit rule stored a score of 0; the level stays.
    r = Run({"--headless", "--frames", "60", "--prefs", Store(), "--dump-state"});
    ASSERT_EQ(r.code, 0) << r.err;
    j = r.Last();
    EXPECT_EQ(j["level"], 25);
    EXPECT_EQ(j["score"], 0);
    EXPECT_EQ(j["prefs"]["IsVibration"], false);
}

TEST_F(RunnerScenarioTest, BadSetsExitTwoNamingTheKey) {
    for (const char* set : {"Level=seven", "Nope=1", "IsVibration=maybe"}) {
        const Result r = Run({"--headless", "--frames", "1", "--prefs", Store(), "--set", set, "--dump-state"});
        EXPECT_EQ(r.code, 2) << set;
        const std::string key = std::string(set).substr(0, std::string(set).find('='));
        EXPECT_NE(r.err.find(key), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << "nothing ran";
    }
    EXPECT_FALSE(fs::exists(Store())) << "a refused --set writes nothing";
}

TEST_F(RunnerScenarioTest, ScriptDumpsAndWaits) {
    const fs::path s = Script("frames 3\ndump  # after set-up and 3 frames\nwait 0.5\nuntil-idle\ndump\n");
    const Result r = Run({"--headless", "--prefs", Store(), "--script", s.string(), "--dump-state"});
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_EQ(r.out.size(), 3u) << "two dumps of the script, one at exit";
    for (const std::string& line : r.out) EXPECT_EQ(nlohmann::json::parse(line)["state"], "Playing");
    EXPECT_EQ(r.out[1], r.out[2]) << "the exit dump shows the last frame";
}

TEST_F(RunnerScenarioTest, TapsAndPressesRunFrames) {
    const fs::path s = Script("tap-screen 270 480\npress 10 10\nframes 5\nrelease\ndump\n");
    const Result r = Run({"--headless", "--prefs", Store(), "--script", s.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_EQ(r.out.size(), 1u);
    EXPECT_EQ(r.Last()["state"], "Playing");
}

TEST_F(RunnerScenarioTest, BadScriptsExitTwoNamingTheLine) {
    Result r = Run({"--headless", "--prefs", Store(), "--script", Script("dump\nfly 3\n").string()});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("line 2"), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty()) << "a bad script runs nothing";

    r = Run({"--headless", "--prefs", Store(), "--script", Script("frames 2\ntap-car 9\n").string()});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("script line 2"), std::string::npos) << r.err;

    r = Run({"--headless", "--prefs", Store(), "--script", Script("tap-cell 4 4\n").string()});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("line 1"), std::string::npos) << r.err;

    r = Run({"--headless", "--prefs", Store(), "--script", (dir / "missing.txt").string()});
    EXPECT_EQ(r.code, 2);
    r = Run({"--prefs", Store(), "--script", Script("screenshot\n").string()});
    EXPECT_EQ(r.code, 2) << "the window form checks its script before it opens";
}

TEST_F(RunnerScenarioTest, ACommandThatCannotFinishExitsOne) {
    // No level is ever completed here, so "Main" is never loaded again.
    const Result r = Run({"--headless", "--prefs", Store(), "--script", Script("next-level\n").string(),
                          "--dump-state"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("script line 1"), std::string::npos) << r.err;
    ASSERT_EQ(r.out.size(), 1u) << "the exit dump is still printed";

    const Result capped = Run({"--headless", "--frames", "3", "--prefs", Store(), "--script",
                               Script("frames 10\n").string()});
    EXPECT_EQ(capped.code, 1);
    EXPECT_NE(capped.err.find("3 frames"), std::string::npos) << capped.err;
}

TEST_F(RunnerScenarioTest, AScriptWaitsForAStartSceneThatNeverSetsUp) {
    const Result r = Run({"--headless", "--sdk-never-ready", "--prefs", Store(), "--script",
                          Script("dump\n").string()});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("60 s"), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty());
}

}  // namespace
