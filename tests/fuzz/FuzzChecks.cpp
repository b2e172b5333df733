/*
 * Checks for fuzzing three parsers: the prefs store, the level file and the script. Each public
 * check takes arbitrary bytes and returns an empty string when the rules hold, or a text naming
 * the first broken one. A refusal by the parser is a correct outcome as long as it leaves nothing
 * behind that contradicts it and carries a usable message. Accepted input is judged harder: prefs
 * and scripts are written out, read again and compared, while a level is tested for consistency
 * between its cells, cars and spaces. The prefs and level checks first compare the JSON code with
 * a reference, so a fault there is reported before anything built on it.
 */
#include "tests/fuzz/FuzzChecks.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <set>
#include <vector>

#include "app/Runner.h"
#include "content/LevelFile.h"
#include "engine/prefs/PrefsJson.h"
#include "tests/support/JsonReference.h"

namespace pl::fuzz {

namespace {

// Bitwise for floats, so that a lost sign of -0 or a changed NaN payload is caught too; every
// NaN reads back as the one quiet NaN, so NaNs compare as equal among themselves.
bool SameValue(const PrefsValue& a, const PrefsValue& b) {
    // Settles the type first, because std::get below throws if b holds another alternative.
    if (a.index() != b.index()) return false;
    if (const auto* fa = std::get_if<float>(&a)) {
        const float fb = std::get<float>(b);
        if (std::isnan(*fa) || std::isnan(fb)) return std::isnan(*fa) && std::isnan(fb);
        return std::memcmp(fa, &fb, sizeof(float)) == 0;
    }
    return a == b;
}

// Compares position by position, so both containers must iterate equal contents in the same order.
// The size test also keeps j from running past the end of b.
bool SameEntries(const PrefsEntries& a, const PrefsEntries& b) {
    if (a.size() != b.size()) return false;
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
        if (i->first != j->first || !SameValue(i->second, j->second)) return false;
    return true;
}

// The JSON under both readers is read, refused and written as nlohmann's reader and writer do.
std::string CheckAgainstReference(std::string_view bytes) {
    if (std::string d = test::DifferenceFromReference(bytes); !d.empty()) return "the JSON reader: " + d;
    if (std::string d = test::StringDifferenceFromReference(bytes); !d.empty()) return "the JSON writer: " + d;
    return {};
}

// A refusal always comes with a message for the log.
std::string CheckMessage(const std::string& message, std::string_view what) {
    if (message.empty()) return std::string(what) + " refused without a message";
    return {};
}

}  // namespace

// ---------------------------------------------------------------------------------------------

std::string CheckPrefs(std::string_view bytes) {
    if (std::string e = CheckAgainstReference(bytes); !e.empty()) return e;
    PrefsDocument doc;
    std::string error;
    if (!DecodePrefs(bytes, doc, error)) {
        // A refusal must leave all three parts of the document empty, so a caller can't pick up
        // half of a rejected store.
        if (!doc.entries.empty() || !doc.dropped.empty() || !doc.extras.empty()) return "refused, yet entries were left behind";
        if (std::string e = CheckMessage(error, "store"); !e.empty()) return e;
        // The message goes into the log and the error overlay as text.
        if (!IsValidUtf8(error)) return "the refusal is not UTF-8: " + ReplaceInvalidUtf8(error);
        return {};
    }
    for (const auto& [key, value] : doc.entries) {
        if (!IsValidUtf8(key)) return "accepted a key that is not UTF-8";
        if (const auto* s = std::get_if<std::string>(&value); s && !IsValidUtf8(*s))
            return "accepted a text that is not UTF-8 under \"" + ReplaceInvalidUtf8(key) + "\"";
    }
    // A key ends up either read or dropped, never both, and each drop needs its reason.
    for (const PrefsDropped& d : doc.dropped) {
        if (d.why.empty()) return "dropped \"" + ReplaceInvalidUtf8(d.key) + "\" without saying why";
        if (doc.entries.count(d.key)) return "both read and dropped \"" + ReplaceInvalidUtf8(d.key) + "\"";
    }
    // What was read is written back (at once when something was dropped): it must read whole,
    // as itself, with the members a later version added.
    const std::string written = EncodePrefs(doc.entries, doc.extras);
    PrefsDocument again;
    if (!DecodePrefs(written, again, error)) return "the store's own writing of what it read is refused: " + error;
    if (!again.dropped.empty()) return "the store's own writing drops " + DroppedText(again.dropped.front());
    // Uses SameEntries rather than ==, since == would fail on a stored NaN and would miss a lost
    // sign of zero.
    if (!SameEntries(doc.entries, again.entries)) return "writing what was read and reading it back changed the entries";
    if (again.extras.size() != doc.extras.size()) return "writing what was read lost a later version's member";
    // Writing has to be stable after one round. This also covers the content of the extras, of
    // which only the number was compared above.
    if (EncodePrefs(again.entries, again.extras) != written) return "a second write differs from the first";
    return {};
}

// ---------------------------------------------------------------------------------------------

namespace {

// Returns the first broken rule, or an empty string. The order matters: indices are checked before
// they are used, and the overlap tests come last because they need the complete set of parking
// cells.
std::string CheckLevelData(const content::LevelData& L) {
    const int cells = L.cellCount();
    if (L.columns < 1 || L.rows < 1 || cells < 2) return "accepted a board of " + std::to_string(L.columns) + " x " + std::to_string(L.rows);
    if (L.turnC < 1) return "accepted a move budget of " + std::to_string(L.turnC);
    if (L.cars.empty()) return "accepted a level without cars";
    auto onBoard = [&](int c) { return c >= 0 && c < cells; };
    // The obstacles are known at once, but parking stays empty until the loop over the spaces
    // fills it.
    std::set<int> parking, blocked(L.obstacles.begin(), L.obstacles.end());
    for (int o : L.obstacles)
        if (!onBoard(o)) return "obstacle off the board: " + std::to_string(o);
    std::set<int> carCells;
    for (const content::LevelCar& c : L.cars) {
        if (!onBoard(c.cell)) return "car off the board: " + std::to_string(c.cell);
        // insert reports false in second when the cell is already taken by an earlier car.
        if (!carCells.insert(c.cell).second) return "two cars on cell " + std::to_string(c.cell);
    }
    for (const content::LevelQueueCar& q : L.queue)
        if (!onBoard(q.recentCell)) return "queue car's way in off the board: " + std::to_string(q.recentCell);
    // One counter per car and per queue car, to prove that each has exactly one space.
    std::vector<int> numberOfCar(L.cars.size(), 0), numberOfQueueCar(L.queue.size(), 0);
    std::set<int> numbers;
    for (const content::LevelSpace& s : L.spaces) {
        // An inner of -1 means the space has no inner cell; any other negative value, such as -2,
        // is off the board.
        if (!onBoard(s.cell) || !onBoard(s.road) || (s.inner != -1 && !onBoard(s.inner)))
            return "space off the board: cell " + std::to_string(s.cell) + ", inner " + std::to_string(s.inner) +
                   ", road " + std::to_string(s.road);
        parking.insert(s.cell);
        if (s.inner >= 0) parking.insert(s.inner);
        // The number indexes the lot colours and the space labels.
        if (s.number < 1 || s.number > 12) return "space number " + std::to_string(s.number);
        if (!numbers.insert(s.number).second) return "two spaces numbered " + std::to_string(s.number);
        // Exactly one of the two may be set. With car 3 and queueCar -1 the sides differ and the
        // space passes; with both at -1, or both at 0 or more, they are equal and it is refused.
        if ((s.car >= 0) == (s.queueCar >= 0)) return "a space with both or neither of car and queueCar";
        if (s.car >= 0) {
            if (size_t(s.car) >= L.cars.size()) return "space for car " + std::to_string(s.car) + " of " + std::to_string(L.cars.size());
            // The increment yields the old count: the first space for a car sees 0 and passes, a
            // second one sees 1 and is reported.
            if (numberOfCar[size_t(s.car)]++) return "car " + std::to_string(s.car) + " has two spaces";
        } else {
            if (size_t(s.queueCar) >= L.queue.size()) return "space for queue car " + std::to_string(s.queueCar);
            if (numberOfQueueCar[size_t(s.queueCar)]++) return "queue car " + std::to_string(s.queueCar) + " has two spaces";
        }
    }
    // Second spaces were refused above, so a count of 0 is the only way left to be wrong.
    for (size_t i = 0; i < L.cars.size(); ++i)
        if (!numberOfCar[i]) return "car " + std::to_string(i) + " has no space";
    for (size_t i = 0; i < L.queue.size(); ++i)
        if (!numberOfQueueCar[i]) return "queue car " + std::to_string(i) + " has no space";
    // Must follow the loop over the spaces, or a car standing on a later space's cell would go
    // unnoticed.
    for (int c : carCells)
        if (parking.count(c) || blocked.count(c)) return "a car starts on a parking cell or an obstacle: " + std::to_string(c);
    const int entry = L.entryCell();
    if (parking.count(entry) || blocked.count(entry)) return "the entry cell is not a road cell";
    // A second pass, because the road cell of one space may be the parking cell of a space listed
    // after it.
    for (const content::LevelSpace& s : L.spaces)
        if (parking.count(s.road) || blocked.count(s.road)) return "a space opens onto a parking cell or an obstacle";
    return {};
}

}  // namespace

std::string CheckLevel(std::string_view bytes) {
    if (std::string e = CheckAgainstReference(bytes); !e.empty()) return e;
    // A level past the authored 25 has no starting-cell row, so most files are judged on their
    // own; a file that passes is judged again as level 1, whose row it must then match.
    for (const char* name : {"level99.json", "level01.json"}) {
        const content::LevelParse p = content::ParseLevel(name, bytes);
        if (p.level && !p.error.empty()) return std::string(name) + ": accepted with a message: " + p.error;
        if (!p.level) {
            if (std::string e = CheckMessage(p.error, "level"); !e.empty()) return e;
            // rfind with position 0 tests only the start of the text, so this asks for a prefix
            // such as "level99.json: ".
            if (p.error.rfind(std::string(name) + ": ", 0) != 0) return "the refusal does not name the file: " + p.error;
            // A proper refusal ends the whole check with success. The second name is tried only
            // after the first was accepted, and the file name reader below runs only when both
            // were.
            return {};
        }
        if (p.level->number != content::LevelNumberOf(name)) return std::string(name) + ": level number " + std::to_string(p.level->number);
        if (std::string e = CheckLevelData(*p.level); !e.empty()) return std::string(name) + ": " + e;
    }
    // The file name reader on the same bytes.
    const int n = content::LevelNumberOf(bytes.substr(0, 16));
    if (n < 0 || n > 999) return "LevelNumberOf gave " + std::to_string(n);
    return {};
}

// ---------------------------------------------------------------------------------------------

namespace {

std::string Num(float f) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, f);
    return std::string(buf, r.ptr);
}

