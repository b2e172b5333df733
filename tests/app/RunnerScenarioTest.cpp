// Scenarios through the built binary: the headless runner's contract as tools see it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/RunBinary.h"

namespace {

namespace fs = std::filesystem;
using pl::test::BinaryRun;
using pl::test::RunBinary;

// Each test starts the built binary on a store under its own folder and judges it by exit code,
// error text and the JSON or hint lines it prints. A script's dump prints one state line, and
// --dump-state adds one more at exit, so the expected line counts tell which commands ran. Exit
// code 2 stands for input that is refused, such as a bad key, command or car index, and 1 for a
// run that began but could not finish. Tests that call the binary twice with Store() share the
// saved values between the runs.
class RunnerScenarioTest : public pl::test::BinaryTest {
protected:
    std::string Store() const { return (dir / "store" / "prefs.json").string(); }
};

TEST_F(RunnerScenarioTest, AFreshStartEndsItsFirstSecondPlaying) {
    const BinaryRun r = RunBinary({"--headless", "--frames", "60", "--prefs", Store(), "--dump-state"});
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 1u) << "one JSON object on its own line";
    const nlohmann::json j = r.Last();
    EXPECT_EQ(j["state"], "Playing");
    EXPECT_EQ(j["level"], 1);
    EXPECT_EQ(j["coin"], 0);
    EXPECT_EQ(j["score"], 0);
    // The move counter holds level 1's budget once the first frame is over.
    std::ifstream level1(std::string(PARKLINE_CONTENT_DIR) + "/levels/level01.json");
    // The budget is read from the shipped level file, so changing the level's moves does not break
    // this test.
    EXPECT_EQ(j["turnCount"], nlohmann::json::parse(level1)["turnC"]);
    EXPECT_TRUE(j["selected"].is_null());
    EXPECT_TRUE(j["cars"].is_array());
    EXPECT_TRUE(j["spaces"].is_array());
    const nlohmann::json expected = {{"IsWin", true},       {"Score", 0},        {"Best", 0},
                                     {"Level", 1},          {"Diamond", 0},      {"Coin", 0},
                                     {"PlayerName", "Player"}, {"IsVibration", true}, {"PlayerSkinIdx", 0},
                                     {"LevelIdx", -1},      {"IsSlower", false}, {"LvlRndIdx", 0},
                                     {"Stars", ""},
                                     {"IsSound", true}};
    // The whole object is compared: a key that is added, dropped or stored with another type of
    // value fails here, and the list above must change with it.
    EXPECT_EQ(j["prefs"], expected);
    EXPECT_TRUE(j["log"].is_array());
    EXPECT_LE(j["log"].size(), 50u);
    const std::vector<std::string> keys = {"level", "state", "turnCount", "coin", "score", "selected",
                                           "cars",  "spaces", "prefs",    "log",     "sounds"};
    // Both key lists are sorted before they are compared, so the order of keys does not matter,
    // but a missing or an extra one fails.
    std::vector<std::string> order;
    for (auto it = j.begin(); it != j.end(); ++it) order.push_back(it.key());
    std::sort(order.begin(), order.end());
    std::vector<std::string> sortedKeys = keys;
    std::sort(sortedKeys.begin(), sortedKeys.end());
    EXPECT_EQ(order, sortedKeys);
}

TEST_F(RunnerScenarioTest, SetWritesTypedValuesThatLaterRunsRead) {
    // One value of each kind: a whole number, a truth value and a fraction. All three must show up
    // in the same run's dump.
    BinaryRun r = RunBinary({"--headless", "--frames", "60", "--prefs", Store(), "--set", "Level=25", "--set",
                            "IsVibration=false", "--set", "Score=4.5", "--dump-state"});
    ASSERT_EQ(r.code, 0) << r.err;
    nlohmann::json j = r.Last();
    EXPECT_EQ(j["level"], 25);
    EXPECT_EQ(j["score"], 4.5);
    EXPECT_EQ(j["prefs"]["IsVibration"], false);

    // The quit rule stored a score of 0; the level stays.
    r = RunBinary({"--headless", "--frames", "60", "--prefs", Store(), "--dump-state"});
    ASSERT_EQ(r.code, 0) << r.err;
    j = r.Last();
    EXPECT_EQ(j["level"], 25);
    // The first run ended with a score of 4.5, so a 0 here shows that the score is not carried
    // over while Level and IsVibration are.
    EXPECT_EQ(j["score"], 0);
    EXPECT_EQ(j["prefs"]["IsVibration"], false);
}

