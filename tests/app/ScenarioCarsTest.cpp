// Scenarios of play through the built binary: the shipped levels played with real taps by the
// headless runner, read back from its state dumps. The boards are read from the first dump of
// each level (cars, their numbers, the spaces), so the scripts follow the level files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/RunBinary.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using pl::test::BinaryRun;
using pl::test::RunBinary;

bool HasLine(const Json& dump, const std::string& line) {
    for (const Json& l : dump["log"])
        if (l == line) return true;
    return false;
}

std::string Tap(const Json& cell) { return "tap-cell " + std::to_string(int(cell[0])) + " " + std::to_string(int(cell[1])) + "\n"; }

// Every move of the level spent on car 0 going back and forth between its cell and the one
// above it, each order run to its end.
std::string UseUpMoves(const Json& layout) {
    const Json a = layout["cars"][0]["cell"];
    const Json b = Json::array({int(a[0]), int(a[1]) + 1});
    std::string script;
    for (int m = 0; m < int(layout["turnCount"]); ++m) script += "tap-car 0\n" + Tap(m % 2 ? a : b) + "until-idle\n";
    return script;
}

// The cell of the space bearing this number.
Json SpaceOf(const Json& dump, int lotId) {
    for (const Json& s : dump["spaces"])
        if (s["id"] == lotId) return s["cell"];
    ADD_FAILURE() << "no space " << lotId;
    return Json::array({0, 0});
}

class ScenarioCarsTest : public pl::test::BinaryTest {
protected:
    std::string Store(const std::string& name = "prefs.json") const { return (dir / name).string(); }

    // The game headless on this script, with the arguments given.
    BinaryRun Run(const std::string& script, std::vector<std::string> args) const {
        args.insert(args.begin(), {"--headless", "--script", Script(script).string()});
        return RunBinary(args);
    }

    // The board of a shipped level as its first frames after the set-up show it.
    Json Layout(int level) const {
        const BinaryRun r = Run("dump\n", {"--prefs", Store("layout.json"), "--set", "Level=" + std::to_string(level)});
        EXPECT_EQ(r.code, 0) << r.err;
        fs::remove(Store("layout.json"));
        return r.dumps.empty() ? Json() : r.dumps.front();
    }

    // Sends car i into the space bearing its number and waits until nothing moves.
    static std::string Park(const Json& layout, size_t i) {
        return "tap-car " + std::to_string(i) + "\n" + Tap(SpaceOf(layout, layout["cars"][i]["lotId"])) + "until-idle\n";
    }

    // The order in which the board cars of each starter level get into their spaces without
    // blocking each other, then the queue cars (those that start off the board).
    static std::vector<size_t> Order(int level, const Json& layout) {
        static const std::vector<std::vector<size_t>> board = {{1, 0}, {3, 0, 1, 2}, {7, 3, 0, 1, 4, 2}};
        std::vector<size_t> order = board[size_t(level - 1)];
        for (size_t i = 0; i < layout["cars"].size(); ++i)
            if (layout["cars"][i]["cell"].is_null()) order.push_back(i);
        return order;
    }
};

TEST_F(ScenarioCarsTest, TheTutorialCarOfLevelOneParksInItsSpaceAndEarnsACoin) {
    const Json layout = Layout(1);
    const size_t last = layout["cars"].size() - 1;  // the car the tutorial hand points at
    const int lot = layout["cars"][last]["lotId"];
    const BinaryRun r = Run(Park(layout, last), {"--prefs", Store("EMPTY"), "--dump-state"});
    ASSERT_EQ(r.code, 0) << r.err;
    const Json& j = r.Last();
    const Json& car = j["cars"][last];
    EXPECT_TRUE(car["placed"].get<bool>());
    EXPECT_EQ(car["currentState"], "InPark");
    EXPECT_EQ(car["cell"], SpaceOf(layout, lot));
    EXPECT_EQ(j["coin"], 1);
    EXPECT_EQ(j["prefs"]["Coin"], 1);
    EXPECT_EQ(j["turnCount"], layout["turnCount"].get<int>() - 1) << "one move";
    EXPECT_TRUE(HasLine(j, "SUCCESS"));
    EXPECT_TRUE(j["selected"].is_null()) << "the ring went with the order";
    bool done = false;
    for (const Json& s : j["spaces"])
        if (s["id"] == lot) done = s["done"];
    EXPECT_TRUE(done);
    EXPECT_EQ(j["state"], "Playing") << "the other car is still to park";
}

