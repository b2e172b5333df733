/*
 * Turns command-line text into typed settings and script commands, then plays a script or a fixed
 * number of frames against the world and yields an exit code. Settings and scripts are parsed in
 * full before anything takes effect, so a bad entry leaves nothing half done. During play the
 * engine calls back after each frame: exit checks come first, then the script, which moves on
 * through Begin (start commands until one needs frames) and Progress (check the one that waits).
 * The two share the current command, its phase and its clocks. The first failure decides the exit
 * code, and the state dump is printed at most once.
 */
#include "app/Runner.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "Scripts/Main/Car.h"
#include "Scripts/Main/Cell.h"
#include "Scripts/Main/GameController.h"
#include "Scripts/Main/LevelSpawner.h"
#include "Scripts/Main/PlanBoard.h"
#include "Scripts/Main/Grid.h"
#include "Scripts/Other/Extentions/ExtensionTypeCast.h"
#include "Scripts/UI/CanvasController.h"
#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"

namespace pl::app {

// ---------------------------------------------------------------------------------------------
// [SECTION] --set

SetParse ParseSet(std::string_view arg) {
    SetParse r;
    // The first '=' splits the text, so a value may hold more of them: "a=b=c" gives key "a" and
    // value "b=c". Without any '=', substr(0, npos) makes the whole text the key, and the check
    // below refuses it.
    const size_t eq = arg.find('=');
    const std::string key(arg.substr(0, eq));
    const std::string value = eq == std::string_view::npos ? std::string() : std::string(arg.substr(eq + 1));
    const std::string what = "--set " + Log::Echo(arg) + ": ";
    if (eq == std::string_view::npos || key.empty()) {
        r.error = what + "needs KEY=VALUE";
        return r;
    }
    const std::optional<Data> data = DataFromKey(key);
    // A key must both translate to a Data and have an entry in Datas(); a miss on either side ends
    // up as end() and gets the same error.
    const auto def = data ? GameController::Datas().find(*data) : GameController::Datas().end();
    if (def == GameController::Datas().end()) {
        r.error = what + "no data key named '" + Log::Echo(key) + "'";
        return r;
    }
    try {
        // Only the type held by the entry in Datas() matters here, not its value: it picks the
        // parser, and the result is stored under that same type. A new alternative in DataValue
        // that has no branch of its own falls to the last one, the colour parser.
        DataValue v = std::visit(
            [&](const auto& d) -> DataValue {
                using T = std::decay_t<decltype(d)>;
                namespace X = ExtensionTypeCast;
                if constexpr (std::is_same_v<T, bool>) {
                    // Exact lower-case words or one digit; "True" or "yes" ends in the ParseError
                    // below.
                    if (value == "true" || value == "1") return true;
                    if (value == "false" || value == "0") return false;
                    throw ParseError("'" + Log::Echo(value) + "' is not true or false");
                } else if constexpr (std::is_same_v<T, int32_t>) {
                    return X::ParseInt(value);
                } else if constexpr (std::is_same_v<T, float>) {
                    return X::ParseFloat(value);
                } else if constexpr (std::is_same_v<T, std::string>) {
                    // Text is taken as it stands, so "KEY=" is valid here and sets an empty
                    // string.
                    return value;
                } else if constexpr (std::is_same_v<T, Vector2>) {
                    return X::V2(value);
                } else if constexpr (std::is_same_v<T, Vector2Int>) {
                    return X::V2I(value);
                } else if constexpr (std::is_same_v<T, Vector3>) {
                    return X::V3(value);
                } else if constexpr (std::is_same_v<T, Vector3Int>) {
                    return X::V3I(value);
                } else if constexpr (std::is_same_v<T, Vector4>) {
                    return X::V4(value);
                } else {
                    return X::Col(value);
                }
            },
            def->second);
        r.assignment = DataAssignment{*data, std::move(v)};
    } catch (const ParseError& e) {
        // ParseError knows only the value, so the key and its type are put in front: a type name
        // starting with "i" reads "an i...", one starting with "f" reads "a f...".
        const std::string type = TypeName(def->second);
        const bool vowel = std::string("aeiouAEIOU").find(type[0]) != std::string::npos;
        r.error = what + key + " is " + (vowel ? "an " : "a ") + type + " key; " + e.what();
    }
    return r;
}

// Works in two passes: every entry is parsed before the first is set, so one bad entry returns its
// error with no key changed. Entries are set in the order given, so the last one wins when a key
// is repeated.
std::string ApplySets(const std::vector<std::string>& sets) {
    std::vector<DataAssignment> all;
    for (const std::string& s : sets) {
        SetParse p = ParseSet(s);
        if (!p.error.empty()) return p.error;
        all.push_back(std::move(*p.assignment));
    }
    for (const DataAssignment& a : all) ExtensionData::Set(a.key, a.value);
    return {};
}

// ---------------------------------------------------------------------------------------------
// [SECTION] --script

namespace {

// Spaces, tabs and the other blanks a text editor may leave (a carriage return inside a line
// among them): a blank is never part of a value, so a value always prints back as itself.
bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// The words are views into the caller's text, which must outlive them. Runs of blanks count as one
// gap, and an empty or blank line gives an empty list.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && Blank(line[i])) ++i;
        const size_t start = i;
        while (i < line.size() && !Blank(line[i])) ++i;
        // Trailing blanks leave start at the end of the line: "wait 2  " would otherwise yield a
        // third, empty word and fail the value count.
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// The pointer check refuses leftovers such as "12a". from_chars reads a minus sign, hence the test
// for >= 0, takes no leading '+', and reports a number too big for long as an error.
bool WholeNumber(std::string_view s, long& out) {
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && out >= 0;
}

// from_chars accepts "inf" and "nan" as well, which would make a wait endless or a point
// meaningless; isfinite turns them away. Exponents such as "1e3" are fine.
bool Number(std::string_view s, float& out) {
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out, std::chars_format::general);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}

struct Syntax {
    const char* name;
    CommandKind kind;
    const char* args;  // "" none, "I" index, "XZ" cell, "P" point, "S" seconds, "N" frames, "F" file
    const char* usage;
};

// ParseLine takes both the expected number of values and their checks from the args code, so a new
// command with a known code needs only its row here, besides its cases in Begin and Progress.
constexpr Syntax kSyntax[] = {
    {"tap-car", CommandKind::TapCar, "I", "tap-car I"},
    {"tap-cell", CommandKind::TapCell, "XZ", "tap-cell X Z"},
    {"tap-screen", CommandKind::TapScreen, "P", "tap-screen PX PY"},
    {"press", CommandKind::Press, "P", "press PX PY"},
    {"release", CommandKind::Release, "", "release"},
    {"wait", CommandKind::Wait, "S", "wait SECONDS"},
    {"frames", CommandKind::Frames, "N", "frames N"},
    {"until-idle", CommandKind::UntilIdle, "", "until-idle"},
    {"next-level", CommandKind::NextLevel, "", "next-level"},
    {"dump", CommandKind::Dump, "", "dump"},
    {"screenshot", CommandKind::Screenshot, "F", "screenshot FILE"},
    {"hint", CommandKind::Hint, "", "hint"},
};

// Parses one non-empty line; returns the error text without the line number, "" when fine.
std::string ParseLine(const std::vector<std::string_view>& w, Command& c) {
    // The caller passes at least one word; w[0] is read without a check.
    const Syntax* syn = nullptr;
    for (const Syntax& s : kSyntax)
        if (w[0] == s.name) syn = &s;
    if (!syn) return "unknown command '" + Log::Echo(w[0]) + "'";
    const std::string args = syn->args;
    // "XZ" and "P" need two values, an empty code none, the other codes one. The count is settled
    // here, so the branches below may read w[1] and w[2] freely.
    const size_t want = args == "XZ" || args == "P" ? 2 : args.empty() ? 0 : 1;
    if (w.size() - 1 != want) return "'" + std::string(syn->usage) + "' takes " + std::to_string(want) +
                                      (want == 1 ? " value" : " values") + ", got " + std::to_string(w.size() - 1);
    c.kind = syn->kind;
    long n = 0, m = 0;
    float a = 0, b = 0;
    if (args == "I") {
        // The cap of 1000000 keeps the cast to int from overflowing. Whether the level has such a
        // car is known only when the command runs, in Point.
        if (!WholeNumber(w[1], n) || n > 1000000) return "car index '" + Log::Echo(w[1]) + "' is not a whole number >= 0";
        c.index = int(n);
    } else if (args == "XZ") {
        if (!WholeNumber(w[1], n) || !WholeNumber(w[2], m) || n > 1000000 || m > 1000000)
            return "cell '" + Log::Echo(w[1]) + " " + Log::Echo(w[2]) + "' is not two whole numbers >= 0";
        // A cell travels as index = X and row = Z, the order in which Point hands them to
        // CellScreenPoint.
        c.index = int(n);
        c.row = int(m);
    } else if (args == "P") {
        if (!Number(w[1], a) || !Number(w[2], b))
            return "point '" + Log::Echo(w[1]) + " " + Log::Echo(w[2]) + "' is not two numbers";
        c.px = a;
        c.py = b;
    } else if (args == "S") {
        if (!Number(w[1], a) || a < 0) return "seconds '" + Log::Echo(w[1]) + "' is not a number >= 0";
        c.seconds = a;
    } else if (args == "N") {
        if (!WholeNumber(w[1], n)) return "frame count '" + Log::Echo(w[1]) + "' is not a whole number >= 0";
        c.frames = n;
    } else if (args == "F") {
        // Words are cut at blanks and lines at '#', so a file name can hold neither.
        c.path = std::string(w[1]);
    }
    return {};
}

}  // namespace

