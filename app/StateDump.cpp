/*
 * Reads the live world into one JSON text, or into screen points for cars and cells. Objects are
 * looked up afresh on each call and nothing is kept between calls, so a missing spawner or canvas
 * shows up as null, an empty array or an empty point. The JSON passes through one writer in a
 * fixed member order, with small helpers choosing between a value and null. The point functions go
 * from an index or grid position to an object, then to a world position, then through the main
 * camera.
 */
#include "app/StateDump.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <exception>


#include "Scripts/Main/Car.h"
#include "Scripts/Main/Cell.h"
#include "Scripts/Main/GameController.h"
#include "Scripts/Main/LevelSpawner.h"
#include "Scripts/Main/Park.h"
#include "Scripts/Other/Extentions/ExtensionData.h"
#include "Scripts/Other/Extentions/ExtensionTypeCast.h"
#include "Scripts/UI/CanvasController.h"
#include "engine/audio/Audio.h"
#include "engine/core/Camera.h"
#include "engine/core/World.h"
#include "engine/io/Json.h"

namespace pl::app {

// ---------------------------------------------------------------------------------------------
// [SECTION] state dump

namespace {

// A float as the number its shortest text says (0.1f dumps as 0.1, not 0.10000000149...).
void Num(JsonWriter& w, float f) {
    // JSON has no form for NaN or infinity, so both become null.
    if (!std::isfinite(f)) {
        w.Null();
        return;
    }
    char buf[32];
    // Without a format argument to_chars picks the shortest text that reads back as the same
    // float, which fits easily in 32 characters. It writes no terminator, so the string is cut at
    // r.ptr before strtod parses it as a double.
    const auto r = std::to_chars(buf, buf + sizeof buf, f);
    w.Float(std::strtod(std::string(buf, r.ptr).c_str(), nullptr));
}

void CellJson(JsonWriter& w, const Cell* c) {
    if (!c) {
        w.Null();
        return;
    }
    w.BeginArray().Integer(c->x).Integer(c->z).EndArray();
}

void ValueJson(JsonWriter& w, const DataValue& v) {
    std::visit(
        [&](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            // The branch is picked at compile time for each alternative of the variant. A type
            // added to DataValue lands in the last branch, so ExtensionTypeCast::Str must accept
            // it.
            if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int32_t> || std::is_same_v<T, std::string>)
                w.Value(x);
            else if constexpr (std::is_same_v<T, float>)
                Num(w, x);
            else
                w.String(ExtensionTypeCast::Str(x));
        },
        v);
}

}  // namespace

int SelectedCarIndex() {
    const LevelSpawner* ls = World::Get().FindObjectOfType<LevelSpawner>();
    const GameController* gc = World::Get().FindObjectOfType<GameController>();
    const Car* picked = gc ? gc->hoveringCar.Get() : nullptr;
    // Matches by object identity. With no picked car or no spawner the loop body never runs, and a
    // picked car outside the list also ends in -1.
    for (size_t i = 0; picked && ls && i < ls->cars.size(); ++i)
        if (ls->cars[i].Get() == picked) return int(i);
    return -1;
}