TEST_F(ScenarioCarsTest, ASpaceWithAnotherNumberCostsNothingAndKeepsTheCarSelected) {
    const Json layout = Layout(1);
    const size_t last = layout["cars"].size() - 1;
    const std::string script = "tap-car " + std::to_string(last) + "\n" + Tap(SpaceOf(layout, layout["cars"][0]["lotId"])) +
                               "frames 30\n";
    const BinaryRun r = Run(script, {"--prefs", Store(), "--dump-state"});
    ASSERT_EQ(r.code, 0) << r.err;
    const Json& j = r.Last();
    EXPECT_EQ(j["turnCount"], layout["turnCount"]);
    EXPECT_EQ(j["selected"], last);
    EXPECT_EQ(j["cars"][last]["movingState"], "Idle");
    EXPECT_EQ(j["cars"][last]["cell"], layout["cars"][last]["cell"]);
}

TEST_F(ScenarioCarsTest, ARoadCellShutInByCarsCostsAMoveAndTheBumpStopsTheCar) {
    // Level 3 holds a road cell whose neighbours are all cars, spaces or the board's edge.
    const Json layout = Layout(3);
    std::ifstream file(std::string(PARKLINE_CONTENT_DIR) + "/levels/level03.json");
    const Json level = Json::parse(file);
    const int cols = level["columns"], rows = level["rows"];
    auto index = [&](int x, int z) { return x * rows + z; };
    std::vector<char> blocked(size_t(cols * rows), 0);
    for (const Json& o : level.value("obstacles", Json::array())) blocked[size_t(o.get<int>())] = 'o';
    for (const Json& s : layout["spaces"]) blocked[size_t(index(s["cell"][0], s["cell"][1]))] = 's';
    for (const Json& s : level["spaces"])
        if (s.contains("inner")) blocked[size_t(s["inner"].get<int>())] = 's';
    for (const Json& c : layout["cars"])
        if (!c["cell"].is_null()) blocked[size_t(index(c["cell"][0], c["cell"][1]))] = 'c';
    int tx = -1, tz = -1;
    for (int x = 0; x < cols && tx < 0; ++x)
        for (int z = 0; z < rows && tx < 0; ++z) {
            if (blocked[size_t(index(x, z))]) continue;
            bool shut = true;
            const int nb[4][2] = {{x, z + 1}, {x + 1, z}, {x, z - 1}, {x - 1, z}};
            for (const auto& n : nb)
                if (n[0] >= 0 && n[1] >= 0 && n[0] < cols && n[1] < rows && !blocked[size_t(index(n[0], n[1]))]) shut = false;
            if (shut) tx = x, tz = z;
        }
    ASSERT_GE(tx, 0) << "level 3 no longer has a shut-in road cell";
    // A board car that is not next to it.
    size_t mover = layout["cars"].size();
    for (size_t i = 0; i < layout["cars"].size(); ++i) {
        const Json& c = layout["cars"][i]["cell"];
        if (!c.is_null() && std::abs(int(c[0]) - tx) + std::abs(int(c[1]) - tz) > 1) {
            mover = i;
            break;
        }
    }
    ASSERT_LT(mover, layout["cars"].size());
    const std::string script = "tap-car " + std::to_string(mover) + "\ntap-cell " + std::to_string(tx) + " " +
                               std::to_string(tz) + "\ndump\nuntil-idle\nframes 30\n";
    const BinaryRun r = Run(script, {"--prefs", Store(), "--set", "Level=3", "--dump-state"});
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 2u);
    const Json& ordered = r.dumps[0];
    EXPECT_EQ(ordered["turnCount"], layout["turnCount"].get<int>() - 1) << "a road order always costs";
    EXPECT_EQ(ordered["cars"][mover]["movingState"], "GoPath");
    EXPECT_TRUE(HasLine(ordered, "CantReach"));
    const Json& j = r.Last();
    const bool bumped = HasLine(j, "Front") || HasLine(j, "Back") || HasLine(j, "Left") || HasLine(j, "Right");
    EXPECT_TRUE(bumped) << j["log"].dump();
    EXPECT_EQ(j["cars"][mover]["movingState"], "Idle");
    EXPECT_NE(j["cars"][mover]["cell"], Json::array({tx, tz})) << "the bump stopped it short";
    for (const Json& c : j["cars"]) EXPECT_EQ(c["movingState"], "Idle") << "both orders are cancelled";
    EXPECT_EQ(j["state"], "Playing");
}