ScriptParse ParseScript(std::string_view text) {
    ScriptParse r;
    int lineNo = 0;
    size_t pos = 0;
    // The <= lets a last line without a line feed through: for "a\nb" (size 3) pos goes 0, 2, then
    // 4, which ends the loop. A text ending in a line feed gives one more empty line, which is
    // skipped.
    while (pos <= text.size()) {
        const size_t nl = text.find('\n', pos);
        std::string_view line = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        // Counted before blank and comment lines are skipped, so the number matches what an editor
        // shows.
        ++lineNo;
        if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::vector<std::string_view> words = Words(line);
        if (words.empty()) continue;
        Command c;
        c.line = lineNo;
        if (std::string e = ParseLine(words, c); !e.empty()) {
            // Commands read so far are dropped, so a result with an error never carries half a
            // script.
            r.commands.clear();
            r.error = "line " + std::to_string(lineNo) + ": " + e;
            return r;
        }
        r.commands.push_back(c);
    }
    return r;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] the run

namespace {

constexpr size_t kLogLines = 50;
constexpr float kLimitSeconds = 60;  // the longest a waiting command (or the set-up) may take

// Holds one run from start to exit code. The log listener and the screenshot callback capture
// this, so the object must stay in place while the world runs.
class Runner {
public:
    explicit Runner(const RunnerOptions& o) : o_(o) {
        listener_ = Log::AddListener([this](LogKind kind, const std::string& text) {
            // Plain log lines are kept bare, other kinds get their name in front. Past kLogLines
            // the oldest line goes, so a dump shows the latest 50.
            log_.push_back(kind == LogKind::Log ? text : "[" + std::string(LogKindName(kind)) + "] " + text);
            if (log_.size() > kLogLines) log_.pop_front();
            // Only noted here, as this runs in the middle of a frame; Step ends the run once the
            // frame is over.
            if (kind == LogKind::Exception) exceptionSeen_ = true;
        });
        // An explicit frame count wins, even 0. Otherwise a script or a window runs without a cap
        // (-1), and a headless run without a script stops after 600 frames.
        cap_ = o.frames >= 0 ? o.frames : (o.hasScript || o.window ? -1 : 600);
    }
    ~Runner() { Log::RemoveListener(listener_); }