// These words are fed back to ParseScript, so they must match what it reads. A new kind needs its
// word here, and a case in Line if it takes arguments.
const char* Name(app::CommandKind k) {
    using K = app::CommandKind;
    switch (k) {
        case K::TapCar: return "tap-car";
        case K::TapCell: return "tap-cell";
        case K::TapScreen: return "tap-screen";
        case K::Press: return "press";
        case K::Release: return "release";
        case K::Wait: return "wait";
        case K::Frames: return "frames";
        case K::UntilIdle: return "until-idle";
        case K::NextLevel: return "next-level";
        case K::Dump: return "dump";
        case K::Screenshot: return "screenshot";
        case K::Hint: return "hint";
    }
    return "?";
}

// The command as a script line, in the shortest form that reads back exactly.
std::string Line(const app::Command& c) {
    using K = app::CommandKind;
    std::string s = Name(c.kind);
    // Prints only the arguments that belong to the kind, so tap-cell with index 3 and row 4 gives
    // "tap-cell 3 4". Kinds without arguments take the default and print the bare word.
    switch (c.kind) {
        case K::TapCar: return s + " " + std::to_string(c.index);
        case K::TapCell: return s + " " + std::to_string(c.index) + " " + std::to_string(c.row);
        case K::TapScreen:
        case K::Press: return s + " " + Num(c.px) + " " + Num(c.py);
        case K::Wait: return s + " " + Num(c.seconds);
        case K::Frames: return s + " " + std::to_string(c.frames);
        case K::Screenshot: return s + " " + c.path;
        default: return s;
    }
}

