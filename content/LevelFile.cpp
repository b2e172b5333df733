/*
 * Turns level files into levels the world can build. RegisterLevels gathers the files of the
 * content folder and passes each through ReadLevelFile and ParseLevel, which checks it in a fixed
 * order and stops at the first refusal; the accepted data is then kept inside a template. Building
 * that template later runs BuildLevel, which makes the cells first, then the cars, then the spaces
 * that link the two. BuildLevel indexes by the file's numbers without checking them again, so it
 * relies on the data having passed ParseLevel. The folder override and the list of refusals are
 * shared state that outlives a registration.
 */
#include "content/LevelFile.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include "Scripts/Main/A.h"
#include "Scripts/Main/Car.h"
#include "Scripts/Main/Cell.h"
#include "Scripts/Main/Grid.h"
#include "Scripts/Main/Level.h"
#include "Scripts/Main/LevelSpawner.h"
#include "Scripts/Main/Park.h"
#include "Scripts/UI/CameraController.h"
#include "content/templates/BoardTemplates.h"
#include "engine/core/Log.h"
#include "engine/core/Sort.h"
#include "engine/io/BuiltInFiles.h"
#include "engine/io/OutsideInput.h"

#ifndef PARKLINE_CONTENT_DIR
#define PARKLINE_CONTENT_DIR "content"
#endif