    int Run() {
        RunOptions run;
        run.width = o_.width;
        run.height = o_.height;
        run.frames = -1;  // this runner decides when to stop
        run.samples = o_.samples;
        // A script that saves pictures steps by the headless clock too, so that they repeat.
        run.fixedStep = !o_.screenshotPath.empty() ||
                        std::any_of(o_.script.begin(), o_.script.end(), [](const Command& c) { return c.kind == CommandKind::Screenshot; });
        run.afterFrame = [this] { return AfterFrame(); };
        // Step runs only after a frame, so a cap of 0 could not be kept from inside the loop; the
        // state is dumped before any frame has run.
        if (!o_.hasScript && cap_ == 0) {
            FinalDump();
            World::Get().Quit();
            return code_;
        }
        try {
            const int loop = o_.window ? RunDesktop(run) : RunHeadless(run);
            if (loop != 0 && code_ == 0) code_ = loop;  // no window: RunDesktop said why
        } catch (const std::exception& e) {
            Fail(1, std::string("an exception left the frame: ") + e.what());
        } catch (...) {
            Fail(1, "an unknown exception left the frame");
        }
        // Catches an exception logged after the last Step, for example while the application
        // quits. Each check from here on needs code_ to be 0, so an earlier failure keeps its code
        // and message.
        if (exceptionSeen_ && code_ == 0) Fail(1, "an exception was logged inside the game");
        // Reached with work left when the loop ended without Step asking for it. The script is
        // whole only if it started, no command is waiting and none is left to start.
        if (o_.hasScript && (next_ < o_.script.size() || busy_ || !started_) && code_ == 0)
            Fail(1, "the game quit before the script finished");
        if (finalShotAsked_ && !shotDone_ && code_ == 0) Fail(1, "the run ended before the screenshot was saved");
        FinalDump();
        return code_;
    }

private:
    // After every frame; false ends the run, after the final dump (so the dump shows the state
    // of the last frame, before the application-quit hooks run).
    bool AfterFrame() {
        const bool go = Step();
        if (!go) FinalDump();
        return go;
    }

