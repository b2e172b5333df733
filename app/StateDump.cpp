#include "app/StateDump.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <exception>

#include <nlohmann/json.hpp>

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

namespace pl::app {

// ---------------------------------------------------------------------------------------------
// [SECTION] state dump

namespace {

using Json = nlohmann::ordered_json;

// A float as the number its shortest text says (0.1f dumps as 0.1, not 0.10000000149...).
Json Num(float f) {
    if (!std::isfinite(f)) return nullptr;
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, f);
    return std::strtod(std::string(buf, r.ptr).c_str(), nullptr);
}

Json CellJson(const Cell* c) {
    if (!c) return nullptr;
    Json xz = Json::array();
    xz.push_back(c->x);
    xz.push_back(c->z);
    return xz;
}

Json ValueJson(const DataValue& v) {
    return std::visit(
        [](const auto& x) -> Json {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int32_t> || std::is_same_v<T, std::string>)
                return x;
            else if constexpr (std::is_same_v<T, float>)
                return Num(x);
            else
                return ExtensionTypeCast::Str(x);
        },
        v);
}

}  // namespace

int SelectedCarIndex() {
    const LevelSpawner* ls = World::Get().FindObjectOfType<LevelSpawner>();
    const GameController* gc = World::Get().FindObjectOfType<GameController>();
    const Car* picked = gc ? gc->hoveringCar.Get() : nullptr;
    for (size_t i = 0; picked && ls && i < ls->cars.size(); ++i)
        if (ls->cars[i].Get() == picked) return int(i);
    return -1;
}

std::string StateJson(const std::deque<std::string>& logLines) {
    World& w = World::Get();
    // Found, never created: a dump must not change the scene it looks at.
    const LevelSpawner* ls = w.FindObjectOfType<LevelSpawner>();
    const CanvasController* cc = w.FindObjectOfType<CanvasController>();

    Json j;
    j["level"] = GameController::Level;
    j["state"] = ToString(GameController::State());
    j["turnCount"] = cc ? Json(cc->turnCount) : Json(nullptr);
    j["coin"] = GameController::Coin;
    j["score"] = Num(GameController::Score);

    const int picked = SelectedCarIndex();
    const Json selected = picked >= 0 ? Json(picked) : Json(nullptr);
    Json cars = Json::array();
    if (ls) {
        for (size_t i = 0; i < ls->cars.size(); ++i) {
            const Car* car = ls->cars[i].Get();
            if (!car) continue;
            cars.push_back(Json::object());
            Json& c = cars.back();
            c["index"] = i;
            c["lotId"] = car->lotId;
            c["cell"] = CellJson(car->currentCell.Get());
            c["movingState"] = ToString(car->movingState);
            c["currentState"] = ToString(car->currentState);
            c["placed"] = car->isPlaced;
        }
    }
    j["selected"] = selected;
    j["cars"] = cars;

    Json spaces = Json::array();
    for (const Park* p : w.FindObjectsOfType<Park>()) {
        spaces.push_back(Json::object());
        Json& s = spaces.back();
        s["id"] = p->id;
        s["cell"] = CellJson(p->cell.Get());
        s["done"] = p->gTarget;
    }
    j["spaces"] = spaces;

    Json prefs = Json::object();
    for (Data d : EnumMembers<Data>::values) {
        try {
            const std::optional<DataValue> v = ExtensionData::Read(d);
            prefs[ToString(d)] = v ? ValueJson(*v) : Json(nullptr);
        } catch (const std::exception& e) {
            prefs[ToString(d)] = std::string("unreadable: ") + e.what();
        }
    }
    j["prefs"] = prefs;
    Json& log = j["log"] = Json::array();
    for (const std::string& line : logLines) log.push_back(line);
    Json sounds = Json::array();
    for (const Audio::Played& p : Audio::Recent()) {
        sounds.push_back(Json::object());
        Json& s = sounds.back();
        s["name"] = p.name;
        s["frame"] = p.frame;
        s["t"] = p.seconds < 0 ? Json(nullptr) : Json(p.seconds);
    }
    j["sounds"] = sounds;
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] board points

namespace {

Vector3 TapTarget(const Car& car) {
    if (const SceneObject* c = car.child.Get()) return c->transform()->position();
    for (const Transform* t : car.transform()->children())
        if (t->gameObject()->CompareTag("CarChild")) return t->position();
    return car.transform()->position();
}

std::optional<Vector2> ScreenPoint(const std::optional<Vector3>& world) {
    const Camera* cam = Camera::main();
    if (!cam || !world) return std::nullopt;
    const Vector3 s = cam->WorldToScreenPoint(*world);
    return Vector2(s.x, s.y);
}

}  // namespace

std::optional<Vector2> CarScreenPoint(int index) {
    const LevelSpawner* ls = World::Get().FindObjectOfType<LevelSpawner>();
    const Car* car = ls && index >= 0 && size_t(index) < ls->cars.size() ? ls->cars[size_t(index)].Get() : nullptr;
    return car ? ScreenPointOf(*car) : std::nullopt;
}

std::optional<Vector2> CellScreenPoint(int x, int z) {
    if (const LevelSpawner* ls = World::Get().FindObjectOfType<LevelSpawner>())
        for (const Ref<Cell>& c : ls->totalCells)
            if (c && c->x == x && c->z == z) return ScreenPointOf(*c);
    return std::nullopt;
}

std::optional<Vector2> ScreenPointOf(const Car& car) { return ScreenPoint(TapTarget(car)); }
std::optional<Vector2> ScreenPointOf(const Cell& cell) { return ScreenPoint(cell.transform()->position()); }

}  // namespace pl::app
