// The monkey (random play): its command line, that a seed replays the same run, that it keeps
// away from the player's own store, that it gets past a queue level's board, and that it fails
// when the game logs an error.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/Cli.h"
#include "engine/prefs/PrefsJson.h"
#include "tests/support/RunBinary.h"

namespace pl::app {
namespace {

namespace fs = std::filesystem;
using test::BinaryRun;

TEST(MonkeyCommandLine, OptionsAndTheirErrors) {
    const ParseResult ok = Parse({"--headless", "--monkey", "200000", "--seed", "18446744073709551615", "--levels", "3-30"});
    ASSERT_EQ(ok.error, "");
    EXPECT_EQ(ok.options.monkeyTaps, 200000);
    EXPECT_EQ(ok.options.seed, 18446744073709551615ull);
    EXPECT_EQ(ok.options.firstLevel, 3);
    EXPECT_EQ(ok.options.lastLevel, 30);

    const ParseResult one = Parse({"--headless", "--monkey", "0", "--levels", "7"});
    ASSERT_EQ(one.error, "");
    EXPECT_EQ(one.options.firstLevel, 7);
    EXPECT_EQ(one.options.lastLevel, 7);
    EXPECT_EQ(Parse({"--headless"}).options.monkeyTaps, -1);

    const struct {
        std::vector<std::string> args;
        const char* error;
    } bad[] = {
        {{"--monkey", "10"}, "--monkey needs --headless"},
        {{"--headless", "--monkey", "-1"}, "--monkey needs a whole number"},
        {{"--headless", "--monkey", "1e5"}, "--monkey needs a whole number"},
        {{"--headless", "--monkey", "10", "--seed", "-3"}, "--seed needs a whole number"},
        {{"--headless", "--monkey", "10", "--seed", "18446744073709551616"}, "--seed needs a whole number"},
        {{"--headless", "--monkey", "10", "--levels", "5-3"}, "--levels needs A-B"},
        {{"--headless", "--monkey", "10", "--levels", "0-3"}, "--levels needs A-B"},
        {{"--headless", "--monkey", "10", "--levels", "2-"}, "--levels needs A-B"},
        {{"--headless", "--seed", "4"}, "--seed needs --monkey"},
        {{"--headless", "--levels", "1-2"}, "--levels needs --monkey"},
        {{"--headless", "--monkey", "10", "--script", "s.txt"}, "--monkey and --script do not go together"},
        {{"--headless", "--keep-going"}, "--keep-going needs --monkey"},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.args.back());
        EXPECT_EQ(Parse(c.args).error.rfind(c.error, 0), 0u) << Parse(c.args).error;
    }
}

class MonkeyRunTest : public test::BinaryTest {
protected:
    // The game binary with these arguments, its own home and data folder under `dir`.
    BinaryRun Run(const std::vector<std::string>& args) const {
        const std::string home = (dir / "home").string();
        return test::RunBinary(args, {.env = {{"HOME", home}, {"XDG_DATA_HOME", home + "/data"}}});
    }
};

TEST_F(MonkeyRunTest, ASeedReplaysTheSameRunAndTheStoreIsLeftAlone) {
    const BinaryRun a = Run({"--headless", "--monkey", "400", "--seed", "7", "--levels", "1-2"});
    const BinaryRun b = Run({"--headless", "--monkey", "400", "--seed", "7", "--levels", "1-2"});
    const BinaryRun c = Run({"--headless", "--monkey", "400", "--seed", "8", "--levels", "1-2"});
    EXPECT_EQ(a.code, 0) << a.err;
    EXPECT_NE(a.out.find("monkey: 400 taps"), std::string::npos) << a.out;
    EXPECT_NE(a.out.find("no crash, error or stuck level"), std::string::npos) << a.out;
    EXPECT_EQ(a.out, b.out);
    EXPECT_NE(a.out, c.out);
    // Without --prefs the player's store stays untouched: nothing was written under the home.
    EXPECT_FALSE(fs::exists(dir / "home" / "data" / "parkline")) << "random play wrote the player's store";
}

TEST_F(MonkeyRunTest, WithAStoreFileItEndsHoldingTheGamesProgress) {
    const fs::path store = dir / "store.json";
    const BinaryRun r =
        Run({"--headless", "--monkey", "300", "--seed", "4", "--levels", "1-2", "--prefs", store.string()});
    EXPECT_EQ(r.code, 0) << r.err;
    std::ifstream in(store, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    PrefsEntries entries;
    std::string error;
    // The monkey compared it with the game's own entries before it ended; here it must read.
    EXPECT_TRUE(DecodePrefs(text, entries, error)) << error;
    EXPECT_FALSE(entries.empty());
}

// On a level with a queue of two the monkey gets past the board: it clears it by plan, catches
// the called-in cars as they drive in, sends some to a space of another number and spends the
// moves left on the other car. The game as it is ends every such level.
TEST_F(MonkeyRunTest, OnAQueueLevelItCatchesCalledInCarsAndEveryLevelEnds) {
    const BinaryRun r = Run({"--headless", "--monkey", "1500", "--seed", "1", "--levels", "3-3"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("no crash, error or stuck level"), std::string::npos) << r.out;
    const auto count = [&](const std::string& what) {
        const size_t at = r.out.find(what + " ");
        return at == std::string::npos ? -1L : std::stol(r.out.substr(at + what.size() + 1));
    };
    EXPECT_GT(count("planned orders"), 0) << r.out;
    EXPECT_GT(count("queue cars caught driving in"), 0) << r.out;
    EXPECT_GT(count("orders to other cars than a caught one"), 0) << r.out;
}

TEST_F(MonkeyRunTest, AnErrorLineFailsTheRun) {
    // A store that cannot be written: the first save logs an error, which ends the run.
    fs::create_directories(dir / "a-folder");
    const BinaryRun r =
        Run({"--headless", "--monkey", "50", "--levels", "1-1", "--prefs", (dir / "a-folder").string()});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("monkey failed at tap"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("a log line of kind error"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("FAILED"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace pl::app