    // The exit checks, then the script. False ends the run.
    bool Step() {
        ++frames_;
        if (exceptionSeen_) return Stop(1, "an exception was logged inside the game");
        // Once the final picture is asked for, the run only waits for its callback; the frame cap
        // below no longer applies. Stop ignores the message when the code is 0.
        if (finalShotAsked_) return shotDone_ ? Stop(shotOk_ ? 0 : 1, "the screenshot could not be written") : true;
        // A game set up without a level has nothing to play: the log (and the error overlay)
        // says why.
        if (!levelChecked_ && Ready()) {
            levelChecked_ = true;
            if (!Spawner()->currentLevel) return Stop(1, "\"Main\" has no level to play: no level file could be read");
        }
        if (!o_.hasScript) return cap_ < 0 || frames_ < cap_ ? true : Finish();
        if (!started_) {
            if (Ready()) {
                started_ = true;
                // The first commands start on the very frame the cars are set, and may all finish
                // in it; the check below then ends the run at once.
                if (!Begin()) return false;
            } else if (TimedOut()) {
                return Stop(1, "\"Main\" did not set up its level's cars within 60 s of game time");
            }
        } else if (!Progress()) {
            return false;
        }
        // An empty script has finished once the game is set up, not before.
        if (started_ && next_ >= o_.script.size() && !busy_) return Finish();
        // Tested after the finish check, so a script that completes exactly on the capped frame
        // still counts as finished.
        if (cap_ >= 0 && frames_ >= cap_) return Stop(1, "the script did not finish within " + std::to_string(cap_) + " frames");
        return true;
    }

    // A run that ended well; in the window the final screenshot, if asked for, is taken first.
    bool Finish() {
        if (o_.screenshotPath.empty()) return Stop(0, {});
        // With no window drawing there is no picture to wait for, and the run ends well without
        // one.
        if (!Shoot(o_.screenshotPath)) return Stop(0, {});
        finalShotAsked_ = true;
        return true;
    }

    // Asks the window for the next frame's picture; false when no window draws.
    bool Shoot(const std::string& path) {
        // Cleared before the request, since an earlier screenshot leaves both set and the wait
        // would end on the old result.
        shotDone_ = false;
        shotOk_ = false;
        return RequestScreenshot(path, [this, path](bool ok) {
            shotDone_ = true;
            shotOk_ = ok;
            if (ok) std::fprintf(stderr, "parkline: screenshot written to %s\n", Log::Echo(path, 200).c_str());
        });
    }

    static LevelSpawner* Spawner() { return World::Get().FindObjectOfType<LevelSpawner>(); }

    static bool Ready() {
        const LevelSpawner* ls = Spawner();
        return World::Get().activeScene() == "Main" && ls && ls->isCarSet;
    }

    // Game time since the current wait began; a paused game counts its frames as time here,
    // so a wait can never hang a run.
    void StartClock() {
        clockGame_ = 0;
        clockStill_ = 0;
    }
    void TickClock() {
        // One frame adds to one clock only: game time when it flows, real frame time when it
        // stands still.
        if (Time::deltaTime() > 0)
            clockGame_ += Time::deltaTime();
        else
            clockStill_ += Time::unscaledDeltaTime();
    }
    // Also advances the clocks, so call it at most once a frame; a second call would halve the
    // limit. The small slack absorbs rounding in the summed frame times.
    bool TimedOut() {
        TickClock();
        return clockGame_ > kLimitSeconds + 1e-4f || clockStill_ > kLimitSeconds + 1e-4f;
    }

    // Without a spawner, as between scenes, the answer is false, so a wait for idle cars ends
    // there.
    static bool AnyCarMoving() {
        if (const LevelSpawner* ls = Spawner())
            for (const Ref<Car>& c : ls->cars)
                if (c && c->CountsAsMoving()) return true;
        return false;
    }

