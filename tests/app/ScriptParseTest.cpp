// The runner's script reader and --set parser: pure functions over text.
#include <gtest/gtest.h>

#include "app/Cli.h"
#include "app/Runner.h"
#include "tests/game/GameTestSupport.h"

namespace pl::app {
namespace {

// Feeds text to the script reader, the --set parser and the command-line parser and compares what
// comes back, mostly with no game running. ParseScript yields a list of commands or an error that
// names a line, and ParseSet yields one typed assignment or an error. ApplySets goes a step
// further and writes assignments to Prefs, so its test runs on the game fixture. Across these
// functions an empty error string means success.
TEST(ScriptParseTest, EveryCommand) {
    const ScriptParse p = ParseScript(
        "# a comment line\n"
        "tap-car 2\n"
        "\n"
        "tap-cell 3 0   # trailing comment\n"
        "\ttap-screen 12.5 -3\r\n"
        "press 1 2\n"
        "release\n"
        "wait 0.25\n"
        "frames 10\n"
        "until-idle\n"
        "next-level\n"
        "dump");
    ASSERT_EQ(p.error, "");
    ASSERT_EQ(p.commands.size(), 10u);
    const auto& c = p.commands;
    EXPECT_EQ(c[0].kind, CommandKind::TapCar);
    EXPECT_EQ(c[0].index, 2);
    EXPECT_EQ(c[0].line, 2);
    EXPECT_EQ(c[1].kind, CommandKind::TapCell);
    // The cell's X shares the index field with tap-car's car number; its Z goes to row.
    EXPECT_EQ(c[1].index, 3);
    EXPECT_EQ(c[1].row, 0);
    EXPECT_EQ(c[1].line, 4);
    EXPECT_EQ(c[2].kind, CommandKind::TapScreen);
    // Exact comparison is sound here, since 12.5, -3 and 0.25 have exact float forms. This line
    // also starts with a tab and ends in \r\n, and neither may reach the numbers.
    EXPECT_EQ(c[2].px, 12.5f);
    EXPECT_EQ(c[2].py, -3.0f);
    EXPECT_EQ(c[3].kind, CommandKind::Press);
    EXPECT_EQ(c[4].kind, CommandKind::Release);
    EXPECT_EQ(c[5].kind, CommandKind::Wait);
    EXPECT_EQ(c[5].seconds, 0.25f);
    EXPECT_EQ(c[6].kind, CommandKind::Frames);
    EXPECT_EQ(c[6].frames, 10);
    EXPECT_EQ(c[7].kind, CommandKind::UntilIdle);
    EXPECT_EQ(c[8].kind, CommandKind::NextLevel);
    EXPECT_EQ(c[9].kind, CommandKind::Dump);
    // The last line has no newline after it and must still be read.
    EXPECT_EQ(c[9].line, 12);
    EXPECT_TRUE(ParseScript("").commands.empty());
    EXPECT_EQ(ParseScript("\n# only comments\n   \n").error, "");
}

TEST(ScriptParseTest, BadLinesAreNamedByNumber) {
    // Script text paired with the whole expected message, so a change of wording in the reader has
    // to be made here too.
    const std::pair<const char*, const char*> cases[] = {
        {"tap-car", "line 1: 'tap-car I' takes 1 value, got 0"},
        {"dump\ntap-car 1 2", "line 2: 'tap-car I' takes 1 value, got 2"},
        {"tap-car -1", "line 1: car index '-1' is not a whole number >= 0"},
        {"tap-car x", "line 1: car index 'x' is not a whole number >= 0"},
        {"tap-cell 1", "line 1: 'tap-cell X Z' takes 2 values, got 1"},
        {"tap-cell 1 b", "line 1: cell '1 b' is not two whole numbers >= 0"},
        {"tap-screen 1 nan", "line 1: point '1 nan' is not two numbers"},
        {"press 1", "line 1: 'press PX PY' takes 2 values, got 1"},
        {"release now", "line 1: 'release' takes 0 values, got 1"},
        {"wait -1", "line 1: seconds '-1' is not a number >= 0"},
        {"wait", "line 1: 'wait SECONDS' takes 1 value, got 0"},
        {"frames 1.5", "line 1: frame count '1.5' is not a whole number >= 0"},
        {"\n\n# c\njump 3", "line 4: unknown command 'jump'"},
        {"Dump", "line 1: unknown command 'Dump'"},
        {"dump\nuntil-idle 5\nfoo", "line 2: 'until-idle' takes 0 values, got 1"},
        // A carriage return inside a line is a blank, not a file name.
        {"\tscreenshot\t\r\t\r", "line 1: 'screenshot FILE' takes 1 value, got 0"},
        // What the script says is echoed escaped and cut: no terminal control, no broken UTF-8.
        {"ju\x1b[2Jmp", "line 1: unknown command 'ju\\x1B[2Jmp'"},
        {"wait 1\xff", "line 1: seconds '1\\xFF' is not a number >= 0"},
        {"tap-car 123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "line 1: car index '12345678901234567890123456789012345678901234567890123456789012345678901234567890...' "
         "is not a whole number >= 0"},
    };
    for (const auto& [text, error] : cases) {
        const ScriptParse p = ParseScript(text);
        EXPECT_EQ(p.error, error) << text;
        EXPECT_TRUE(p.commands.empty()) << text;
    }
}

TEST(ScriptParseTest, SetValuesTakeTheKeysType) {
    struct Case {
        const char* arg;
        DataValue value;
    };
    // The key decides the type, so "3" under Best becomes 3.0f, with the blanks around it dropped.
    // The split is at the first '=', which leaves "a=b" whole as a name. Empty text is a valid
    // string, though not a valid integer.
    const Case good[] = {
        {"Level=25", int32_t(25)},          {"IsVibration=false", false}, {"IsWin=1", true},
        {"Score=12.5", 12.5f},              {"Best= 3 ", 3.0f},           {"PlayerName=Ann Lee", std::string("Ann Lee")},
        {"PlayerName=", std::string("")},   {"LevelIdx=-1", int32_t(-1)}, {"PlayerName=a=b", std::string("a=b")},
    };
    for (const Case& c : good) {
        const SetParse p = ParseSet(c.arg);
        // Has to be an ASSERT, as the next line dereferences the optional assignment.
        ASSERT_EQ(p.error, "") << c.arg;
        EXPECT_EQ(p.assignment->value, c.value) << c.arg;
    }
    // The second string is a fragment the error must contain: the key at fault, or KEY=VALUE when
    // the key or the '=' is missing. Keys are case-sensitive, 3.5 is refused for an integer key
    // instead of being cut to 3, and 99999999999 is past the int32_t limit of 2147483647.
    const std::pair<const char*, const char*> bad[] = {
        {"Level=seven", "Level"}, {"Nope=1", "Nope"},       {"level=3", "level"}, {"IsVibration=2", "IsVibration"},
        {"Score=abc", "Score"},   {"Level=", "Level"},      {"Level=3.5", "Level"}, {"=5", "KEY=VALUE"},
        {"Coin", "KEY=VALUE"},    {"Level=99999999999", "Level"},
    };
    for (const auto& [arg, named] : bad) {
        const SetParse p = ParseSet(arg);
        EXPECT_FALSE(p.assignment.has_value()) << arg;
        EXPECT_NE(p.error.find(named), std::string::npos) << arg << ": " << p.error;
    }
}

struct ApplySetsTest : ::testing::Test, test::GameFixture {};

TEST_F(ApplySetsTest, AllOrNothing) {
    // The valid assignment comes first on purpose: code that stored values as it went would have
    // written Level before meeting Nope.
    EXPECT_NE(ApplySets({"Level=3", "Nope=1"}), "");
    EXPECT_FALSE(Prefs::HasKey("Level"));
    EXPECT_EQ(ApplySets({"Level=3", "IsVibration=false", "PlayerName=Zoe"}), "");
    EXPECT_EQ(Prefs::GetInt("Level"), 3);
    // The bool reads back as the integer 0. The fallback of -1 tells a stored false from a key
    // that was never written.
    EXPECT_EQ(Prefs::GetInt("IsVibration", -1), 0);
    EXPECT_EQ(Prefs::GetString("PlayerName"), "Zoe");
}

TEST(CliTest, RunnerOptions) {
    const ParseResult r = Parse({"--headless", "--set", "Level=2", "--set", "Coin=5", "--script", "s.txt", "--dump-state"});
    ASSERT_EQ(r.error, "");
    // Repeated --set options add up in the order given and stay raw text at this stage.
    EXPECT_EQ(r.options.sets, (std::vector<std::string>{"Level=2", "Coin=5"}));
    EXPECT_EQ(r.options.scriptPath, "s.txt");
    EXPECT_TRUE(r.options.dumpState);
    // A missing '=' is already caught while the options are parsed, before any assignment is
    // applied.
    EXPECT_EQ(Parse({"--set", "Level"}).error, "--set needs KEY=VALUE, not 'Level'");
    EXPECT_EQ(Parse({"--set"}).error, "--set needs a value");
    // A script and a state dump run in the window too.
    EXPECT_EQ(Parse({"--script", "s.txt"}).error, "");
    EXPECT_EQ(Parse({"--dump-state"}).error, "");
}

}  // namespace
}  // namespace pl::app