namespace pl::content {

using Json = JsonValue;

namespace {

constexpr int kMaxSide = 12;    // columns and rows
constexpr int kMaxNumber = 24;  // space numbers index the lot colours (content::LotColours)

// ---------------------------------------------------------------------------------------------
// reading helpers

// Thrown by the checks; caught once in ParseLevel, which prefixes the file name.
struct Refusal {
    // Holds the field and the reason without the file name, which the helpers don't know.
    std::string text;
};

// An empty field leaves just the reason, for complaints about the whole file. This never returns,
// so callers go on as if the condition they tested held.
[[noreturn]] void Refuse(const std::string& field, const std::string& why) {
    throw Refusal{field.empty() ? why : field + ": " + why};
}

// Gives a list entry its name in messages: entry 2 of cars is cars[2], to which callers append
// .cell or the like.
std::string At(const std::string& list, size_t i) { return list + "[" + std::to_string(i) + "]"; }

// Of several unknown fields, the first by name is the one refused, wherever it stands.
void OnlyKnownKeys(const Json& obj, const std::string& where, std::initializer_list<const char*> known) {
    // Points into the object's own members while the smallest unknown name in string order is
    // sought. With both zoom and angle unknown, angle is reported, however the file orders them.
    const std::string* first = nullptr;
    for (const Json::Member& m : obj.Members()) {
        const bool ok = std::any_of(known.begin(), known.end(), [&](const char* k) { return m.first == k; });
        if (!ok && (!first || m.first < *first)) first = &m.first;
    }
    if (first) Refuse(where.empty() ? Log::Echo(*first) : where + "." + Log::Echo(*first), "unknown field");
}

const Json* Find(const Json& obj, const char* key) { return obj.Find(key); }

// A whole number as the file gives it, for messages.
std::string WholeText(const Json& v) { return v.IsUnsigned() ? std::to_string(v.AsUnsigned()) : std::to_string(v.AsInteger()); }

// A whole number; one from 2^63 up is held at the largest long long, past every range below.
long long Whole(const Json& v) {
    // The cap has to come before the cast: 2^63 as unsigned would otherwise turn into a negative
    // long long. Messages use WholeText, so they still show the number the file gave.
    return v.IsUnsigned() ? (long long)std::min<std::uint64_t>(v.AsUnsigned(), INT64_MAX) : v.AsInteger();
}

// Compares as long long and narrows only inside lo..hi, so the cast can't lose digits: 4294967297
// for a side is refused, not wrapped to 1.
int Int(const Json& v, const std::string& field, int lo, int hi) {
    if (!v.IsInteger()) Refuse(field, "must be a whole number");
    const long long n = Whole(v);
    if (n < lo || n > hi)
        Refuse(field, WholeText(v) + " is outside " + std::to_string(lo) + ".." + std::to_string(hi));
    return int(n);
}

// Absent and wrong are told apart: no key at all says missing, while a null goes on to Int and is
// refused as not a whole number.
int RequiredInt(const Json& obj, const char* key, const std::string& field, int lo, int hi) {
    const Json* v = Find(obj, key);
    if (!v) Refuse(field, "missing");
    return Int(*v, field, lo, hi);
}

// Needs the board's size, so ReadBoard must have filled columns and rows before the first call. On
// a 4 x 5 board 19 is the last index accepted and 20 is refused.
int CellIndex(const Json& v, const std::string& field, const LevelData& L) {
    if (!v.IsInteger()) Refuse(field, "must be a whole number");
    const long long n = Whole(v);
    if (n < 0 || n >= L.cellCount())
        Refuse(field, "index " + WholeText(v) + " is beyond the board (" + std::to_string(L.cellCount()) +
                          " cells, 0.." + std::to_string(L.cellCount() - 1) + ")");
    return int(n);
}

const std::vector<Json>& Array(const Json& obj, const char* key, bool required) {
    // The result is a reference, so the fallback for an absent optional list must outlive the
    // call, as this static does. A null value doesn't count as absent: it is refused as not a
    // list.
    static const std::vector<Json> empty;
    const Json* v = Find(obj, key);
    if (!v) {
        if (required) Refuse(key, "missing");
        return empty;
    }
    if (!v->IsArray()) Refuse(key, "must be a list");
    return v->Items();
}

// These are also the words the file must use: ReadLists compares a space's side with them, so
// changing one changes which files are accepted.
const char* SideName(Side s) {
    switch (s) {
        case Side::Top: return "top";
        case Side::Bottom: return "bottom";
        case Side::Left: return "left";
        case Side::Right: return "right";
    }
    return "?";
}

// Lists each edge the cell touches. On a board 4 wide and 5 high, column 0 row 4 gives Top and
// Left, column 1 row 4 just Top, and column 1 row 2 nothing. With a single column, each cell is on
// both Left and Right.
std::vector<Side> EdgesOf(const LevelData& L, int idx) {
    std::vector<Side> e;
    const int col = L.Column(idx), row = L.Row(idx);
    if (row == L.rows - 1) e.push_back(Side::Top);
    if (row == 0) e.push_back(Side::Bottom);
    if (col == 0) e.push_back(Side::Left);
    if (col == L.columns - 1) e.push_back(Side::Right);
    return e;
}

// One step from a cell towards the inside of the board, away from the space's edge; -1 off it.
int Inwards(const LevelData& L, int idx, Side s) {
    // Rows count upwards, so a top space steps to a lower row. On 5 rows, Top from row 4 gives row
    // 3; on a board of one row it leaves the board and gives -1.
    int col = L.Column(idx), row = L.Row(idx);
    switch (s) {
        case Side::Top: --row; break;
        case Side::Bottom: ++row; break;
        case Side::Left: ++col; break;
        case Side::Right: --col; break;
    }
    if (col < 0 || row < 0 || col >= L.columns || row >= L.rows) return -1;
    return L.Index(col, row);
}

std::string CellName(int idx) { return "cell " + std::to_string(idx); }

// ---------------------------------------------------------------------------------------------
// the checks, in the order a reader of the file meets the fields

void ReadBoard(const Json& j, LevelData& L) {
    L.turnC = RequiredInt(j, "turnC", "turnC", 1, 999);

    const Json* type = Find(j, "type");
    if (!type) Refuse("type", "missing");
    if (!type->IsString()) Refuse("type", "must be one of I, II, III, IV, V, VI, VII, VIII");
    // The text must match a member's name exactly. A new LevelType is accepted once it is among
    // the enum's members, but the two messages spell the list out by hand and need the change too.
    bool known = false;
    for (LevelType t : EnumMembers<LevelType>::values)
        if (type->AsString() == ToString(t)) {
            L.type = t;
            known = true;
        }
    if (!known) Refuse("type", "\"" + Log::Echo(type->AsString()) + "\" is not one of I, II, III, IV, V, VI, VII, VIII");

    // Everything read after this depends on the two sides: index ranges, columns, rows and edges
    // are worked out from them. A 1 x 1 board passes both ranges, hence the extra test on the cell
    // count.
    L.columns = RequiredInt(j, "columns", "columns", 1, kMaxSide);
    L.rows = RequiredInt(j, "rows", "rows", 1, kMaxSide);
    if (L.cellCount() < 2) Refuse("columns", "a board needs at least two cells");
}

void ReadLists(const Json& j, LevelData& L) {
    // Cars and queue are read before the spaces, because a space refers to them by index and its
    // range check needs the finished lists.
    const std::vector<Json>& obstacles = Array(j, "obstacles", false);
    for (size_t i = 0; i < obstacles.size(); ++i) L.obstacles.push_back(CellIndex(obstacles[i], At("obstacles", i), L));

    const std::vector<Json>& cars = Array(j, "cars", true);
    if (cars.empty()) Refuse("cars", "a level needs at least one car on the board");
    for (size_t i = 0; i < cars.size(); ++i) {
        const std::string f = At("cars", i);
        if (!cars[i].IsObject()) Refuse(f, "must be an object {\"cell\": N}");
        OnlyKnownKeys(cars[i], f, {"cell"});
        const Json* cell = Find(cars[i], "cell");
        if (!cell) Refuse(f + ".cell", "missing");
        L.cars.push_back({CellIndex(*cell, f + ".cell", L)});
    }

    const std::vector<Json>& queue = Array(j, "queue", false);
    for (size_t i = 0; i < queue.size(); ++i) {
        const std::string f = At("queue", i);
        if (!queue[i].IsObject()) Refuse(f, "must be an object {\"recentCell\": N}");
        OnlyKnownKeys(queue[i], f, {"recentCell"});
        const Json* rc = Find(queue[i], "recentCell");
        if (!rc || rc->IsNull()) Refuse(f + ".recentCell", "a queue car without a recentCell (the cell it drives to)");
        L.queue.push_back({CellIndex(*rc, f + ".recentCell", L)});
    }

    const std::vector<Json>& spaces = Array(j, "spaces", true);
    for (size_t i = 0; i < spaces.size(); ++i) {
        const std::string f = At("spaces", i);
        const Json& s = spaces[i];
        if (!s.IsObject()) Refuse(f, "must be an object");
        OnlyKnownKeys(s, f, {"cell", "side", "inner", "turnIntoPark", "colorId", "car", "queueCar"});
        LevelSpace sp;
        const Json* cell = Find(s, "cell");
        if (!cell) Refuse(f + ".cell", "missing");
        sp.cell = CellIndex(*cell, f + ".cell", L);

        // With a side given, the edges only confirm it. Without one, the side is taken from them,
        // which works only when the cell touches exactly one: an inside cell has none and a corner
        // has two, so both are refused.
        const std::vector<Side> edges = EdgesOf(L, sp.cell);
        if (const Json* side = Find(s, "side")) {
            // A side that is no string becomes an empty name, which matches none of the four and
            // ends in the same refusal as a wrong word.
            const std::string name = side->IsString() ? side->AsString() : std::string();
            bool ok = false;
            for (Side e : {Side::Top, Side::Bottom, Side::Left, Side::Right})
                if (name == SideName(e)) {
                    sp.side = e;
                    ok = true;
                }
            if (!ok) Refuse(f + ".side", "must be \"top\", \"bottom\", \"left\" or \"right\"");
            if (std::find(edges.begin(), edges.end(), sp.side) == edges.end())
                Refuse(f + ".side", CellName(sp.cell) + " is not on the " + name + " edge of the board");
        } else if (edges.empty()) {
            Refuse(f + ".cell", "a space must stand on the board's edge; " + CellName(sp.cell) + " is inside it");
        } else if (edges.size() > 1) {
            Refuse(f + ".side", CellName(sp.cell) + " is a corner: say which edge the space opens from");
        } else {
            sp.side = edges.front();
        }

        // Read before colorId and inner, whose rules depend on it: true demands a colorId and
        // forbids inner, while false or absent forbids a colorId.
        if (const Json* tip = Find(s, "turnIntoPark")) {
            if (!tip->IsBool()) Refuse(f + ".turnIntoPark", "must be true or false");
            sp.turnIntoPark = tip->AsBool();
        }
        if (const Json* cid = Find(s, "colorId")) {
            if (!sp.turnIntoPark)
                Refuse(f + ".colorId", "only a turnIntoPark space takes its number from colorId; the grid numbers the others");
            sp.colorId = Int(*cid, f + ".colorId", 1, kMaxNumber);
        } else if (sp.turnIntoPark) {
            Refuse(f + ".colorId", "missing: a turnIntoPark space needs its number");
        }

        if (const Json* inner = Find(s, "inner")) {
            if (sp.turnIntoPark) Refuse(f + ".inner", "a turnIntoPark space cannot be double-length");
            sp.inner = CellIndex(*inner, f + ".inner", L);
            // Just one value of inner is right for a given cell and side, so a slip in the file is
            // caught here. If the step leaves the board, expected is -1, which no checked index
            // equals, and the message leaves out the suggestion.
            const int expected = Inwards(L, sp.cell, sp.side);
            if (sp.inner != expected)
                Refuse(f + ".inner", "must be the next cell inwards from " + CellName(sp.cell) +
                                         (expected >= 0 ? " (cell " + std::to_string(expected) + ")" : std::string()));
        }
        // The road lies in front of the innermost cell. For a top space on row 5 it is on row 4;
        // with inner on row 4 it is on row 3. CheckCells later refuses the level if that cell is a
        // parking cell or an obstacle.
        sp.road = Inwards(L, sp.inner >= 0 ? sp.inner : sp.cell, sp.side);
        if (sp.road < 0) Refuse(f, "the space opens onto nothing: no cell in front of it");

        const Json* car = Find(s, "car");
        const Json* qcar = Find(s, "queueCar");
        if (!car && !qcar) Refuse(f, "a space without a car (give it \"car\" or \"queueCar\")");
        if (car && qcar) Refuse(f, "a space gives its number to one car: \"car\" or \"queueCar\", not both");
        // Exactly one of the two keys is present from here on. Later code tells a board car from a
        // queue car by whether car is 0 or more.
        if (car) {
            if (!car->IsInteger()) Refuse(f + ".car", "must be a whole number");
            const long long c = Whole(*car);
            if (c < 0 || c >= (long long)L.cars.size())
                Refuse(f + ".car", "there is no car " + WholeText(*car) + " (the level has " +
                                       std::to_string(L.cars.size()) + ")");
            sp.car = int(c);
        } else {
            if (!qcar->IsInteger()) Refuse(f + ".queueCar", "must be a whole number");
            const long long c = Whole(*qcar);
            if (c < 0 || c >= (long long)L.queue.size())
                Refuse(f + ".queueCar", "there is no queue car " + WholeText(*qcar) + " (the queue has " +
                                            std::to_string(L.queue.size()) + ")");
            sp.queueCar = int(c);
        }
        L.spaces.push_back(sp);
    }
}

void CheckCells(LevelData& L) {
    // What stands on each cell.
    std::map<int, std::string> parking, obstacle, carOn;
    // The parking map is filled first, since the obstacle, entry, car and queue checks below all
    // ask it. The maps hold the name of the entry that took the cell, so a clash can say who was
    // there first.
    for (size_t i = 0; i < L.spaces.size(); ++i) {
        const LevelSpace& s = L.spaces[i];
        // A single-length space has a negative inner, which is skipped; a double-length one claims
        // both its cells.
        for (int c : {s.cell, s.inner}) {
            if (c < 0) continue;
            const std::string f = At("spaces", i) + (c == s.cell ? ".cell" : ".inner");
            if (parking.count(c)) Refuse(f, CellName(c) + " already holds a space (" + parking[c] + ")");
            parking[c] = At("spaces", i);
        }
    }
    for (size_t i = 0; i < L.obstacles.size(); ++i) {
        const int c = L.obstacles[i];
        const std::string f = At("obstacles", i);
        if (obstacle.count(c)) Refuse(f, CellName(c) + " is listed twice");
        if (parking.count(c)) Refuse(f, CellName(c) + " is a parking cell (" + parking[c] + ")");
        obstacle[c] = f;
    }
    // Checked once both maps are full. The flood below relies on it too, as it starts on the entry
    // without asking whether that cell is road.
    const int entry = L.entryCell();
    if (parking.count(entry)) Refuse(parking[entry], "cell " + std::to_string(entry) + " is the entry cell, where the gate stands; it must be a road cell");
    if (obstacle.count(entry)) Refuse(obstacle[entry], "cell " + std::to_string(entry) + " is the entry cell; it must be a road cell");

    for (size_t i = 0; i < L.cars.size(); ++i) {
        const int c = L.cars[i].cell;
        const std::string f = At("cars", i) + ".cell";
        if (parking.count(c)) Refuse(f, "a car on a parking cell (" + CellName(c) + ", " + parking[c] + ")");
        if (obstacle.count(c)) Refuse(f, "a car on an obstacle (" + CellName(c) + ")");
        if (carOn.count(c)) Refuse(f, CellName(c) + " already holds " + carOn[c]);
        carOn[c] = At("cars", i);
    }
    // The ways in are compared only with parking cells, obstacles and each other. A queue car may
    // be given a cell on which a board car starts, because carOn isn't asked.
    std::map<int, std::string> queueOn;
    for (size_t i = 0; i < L.queue.size(); ++i) {
        const int c = L.queue[i].recentCell;
        const std::string f = At("queue", i) + ".recentCell";
        if (parking.count(c)) Refuse(f, CellName(c) + " is a parking cell; a queue car drives onto a road cell");
        if (obstacle.count(c)) Refuse(f, CellName(c) + " is an obstacle");
        if (queueOn.count(c)) Refuse(f, CellName(c) + " is already the way in of " + queueOn[c]);
        queueOn[c] = At("queue", i);
    }
    // A separate pass, because the cell in front of one space may be taken by a space further down
    // the file. Several spaces may share one road cell.
    for (size_t i = 0; i < L.spaces.size(); ++i) {
        const int r = L.spaces[i].road;
        if (parking.count(r)) Refuse(At("spaces", i), "the cell in front of the space (" + CellName(r) + ") is a parking cell");
        if (obstacle.count(r)) Refuse(At("spaces", i), "the cell in front of the space (" + CellName(r) + ") is an obstacle");
    }

    // Every road cell must be reachable from the entry: the queue comes in there, and a cut
    // road strands cars.
    auto isRoad = [&](int c) { return !parking.count(c) && !obstacle.count(c); };
    // Flood fill with an explicit stack over the four direct neighbours; diagonals don't connect.
    // A cell is marked when it is pushed, not when it is popped, so it enters the stack at most
    // once.
    std::vector<bool> seen(size_t(L.cellCount()), false);
    std::vector<int> todo{entry};
    seen[size_t(entry)] = true;
    while (!todo.empty()) {
        const int c = todo.back();
        todo.pop_back();
        const int col = L.Column(c), row = L.Row(c);
        const int nb[4][2] = {{col, row + 1}, {col + 1, row}, {col, row - 1}, {col - 1, row}};
        for (const auto& n : nb) {
            if (n[0] < 0 || n[1] < 0 || n[0] >= L.columns || n[1] >= L.rows) continue;
            const int k = L.Index(n[0], n[1]);
            if (seen[size_t(k)] || !isRoad(k)) continue;
            seen[size_t(k)] = true;
            todo.push_back(k);
        }
    }
    // A road cell still unmarked is cut off from the entry. The obstacles get the blame if the
    // level has them; without them only the spaces can have closed the road.
    for (int c = 0; c < L.cellCount(); ++c)
        if (isRoad(c) && !seen[size_t(c)])
            Refuse(obstacle.empty() ? "spaces" : "obstacles",
                   "the road is cut in two: " + CellName(c) + " can't be reached from the entry cell " +
                       std::to_string(entry));
}

void CheckCarsAndNumbers(LevelData& L) {
    // Each car gets its number from exactly one space.
    std::vector<int> spaceOfCar(L.cars.size(), -1), spaceOfQueueCar(L.queue.size(), -1);
    for (size_t i = 0; i < L.spaces.size(); ++i) {
        const LevelSpace& s = L.spaces[i];
        // Refers straight into one of the two tables, so one test and one write serve board and
        // queue cars alike. -1 means no space yet, and the loops after this one refuse a car still
        // at -1, which makes the link between cars and spaces one to one.
        int& owner = s.car >= 0 ? spaceOfCar[size_t(s.car)] : spaceOfQueueCar[size_t(s.queueCar)];
        if (owner >= 0)
            Refuse(At("spaces", i) + (s.car >= 0 ? ".car" : ".queueCar"),
                   (s.car >= 0 ? "car " + std::to_string(s.car) : "queue car " + std::to_string(s.queueCar)) +
                       " already gets its number from " + At("spaces", size_t(owner)));
        owner = int(i);
    }
    for (size_t i = 0; i < L.cars.size(); ++i)
        if (spaceOfCar[i] < 0) Refuse(At("cars", i), "no space gives this car its number");
    for (size_t i = 0; i < L.queue.size(); ++i)
        if (spaceOfQueueCar[i] < 0) Refuse(At("queue", i), "no space gives this queue car its number");

    // Cars join the level's car list in the order their spaces start: the spaces a cell makes
    // (turnIntoPark) start a moment after the authored ones, so their cars come last.
    bool seenLate = false;
    // The loop above has ruled out -1, so the index is valid. Late cars may only form the tail of
    // the list: early, late, late passes, while early, late, early is refused at the third car.
    for (size_t i = 0; i < L.cars.size(); ++i) {
        const bool late = L.spaces[size_t(spaceOfCar[i])].turnIntoPark;
        if (!late && seenLate)
            Refuse(At("cars", i), "list the cars of turnIntoPark spaces after the cars of the other spaces (cars join "
                                  "the level in that order)");
        seenLate = seenLate || late;
    }

    // Authored spaces are numbered 1, 2, ... from the top row down, in file order within a row,
    // as the grid does at its first frame.
    std::vector<size_t> authored;
    // Indices are sorted, not the spaces themselves, so L.spaces keeps the file's order for the
    // messages and for BuildLevel.
    for (size_t i = 0; i < L.spaces.size(); ++i)
        if (!L.spaces[i].turnIntoPark) authored.push_back(i);
    // With spaces on rows 0, 5 and 5 in the file, the second becomes number 1, the third 2 and the
    // first 3.
    pl::StableSort(authored, [&](size_t a, size_t b) {
        return L.Row(L.spaces[a].cell) > L.Row(L.spaces[b].cell);
    });
    if (int(authored.size()) > kMaxNumber) Refuse("spaces", "more than " + std::to_string(kMaxNumber) + " numbered spaces");
    for (size_t k = 0; k < authored.size(); ++k) L.spaces[authored[k]].number = int(k) + 1;
    std::map<int, size_t> byNumber;
    // The authored spaces have their numbers by now, so a colorId is compared with those too:
    // three authored spaces take 1 to 3, and a colorId of 2 clashes. The refusal names whichever
    // space comes later in the file.
    for (size_t i = 0; i < L.spaces.size(); ++i) {
        LevelSpace& s = L.spaces[i];
        if (s.turnIntoPark) s.number = s.colorId;
        if (byNumber.count(s.number))
            Refuse(At("spaces", i) + (s.turnIntoPark ? ".colorId" : ""),
                   "number " + std::to_string(s.number) + " is already the number of " + At("spaces", byNumber[s.number]));
        byNumber[s.number] = i;
    }

    // The level's starting cells, when the car-position table has a row for it.
    const auto& table = LevelSpawner::AuthoredCarCells();
    // A level without a row skips the comparison. With one, the sizes are compared first, which
    // keeps row->second[i] in range in the loop.
    const auto row = table.find(L.number);
    if (row != table.end()) {
        // Every car of the row: a level with fewer cars than its row plays as a lesser level.
        if (L.cars.size() != row->second.size())
            Refuse("cars", "level " + std::to_string(L.number) + " starts " + std::to_string(row->second.size()) +
                               " cars on the board, not " + std::to_string(L.cars.size()));
        for (size_t i = 0; i < L.cars.size(); ++i)
            if (L.cars[i].cell != row->second[i])
                Refuse(At("cars", i) + ".cell", "level " + std::to_string(L.number) + " starts car " + std::to_string(i) +
                                                    " on cell " + std::to_string(row->second[i]) + ", not " +
                                                    std::to_string(L.cars[i].cell));
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] reading

int LevelNumberOf(std::string_view fileName) {
    // The length test must come first, since the start of the tail is a subtraction that would
    // wrap for a short name. It also demands at least one character between head and tail:
    // level.json gives 0, level07.json gives 7.
    constexpr std::string_view head = "level", tail = ".json";
    if (fileName.size() <= head.size() + tail.size() || fileName.substr(0, head.size()) != head ||
        fileName.substr(fileName.size() - tail.size()) != tail)
        return 0;
    const std::string_view digits = fileName.substr(head.size(), fileName.size() - head.size() - tail.size());
    // Three digits keep n at 999 at most, so it can't overflow. level000.json comes out as 0 as
    // well, which ParseLevel refuses.
    if (digits.size() > 3) return 0;
    int n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    return n;
}

LevelParse ParseLevel(std::string_view fileName, std::string_view text) {
    const std::string file = Log::Echo(fileName);
    LevelParse out;
    // Filled step by step and moved to the result only at the end, so a refused file never hands
    // out a half-read level: the caller gets either a level or an error.
    LevelData L;
    L.file = file;
    L.number = LevelNumberOf(fileName);
    if (L.number < 1) {
        out.error = file + ": the file name must be levelNN.json with the level number (level01.json)";
        return out;
    }
    Json j;
    if (std::string why; !ParseJsonInput(text, j, why)) {  // syntax, nesting, numbers too large for a double
        out.error = file + ": " + why;
        return out;
    }
    try {
        if (!j.IsObject()) Refuse("", "the file must hold one JSON object");
        // Comes before the readers so that a misspelt field is reported as unknown, not as the
        // absence of the right one.
        OnlyKnownKeys(j, "", {"turnC", "type", "columns", "rows", "obstacles", "cars", "queue", "spaces"});
        // The order is binding: ReadLists needs the board's size, CheckCells needs the spaces with
        // their road cells, and CheckCarsAndNumbers needs each space's car.
        ReadBoard(j, L);
        ReadLists(j, L);
        CheckCells(L);
        CheckCarsAndNumbers(L);
    } catch (const Refusal& r) {
        out.error = file + ": " + r.text;
        return out;
    }
    out.level = std::move(L);
    return out;
}

LevelParse ReadLevelFile(const std::string& path) {
#if defined(__EMSCRIPTEN__)
    // The page's levels are the build's own files (engine/io/BuiltInFiles.h): each a plain file.
    const std::string name = path.substr(path.find_last_of('/') + 1);
#else
    const std::string name = std::filesystem::path(path).filename().string();
    // A directory, FIFO or device under a level's name is no level: never opened (a FIFO would
    // hold the start-up until something writes to it).
    std::error_code ec;
    // Links are followed, so a link to a plain file passes. A path that doesn't exist is turned
    // away here too, because with an error code the query gives false instead of throwing.
    if (!std::filesystem::is_regular_file(path, ec))
        return {std::nullopt, Log::Echo(name) + ": not a regular file (a directory, FIFO or device?)"};
#endif
    std::string text, why;
    if (!ReadInputFile(path, text, why))
        return {std::nullopt, Log::Echo(name) + ": can't be read (" + Log::Echo(path, 200) + ": " + why + ")"};
    return ParseLevel(name, text);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] building

Vector3 CellPosition(const LevelData& L, int index) {
    // Centres the board on the origin. With 5 columns, column 0 lies at -2 cells and column 4 at
    // 2; with 4 columns they run from -1.5 to 1.5.
    const float col = float(L.Column(index)) - float(L.columns - 1) * 0.5f;
    const float row = float(L.Row(index)) - float(L.rows - 1) * 0.5f;
    return {col * kCellSize, 0, row * kCellSize};
}

Vector3 EnterPointPosition(const LevelData& L) {
    // One and a half cells along -z from the middle of the entry cell. BuildLevel puts the first
    // queue car here.
    return CellPosition(L, L.entryCell()) + Vector3(0, 0, -1.5f * kCellSize);
}

namespace {

// A top space sets none of the three flags: unturned, backwards is -z, which is where the lower
// rows lie.
void TurnFlags(Cell* c, Side s) {
    // The backward probe must meet the road: a space faces away from it.
    c->isSpin = s == Side::Bottom;
    c->right = s == Side::Left;   // yaw -90: backwards is +x
    c->left = s == Side::Right;   // yaw 90: backwards is -x
}

SceneObject* MakeCar(const Template& carT, Transform* parent, const Vector3& pos, const std::string& name) {
    // A missing template and a failed build both end in null, which BuildLevel stores in place of
    // the car.
    SceneObject* o = carT ? Instantiate(carT, pos, Quaternion(1, 0, 0, 0), parent) : nullptr;
    if (!o) {
        Log::Error(std::string("Level builder: no car template '") + kCarTemplate + "'");
        return nullptr;
    }
    o->name = name;
    // A car waits for its space to hand it its number (and so joins the game after the cells
    // have probed their neighbours).
    o->SetActive(false);
    return o;
}

}  // namespace

SceneObject* BuildLevel(const LevelData& L) {
    World& w = World::Get();
    char rootName[32];
    std::snprintf(rootName, sizeof rootName, "Level%02d", L.number);
    SceneObject* root = SceneObject::Create(rootName);
    Level* lvl = root->AddComponent<Level>();
    lvl->turnC = L.turnC;
    lvl->type = L.type;
    // The far layouts are the level's own camera data: the rig keeps where the level puts it.
    if (L.type >= LevelType::V)
        if (CameraController* rig = w.FindObjectOfType<CameraController>())
            rig->transform()->SetPosition(CameraController::Viewpoint(int(L.type)));
    Grid* grid = root->AddComponent<Grid>();
    grid->x = L.columns;
    grid->z = L.rows;
    grid->size = kCellSize;

    const Template cellT = w.LoadTemplate(kCellTemplate);
    const Template spaceT = w.LoadTemplate(kSpaceTemplate);
    const Template carT = w.LoadTemplate(kCarTemplate);

    // Cells column by column, rows within a column: their first frames run in this order, so
    // each registers at the index column × rows + row.
    std::vector<Cell*> cells(size_t(L.cellCount()), nullptr);
    for (int i = 0; i < L.cellCount(); ++i) {
        SceneObject* o = Instantiate(cellT, root->transform());
        // The build can stop here: the caller then gets a root with its level and grid but without
        // cars or spaces.
        if (!o) {
            Log::Error(std::string("Level builder: no cell template '") + kCellTemplate + "'");
            return root;
        }
        o->transform()->SetLocalPosition(CellPosition(L, i));
        Cell* c = o->GetComponent<Cell>();
        c->x = L.Column(i);
        c->z = L.Row(i);
        // The slot equals the file's cell index, so obstacles, ways in and spaces find their cells
        // directly.
        cells[size_t(i)] = c;
    }
    for (int o : L.obstacles) cells[size_t(o)]->isObstacle = true;

    BuildSurroundings(root, L, grid, lvl);

    // Cars, inactive until their spaces start.
    SceneObject* carsGo = SceneObject::Create("Cars", root->transform());
    SceneObject* boardGo = SceneObject::Create("Board", carsGo->transform());
    SceneObject* queueGo = SceneObject::Create("Queue", carsGo->transform());
    std::vector<Ref<Car>> boardCars, queueCars;
    // A car that couldn't be made still takes its slot, as null, so position i stays the file's
    // car i. The spaces below look their cars up by that position.
    for (size_t i = 0; i < L.cars.size(); ++i) {
        SceneObject* o = MakeCar(carT, boardGo->transform(), CellPosition(L, L.cars[i].cell), "Car" + std::to_string(i));
        boardCars.push_back(o ? o->GetComponent<Car>() : nullptr);
    }
    const Vector3 head = EnterPointPosition(L);
    for (size_t i = 0; i < L.queue.size(); ++i) {
        // Car 0 stands on the enter point and the others line up behind it along -z, 7 units
        // apart: car 2 is 14 units back.
        SceneObject* o = MakeCar(carT, queueGo->transform(), head - Vector3(0, 0, 7.0f * float(i)), "QueueCar" + std::to_string(i));
        Car* c = o ? o->GetComponent<Car>() : nullptr;
        if (c) c->recentCell = cells[size_t(L.queue[i].recentCell)];
        queueCars.push_back(c);
    }
    // Runs with an empty queue too, so a list left by an earlier level is replaced in either case.
    A::LS()->queCars = queueCars;

    // Spaces: parking cells turned away from the road, numbered as the grid will number them.
    for (const LevelSpace& s : L.spaces) {
        const Ref<Car> owner = s.car >= 0 ? boardCars[size_t(s.car)] : queueCars[size_t(s.queueCar)];
        // Both cells of a double-length space get the same turn, number and mark, but only s.cell
        // becomes the holder that carries the space object.
        for (int idx : {s.cell, s.inner}) {
            if (idx < 0) continue;
            Cell* c = cells[size_t(idx)];
            TurnFlags(c, s.side);
            c->colorId = s.number;
            // A cell that is to spawn its own space starts unmarked, though it is listed in
            // parkingCells like the others.
            c->isParkingCell = !s.turnIntoPark;
            grid->parkingCells.push_back(c);
        }
        Cell* holder = cells[size_t(s.cell)];
        if (s.turnIntoPark) {
            // The cell spawns its space at its first frame; the template it is given hands the
            // space its car.
            holder->isTurnIntoPark = true;
            // spaceT and owner are captured by value because the cell uses this after BuildLevel
            // has returned, when references to locals would dangle.
            holder->parkTemplate = Template{kSpaceTemplate, [spaceT, owner]() -> SceneObject* {
                                                SceneObject* sp = spaceT ? spaceT.build() : nullptr;
                                                if (sp)
                                                    if (Park* p = sp->GetComponent<Park>()) p->car = owner;
                                                return sp;
                                            }};
        } else if (SceneObject* sp = Instantiate(spaceT, holder->tf())) {
            sp->transform()->SetLocalPosition({0, 0.2f, 0.5f});
            if (Park* p = sp->GetComponent<Park>()) p->car = owner;
            // Only authored spaces are added to parks here; one that a cell spawns doesn't exist
            // yet.
            grid->parks.push_back(sp);
        }
    }
    return root;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] registry

namespace {
std::string& ContentDirOverride() {
    static std::string dir;
    return dir;
}
std::vector<std::string>& Refused() {
    static std::vector<std::string> list;
    return list;
}
// Serves both storing and looking up, so the two names can't drift apart. Number 7 gives
// Levels/level07 and 100 gives Levels/level100.
std::string TemplateName(int number) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "Levels/level%02d", number);
    return buf;
}
}  // namespace

std::string ContentDir() { return ContentDirOverride().empty() ? std::string(PARKLINE_CONTENT_DIR) : ContentDirOverride(); }
// Takes effect at the next RegisterLevels; levels already registered stay as they are. An empty
// string brings back the built-in folder.
void SetContentDir(std::string dir) { ContentDirOverride() = std::move(dir); }
const std::vector<std::string>& RefusedLevels() { return Refused(); }

int RegisterLevels() {
    // A repeated call starts afresh, so the list describes only the latest run.
    Refused().clear();
    // Levels read before (another folder) stop existing unless this folder gives them again.
    for (const Template& t : World::Get().LoadAllTemplates("Levels")) World::Get().RegisterTemplate(t.name, {});
#if defined(__EMSCRIPTEN__)
    // The page's levels are compiled into the module (engine/io/BuiltInFiles.h), in order of path.
    std::vector<std::string> files;
    for (std::string& p : BuiltInFilesIn(ContentDir() + "/levels"))
        if (p.ends_with(".json")) files.push_back(std::move(p));
#else
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(ContentDir()) / "levels";
    // The error code keeps the walk from throwing. A missing folder gives a logged error and no
    // levels, and a walk that breaks off still passes on the files found so far.
    std::error_code ec;
    std::vector<fs::path> files;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".json") files.push_back(it->path());  // what is no file is refused
    if (ec) Log::Error("Levels: can't read " + dir.string() + " (" + ec.message() + ")");
    // Directory order is unspecified and the first accepted file of a number wins, so sorting
    // fixes which one that is. level01.json sorts before level1.json, and if both are sound the
    // latter is refused.
    pl::Sort(files.begin(), files.end());
#endif