    // Starts commands until one needs frames to run. False ends the run.
    bool Begin() {
        // Commands that finish at once loop on within the same frame; returning true with busy_
        // set means the current one waits for Progress. Leaving the switch by break marks it as
        // finished.
        while (next_ < o_.script.size()) {
            cur_ = o_.script[next_++];
            busy_ = true;
            phase_ = 0;
            StartClock();
            switch (cur_.kind) {
                case CommandKind::TapCar:
                case CommandKind::TapCell:
                case CommandKind::TapScreen:
                case CommandKind::Press: {
                    std::optional<Vector2> p = Point();
                    if (!p) return false;
                    // Kept so that the release lands on the same point, even if the car has moved
                    // by then.
                    pointer_ = *p;
                    Input::SetPointer(true, pointer_);
                    return true;
                }
                case CommandKind::Release:
                    Input::SetPointer(false, pointer_);
                    return true;
                case CommandKind::Wait:
                    if (cur_.seconds > 0) return true;
                    break;
                case CommandKind::Frames:
                    if (cur_.frames > 0) return true;
                    break;
                case CommandKind::UntilIdle:
                case CommandKind::Hint:
                    if (AnyCarMoving()) return true;
                    if (cur_.kind == CommandKind::Hint) PrintHint();
                    break;
                case CommandKind::NextLevel:
                    // Remembered so that Progress can tell the spawner of the newly loaded scene
                    // from this one.
                    spawnerAtStart_ = Spawner();
                    return true;
                case CommandKind::Dump:
                    std::printf("%s\n", StateJson(log_).c_str());
                    std::fflush(stdout);
                    break;
                case CommandKind::Screenshot:
                    if (Shoot(cur_.path)) return true;
                    // Headless: nothing draws, so the line is passed over (the same script
                    // runs in the window and in tests).
                    std::fprintf(stderr, "parkline: %sno window, screenshot %s skipped\n", Where().c_str(),
                                 Log::Echo(cur_.path, 200).c_str());
                    break;
            }
            busy_ = false;
        }
        return true;
    }

    // One frame of the current command has run. False ends the run.
    bool Progress() {
        if (!busy_) return Begin();
        bool done = false;
        switch (cur_.kind) {
            case CommandKind::TapCar:
            case CommandKind::TapCell:
            case CommandKind::TapScreen:
                // Down for one frame, up for the next.
                if (phase_++ == 0) Input::SetPointer(false, pointer_);
                else done = true;
                break;
            case CommandKind::Press:
            case CommandKind::Release:
                done = true;
                break;
            case CommandKind::Wait:
                TickClock();
                // Summed steps may fall just short, 0.99999 for a wait of 1, and the slack saves
                // an extra frame. Only standing time is limited, so "wait 120" is allowed while
                // the game runs.
                done = clockGame_ + 1e-4f >= cur_.seconds;
                if (!done && clockStill_ > kLimitSeconds)
                    return Fail(1, Where() + "game time stood still for 60 s of frames (paused?)");
                break;
            case CommandKind::Frames:
                // "frames 3" counts phase_ to 1, 2, 3 and is done after the third frame.
                done = ++phase_ >= cur_.frames;
                break;
            case CommandKind::UntilIdle:
            case CommandKind::Hint:
                done = !AnyCarMoving();
                if (!done && TimedOut()) return Fail(1, Where() + "cars still moving after 60 s of game time");
                if (done && cur_.kind == CommandKind::Hint) PrintHint();
                break;
            case CommandKind::NextLevel: {
                if (CanvasController* cc = World::Get().FindObjectOfType<CanvasController>()) cc->PressNext();
                LevelSpawner* ls = Spawner();
                // The old spawner may have its cars set already, so isCarSet alone could end the
                // wait before the load; it must be another object too.
                done = ls && !spawnerAtStart_.SameAs(Ref<LevelSpawner>(ls)) && ls->isCarSet &&
                       World::Get().activeScene() == "Main";
                if (!done && TimedOut()) return Fail(1, Where() + "\"Main\" was not loaded again within 60 s of game time");
                break;
            }
            case CommandKind::Dump:
                done = true;
                break;
            case CommandKind::Screenshot:
                done = shotDone_;
                if (done && !shotOk_) return Fail(1, Where() + "the screenshot could not be written to " + Log::Echo(cur_.path, 200));
                break;
        }
        if (!done) return true;
        busy_ = false;
        // The next command starts in the frame that finished this one, so no idle frame lies
        // between them.
        return Begin();
    }

