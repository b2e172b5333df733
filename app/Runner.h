// The scripted runner: --set, --script and --dump-state, headless or in the window. Tests and
// tools drive the game through it, so its contract is kept stable (README, "Headless runner").
// In the window the same script runs at the window's real frame rate, so it can be watched,
// and `screenshot FILE` saves what the window shows.
//
// [SECTION] --set          KEY=VALUE written under a data key, typed by the key
// [SECTION] --script       one command per line, parsed by a pure function
// [SECTION] the run        frames through the headless loop (1/60 s) or the window, commands in
//                          between
//
// Exit codes: 0 the run went as asked; 2 bad arguments or a bad script (a line that does not
// parse, or a command that names a car or cell the level does not have); 1 an error inside the
// game: an exception logged by the engine (the run stops after that frame), an exception out of
// a frame, or a command that did not finish within its limit.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Scripts/Other/Extentions/ExtensionData.h"
#include "app/StateDump.h"  // the state dump and the board points, which the runner uses

namespace pl::app {

// ---------------------------------------------------------------------------------------------
// [SECTION] --set

struct DataAssignment {
    Data key;
    DataValue value;
};

struct SetParse {
    std::optional<DataAssignment> assignment;
    std::string error;  // names the key; empty when the assignment is set
};

// "KEY=VALUE": KEY a data key's name, VALUE in the key's type: true/false (or 1/0) for bool
// keys, a whole number, a number, any text, or a vector's or colour's text form.
SetParse ParseSet(std::string_view arg);

// Parses every assignment first and writes them only if all parse (in order). Returns the
// first error, or "" when everything was written.
std::string ApplySets(const std::vector<std::string>& sets);

// ---------------------------------------------------------------------------------------------
// [SECTION] --script

enum class CommandKind {
    TapCar, TapCell, TapScreen, Press, Release, Wait, Frames, UntilIdle, NextLevel, Dump, Screenshot, Hint,
};

struct Command {
    CommandKind kind = CommandKind::Dump;
    int line = 0;          // 1-based line of the script
    int index = 0;         // tap-car I; tap-cell X
    int row = 0;           // tap-cell Z
    float px = 0, py = 0;  // tap-screen, press: pixels from the bottom left
    float seconds = 0;     // wait
    long frames = 0;       // frames
    std::string path;      // screenshot
};

struct ScriptParse {
    std::vector<Command> commands;
    std::string error;  // "line N: ..." for the first bad line; empty when the script parses
};

// One command per line, words separated by spaces or tabs, "#" starts a comment, blank lines
// are skipped:
//   tap-car I        tap-cell X Z       tap-screen PX PY    press PX PY    release
//   wait SECONDS     frames N           until-idle          next-level     dump
//   screenshot FILE  (FILE without spaces)    hint
ScriptParse ParseScript(std::string_view text);

// ---------------------------------------------------------------------------------------------
// [SECTION] the run

struct RunnerOptions {
    long frames = -1;  // a cap; -1: no cap with a script or in the window, else 600 frames
    bool hasScript = false;
    std::vector<Command> script;
    bool dumpState = false;
    int width = 540, height = 960;
    // In the window instead of headless. There `screenshot FILE` saves the window's picture
    // (headless runs skip it with a note on stderr), and screenshotPath, when set, is saved
    // from the last frame of a run that ends well.
    bool window = false;
    std::string screenshotPath;
    int samples = -1;  // the window's multisampling (see RunOptions)
};

// Runs the world (its first scene already asked for) and returns the exit code.
int RunScripted(const RunnerOptions& options);

}  // namespace pl::app