std::string StateJson(const std::deque<std::string>& logLines) {
    World& w = World::Get();
    // Found, never created: a dump must not change the scene it looks at.
    const LevelSpawner* ls = w.FindObjectOfType<LevelSpawner>();
    const CanvasController* cc = w.FindObjectOfType<CanvasController>();

    JsonWriter j;
    j.BeginObject();
    j.Member("level", GameController::Level);
    j.Member("state", ToString(GameController::State()));
    // A key must be followed by exactly one value, so both branches write one.
    j.Key("turnCount");
    if (cc) j.Value(cc->turnCount);
    else j.Null();
    j.Member("coin", GameController::Coin);
    j.Key("score");
    Num(j, GameController::Score);

    j.Key("selected");
    // 0 is a valid selection, so the test is for negative, not for zero.
    if (const int picked = SelectedCarIndex(); picked >= 0) j.Integer(picked);
    else j.Null();
    j.Key("cars").BeginArray();
    if (ls) {
        for (size_t i = 0; i < ls->cars.size(); ++i) {
            const Car* car = ls->cars[i].Get();
            // Emptied entries are skipped but still counted: with entries 0 and 2 live, the array
            // holds two cars whose index members are 0 and 2. That index, not the array position,
            // is what CarScreenPoint takes.
            if (!car) continue;
            j.BeginObject();
            j.Member("index", i);
            j.Member("lotId", car->lotId);
            j.Key("cell");
            CellJson(j, car->currentCell.Get());
            j.Member("movingState", ToString(car->movingState));
            j.Member("currentState", ToString(car->currentState));
            j.Member("placed", car->isPlaced);
            j.EndObject();
        }
    }
    j.EndArray();

    j.Key("spaces").BeginArray();
    // Searched in the world, not through the spawner, so spaces are listed even when there is no
    // spawner.
    for (const Park* p : w.FindObjectsOfType<Park>()) {
        j.BeginObject();
        j.Member("id", p->id);
        j.Key("cell");
        CellJson(j, p->cell.Get());
        j.Member("done", p->gTarget);
        j.EndObject();
    }
    j.EndArray();

    j.Key("prefs").BeginObject();
    for (Data d : EnumMembers<Data>::values) {
        // Read whole before its name is written: a read that throws leaves no half member.
        std::optional<DataValue> v;
        std::string unreadable;
        try {
            v = ExtensionData::Read(d);
        } catch (const std::exception& e) {
            unreadable = std::string("unreadable: ") + e.what();
        }
        j.Key(ToString(d));
        // The fixed prefix keeps this text non-empty even when what() is empty, so emptiness alone
        // tells a failed read from a good one.
        if (!unreadable.empty()) j.String(unreadable);
        else if (v) ValueJson(j, *v);
        else j.Null();
    }
    j.EndObject();
    j.Key("log").BeginArray();
    for (const std::string& line : logLines) j.String(line);
    j.EndArray();
    j.Key("sounds").BeginArray();
    for (const Audio::Played& p : Audio::Recent()) {
        j.BeginObject();
        j.Member("name", p.name);
        j.Member("frame", p.frame);
        j.Key("t");
        // A negative time means there is none; 0 is a real time and is written as a number.
        if (p.seconds < 0) j.Null();
        else j.Float(p.seconds);
        j.EndObject();
    }
    j.EndArray();
    j.EndObject();
    return j.Take();
}

// ---------------------------------------------------------------------------------------------
// [SECTION] board points

namespace {

Vector3 TapTarget(const Car& car) {
    // The last fallback needs no child, so every car yields a position.
    if (const SceneObject* c = car.child.Get()) return c->transform()->position();
    for (const Transform* t : car.transform()->children())
        if (t->gameObject()->CompareTag("CarChild")) return t->position();
    return car.transform()->position();
}

// An empty input passes straight through as an empty point; depth is dropped from the result.
std::optional<Vector2> ScreenPoint(const std::optional<Vector3>& world) {
    const Camera* cam = Camera::main();
    if (!cam || !world) return std::nullopt;
    const Vector3 s = cam->WorldToScreenPoint(*world);
    return Vector2(s.x, s.y);
}

}  // namespace

std::optional<Vector2> CarScreenPoint(int index) {
    const LevelSpawner* ls = World::Get().FindObjectOfType<LevelSpawner>();
    // The whole && chain is the condition of the ?:. With 3 cars, index 3 fails 3 < 3 and gives an
    // empty point, as does an emptied entry.
    const Car* car = ls && index >= 0 && size_t(index) < ls->cars.size() ? ls->cars[size_t(index)].Get() : nullptr;
    return car ? ScreenPointOf(*car) : std::nullopt;
}

std::optional<Vector2> CellScreenPoint(int x, int z) {
    // A linear scan where the first match wins; the reference is tested before its x and z are
    // read.
    if (const LevelSpawner* ls = World::Get().FindObjectOfType<LevelSpawner>())
        for (const Ref<Cell>& c : ls->totalCells)
            if (c && c->x == x && c->z == z) return ScreenPointOf(*c);
    return std::nullopt;
}

std::optional<Vector2> ScreenPointOf(const Car& car) { return ScreenPoint(TapTarget(car)); }
std::optional<Vector2> ScreenPointOf(const Cell& cell) { return ScreenPoint(cell.transform()->position()); }

}  // namespace pl::app
