// The command line of `parkline`: one parser for desktop, headless and tool runs.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace pl::app {

struct Options {
    bool help = false;
    bool headless = false;
    bool verbose = false;
    long frames = -1;             // -1: until quit (headless: the default below)
    std::string prefsPath;        // empty: the default store file
    std::string screenshotPath;
    std::string scene;            // empty: the first scene of the game
    int width = 540, height = 960;
    std::vector<std::string> sets;  // --set KEY=VALUE, in order (checked against the keys later)
    std::string scriptPath;         // --script FILE
    bool dumpState = false;         // --dump-state
};

struct ParseResult {
    Options options;
    std::string error;  // non-empty: print it with the usage, exit 2
};

ParseResult Parse(const std::vector<std::string>& args);
std::string Usage();

}  // namespace pl::app
