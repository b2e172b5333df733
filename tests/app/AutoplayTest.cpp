// The automatic player through the built binary: every authored level is won through real
// taps within its budget, the levels keep their design rules, docs/levels.md holds the table
// the autoplay reports, and seeded random repeats (levels 26 and on) give a completion figure.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Scripts/Main/LevelSpawner.h"
#include "app/Cli.h"
#include "tests/support/RunBinary.h"

namespace {

namespace fs = std::filesystem;
using pl::test::BinaryRun;
using pl::test::RunBinary;

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// "level N: completed in M moves (budget B, minimum K)" or "level N: FAILED (why)".
struct LevelLine {
    int level = 0;
    bool completed = false;
    int moves = 0, budget = 0, minimum = 0;
    std::string why;
};

std::vector<LevelLine> LevelLines(const BinaryRun& r) {
    static const std::regex done(R"(^level (\d+): completed in (\d+) moves \(budget (\d+), minimum (\d+)\)$)");
    static const std::regex failed(R"(^level (\d+): FAILED \((.*)\)$)");
    std::vector<LevelLine> out;
    for (const std::string& line : r.lines) {
        std::smatch m;
        LevelLine l;
        if (std::regex_match(line, m, done)) {
            l.level = std::stoi(m[1]);
            l.completed = true;
            l.moves = std::stoi(m[2]);
            l.budget = std::stoi(m[3]);
            l.minimum = std::stoi(m[4]);
        } else if (std::regex_match(line, m, failed)) {
            l.level = std::stoi(m[1]);
            l.why = m[2];
        } else {
            continue;
        }
        out.push_back(l);
    }
    return out;
}

// The rows of a levels table: level -> its cells.
std::map<int, std::vector<std::string>> TableRows(const std::string& table) {
    std::map<int, std::vector<std::string>> rows;
    std::istringstream in(table);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("| ", 0) != 0 || line.size() < 3 || !std::isdigit(static_cast<unsigned char>(line[2]))) continue;
        std::vector<std::string> cells;
        std::istringstream cs(line.substr(1));
        for (std::string c; std::getline(cs, c, '|');) {
            const size_t a = c.find_first_not_of(' '), b = c.find_last_not_of(' ');
            cells.push_back(a == std::string::npos ? std::string() : c.substr(a, b - a + 1));
        }
        rows[std::stoi(cells[0])] = cells;
    }
    return rows;
}

class AutoplayTest : public pl::test::BinaryTest {};