TEST_F(RunnerScenarioTest, BadSetsExitTwoNamingTheKey) {
    // Three ways to be wrong: a word where a number belongs, a key that does not exist, and a word
    // that is not a truth value.
    for (const char* set : {"Level=seven", "Nope=1", "IsVibration=maybe"}) {
        const BinaryRun r =
            RunBinary({"--headless", "--frames", "1", "--prefs", Store(), "--set", set, "--dump-state"});
        EXPECT_EQ(r.code, 2) << set;
        // The part before the equals sign, so "Level=seven" must be reported with "Level" in the
        // message.
        const std::string key = std::string(set).substr(0, std::string(set).find('='));
        EXPECT_NE(r.err.find(key), std::string::npos) << r.err;
        EXPECT_TRUE(r.lines.empty()) << "nothing ran";
    }
    EXPECT_FALSE(fs::exists(Store())) << "a refused --set writes nothing";
}

TEST_F(RunnerScenarioTest, ScriptDumpsAndWaits) {
    const fs::path s = Script("frames 3\ndump  # after set-up and 3 frames\nwait 0.5\nuntil-idle\ndump\n");
    const BinaryRun r = RunBinary({"--headless", "--prefs", Store(), "--script", s.string(), "--dump-state"});
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 3u) << "two dumps of the script, one at exit";
    for (const std::string& line : r.lines) EXPECT_EQ(nlohmann::json::parse(line)["state"], "Playing");
    // No frame may run between the script's last command and the exit dump, or the two lines could
    // differ.
    EXPECT_EQ(r.lines[1], r.lines[2]) << "the exit dump shows the last frame";
}