    // The hint as script lines: "hint: tap-car I then tap-cell X Z (N orders to go)", or
    // "hint: none (why)".
    static void PrintHint() {
        const LevelSpawner* ls = Spawner();
        const Grid* grid = World::Get().FindObjectOfType<Grid>();
        const CanvasController* cc = World::Get().FindObjectOfType<CanvasController>();
        // z divides the cell number below, so a grid with no size yet must stop here.
        if (!ls || !grid || !cc || grid->z <= 0) {
            std::printf("hint: none (no level)\n");
        } else if (const plan::Suggestion s = plan::NextOrder(*ls, *grid, cc->turnCount); !s.found) {
            std::printf("hint: none (%s)\n", s.why.c_str());
        } else {
            // The planner names a car by reference, while tap-car wants its place in the spawner's
            // list. Cells are numbered X * z + Z: with z = 5, cell 13 prints as "2 3".
            int car = 0;
            while (size_t(car) < ls->cars.size() && !ls->cars[size_t(car)].SameAs(s.car)) ++car;
            std::printf("hint: tap-car %d then tap-cell %d %d (%s; %d orders to go)\n", car, s.action.cell / grid->z,
                        s.action.cell % grid->z, s.action.kind == plan::Action::Kind::Park ? "park" : "move aside",
                        s.orders);
        }
        std::fflush(stdout);
    }

    // The screen point a pointer command acts on; empty (and the run failed) when the level
    // has no such car or cell.
    std::optional<Vector2> Point() {
        // Screen points come straight from the script, so these two work without a camera; cars
        // and cells must be projected through one.
        if (cur_.kind == CommandKind::TapScreen || cur_.kind == CommandKind::Press) return Vector2(cur_.px, cur_.py);
        if (!Camera::main()) {
            Fail(1, Where() + "the scene has no main camera");
            return std::nullopt;
        }
        if (cur_.kind == CommandKind::TapCar) {
            const std::optional<Vector2> p = CarScreenPoint(cur_.index);
            if (!p) {
                const LevelSpawner* ls = Spawner();
                // Code 2 marks a script that names something the level lacks; other failures in
                // this class use 1.
                Fail(2, Where() + "the level has no car " + std::to_string(cur_.index) + " (it has " +
                            std::to_string(ls ? ls->cars.size() : 0) + ")");
            }
            return p;
        }
        const std::optional<Vector2> p = CellScreenPoint(cur_.index, cur_.row);
        if (!p)
            Fail(2, Where() + "the board has no cell " + std::to_string(cur_.index) + " " + std::to_string(cur_.row));
        return p;
    }

    std::string Where() const { return "script line " + std::to_string(cur_.line) + ": "; }

    // Returns false whatever the code, so a caller can write "return Stop(...)" to end the run.
    bool Stop(int code, const std::string& message) {
        if (code) Fail(code, message);
        return false;
    }

    // Only the first failure is printed and sets the code; later ones are mostly its consequences.
    bool Fail(int code, const std::string& message) {
        if (code_ == 0) {
            code_ = code;
            std::fprintf(stderr, "parkline: %s\n", message.c_str());
        }
        return false;
    }

    void FinalDump() {
        // Both AfterFrame and Run call this; the flag keeps the earlier dump, taken before the
        // quit hooks.
        if (!o_.dumpState || dumped_) return;
        dumped_ = true;
        std::printf("%s\n", StateJson(log_).c_str());
        std::fflush(stdout);
    }

    RunnerOptions o_;
    int listener_ = 0;
    std::deque<std::string> log_;
    bool exceptionSeen_ = false;
    long cap_ = -1;
    long frames_ = 0;
    bool started_ = false;
    bool levelChecked_ = false;
    // Index of the next command to start, already one past cur_ while that one runs.
    size_t next_ = 0;
    bool busy_ = false;
    Command cur_;
    // Frames spent in the current command, for taps and "frames"; Begin resets it.
    int phase_ = 0;
    Vector2 pointer_{0, 0};
    float clockGame_ = 0, clockStill_ = 0;
    Ref<LevelSpawner> spawnerAtStart_;
    int code_ = 0;
    bool dumped_ = false;
    bool shotDone_ = false, shotOk_ = false;
    bool finalShotAsked_ = false;
};

}  // namespace

// The temporary lives until Run returns, then its destructor takes the log listener away.
int RunScripted(const RunnerOptions& options) { return Runner(options).Run(); }

}  // namespace pl::app