TEST_F(AutoplayTest, EveryAuthoredLevelIsWonWithinItsBudget) {
    const fs::path store = dir / "prefs.json", table = dir / "levels-table.md";
    const BinaryRun r = RunBinary({"--headless", "--autoplay", "--levels", "1-25", "--prefs", store.string(),
                                   "--report-md", table.string()});
    std::string all;
    for (const std::string& l : r.lines) all += l + "\n";
    EXPECT_EQ(r.code, 0) << all;
    ASSERT_FALSE(r.lines.empty());
    EXPECT_EQ(r.lines.back(), "autoplay: 25/25 levels completed");

    const std::vector<LevelLine> lines = LevelLines(r);
    ASSERT_EQ(lines.size(), 25u) << all;
    for (size_t i = 0; i < lines.size(); ++i) {
        const LevelLine& l = lines[i];
        EXPECT_EQ(l.level, int(i) + 1);
        EXPECT_TRUE(l.completed) << "level " << l.level << ": " << l.why;
        EXPECT_LE(l.moves, l.budget) << "level " << l.level;
        EXPECT_LE(l.minimum, l.moves) << "level " << l.level << " was won in fewer moves than the planner's minimum";
    }

    // Completing level 25 stores level 26: the random repeats come next.
    const nlohmann::json prefs = nlohmann::json::parse(ReadFile(store));
    EXPECT_EQ(prefs["entries"]["Level"]["i"], 26);
    // The planner's plans are the fewest orders, so every level earned its 3 stars.
    EXPECT_EQ(prefs["entries"]["Stars"]["s"], std::string(25, '3'));

    // The design rules, as the planner measured the boards: every level starts its whole row
    // of the car-position table; from level 4 on some car must wait or be moved aside, and the
    // budget leaves at most three spare moves; a trap ratio is a share of the first orders.
    const std::string report = ReadFile(table);
    const auto rows = TableRows(report);
    ASSERT_EQ(rows.size(), 25u) << report;
    static const std::regex trapRatio(R"(^(\d+) % \((\d+)/(\d+)\)$)");
    for (const auto& [level, cells] : rows) {
        ASSERT_EQ(cells.size(), 11u) << "level " << level;
        const int cars = std::stoi(cells[2]), budget = std::stoi(cells[5]), minimum = std::stoi(cells[6]),
                  spare = std::stoi(cells[7]), blocked = std::stoi(cells[8]);
        EXPECT_EQ(size_t(cars), pl::LevelSpawner::AuthoredCarCells().at(level).size()) << "level " << level << ": not its whole row";
        EXPECT_EQ(cells[6], std::to_string(minimum)) << "level " << level << ": the minimum is not proved";
        EXPECT_GE(budget, minimum) << "level " << level;
        EXPECT_EQ(spare, budget - minimum) << "level " << level;
        EXPECT_GE(std::stol(cells[9]), 0) << "level " << level << ": " << cells[9];
        std::smatch m;
        ASSERT_TRUE(std::regex_match(cells[10], m, trapRatio)) << "level " << level << ": " << cells[10];
        const int traps = std::stoi(m[2]), orders = std::stoi(m[3]);
        EXPECT_GT(orders, 0) << "level " << level;
        EXPECT_LE(traps, orders) << "level " << level;
        EXPECT_EQ(std::stoi(m[1]), int(std::lround(100.0 * traps / std::max(orders, 1)))) << "level " << level;
        if (level >= 4) {
            EXPECT_GE(blocked, 1) << "level " << level << ": every car can park at once";
            EXPECT_LE(spare, 3) << "level " << level << ": more than three spare moves";
        }
    }

    // The chart of docs/levels.md is drawn from this table (tools/levels_table.sh).
    const fs::path root = fs::path(PARKLINE_CONTENT_DIR).parent_path(), chart = dir / "levels-chart.png";
    const std::string draw = "'" + (root / "tools" / "levels_chart.py").string() + "' '" + table.string() + "' '" +
                             chart.string() + "' >/dev/null";
    EXPECT_EQ(std::system(draw.c_str()), 0) << draw;
    EXPECT_EQ(ReadFile(chart).substr(0, 4), "\x89PNG") << "the chart script wrote no PNG";

    // docs/levels.md shows the table the autoplay reports.
    const std::string doc = ReadFile(root / "docs" / "levels.md");
    const std::string begin = "<!-- levels table: begin (tools/levels_table.sh) -->\n", end = "<!-- levels table: end -->";
    const size_t a = doc.find(begin), b = doc.find(end);
    ASSERT_NE(a, std::string::npos) << "docs/levels.md has no table markers";
    ASSERT_NE(b, std::string::npos) << "docs/levels.md has no table markers";
    EXPECT_EQ(doc.substr(a + begin.size(), b - a - begin.size()), report)
        << "docs/levels.md is out of date: run tools/levels_table.sh";
}

// Levels 26 and on are drawn by the game: a board of levels 9 to 25 with its cars on random
// cells and its authored budget, so some can't be won. A lost level is played again (as the
// game does), with the next seed. The figure is reported, not asserted.
// The hint from positions a player can reach: a few random orders that still leave a win, then
// the game's hint followed order by order wins every authored level within its budget.
TEST_F(AutoplayTest, TheHintWinsFromSampledPositions) {
    struct Sample {
        const char* orders;
        const char* seed;
    } samples[] = {{"2", "3"}, {"5", "11"}};
    for (const Sample& s : samples) {
        SCOPED_TRACE(std::string(s.orders) + " random orders, seed " + s.seed);
        const BinaryRun r = RunBinary({"--headless", "--autoplay", "--levels", "1-25", "--hints", s.orders, "--seed", s.seed,
                                       "--prefs", (dir / (std::string("hints-") + s.seed + ".json")).string()});
        std::string all;
        for (const std::string& l : r.lines) all += l + "\n";
        EXPECT_EQ(r.code, 0) << all;
        const std::vector<LevelLine> lines = LevelLines(r);
        ASSERT_EQ(lines.size(), 25u) << all;
        for (const LevelLine& l : lines) {
            EXPECT_TRUE(l.completed) << "level " << l.level << ": " << l.why;
            EXPECT_LE(l.moves, l.budget) << "level " << l.level;
        }
    }
}

