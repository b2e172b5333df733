// The progress log through the built binary: what a fresh installation's runs leave in
// progress.jsonl beside the store, and a publishing SDK that never gets ready.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Cli.h"

namespace {

namespace fs = std::filesystem;

struct Result {
    int code = -1;
    std::vector<std::string> out;
    std::string err;
};

std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

class ProgressLogTest : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        char tmpl[] = "/tmp/parkline-progress-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string Store() const { return (dir / "store" / "prefs.json").string(); }
    fs::path LogFile() const { return dir / "store" / "progress.jsonl"; }

    Result Run(const std::vector<std::string>& args) const {
        std::string cmd = Quote(PARKLINE_BINARY);
        for (const auto& a : args) cmd += " " + Quote(a);
        const std::string errPath = (dir / "stderr.txt").string();
        cmd += " 2>" + Quote(errPath);
        Result r;
        FILE* p = ::popen(cmd.c_str(), "r");
        if (!p) return r;
        std::string all;
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) all.append(buf, n);
        const int status = ::pclose(p);
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::istringstream lines(all);
        for (std::string line; std::getline(lines, line);)
            if (!line.empty()) r.out.push_back(line);
        std::ifstream e(errPath);
        r.err.assign(std::istreambuf_iterator<char>(e), {});
        return r;
    }

    // The progress log's lines as (event, level); every line must be one JSON object.
    std::vector<std::pair<std::string, int>> Logged() const {
        std::vector<std::pair<std::string, int>> ev;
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
    Result r = Run({"--headless", "--frames", "60", "--prefs", Store(), "--dump-state"});
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_EQ(r.out.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(r.out.back())["state"], "Playing");
    ASSERT_TRUE(fs::exists(LogFile()));
    EXPECT_EQ(Logged(), (Events{{"level_started", 0}, {"level_completed", 0}, {"level_started", 1}}));
    std::ifstream first(LogFile());
    std::string line;
    std::getline(first, line);
    const nlohmann::json j = nlohmann::json::parse(line);
    EXPECT_GE(j["t"].get<double>(), 0.2) << "reports come once the SDK is ready";
    EXPECT_EQ(j.size(), 3u) << line;

    r = Run({"--headless", "--frames", "60", "--prefs", Store(), "--dump-state"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(Logged(), (Events{{"level_started", 1}})) << "the log holds the latest run";
}

TEST_F(ProgressLogTest, AnSdkThatNeverGetsReadyKeepsTheRunOnTheLoadingScene) {
    Result r = Run({"--headless", "--frames", "600", "--sdk-never-ready", "--prefs", Store(), "--dump-state"});
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_EQ(r.out.size(), 1u);
    const nlohmann::json j = nlohmann::json::parse(r.out.back());
    EXPECT_EQ(j["state"], "Starting") << "the game controller never started";
    for (const auto& l : j["log"]) EXPECT_EQ(l.get<std::string>().find("Quenly ready"), std::string::npos) << l;
    EXPECT_TRUE(Logged().empty());

    // A script waits for "Main", which never comes.
    const fs::path script = dir / "script.txt";
    std::ofstream(script) << "dump\n";
    r = Run({"--headless", "--sdk-never-ready", "--prefs", Store(), "--script", script.string()});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("60 s"), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty());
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
