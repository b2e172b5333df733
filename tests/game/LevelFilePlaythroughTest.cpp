// Every shipped level can be won within its move budget: the headless game plays each one
// through real taps (the runner's tap-car / tap-cell) and must end with every space filled
// and the level completed (the next level number stored).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

struct Playthrough {
    int level;
    const char* script;  // cars are tapped by their index in the level's car list
};

const Playthrough kLevels[] = {
    {1, "tap-car 1\ntap-cell 2 3\nuntil-idle\n"
        "tap-car 0\ntap-cell 0 3\nuntil-idle\n"},
    // Cars 0..3; the double-length space is tapped on its inner half (1, 3).
    {2, "tap-car 3\ntap-cell 3 2\nuntil-idle\n"
        "tap-car 1\ntap-cell 0 4\nuntil-idle\n"
        "tap-car 0\ntap-cell 3 4\nuntil-idle\n"
        "tap-car 2\ntap-cell 1 3\nuntil-idle\n"},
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

std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

TEST(LevelFilePlaythroughTest, EveryShippedLevelIsWonByTapsWithinItsBudget) {
    char tmpl[] = "/tmp/parkline-levels-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    const fs::path dir = tmpl;
    for (const Playthrough& p : kLevels) {
        const fs::path script = dir / ("level" + std::to_string(p.level) + ".txt");
        std::ofstream(script) << p.script << "wait 0.5\ndump\n";
        const std::string prefs = (dir / ("prefs" + std::to_string(p.level) + ".json")).string();
        const std::string cmd = Quote(PARKLINE_BINARY) + " --headless --prefs " + Quote(prefs) + " --set Level=" +
                                std::to_string(p.level) + " --script " + Quote(script.string()) + " 2>/dev/null";
        FILE* pipe = ::popen(cmd.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string out, last;
        char buf[4096];
        while (size_t n = std::fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
        const int status = ::pclose(pipe);
        ASSERT_EQ(WEXITSTATUS(status), 0) << "level " << p.level;
        for (size_t a = 0, b; a < out.size(); a = b + 1) {
            b = out.find('\n', a);
            if (b == std::string::npos) b = out.size();
            if (b > a) last = out.substr(a, b - a);
        }
        const nlohmann::json j = nlohmann::json::parse(last);
        EXPECT_EQ(j["level"], p.level);
        EXPECT_GE(j["turnCount"].get<int>(), 0) << "level " << p.level << " went over its budget";
        ASSERT_FALSE(j["spaces"].empty());
        for (const auto& s : j["spaces"]) EXPECT_TRUE(s["done"].get<bool>()) << "level " << p.level << " space " << s["id"];
        // A completed level stores the next level number.
        EXPECT_EQ(j["prefs"]["Level"], p.level + 1) << "level " << p.level << " was not completed";
    }
    fs::remove_all(dir);
}

}  // namespace
