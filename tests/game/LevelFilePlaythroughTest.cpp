// Every shipped level can be won within its move budget: the headless game plays each one
// through real taps (the runner's tap-car / tap-cell) and must end with every space filled
// and the level completed (the next level number stored).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/RunBinary.h"

namespace {

struct Playthrough {
    int level;
    const char* script;  // cars are tapped by their index in the level's car list
};

const Playthrough kLevels[] = {
    {1, "tap-car 1\ntap-cell 2 3\nuntil-idle\n"
        "tap-car 0\ntap-cell 0 3\nuntil-idle\n"},
    // Cars 0..3; the double-length space is tapped where a player taps it, on its numbered
    // outer half (1, 4).
    {2, "tap-car 3\ntap-cell 3 2\nuntil-idle\n"
        "tap-car 1\ntap-cell 0 4\nuntil-idle\n"
        "tap-car 0\ntap-cell 3 4\nuntil-idle\n"
        "tap-car 2\ntap-cell 1 4\nuntil-idle\n"},
    // The tutorial move first (car 3 to cell 13), then the board; the cars of the two waiting
    // queue cars' spaces start before the turn-into-park space's car, so the queue cars are
    // 5 and 6 and the sixth board car is 7. The queue comes in once the board is cleared.
    {3, "tap-car 3\ntap-cell 3 1\nuntil-idle\n"
        "tap-car 3\ntap-cell 4 1\nuntil-idle\n"
        "tap-car 0\ntap-cell 2 3\nuntil-idle\n"
        "tap-car 7\ntap-cell 1 3\nuntil-idle\n"
        "tap-car 1\ntap-cell 0 3\nuntil-idle\n"
        "tap-car 4\ntap-cell 1 0\nuntil-idle\n"
        "tap-car 2\ntap-cell 3 3\nuntil-idle\nwait 1\n"
        "tap-car 5\ntap-cell 4 2\nuntil-idle\n"
        "tap-car 6\ntap-cell 2 0\nuntil-idle\n"},
};

struct LevelFilePlaythroughTest : pl::test::BinaryTest {};

TEST_F(LevelFilePlaythroughTest, EveryShippedLevelIsWonByTapsWithinItsBudget) {
    for (const Playthrough& p : kLevels) {
        const std::filesystem::path script = Script(std::string(p.script) + "wait 0.5\ndump\n");
        const std::string prefs = (dir / ("prefs" + std::to_string(p.level) + ".json")).string();
        const pl::test::BinaryRun r = pl::test::RunBinary(
            {"--headless", "--prefs", prefs, "--set", "Level=" + std::to_string(p.level), "--script", script.string()});
        ASSERT_EQ(r.code, 0) << "level " << p.level << "\n" << r.err;
        const nlohmann::json j = r.Last();
        ASSERT_FALSE(j.is_null()) << "level " << p.level << " dumped nothing";
        EXPECT_EQ(j["level"], p.level);
        EXPECT_GE(j["turnCount"].get<int>(), 0) << "level " << p.level << " went over its budget";
        ASSERT_FALSE(j["spaces"].empty());
        for (const auto& s : j["spaces"]) EXPECT_TRUE(s["done"].get<bool>()) << "level " << p.level << " space " << s["id"];
        // A completed level stores the next level number.
        EXPECT_EQ(j["prefs"]["Level"], p.level + 1) << "level " << p.level << " was not completed";
    }
}

}  // namespace