// The hint prints its order as script lines; followed, they win level 1, after which there is
// nothing left to hint.
TEST_F(RunnerScenarioTest, HintPrintsAnOrderThatCanBeFollowed) {
    // The taps are written out here rather than taken from the printed hints, so a change to level
    // 1 or to the hint's choice of order means changing both the script and the expected lines. A
    // hint only prints; the taps after it do the moving.
    const fs::path s = Script("hint\ntap-car 0\ntap-cell 0 3\nuntil-idle\nhint\ntap-car 1\ntap-cell 2 3\nuntil-idle\nhint\ndump\n");
    const BinaryRun r = RunBinary({"--headless", "--prefs", Store(), "--script", s.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    // Three hints and one dump; without --dump-state nothing is added at exit.
    ASSERT_EQ(r.lines.size(), 4u) << r.err;
    EXPECT_EQ(r.lines[0], "hint: tap-car 0 then tap-cell 0 3 (park; 2 orders to go)");
    // The count drops from 2 to 1 because car 0 has parked by now.
    EXPECT_EQ(r.lines[1], "hint: tap-car 1 then tap-cell 2 3 (park; 1 orders to go)");
    EXPECT_EQ(r.lines[2], "hint: none (no car on the board waits for an order)");
    EXPECT_EQ(nlohmann::json::parse(r.lines[3])["state"], "LevelCompleted");
}

TEST_F(RunnerScenarioTest, TapsAndPressesRunFrames) {
    // The press is held over the five frames until release lets go. Neither the tap nor the hold
    // may take the game out of play.
    const fs::path s = Script("tap-screen 270 480\npress 10 10\nframes 5\nrelease\ndump\n");
    const BinaryRun r = RunBinary({"--headless", "--prefs", Store(), "--script", s.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_EQ(r.Last()["state"], "Playing");
}

TEST_F(RunnerScenarioTest, BadScriptsExitTwoNamingTheLine) {
    BinaryRun r = RunBinary({"--headless", "--prefs", Store(), "--script", Script("dump\nfly 3\n").string()});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("line 2"), std::string::npos) << r.err;
    EXPECT_TRUE(r.lines.empty()) << "a bad script runs nothing";

    // The command is well formed this time, but level 1 has no car 9.
    r = RunBinary({"--headless", "--prefs", Store(), "--script", Script("frames 2\ntap-car 9\n").string()});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("script line 2"), std::string::npos) << r.err;

    r = RunBinary({"--headless", "--prefs", Store(), "--script", Script("tap-cell 4 4\n").string()});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("line 1"), std::string::npos) << r.err;

    r = RunBinary({"--headless", "--prefs", Store(), "--script", (dir / "missing.txt").string()});
    EXPECT_EQ(r.code, 2);
    // A screenshot command without a file name, run without --headless.
    r = RunBinary({"--prefs", Store(), "--script", Script("screenshot\n").string()});
    EXPECT_EQ(r.code, 2) << "the window form checks its script before it opens";
}

TEST_F(RunnerScenarioTest, ACommandThatCannotFinishExitsOne) {
    // No level is ever completed here, so "Main" is never loaded again.
    const BinaryRun r = RunBinary({"--headless", "--prefs", Store(), "--script", Script("next-level\n").string(),
                                  "--dump-state"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("script line 1"), std::string::npos) << r.err;
    ASSERT_EQ(r.lines.size(), 1u) << "the exit dump is still printed";

    // Here --frames acts as a cap on the script: it asks for 10 frames, is stopped at 3, and the
    // message names the cap.
    const BinaryRun capped = RunBinary({"--headless", "--frames", "3", "--prefs", Store(), "--script",
                                       Script("frames 10\n").string()});
    EXPECT_EQ(capped.code, 1);
    EXPECT_NE(capped.err.find("3 frames"), std::string::npos) << capped.err;
}

// A script with no commands has nothing left to do once the game is set up: it ends well.
TEST_F(RunnerScenarioTest, AnEmptyOrCommentOnlyScriptFinishesOnceTheGameIsSetUp) {
    for (const char* text : {"", "# nothing to do\n\n   \n"}) {
        const BinaryRun r = RunBinary({"--headless", "--prefs", Store(), "--script", Script(text).string(), "--dump-state"});
        EXPECT_EQ(r.code, 0) << r.err;
        // The scripts dump nothing, so this one line is the exit dump.
        ASSERT_EQ(r.lines.size(), 1u) << r.err;
        EXPECT_EQ(r.Last()["state"], "Playing");
        EXPECT_FALSE(r.Last()["cars"].empty()) << "the level was set up";
    }
}

// Game time stands still while paused: a wait gives up after 60 s of frames, naming its line.
TEST_F(RunnerScenarioTest, AWaitWhilePausedFailsAfterSixtySecondsOfFrames) {
    // Play at (270, 127), then the pause button at the top left of a 540 × 960 screen.
    const BinaryRun r = RunBinary({"--headless", "--prefs", Store(), "--script",
                                  Script("tap-screen 270 127\nwait 0.5\ntap-screen 54 898\nwait 2\n").string(),
                                  "--dump-state"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("script line 4: game time stood still for 60 s of frames"), std::string::npos) << r.err;
    // The exit dump is printed after the failure too, and confirms that the second tap did hit the
    // pause button.
    EXPECT_EQ(r.Last()["state"], "Pause");
}

TEST_F(RunnerScenarioTest, AScriptWaitsForAStartSceneThatNeverSetsUp) {
    const BinaryRun r = RunBinary({"--headless", "--sdk-never-ready", "--prefs", Store(), "--script",
                                  Script("dump\n").string()});
    // Even a lone dump is held back until the game is set up, so the run gives up with 1, as for
    // any command that cannot finish, and not with 2.
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("60 s"), std::string::npos) << r.err;
    // No --dump-state is passed, so a line here would mean the dump ran before set-up.
    EXPECT_TRUE(r.lines.empty());
}

}  // namespace