TEST_F(ScenarioCarsTest, TheLastCarOfLevelOneCompletesItAndTheNextLevelLoads) {
    const Json layout = Layout(1);
    std::string script;
    for (size_t i : Order(1, layout)) script += Park(layout, i);
    script += "dump\nnext-level\n";
    const BinaryRun r = Run(script, {"--prefs", Store(), "--dump-state"});
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 2u);
    EXPECT_EQ(r.dumps[0]["state"], "LevelCompleted");
    EXPECT_TRUE(HasLine(r.dumps[0], "ASASA"));
    EXPECT_FALSE(HasLine(r.dumps[0], "EnterQueCars"));
    EXPECT_EQ(r.dumps[0]["prefs"]["Level"], 2);
    const Json& j = r.Last();
    EXPECT_EQ(j["level"], 2);
    EXPECT_EQ(j["state"], "Playing");
    EXPECT_EQ(j["coin"], 2);
}

TEST_F(ScenarioCarsTest, LevelThreeLetsItsQueueInOneCarPerFrameAndEndsOnceTheQueueHasParked) {
    const Json layout = Layout(3);
    const std::vector<size_t> order = Order(3, layout);
    const size_t boardCars = order.size() - 2;
    ASSERT_EQ(layout["cars"].size(), order.size());
    std::string script;
    for (size_t k = 0; k + 1 < boardCars; ++k) script += Park(layout, order[k]);
    // The last board car: frame by frame until the queue has come in.
    script += "tap-car " + std::to_string(order[boardCars - 1]) + "\n" +
              Tap(SpaceOf(layout, layout["cars"][order[boardCars - 1]]["lotId"]));
    for (int f = 0; f < 240; ++f) script += "frames 1\ndump\n";
    script += "until-idle\ndump\n";
    for (size_t k = boardCars; k < order.size(); ++k) script += Park(layout, order[k]);
    const BinaryRun r = Run(script, {"--prefs", Store(), "--set", "Level=3", "--dump-state"});
    ASSERT_EQ(r.code, 0) << r.err;

    // Per frame: the number of queue cars driving in grows one by one.
    std::vector<int> driving;
    for (size_t d = 0; d + 2 < r.dumps.size(); ++d) {
        int n = 0;
        for (size_t k = boardCars; k < order.size(); ++k) n += r.dumps[d]["cars"][order[k]]["movingState"] == "GoPath";
        driving.push_back(n);
    }
    const auto first = std::find(driving.begin(), driving.end(), 1);
    ASSERT_NE(first, driving.end()) << "the queue never came in";
    ASSERT_NE(first + 1, driving.end());
    EXPECT_EQ(*(first + 1), 2) << "the second queue car follows on the next frame";
    const Json& opened = *(r.dumps.begin() + (first - driving.begin()));
    EXPECT_TRUE(HasLine(opened, "EnterQueCars"));
    EXPECT_EQ(opened["state"], "Playing");

    const Json& waiting = r.dumps[r.dumps.size() - 2];  // the queue in, nothing moving
    EXPECT_EQ(waiting["state"], "Playing");
    for (size_t k = boardCars; k < order.size(); ++k) {
        EXPECT_FALSE(waiting["cars"][order[k]]["cell"].is_null()) << "queue car " << order[k] << " is on the board";
        EXPECT_FALSE(waiting["cars"][order[k]]["placed"].get<bool>());
    }
    const Json& j = r.Last();
    EXPECT_EQ(j["state"], "LevelCompleted");
    EXPECT_EQ(j["prefs"]["Level"], 4);
    for (const Json& c : j["cars"]) EXPECT_TRUE(c["placed"].get<bool>());
}