bool SameCommand(const app::Command& a, const app::Command& b) {
    return a.kind == b.kind && a.index == b.index && a.row == b.row && a.px == b.px && a.py == b.py &&
           a.seconds == b.seconds && a.frames == b.frames && a.path == b.path;
}

}  // namespace

std::string CheckScript(std::string_view bytes) {
    const app::ScriptParse p = app::ParseScript(bytes);
    if (!p.error.empty()) {
        if (!p.commands.empty()) return "refused, yet commands were left behind";
        if (std::string e = CheckMessage(p.error, "script"); !e.empty()) return e;
        // "line N: ...", N counted from 1.
        long n = 0;
        const auto r = std::from_chars(p.error.data() + std::min<size_t>(5, p.error.size()),
                                       p.error.data() + p.error.size(), n);
        if (p.error.rfind("line ", 0) != 0 || r.ec != std::errc() || n < 1 || std::string_view(r.ptr).rfind(": ", 0) != 0)
            return "the refusal does not say its line: " + p.error;
        return {};
    }
    int lastLine = 0;
    std::string printed;
    for (const app::Command& c : p.commands) {
        // Starting from 0 and strictly rising, this demands numbers from 1 up and at most one
        // command per line.
        if (c.line <= lastLine) return "line numbers out of order: " + std::to_string(c.line);
        lastLine = c.line;
        // These ranges are tested whatever the kind, so the fields a command doesn't use must hold
        // values that pass too.
        if (c.index < 0 || c.row < 0) return "a negative car or cell: " + Line(c);
        if (!std::isfinite(c.px) || !std::isfinite(c.py)) return "a point that is no number: " + Line(c);
        if (!std::isfinite(c.seconds) || c.seconds < 0) return "a wait that is no time: " + Line(c);
        if (c.frames < 0) return "a negative frame count: " + Line(c);
        printed += Line(c) + "\n";
    }
    // Every command the reader accepted prints back as a line it reads the same way.
    const app::ScriptParse again = app::ParseScript(printed);
    // Input without commands prints as empty text, which the reader then has to accept as well.
    if (!again.error.empty()) return "the printed commands are refused: " + again.error;
    // Equal counts are needed before the loop below may use one index for both lists.
    if (again.commands.size() != p.commands.size()) return "printing the commands changed their number";
    for (size_t i = 0; i < p.commands.size(); ++i)
        if (!SameCommand(p.commands[i], again.commands[i])) return "printing changed a command: " + Line(p.commands[i]);
    return {};
}

}  // namespace pl::fuzz
