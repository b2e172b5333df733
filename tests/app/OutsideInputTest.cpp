// Outside input the binary cannot take is refused with a message and costs nothing: an empty
// file name on the command line, a script without end, a script from a pipe; arguments echoed
// in those messages are escaped and cut.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>

#include "app/Cli.h"
#include "app/Runner.h"
#include "engine/prefs/PrefsJson.h"
#include "tests/support/RunBinary.h"

namespace {

namespace fs = std::filesystem;
using pl::test::BinaryRun;
using pl::test::RunBinary;

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(CliPaths, AnEmptyFileNameIsABadArgument) {
    using pl::app::Parse;
    for (const char* flag : {"--prefs", "--script", "--screenshot", "--report-md"})
        EXPECT_EQ(Parse({flag, ""}).error, std::string(flag) + " needs a file name, not an empty text");
}

// A message that echoes an argument shows it safely: a control byte (an escape sequence would
// drive the terminal) and a byte that is not UTF-8 as \xNN, the whole cut after 80 bytes.
TEST(CliEcho, ArgumentsInMessagesAreEscapedAndCut) {
    const std::string odd = std::string("a\x1b[31mb\xff") + std::string(5000, 'z');
    const struct {
        const char* what;
        std::string error;
    } cases[] = {
        {"an unknown option", pl::app::Parse({"--x" + odd}).error},
        {"a bad number", pl::app::Parse({"--frames", odd}).error},
        {"a bad --levels", pl::app::Parse({"--headless", "--monkey", "1", "--levels", odd}).error},
        {"--set without =", pl::app::Parse({"--set", odd}).error},
        {"an unknown key", pl::app::ParseSet(odd + "=1").error},
        {"a bad value", pl::app::ParseSet("Level=" + odd).error},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NE(c.error.find("a\\x1B[31mb\\xFF"), std::string::npos) << c.error;
        EXPECT_NE(c.error.find("zz..."), std::string::npos) << c.error;
        EXPECT_LT(c.error.size(), 300u);
        EXPECT_TRUE(std::none_of(c.error.begin(), c.error.end(), [](char ch) {
            return static_cast<unsigned char>(ch) < 0x20 || static_cast<unsigned char>(ch) >= 0x80;
        })) << c.error;
    }
}

class OutsideInputTest : public pl::test::BinaryTest {};

// The binary's own lines echo a scene name and a script's or a picture's path the same way.
TEST_F(OutsideInputTest, TheBinaryEchoesASceneNameAndPathsEscaped) {
    BinaryRun r = RunBinary({"--headless", "--scene", "S\x07\xfe"});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("no scene named 'S\\x07\\xFE'"), std::string::npos) << r.err;
    r = RunBinary({"--headless", "--prefs", (dir / "prefs.json").string(), "--script", (dir / "n\x01o\xfe").string()});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("n\\x01o\\xFE'"), std::string::npos) << r.err;
    // A picture's name from a script line (headless: passed over, and said so).
    const fs::path script = dir / "shot.txt";
    std::ofstream(script) << "screenshot p\x01q\xfe.png\n";
    r = RunBinary({"--headless", "--prefs", (dir / "prefs.json").string(), "--script", script.string()});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("screenshot p\\x01q\\xFE.png skipped"), std::string::npos) << r.err;
}

TEST_F(OutsideInputTest, AnEmptyStorePathExitsTwoAndLeavesThePlayersStoreAlone) {
    // The player's own store, where an empty --prefs once led.
    const fs::path own = dir / "parkline" / "prefs.json";
    fs::create_directories(own.parent_path());
    const std::string bytes = pl::EncodePrefs({{"Level", 7}});
    std::ofstream(own, std::ios::binary) << bytes;

    const BinaryRun r = RunBinary({"--headless", "--frames", "2", "--prefs", "", "--set", "Level=2"},
                                  {.env = {{"XDG_DATA_HOME", dir.string()}}});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("parkline: --prefs needs a file name, not an empty text"), std::string::npos) << r.err;
    EXPECT_EQ(ReadAll(own), bytes);
}

TEST_F(OutsideInputTest, AScriptPastSixteenMegabytesIsRefusedUnreadAndAPipedOneRuns) {
    // /dev/zero never ends: reading it whole once ran until memory was gone.
    BinaryRun r = RunBinary({"--headless", "--prefs", (dir / "prefs.json").string(), "--script", "/dev/zero"});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("cannot read the script '/dev/zero': larger than 16 MB"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir / "prefs.json")) << "refused before anything touches the store";

    // A pipe is a fine source for a script (a shell's <(...) gives one).
    const fs::path pipe = dir / "script.pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::thread writer([&] { std::ofstream(pipe) << "frames 2\ndump\n"; });
    r = RunBinary({"--headless", "--prefs", (dir / "prefs.json").string(), "--script", pipe.string()});
    writer.join();
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_FALSE(r.dumps.empty());
}

}  // namespace