TEST_F(ScenarioCarsTest, MovesUsedUpWithNoCarMovingLoseTheLevelAndItIsPlayedAgain) {
    const Json layout = Layout(1);
    const int budget = layout["turnCount"];
    std::string script = UseUpMoves(layout);
    // The game-over panel waits for its "Try again" button (at 270, 467 on a 540 x 960 screen).
    script += "frames 2\ndump\nwait 1.2\ntap-screen 270 467\nnext-level\n";
    const BinaryRun r = Run(script, {"--prefs", Store(), "--dump-state"});
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 2u);
    EXPECT_EQ(r.dumps[0]["state"], "GameOver");
    EXPECT_EQ(r.dumps[0]["turnCount"], 0);
    EXPECT_EQ(r.dumps[0]["prefs"]["IsWin"], false);
    const Json& j = r.Last();
    EXPECT_EQ(j["level"], 1) << "the same level again";
    EXPECT_EQ(j["prefs"]["Level"], 1);
    EXPECT_EQ(j["state"], "Playing");
    EXPECT_EQ(j["turnCount"], budget);
    EXPECT_EQ(j["cars"][0]["cell"], layout["cars"][0]["cell"]) << "the board is set up afresh";
}

// What the publishing SDK hears over a loss, its Try again, a win and the next level: one start
// and one outcome per attempt (a won level's panel moving on, or Try again, used to add a
// second "level_failed").
TEST_F(ScenarioCarsTest, EachAttemptReportsOneStartAndOneOutcome) {
    const Json layout = Layout(1);
    std::string script = UseUpMoves(layout);
    script += "frames 2\nwait 1.2\ntap-screen 270 467\nnext-level\n";  // Try again
    for (size_t i : Order(1, layout)) script += Park(layout, i);
    script += "next-level\n";  // the level-completed panel moves on
    fs::create_directories(dir / "store");
    const BinaryRun r = Run(script, {"--prefs", (dir / "store" / "prefs.json").string(), "--dump-state"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.Last()["level"], 2);
    std::vector<std::pair<std::string, int>> sent;
    std::ifstream in(dir / "store" / "progress.jsonl");
    for (std::string line; std::getline(in, line);) {
        const Json j = Json::parse(line);
        sent.emplace_back(j["event"].get<std::string>(), j["level"].get<int>());
    }
    const std::vector<std::pair<std::string, int>> want = {
        {"level_started", 0}, {"level_completed", 0}, {"level_started", 1}, {"level_failed", 1},
        {"level_started", 1}, {"level_completed", 1}, {"level_started", 2}};
    EXPECT_EQ(sent, want);
}

TEST_F(ScenarioCarsTest, PlayingTheThreeStarterLevelsLeavesLevelFourInTheStore) {
    std::string script;
    int coins = 0;
    for (int level = 1; level <= 3; ++level) {
        const Json layout = Layout(level);
        ASSERT_FALSE(layout.is_null());
        for (size_t i : Order(level, layout)) script += Park(layout, i);
        script += "dump\nnext-level\n";
        coins += int(layout["cars"].size());
    }
    const BinaryRun r = Run(script, {"--prefs", Store("EMPTY"), "--dump-state"});
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 4u);
    for (int level = 1; level <= 3; ++level) {
        const Json& end = r.dumps[size_t(level - 1)];
        EXPECT_EQ(end["level"], level);
        EXPECT_EQ(end["state"], "LevelCompleted") << "level " << level;
        EXPECT_EQ(end["prefs"]["Level"], level + 1);
    }
    const Json& j = r.Last();
    EXPECT_EQ(j["prefs"]["Level"], 4);
    EXPECT_EQ(j["prefs"]["Coin"], coins) << "one coin per parked car";
    EXPECT_EQ(j["coin"], coins);
}

}  // namespace
