// Level files: the shipped levels are valid and follow the car-position table; a file that
// breaks a rule is refused with a message naming the file and the field and never becomes a
// level; a valid file builds the board the game expects.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

#include "Scripts/Main/Park.h"
#include "Scripts/Other/Extentions/ExtensionData.h"
#include "app/Runner.h"
#include "content/Content.h"
#include "engine/platform/PublishingSdk.h"
#include "engine/prefs/PrefsJson.h"
#include "tests/game/BoardFixture.h"

namespace pl::test {
namespace {

using content::LevelData;
using content::LevelParse;
using content::ParseLevel;

// Checks level files from the text up to the running game. ParseLevel takes a file name and a text
// and gives either a level or an error; ReadLevelFile does the same for a path. RegisterLevels
// goes through the levels folder of the current content directory, keeps the good files as
// templates and lists the others in RefusedLevels. The folder tests point that directory, which is
// shared by the whole process, at a temporary one and set it back when they end. The last test
// runs the scripted runner on an empty folder.
std::string Shipped(int n) {
    char name[32];
    std::snprintf(name, sizeof name, "/levels/level%02d.json", n);
    return content::ContentDir() + name;
}

TEST(LevelFileTest, TheShippedLevelsAreValidAndStartTheirCarsWhereTheTableSays) {
    const auto& table = LevelSpawner::AuthoredCarCells();
    for (int n = 1; n <= 3; ++n) {
        const LevelParse r = content::ReadLevelFile(Shipped(n));
        // Stops here with the parser's message; the next line dereferences the level, which is
        // empty after a refusal.
        ASSERT_TRUE(r.level) << r.error;
        const LevelData& L = *r.level;
        EXPECT_EQ(L.number, n);
        const auto& row = table.at(n);
        // The table's row may be longer than the car list but not shorter, since the loop below
        // indexes it by car.
        ASSERT_LE(L.cars.size(), row.size());
        for (size_t i = 0; i < L.cars.size(); ++i) EXPECT_EQ(L.cars[i].cell, row[i]) << "level " << n << " car " << i;
    }
    // Level 1: its two cars and no queue, so the tutorial hand's last car is a board car.
    const LevelData one = *content::ReadLevelFile(Shipped(1)).level;
    EXPECT_EQ(one.cars.size(), 2u);
    EXPECT_TRUE(one.queue.empty());
    // Level 3: the hand starts over the fourth car, which the tutorial moves to cell 13, a road
    // cell right in front of that car's own space.
    const LevelData three = *content::ReadLevelFile(Shipped(3)).level;
    ASSERT_GE(three.cars.size(), 4u);
    // Without this flag the loop would pass silently if no space named car 3.
    bool found = false;
    for (const auto& s : three.spaces)
        if (s.car == 3) {
            EXPECT_EQ(s.road, 13);
            found = true;
        }
    EXPECT_TRUE(found);
    // Cell 13 has to be plain road: a space or an obstacle there would leave the tutorial's first
    // move without a cell to stop on.
    for (const auto& s : three.spaces) EXPECT_NE(s.cell, 13);
    for (int o : three.obstacles) EXPECT_NE(o, 13);
    EXPECT_FALSE(three.queue.empty());
}

TEST(LevelFileTest, TheDocumentedExampleIsAValidLevel) {
    std::ifstream in(content::ContentDir() + "/../docs/levels.md");
    ASSERT_TRUE(in);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string doc = ss.str();
    // The first json block of the document is the one tested, so an earlier block added to the
    // page would be parsed in its place.
    const size_t a = doc.find("```json\n");
    ASSERT_NE(a, std::string::npos);
    const size_t b = doc.find("```", a + 8);
    // The 8 is the length of the opening fence with its line break, so the text starts on the line
    // after it and ends just before the closing fence.
    const LevelParse r = ParseLevel("level02.json", doc.substr(a + 8, b - a - 8));
    ASSERT_TRUE(r.level) << r.error;
    const int numbers[] = {1, 2, 3, 4, 5};
    // Reads five spaces by index, so the documented example needs at least that many, listed in
    // the order of their numbers.
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(r.level->spaces[i].number, numbers[i]);
}

TEST(LevelFileTest, LevelNumbersComeFromTheFileName) {
    // Leading zeros are optional, and 0 stands for "not a level file name", whether the digits,
    // the prefix or the extension is wrong.
    EXPECT_EQ(content::LevelNumberOf("level01.json"), 1);
    EXPECT_EQ(content::LevelNumberOf("level25.json"), 25);
    EXPECT_EQ(content::LevelNumberOf("level7.json"), 7);
    EXPECT_EQ(content::LevelNumberOf("level.json"), 0);
    EXPECT_EQ(content::LevelNumberOf("levelx1.json"), 0);
    EXPECT_EQ(content::LevelNumberOf("level01.txt"), 0);
    EXPECT_EQ(content::LevelNumberOf("notes.json"), 0);
}

// A valid 3 × 4 board (cells: column × 4 + row; entry cell 8): cars on 1 and 9, spaces on the
// top corners. Each broken case changes one thing.
const char* const kHead = R"("turnC": 5, "type": "I", "columns": 3, "rows": 4, )";
// The body follows the head's trailing comma and is closed at once, so its last part must not end
// in a comma. That is why kCars goes before kSpaces.
std::string Level(const std::string& body) { return "{" + std::string(kHead) + body + "}"; }
// Cell 1 is column 0, row 1 and cell 9 is column 2, row 1. These are also the starting cells of
// level 1, so the same text is valid under the name level01.json.
const std::string kCars = R"("cars": [{"cell": 1}, {"cell": 9}], )";
// Cells 3 and 11 are row 3 of columns 0 and 2. A corner lies on two edges, so each of these spaces
// has to name its side.
const std::string kSpaces = R"("spaces": [{"cell": 3, "side": "top", "car": 0}, {"cell": 11, "side": "top", "car": 1}])";

struct Broken {
    const char* file;
    std::string text;
    const char* message;  // the start of the refusal, after the file name
};

TEST(LevelFileTest, BrokenFilesAreRefusedNamingTheFileAndTheField) {
    // The unchanged text must pass under both names first; otherwise a refusal below might not
    // come from the one thing its case changes.
    ASSERT_TRUE(ParseLevel("level40.json", Level(kCars + kSpaces)).level);
    ASSERT_TRUE(ParseLevel("level01.json", Level(kCars + kSpaces)).level);

    // The board has cells 0 to 11, so 12 is the first index beyond it. Cell 5 (column 1, row 1)
    // touches no edge. Cells 4 to 7 are all of column 1, so obstacles there part column 0 from
    // column 2. Cell 7 is the top of column 1, and the next cell inwards is 6. A space on cell 3
    // facing from the left has cell 7 in front of it. An ordinary space already has number 1, so
    // colorId 1 on another space clashes.
    const Broken cases[] = {
        {"level40.json", "{\"turnC\": 5,", "not valid JSON"},
        {"notes.json", Level(kCars + kSpaces), "the file name must be levelNN.json"},
        {"level40.json", "[1, 2]", "the file must hold one JSON object"},
        // Any bytes, however deep, get a message rather than a stack overflow.
        {"level40.json", "{\"turnC\": 5, \"cars\": " + std::string(100000, '[') + std::string(100000, ']') + "}",
         "nested deeper than 64 levels"},
        {"level40.json", R"({"turnc": 5, "type": "I", "columns": 3, "rows": 4, )" + kCars + kSpaces + "}",
         "turnc: unknown field"},
        {"level40.json", R"({"type": "I", "columns": 3, "rows": 4, )" + kCars + kSpaces + "}", "turnC: missing"},
        {"level40.json", R"({"turnC": 0, "type": "I", "columns": 3, "rows": 4, )" + kCars + kSpaces + "}",
         "turnC: 0 is outside 1..999"},
        {"level40.json", R"({"turnC": 5, "type": "IX", "columns": 3, "rows": 4, )" + kCars + kSpaces + "}", "type:"},
        {"level40.json", R"({"turnC": 5, "type": "I", "columns": 0, "rows": 4, )" + kCars + kSpaces + "}",
         "columns: 0 is outside 1..12"},
        {"level40.json", Level(R"("cars": [{"cell": 3}, {"cell": 9}], )" + kSpaces),
         "cars[0].cell: a car on a parking cell (cell 3"},
        {"level40.json", Level(R"("cars": [{"cell": 1}, {"cell": 12}], )" + kSpaces),
         "cars[1].cell: index 12 is beyond the board (12 cells"},
        {"level40.json", Level(R"("cars": [{"cell": 1}, {"cell": 1}], )" + kSpaces), "cars[1].cell: cell 1 already holds cars[0]"},
        {"level40.json", Level(R"("obstacles": [9], )" + kCars + kSpaces), "cars[1].cell: a car on an obstacle"},
        {"level40.json", Level(kCars + R"("spaces": [{"cell": 99, "car": 0}, {"cell": 11, "side": "top", "car": 1}])"),
         "spaces[0].cell: index 99 is beyond the board"},
        {"level40.json", Level(kCars + R"("queue": [{}], )" + kSpaces),
         "queue[0].recentCell: a queue car without a recentCell"},
        {"level40.json", Level(kCars + R"("queue": [{"recentCell": null}], )" + kSpaces),
         "queue[0].recentCell: a queue car without a recentCell"},
        {"level40.json", Level(kCars + R"("queue": [{"recentCell": 3}], "spaces": [{"cell": 3, "side": "top", "car": 0}, {"cell": 11, "side": "top", "car": 1}, {"cell": 7, "queueCar": 0}])"),
         "queue[0].recentCell: cell 3 is a parking cell"},
        {"level40.json", Level(kCars + R"("queue": [{"recentCell": 5}], )" + kSpaces),
         "queue[0]: no space gives this queue car its number"},
        {"level40.json", Level(kCars + R"("spaces": [{"cell": 3, "side": "top"}, {"cell": 11, "side": "top", "car": 1}])"),
         "spaces[0]: a space without a car"},
        {"level40.json", Level(kCars + R"("spaces": [{"cell": 3, "side": "top", "car": 0}])"),
         "cars[1]: no space gives this car its number"},
        {"level40.json", Level(kCars + R"("spaces": [{"cell": 3, "side": "top", "car": 0}, {"cell": 11, "side": "top", "car": 0}])"),
         "spaces[1].car: car 0 already gets its number from spaces[0]"},
        {"level40.json", Level(kCars + R"("spaces": [{"cell": 3, "side": "top", "car": 5}, {"cell": 11, "side": "top", "car": 1}])"),
         "spaces[0].car: there is no car 5 (the level has 2)"},
        {"level40.json", Level(kCars + R"("spaces": [{"cell": 3, "car": 0}, {"cell": 11, "side": "top", "car": 1}])"),
         "spaces[0].side: cell 3 is a corner"},
        {"level40.json", Level(kCars + R"("spaces": [{"cell": 5, "car": 0}, {"cell": 11, "side": "top", "car": 1}])"),
         "spaces[0].cell: a space must stand on the board's edge"},
        {"level40.json", Level(kCars + R"("spaces": [{"cell": 3, "side": "bottom", "car": 0}, {"cell": 11, "side": "top", "car": 1}])"),
         "spaces[0].side: cell 3 is not on the bottom edge"},
        {"level40.json", Level(kCars + R"("spaces": [{"cell": 7, "inner": 5, "car": 0}, {"cell": 11, "side": "top", "car": 1}])"),
         "spaces[0].inner: must be the next cell inwards from cell 7 (cell 6)"},
        {"level40.json", Level(kCars + R"("spaces": [{"cell": 3, "side": "top", "car": 0}, {"cell": 3, "side": "top", "car": 1}])"),
         "spaces[1].cell: cell 3 already holds a space"},
        {"level40.json", Level(R"("obstacles": [3], )" + kCars + kSpaces), "obstacles[0]: cell 3 is a parking cell"},
        {"level40.json", Level(R"("obstacles": [4, 5, 6, 7], )" + kCars + kSpaces), "obstacles: the road is cut in two"},
        {"level40.json", Level(kCars + R"("spaces": [{"cell": 8, "side": "bottom", "car": 0}, {"cell": 11, "side": "top", "car": 1}])"),
         "spaces[0]: cell 8 is the entry cell"},
        {"level40.json", Level(kCars + R"("spaces": [{"cell": 3, "side": "left", "car": 0}, {"cell": 7, "car": 1}])"),
         "spaces[0]: the cell in front of the space (cell 7) is a parking cell"},
        {"level40.json", Level(kCars + R"("spaces": [{"cell": 3, "side": "top", "colorId": 2, "car": 0}, {"cell": 11, "side": "top", "car": 1}])"),
         "spaces[0].colorId: only a turnIntoPark space"},
        {"level40.json", Level(kCars + R"("spaces": [{"cell": 3, "side": "top", "turnIntoPark": true, "car": 0}, {"cell": 11, "side": "top", "car": 1}])"),
         "spaces[0].colorId: missing"},
        {"level40.json", Level(kCars + R"("spaces": [{"cell": 3, "side": "top", "car": 0}, {"cell": 11, "side": "top", "turnIntoPark": true, "colorId": 1, "car": 1}])"),
         "spaces[1].colorId: number 1 is already the number of spaces[0]"},
        {"level40.json", Level(kCars + R"("spaces": [{"cell": 3, "side": "top", "turnIntoPark": true, "colorId": 5, "car": 0}, {"cell": 11, "side": "top", "car": 1}])"),
         "cars[1]: list the cars of turnIntoPark spaces after"},
        {"level01.json", Level(R"("cars": [{"cell": 2}, {"cell": 9}], )" + kSpaces),
         "cars[0].cell: level 1 starts car 0 on cell 1, not 2"},
        {"level01.json", Level(R"("cars": [{"cell": 1}, {"cell": 9}, {"cell": 5}], "spaces": [{"cell": 3, "side": "top", "car": 0}, {"cell": 11, "side": "top", "car": 1}, {"cell": 7, "car": 2}])"),
         "cars: level 1 starts 2 cars on the board, not 3"},
        {"level01.json", Level(R"("cars": [{"cell": 1}], "spaces": [{"cell": 3, "side": "top", "car": 0}])"),
         "cars: level 1 starts 2 cars on the board, not 1"},
    };
    for (const Broken& b : cases) {
        // The name matters as much as the text: level01.json adds the comparison with the car
        // table, which the last three cases break by cell, by one car too many and by one too few.
        const LevelParse r = ParseLevel(b.file, b.text);
        EXPECT_FALSE(r.level) << b.message;
        const std::string expected = std::string(b.file) + ": " + b.message;
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test; the rest of the message may change freely.
        EXPECT_EQ(r.error.rfind(expected, 0), 0u) << "got: " << r.error << "\nwanted: " << expected;
    }
}

TEST(LevelFileTest, ValidFilesNumberTheirSpacesAsTheGridWill) {
    const LevelData two = *content::ReadLevelFile(Shipped(2)).level;
    // Authored spaces from the top row down in file order; the turn-into-park one by colorId.
    ASSERT_EQ(two.spaces.size(), 4u);
    // The first three numbers follow the file order along the top row. The fourth space takes its
    // number from its colorId.
    EXPECT_EQ(two.spaces[0].number, 1);
    EXPECT_EQ(two.spaces[1].number, 2);
    EXPECT_EQ(two.spaces[2].number, 3);
    EXPECT_EQ(two.spaces[3].number, 4);
    // Level 2 has five rows to a column, so this space on cell 9 (column 1, row 4) reaches inwards
    // over cell 8. The road cell is then counted from the inner half, which makes it 7 and not 8.
    EXPECT_EQ(two.spaces[1].inner, 8);
    EXPECT_EQ(two.spaces[1].road, 7);
}

// Gives each test a content folder of its own; a test fills it first, then calls SetContentDir,
// then registers.
struct LevelFolder : BoardFixture, ::testing::Test {
    // The process id keeps test processes that run side by side out of each other's folder.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("parkline_levels_" + std::to_string(::getpid()));
    ~LevelFolder() override {
        // Removes a symbolic link itself and not its target, and does nothing if the test never
        // created the folder.
        std::filesystem::remove_all(dir);
        // Back to the shipped levels for whoever comes next.
        content::SetContentDir("");
        // Has to follow the directory change, because registering reads whichever content
        // directory is set at that moment.
        content::RegisterLevels();
    }
    void Write(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(dir / "levels");
        // The stream is a temporary, so the file is flushed and closed by the end of this
        // statement and complete before anything reads it.
        std::ofstream(dir / "levels" / name) << text;
    }
};

TEST_F(LevelFolder, RefusedFilesAreLoggedOnceAndNeverBecomeLevels) {
    // Its cars stand on cells 1 and 9, as the table demands of level 1, so this is the one file
    // that is accepted.
    Write("level01.json", Level(kCars + kSpaces));
    Write("level02.json", Level(R"("cars": [{"cell": 3}, {"cell": 9}], )" + kSpaces));
    Write("notes.json", "{}");
    Write("readme.txt", "not a level");
    content::SetContentDir(dir.string());
    // Returns the number of accepted levels. Of the four files one is accepted and two are
    // refused; the .txt file is passed over without a refusal.
    EXPECT_EQ(content::RegisterLevels(), 1);
    const auto& refused = content::RefusedLevels();
    ASSERT_EQ(refused.size(), 2u);
    // The refusals come in file name order, level02 before notes.
    EXPECT_EQ(refused[0].rfind("level02.json: cars[0].cell: a car on a parking cell", 0), 0u) << refused[0];
    EXPECT_EQ(refused[1].rfind("notes.json:", 0), 0u) << refused[1];
    EXPECT_TRUE(Logged("Level refused: " + refused[0]));
    const std::vector<Template> levels = content::LevelTemplates();
    // The list has a fixed 25 entries, with level n at index n - 1. A refused level and a level
    // without a file both leave an empty template in their place, so later levels do not move up.
    ASSERT_EQ(levels.size(), 25u);
    EXPECT_TRUE(levels[0]);
    EXPECT_FALSE(levels[1]) << "a refused level is never instantiated";
    EXPECT_FALSE(levels[2]);
}

// Under a level's name only a regular file is read: a directory, a FIFO (which would hold the
// start-up until written to) or a link to a device is refused like any other bad file.
TEST_F(LevelFolder, WhatIsNoRegularFileIsRefusedAndNeverOpened) {
    Write("level01.json", Level(kCars + kSpaces));
    std::filesystem::create_directories(dir / "levels" / "level02.json");
    // Asserted because without the FIFO the case would test nothing.
    ASSERT_EQ(::mkfifo((dir / "levels" / "level03.json").c_str(), 0600), 0);
    // Reading this device never reaches an end, so the type check has to look at what the link
    // points to before anything is read.
    std::filesystem::create_symlink("/dev/zero", dir / "levels" / "level04.json");
    content::SetContentDir(dir.string());
    // The good file still registers, so one bad entry does not stop the scan.
    EXPECT_EQ(content::RegisterLevels(), 1);
    const auto& refused = content::RefusedLevels();
    ASSERT_EQ(refused.size(), 3u);
    for (const char* name : {"level02.json", "level03.json", "level04.json"}) {
        const std::string line = std::string(name) + ": not a regular file (a directory, FIFO or device?)";
        EXPECT_TRUE(Logged("Level refused: " + line)) << line;
    }
}

// Outside text echoed in a refusal is escaped and cut: a name or key with control bytes or
// bytes that are not UTF-8 cannot garble the log, the overlay or a terminal.
TEST_F(LevelFolder, RefusalsEscapeAndCutTheTextTheyEcho) {
    struct Case {
        std::string file, text, message;
    };
    // Well over the 80 characters that are echoed before the text is cut and "..." is added.
    const std::string longKey(300, 'k');
    const std::vector<Case> cases = {
        {"level01.json", "{\"tu\\u001b[2Jrn\": 1}", "level01.json: tu\\x1B[2Jrn: unknown field"},
        {"level01.json", "{\"" + longKey + "\": 1}", "level01.json: " + std::string(80, 'k') + "...: unknown field"},
        {"level1\n2.json", "{}", "level1\\x0A2.json: the file name must be levelNN.json with the level number (level01.json)"},
        {"level01.json", "{\"turnC\": 5, \"columns\": 3, \"rows\": 4, \"type\": \"\\u00e9\\t\"}",
         "level01.json: type: \"\xc3\xa9\\x09\" is not one of I, II, III, IV, V, VI, VII, VIII"},
        // The JSON reader quotes the token it stopped at: here a byte that is no UTF-8.
        {"level01.json", "{\"turnC\": \"\xff\xfe\"}", "level01.json: not valid JSON: "},
    };
    for (const Case& c : cases) {
        const LevelParse r = ParseLevel(c.file, c.text);
        EXPECT_FALSE(r.level);
        // Compares only the start, since the JSON case goes on with the reader's own words; an
        // error shorter than expected fails here too.
        EXPECT_EQ(r.error.substr(0, c.message.size()), c.message);
        // Covers the whole message, including the tail that the comparison above does not look at.
        EXPECT_TRUE(IsValidUtf8(r.error)) << r.error;
        EXPECT_EQ(r.error.find('\x1b'), std::string::npos) << r.error;
    }
    // A token the JSON reader quotes is cut too.
    const LevelParse bad = ParseLevel("level01.json", "{\"turnC\": " + std::string(5000, '9') + "x}");
    // The token is over 5000 characters long; 400 leaves room for its cut form and the words
    // around it.
    EXPECT_LT(bad.error.size(), 400u) << bad.error;
}

// With no level at all the spawner says so (an error, which the overlay shows) and the runner
// exits 1 instead of playing an empty board.
TEST_F(LevelFolder, WithNoLevelAtAllTheRunnerExitsOne) {
    std::filesystem::create_directories(dir / "levels");
    content::SetContentDir(dir.string());
    // Must come after SetContentDir, or the levels of the previous directory would be registered.
    content::RegisterAll();
    // The SDK object is shared by the process, so it is reset before the run and again at the end
    // to keep state from passing between tests.
    PublishingSdk::Api().Reset();
    World::Get().LoadScene(content::FirstScene());
    app::RunnerOptions o;
    o.hasScript = true;
    // With the dump off, the checks rest on the exit code, the error stream and the log.
    o.dumpState = false;
    testing::internal::CaptureStderr();
    const int code = app::RunScripted(o);
    // Ends the capture before the checks, so that their own failure output is not swallowed.
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 1);
    EXPECT_NE(err.find("\"Main\" has no level to play"), std::string::npos) << err;
    EXPECT_TRUE(Logged("LevelSpawner: no level to show for level 1"));
    // Takes the loaded scene down before the fixture's destructor registers the shipped levels
    // again.
    World::Get().Reset();
    PublishingSdk::Api().Reset();
}

}  // namespace
}  // namespace pl::test
