// The progress log through the built binary: what a fresh installation's runs leave in
// progress.jsonl beside the store, and a publishing SDK that never gets ready.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Cli.h"
#include "tests/support/RunBinary.h"

namespace {

namespace fs = std::filesystem;
using pl::test::BinaryRun;
using pl::test::RunBinary;

// Runs the built binary headless on a store under the test's folder, then reads back the event log
// lying next to that store. The first test makes two runs on one store, so its second run starts
// from the progress the first one saved. The stalled start is checked both with a frame count and
// with a script, since the two end differently: exit code 0 against 1.
class ProgressLogTest : public pl::test::BinaryTest {
protected:
    std::string Store() const { return (dir / "store" / "prefs.json").string(); }
    fs::path LogFile() const { return dir / "store" / "progress.jsonl"; }

    // The progress log's lines as (event, level); every line must be one JSON object.
    std::vector<std::pair<std::string, int>> Logged() const {
        std::vector<std::pair<std::string, int>> ev;
        // A missing file reads as no lines and gives an empty list, so a test that cares about the
        // difference checks separately that the file exists.
        std::ifstream in(LogFile());
        for (std::string line; std::getline(in, line);) {
            const nlohmann::json j = nlohmann::json::parse(line);
            EXPECT_TRUE(j["t"].is_number()) << line;
            ev.emplace_back(j["event"].get<std::string>(), j["level"].get<int>());
        }
        return ev;
    }
};

using Events = std::vector<std::pair<std::string, int>>;

TEST_F(ProgressLogTest, AFreshRunBeginsWithLevelZeroThenLevelOneAndALaterRunHasNoLevelZero) {
    BinaryRun r = RunBinary({"--headless", "--frames", "60", "--prefs", Store(), "--dump-state"});
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(r.lines.back())["state"], "Playing");
    ASSERT_TRUE(fs::exists(LogFile()));
    EXPECT_EQ(Logged(), (Events{{"level_started", 0}, {"level_completed", 0}, {"level_started", 1}}));
    std::ifstream first(LogFile());
    std::string line;
    std::getline(first, line);
    const nlohmann::json j = nlohmann::json::parse(line);
    EXPECT_GE(j["t"].get<double>(), 0.2) << "reports come once the SDK is ready";
    // Logged() has already read t, event and level from this line, so a size of 3 means there is
    // no further field.
    EXPECT_EQ(j.size(), 3u) << line;

    r = RunBinary({"--headless", "--frames", "60", "--prefs", Store(), "--dump-state"});
    ASSERT_EQ(r.code, 0) << r.err;
    // Had the second run appended to the log, four events would be here instead of one.
    EXPECT_EQ(Logged(), (Events{{"level_started", 1}})) << "the log holds the latest run";
}

TEST_F(ProgressLogTest, AnSdkThatNeverGetsReadyKeepsTheRunOnTheLoadingScene) {
    // Ten times the 60 frames that are enough to reach "Playing" in the test above.
    BinaryRun r = RunBinary({"--headless", "--frames", "600", "--sdk-never-ready", "--prefs", Store(), "--dump-state"});
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 1u);
    const nlohmann::json j = nlohmann::json::parse(r.lines.back());
    EXPECT_EQ(j["state"], "Starting") << "the game controller never started";
    for (const auto& l : j["log"]) EXPECT_EQ(l.get<std::string>().find("Quenly ready"), std::string::npos) << l;
    EXPECT_TRUE(Logged().empty());

    // A script waits for "Main", which never comes.
    r = RunBinary({"--headless", "--sdk-never-ready", "--prefs", Store(), "--script", Script("dump\n").string()});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("60 s"), std::string::npos) << r.err;
    // No --dump-state is given, so a line here could only come from the script's dump, which must
    // not run.
    EXPECT_TRUE(r.lines.empty());
}

TEST_F(ProgressLogTest, TheDeveloperAndSdkSwitchesParse) {
    const pl::app::ParseResult r = pl::app::Parse({"--headless", "--dev", "--sdk-never-ready"});
    EXPECT_TRUE(r.error.empty()) << r.error;
    EXPECT_TRUE(r.options.dev);
    EXPECT_TRUE(r.options.sdkNeverReady);
    const pl::app::ParseResult plain = pl::app::Parse({"--headless"});
    EXPECT_FALSE(plain.options.dev);
    EXPECT_FALSE(plain.options.sdkNeverReady);
    EXPECT_NE(pl::app::Usage().find("--sdk-never-ready"), std::string::npos);
}

}  // namespace