    std::map<int, std::string> byNumber;
    int count = 0;
    for (const auto& p : files) {
        LevelParse r = ReadLevelFile(std::string(p));
        // Turns an accepted duplicate into a refusal, so the branch below logs and lists it like
        // the others.
        if (r.level && byNumber.count(r.level->number))
            r = {std::nullopt, r.level->file + ": level " + std::to_string(r.level->number) + " is already given by " +
                                   byNumber[r.level->number]};
        if (!r.level) {
            Log::Error("Level refused: " + r.error);
            Refused().push_back(r.error);
            continue;
        }
        // The file name has to be copied before the next line moves the level out of r.
        byNumber[r.level->number] = r.level->file;
        // Shared, because the template's function outlives this loop; const, so each build of the
        // level starts from the same data.
        auto data = std::make_shared<const LevelData>(std::move(*r.level));
        World::Get().RegisterTemplate(TemplateName(data->number), [data] { return BuildLevel(*data); });
        ++count;
    }
    return count;
}

std::vector<Template> LevelTemplates() {
    std::vector<Template> out;
    // Slot n - 1 belongs to level n even if its file was refused, so a gap doesn't shift the
    // levels behind it. Levels numbered above kAuthoredLevelCount are registered but not listed
    // here.
    for (int n = 1; n <= kAuthoredLevelCount; ++n) out.push_back(World::Get().LoadTemplate(TemplateName(n)));
    return out;
}

}  // namespace pl::content
