// Stored values out of range, from an old build, a damaged phone or the settings panel: the
// game must still start, play a real level and go on counting levels soundly. Each case runs
// the game binary on a store of its own, through the headless runner.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Scripts/Other/Extentions/ExtensionData.h"
#include "engine/prefs/Prefs.h"
#include "tests/game/GameTestSupport.h"
#include "tests/support/RunBinary.h"

namespace pl {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

class StoredValuesTest : public test::BinaryTest {
protected:
    fs::path Store() const { return dir / "prefs.json"; }

    // A store file written by hand: what --set cannot say (a float under an integer key, a
    // name longer than a command line takes).
    void WriteStore(const Json& entries) const { std::ofstream(Store()) << Json{{"version", 1}, {"entries", entries}}.dump(); }

    // The game on this test's store, with the --set assignments and the script given.
    test::BinaryRun Play(const std::vector<std::string>& sets, const std::string& script) const {
        std::vector<std::string> args = {"--headless", "--prefs", Store().string()};
        for (const std::string& s : sets) args.insert(args.end(), {"--set", s});
        args.insert(args.end(), {"--script", Script(script).string()});
        return test::RunBinary(args);
    }
};

// A second into the level, the first car tapped: the level is playable when that car is then
// the selected one, every car stands on a cell and moves are left.
constexpr const char* kFirstTap = "wait 1\ntap-car 0\ndump\n";

// Level 1, as its file lays it out: car 1 to space 2, car 0 to space 1, then the next level.
constexpr const char* kSolveLevel1 =
    "tap-car 1\ntap-cell 2 3\nuntil-idle\n"
    "tap-car 0\ntap-cell 0 3\nuntil-idle\n"
    "next-level\ndump\n";

void ExpectPlayable(const Json& d) {
    ASSERT_TRUE(d.is_object());
    EXPECT_EQ(d["state"], "Playing");
    EXPECT_GT(d["turnCount"].get<int>(), 0);
    ASSERT_FALSE(d["cars"].empty());
    for (const Json& c : d["cars"]) {
        if (!c["placed"].get<bool>()) {
            EXPECT_TRUE(c["cell"].is_array()) << c.dump();
        }
    }
    EXPECT_EQ(d["selected"], 0);
}

// The authored part of the board on screen: the spaces with their numbers and cells.
Json Spaces(const Json& d) {
    Json s = Json::array();
    for (const Json& p : d["spaces"]) s.push_back({p["id"], p["cell"]});
    return s;
}

struct Case {
    const char* name;
    std::vector<std::string> sets;  // out-of-range values
    std::vector<std::string> sameAs;  // the in-range store that must show the same board
};

TEST_F(StoredValuesTest, OutOfRangeValuesStillStartAPlayableLevel) {
    const Case cases[] = {
        {"Level 0", {"Level=0"}, {"Level=1"}},
        {"Level -5", {"Level=-5"}, {"Level=1"}},
        {"Level 1000000", {"Level=1000000", "LvlRndIdx=8"}, {"Level=26", "LvlRndIdx=8"}},
        {"Level at the integer limit", {"Level=2147483647", "LvlRndIdx=8"}, {"Level=26", "LvlRndIdx=8"}},
        {"LvlRndIdx 99", {"Level=26", "LvlRndIdx=99"}, {"Level=26", "LvlRndIdx=8"}},
        {"LvlRndIdx -1", {"Level=30", "LvlRndIdx=-1"}, {"Level=26", "LvlRndIdx=8"}},
        {"LevelIdx huge", {"Level=2", "LevelIdx=2147483647"}, {"Level=2"}},
        {"LevelIdx most negative", {"Level=2", "LevelIdx=-2147483648"}, {"Level=2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(Store());
        const test::BinaryRun bad = Play(c.sets, kFirstTap);
        EXPECT_EQ(bad.code, 0) << bad.err;
        ASSERT_EQ(bad.dumps.size(), 1u) << bad.err;
        ExpectPlayable(bad.dumps[0]);

        fs::remove(Store());
        const test::BinaryRun good = Play(c.sameAs, kFirstTap);
        ASSERT_EQ(good.dumps.size(), 1u) << good.err;
        EXPECT_EQ(Spaces(bad.dumps[0]), Spaces(good.dumps[0]));
    }
}

TEST_F(StoredValuesTest, WronglyTypedEntriesReadAsTheirDefaults) {
    // Floats under integer keys, a text under a bool key: each reads as its key's default.
    WriteStore({{"Level", {{"f", 3.5}}}, {"Coin", {{"f", 2.5}}}, {"LvlRndIdx", {{"f", 9.0}}}, {"IsVibration", {{"s", "yes"}}}});
    const test::BinaryRun r = Play({}, kFirstTap);
    EXPECT_EQ(r.code, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 1u) << r.err;
    ExpectPlayable(r.dumps[0]);
    EXPECT_EQ(r.dumps[0]["level"], 1);
    EXPECT_EQ(r.dumps[0]["coin"], 0);
    EXPECT_EQ(r.dumps[0]["prefs"]["IsVibration"], true);
}

TEST_F(StoredValuesTest, AHugePlayerNameIsKeptAndPlayGoesOn) {
    const std::string name(1 << 20, 'N');
    WriteStore({{"PlayerName", {{"s", name}}}});
    const test::BinaryRun r = Play({}, kSolveLevel1);
    EXPECT_EQ(r.code, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 1u) << r.err;
    EXPECT_EQ(r.dumps[0]["level"], 2);
    EXPECT_EQ(r.dumps[0]["prefs"]["PlayerName"], name);
}

// A start on a mended level counts as that level: winning it leads to the level after it, not
// to the out-of-range number plus one.
TEST_F(StoredValuesTest, WinningAMendedLevelLeadsToTheNextOne) {
    for (const char* level : {"Level=0", "Level=-5"}) {
        SCOPED_TRACE(level);
        fs::remove(Store());
        const test::BinaryRun r = Play({level}, kSolveLevel1);
        EXPECT_EQ(r.code, 0) << r.err;
        ASSERT_EQ(r.dumps.size(), 1u) << r.err;
        EXPECT_EQ(r.dumps[0]["level"], 2);
        EXPECT_EQ(r.dumps[0]["prefs"]["Level"], 2);
    }
}

// At the top of the integer range the level number stays where it is instead of wrapping to a
// negative one (which would send the player back to level 1).
TEST(StoredValuesLimit, CompletingTheLastRepresentableLevelDoesNotWrap) {
    test::GameFixture fixture;
    ExtensionData::Set(Data::Level, int32_t(INT_MAX));
    test::Spine s;
    test::GameFixture::Frame();
    ASSERT_EQ(GameController::Level, INT_MAX);
    s.gc->LevelCompleted();
    EXPECT_EQ(Prefs::GetInt("Level"), INT_MAX);
}

}  // namespace
}  // namespace pl