TEST_F(AutoplayTest, SeededRandomRepeatsReportHowManyAreWon) {
    constexpr int kRepeats = 50;
    const fs::path store = dir / "prefs.json";
    int attempts = 0, won = 0, from = 25, seed = 1, lastSeed = 1;
    std::map<std::string, int> losses;
    for (int runs = 0; attempts < kRepeats && runs < kRepeats + 1; ++runs, ++seed) {
        // Level 25 first, so that the game draws level 26; after a loss the run goes on from
        // the lost level for the attempts still to play.
        lastSeed = seed;
        const int to = from == 25 ? 25 + kRepeats : from + (kRepeats - attempts) - 1;
        const BinaryRun r = RunBinary({"--headless", "--autoplay", "--levels",
                                       std::to_string(from) + "-" + std::to_string(to), "--seed", std::to_string(seed),
                                       "--prefs", store.string()});
        ASSERT_TRUE(r.code == 0 || r.code == 1) << "exit code " << r.code;
        ASSERT_FALSE(r.lines.empty());
        EXPECT_EQ(r.lines.back().rfind("autoplay: ", 0), 0u) << r.lines.back();
        const std::vector<LevelLine> lines = LevelLines(r);
        ASSERT_FALSE(lines.empty()) << r.lines.back();
        for (const LevelLine& l : lines) {
            if (l.level < 26) {
                ASSERT_TRUE(l.completed) << "level " << l.level << ": " << l.why;
                continue;
            }
            if (attempts == kRepeats) break;
            ++attempts;
            if (l.completed) ++won;
            else ++losses[l.why.substr(0, l.why.find(" ("))];
        }
        if (lines.back().completed) break;  // the range is done
        from = lines.back().level;
    }
    std::printf("random repeats: %d/%d won (seeds 1 to %d)\n", won, attempts, lastSeed);
    for (const auto& [why, n] : losses) std::printf("  lost %d: %s\n", n, why.c_str());
    RecordProperty("random_repeats_won", won);
    RecordProperty("random_repeats_played", attempts);
    EXPECT_EQ(attempts, kRepeats);
}

TEST(AutoplayOptionsTest, TheCommandLine) {
    using pl::app::Parse;
    const auto ok = Parse({"--headless", "--autoplay", "--levels", "1-25", "--seed", "7", "--report-md", "t.md"});
    ASSERT_EQ(ok.error, "");
    EXPECT_TRUE(ok.options.autoplay);
    EXPECT_TRUE(ok.options.levelsGiven);
    EXPECT_EQ(ok.options.firstLevel, 1);
    EXPECT_EQ(ok.options.lastLevel, 25);
    EXPECT_TRUE(ok.options.seedGiven);
    EXPECT_EQ(ok.options.seed, 7u);
    EXPECT_EQ(ok.options.reportMdPath, "t.md");
    EXPECT_FALSE(Parse({"--headless", "--autoplay"}).options.levelsGiven);
    // A script's seed fixes the game's draws, so that its screenshots repeat.
    const auto scripted = Parse({"--script", "s.txt", "--seed", "5"});
    EXPECT_EQ(scripted.error, "");
    EXPECT_TRUE(scripted.options.seedGiven);

    const std::pair<std::vector<std::string>, const char*> bad[] = {
        {{"--autoplay"}, "--autoplay needs --headless"},
        {{"--headless", "--autoplay", "--script", "s.txt"}, "--autoplay and --script do not go together"},
        {{"--headless", "--autoplay", "--monkey", "5"}, "--autoplay and --monkey do not go together"},
        {{"--headless", "--report-md", "t.md"}, "--report-md needs --autoplay"},
        {{"--headless", "--levels", "1-3"}, "--levels needs --monkey or --autoplay"},
        {{"--headless", "--seed", "3"}, "--seed needs --monkey, --autoplay or --script"},
        {{"--script", "s.txt", "--levels", "1-3"}, "--levels needs --monkey or --autoplay"},
        {{"--headless", "--autoplay", "--levels", "5-2"}, nullptr},
    };
    for (const auto& [args, error] : bad) {
        const auto r = Parse(args);
        if (error) EXPECT_EQ(r.error, error) << args.back();
        else EXPECT_NE(r.error, "") << args.back();
    }
}

}  // namespace
