// The command line of `parkline`: one parser for desktop, headless and tool runs.
#pragma once

#include <cstdint>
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
    int msaa = -1;                  // --msaa N: window multisampling; -1: chosen by the renderer
    std::vector<std::string> sets;  // --set KEY=VALUE, in order (checked against the keys later)
    std::string scriptPath;         // --script FILE
    bool dumpState = false;         // --dump-state
    bool dev = false;               // --dev: the developer switch
    bool sdkNeverReady = false;     // --sdk-never-ready: the publishing SDK never gets ready
    long monkeyTaps = -1;           // --monkey N: random play (app/Monkey.h); -1: none
    std::uint64_t seed = 1;         // --seed S (monkey)
    int firstLevel = 1, lastLevel = 30;  // --levels A-B (monkey)
    bool keepGoing = false;              // --keep-going (monkey)
    bool seedGiven = false, levelsGiven = false;
    bool autoplay = false;           // --autoplay: the automatic player (app/Autoplay.h)
    std::string reportMdPath;        // --report-md FILE: the autoplay's levels table
    int hintsAfter = -1;             // --hints N: the autoplay follows the hint after N random orders
};

struct ParseResult {
    Options options;
    std::string error;  // non-empty: print it with the usage, exit 2
};

ParseResult Parse(const std::vector<std::string>& args);
std::string Usage();

}  // namespace pl::app
