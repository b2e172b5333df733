// The level spawner: which level object it shows for the stored level (with the mends for
// stored values outside the list and levels not written yet), where it stands the cars and
// how it turns them, the queue's order, and a shipped level built end to end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "Scripts/Main/Park.h"
#include "Scripts/Other/Rnd.h"
#include "content/GameLayers.h"
#include "engine/render/Renderer.h"
#include "Scripts/Other/Extentions/ExtensionData.h"
#include "tests/game/BoardFixture.h"

namespace pl::test {
namespace {

void Store(int level, int rndIdx) {
    ExtensionData::Set(Data::Level, int32_t(level));
    ExtensionData::Set(Data::LvlRndIdx, int32_t(rndIdx));
    GameController::Level = level;
}

// 25 small level objects named "L1" ... "L25"; `missing` leaves some unwritten.
std::vector<Template> NamedLevels(const std::set<int>& missing = {}) {
    std::vector<Template> out;
    for (int n = 1; n <= 25; ++n) {
        if (missing.count(n)) {
            out.emplace_back();
            continue;
        }
        const std::string name = "L" + std::to_string(n);
        out.push_back(Template{name, [name] {
                                   SceneObject* o = SceneObject::Create(name);
                                   o->AddComponent<Level>();
                                   return o;
                               }});
    }
    return out;
}

struct LevelSpawnerTest : BoardFixture, ::testing::Test {};

TEST_F(LevelSpawnerTest, TheStoredLevelChoosesTheLevelObjectAndBadValuesAreMended) {
    std::set<int> fromFour;
    for (int n = 4; n <= 25; ++n) fromFour.insert(n);
    struct Case {
        int level, rndIdx;
        std::set<int> missing;
        const char* shown;
        bool logsError;
    };
    const Case cases[] = {
        {1, 0, {}, "L1", false},
        {25, 0, {}, "L25", false},
        {26, 8, {}, "L9", false},
        {40, 24, {}, "L25", false},
        {0, 0, {}, "L1", true},           // below 1: the first level
        {-5, 3, {}, "L1", true},
        {26, 99, {}, "L9", true},         // outside the list: the first reused entry
        {26, -1, {}, "L9", true},
        {27, 0, {}, "L9", true},          // a fresh store's 0: a repeat never shows a tutorial
        {26, 7, {}, "L9", true},          // below the repeated entries
        {5, 0, fromFour, "L3", true},     // not written yet: the last one before it
        {26, 8, fromFour, "L3", true},
        {2, 0, {1, 2}, "L3", true},       // nothing before it: the nearest after it
        {1, 0, {1}, "L2", true},
    };
    for (const Case& c : cases) {
        World::Get().Reset();
        logLines.clear();
        Store(c.level, c.rndIdx);
        LevelSpawner* spawner = A::LS();
        spawner->levels = NamedLevels(c.missing);
        spawner->Init();
        ASSERT_TRUE(spawner->currentLevel) << c.level;
        EXPECT_EQ(spawner->currentLevel->go()->name, c.shown) << "stored level " << c.level << ", LvlRndIdx " << c.rndIdx;
        EXPECT_EQ(spawner->currentLevel->tf()->parent(), spawner->tf());
        bool error = false;
        for (const auto& l : logLines) error = error || l.rfind("LevelSpawner:", 0) == 0;
        EXPECT_EQ(error, c.logsError) << "stored level " << c.level;
    }
    // With no level at all nothing is shown, and the placing routine still ends.
    World::Get().Reset();
    Store(1, 0);
    LevelSpawner* empty = A::LS();
    empty->Init();
    EXPECT_FALSE(empty->currentLevel);
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_TRUE(empty->isCarSet);
}

TEST_F(LevelSpawnerTest, TheQueueIsOrderedFarthestFromTheEntryFirstUnlessACarIsOffTheBoard) {
    Grid* g = MakeBoard(3, 3);  // entry cell (2, 0)
    Car* near = StandIn({}, "near");
    Car* far = StandIn({}, "far");
    Car* mid = StandIn({}, "mid");
    near->currentCell = g->CellAt(2, 1);
    far->currentCell = g->CellAt(0, 2);
    mid->currentCell = g->CellAt(0, 0);
    ls->queCars = {near, far, mid};
    ls->SetQueCarStatus();
    ASSERT_EQ(ls->queCars.size(), 3u);
    EXPECT_EQ(ls->queCars[0].Get(), far);
    EXPECT_EQ(ls->queCars[1].Get(), mid);
    EXPECT_EQ(ls->queCars[2].Get(), near);
    for (const auto& q : ls->queCars) EXPECT_FALSE(q->modelParent->gameObject()->GetComponent<BoxCollider>()->enabled());

    // Equal distances keep their order; a car without a cell keeps the authored order.
    Car* twin = StandIn({}, "twin");
    twin->currentCell = g->CellAt(2, 1);
    ls->queCars = {near, twin};
    ls->SetQueCarStatus();
    EXPECT_EQ(ls->queCars[0].Get(), near);
    Car* outside = StandIn({}, "outside");
    ls->queCars = {near, outside, far};
    ls->SetQueCarStatus();
    EXPECT_EQ(ls->queCars[0].Get(), near);
    EXPECT_EQ(ls->queCars[1].Get(), outside);
    EXPECT_EQ(ls->queCars[2].Get(), far);
}

// ---------------------------------------------------------------------------------------------
// Shipped levels through the game's own start-up, with a plain car: a body tagged "Car", a tap
// target tagged "CarChild", a model holder, and the real Car behaviour.

SceneObject* PlainCar() {
    SceneObject* o = SceneObject::Create("Car");
    o->tag = "Car";
    o->SetLayer(GameLayers::Car);
    o->AddComponent<BoxCollider>(Vector3(0, 1, 0), Vector3(2, 1.5f, 4), false);
    SceneObject* tap = SceneObject::Create("Tap", o->transform());
    tap->tag = "CarChild";
    tap->SetLayer(GameLayers::Car);
    tap->AddComponent<BoxCollider>(Vector3(0, 1, 0), Vector3(2.5f, 2, 4.5f), true);
    SceneObject* model = SceneObject::Create("Model", o->transform());
    model->AddComponent<BoxCollider>(Vector3(0, 1, 0), Vector3(2, 1.5f, 4), true);
    Car* car = o->AddComponent<Car>();
    car->modelParent = model->transform();
    return o;
}

struct LevelSpawnerShipped : BoardFixture, ::testing::Test {
    Template savedCar = World::Get().LoadTemplate(content::kCarTemplate);
    LevelSpawnerShipped() {
        World::Get().RegisterTemplate(content::kCarTemplate, PlainCar);
        content::RegisterLevels();
    }
    ~LevelSpawnerShipped() override { World::Get().RegisterTemplate(content::kCarTemplate, savedCar.build); }

    // The main scene's controllers with the shipped levels; the game controller's first frame
    // runs LevelSpawner.Init.
    LevelSpawner* Start(int level, int rndIdx = 0) {
        World::Get().Reset();  // the scene's own spawner, not the fixture's
        Store(level, rndIdx);
        Spine spine;
        content::SetUpLevelSpawner(*spine.ls);
        return spine.ls;
    }
    static float Yaw(const Car* c) { return c->tf()->eulerAngles().y; }
};

TEST_F(LevelSpawnerShipped, LevelTwoBuildsItsBoardSpacesAndCars) {
    LevelSpawner* s = Start(2);
    Frame();
    ASSERT_TRUE(s->currentLevel);
    EXPECT_EQ(s->currentLevel->turnC, 8);
    const Grid* g = s->currentLevel->GetComponent<Grid>();
    ASSERT_TRUE(g);
    ASSERT_EQ(s->totalCells.size(), 20u);
    for (size_t i = 0; i < 20; ++i) EXPECT_EQ(s->totalCells[i]->x * 5 + s->totalCells[i]->z, int(i));

    // Spaces: numbered from the top row down; the turn-into-park one by its colorId; every
    // parking cell carries the number an order into it needs.
    auto parkOn = [&](int idx) { return s->totalCells[size_t(idx)]->park ? s->totalCells[size_t(idx)]->park->GetComponent<Park>() : nullptr; };
    ASSERT_TRUE(parkOn(4) && parkOn(9) && parkOn(19) && parkOn(17));
    EXPECT_EQ(parkOn(4)->id, 1);
    EXPECT_EQ(parkOn(9)->id, 2);
    EXPECT_EQ(parkOn(19)->id, 3);
    EXPECT_EQ(parkOn(17)->id, 4);
    for (int idx : {4, 9, 19, 17}) EXPECT_EQ(s->totalCells[size_t(idx)]->colorId, parkOn(idx)->id) << idx;
    EXPECT_EQ(s->totalCells[8]->colorId, 2) << "the inner half of the double-length space";
    Frame();
    EXPECT_EQ(parkOn(8), parkOn(9)) << "the inner half shares the space";
    EXPECT_TRUE(s->totalCells[6]->isObstacle);
    EXPECT_FALSE(s->totalCells[6]->isAvailable);

    // Each space faces away from its road cell and finds it with its probe.
    const std::pair<int, int> front[] = {{4, 3}, {8, 7}, {19, 18}, {17, 12}};
    for (const auto& [space, road] : front)
        EXPECT_EQ(s->totalCells[size_t(space)]->belowNormalCell.Get(), s->totalCells[size_t(road)]->go()) << space;

    // The cars joined in file order with the numbers of their spaces.
    ASSERT_EQ(s->cars.size(), 4u);
    const int lot[] = {3, 1, 2, 4};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(s->cars[i]->gameObject()->name, "Car" + std::to_string(i));
        EXPECT_EQ(s->cars[i]->lotId, lot[i]);
        EXPECT_TRUE(s->cars[i]->gameObject()->activeSelf());
    }
    EXPECT_TRUE(s->queCars.empty());
}

// The roads keep only their tops and near sides (content/templates/BoardTemplates.cpp), which
// holds while what it rests on holds: the roads' tops tile the board at one height, without a
// gap or an overlap, and every road whose near side no sidewalk fronts (the entry's) shows it.
TEST_F(LevelSpawnerShipped, RoadTopsTileTheBoardAndANearSideWithoutASidewalkShows) {
    struct Tri {
        Vector3 a, b, c, n;
    };
    auto worldTris = [](const Renderer* r) {
        std::vector<Tri> out;
        const Mesh* m = static_cast<const MeshRenderer*>(r)->DrawnMesh();
        const Matrix4 w = r->transform()->localToWorldMatrix();
        const auto& vs = m->vertices();
        const auto& ts = m->triangles();
        for (size_t k = 0; k + 2 < ts.size(); k += 3) {
            Tri t{Vector3(w * Vector4(vs[size_t(ts[k])], 1)), Vector3(w * Vector4(vs[size_t(ts[k + 1])], 1)),
                  Vector3(w * Vector4(vs[size_t(ts[k + 2])], 1)), {}};
            t.n = glm::normalize(glm::cross(t.b - t.a, t.c - t.a));
            out.push_back(t);
        }
        return out;
    };
    auto covers = [](const Tri& t, float x, float z) {
        auto side = [&](const Vector3& p, const Vector3& q) { return (q.x - p.x) * (z - p.z) - (q.z - p.z) * (x - p.x); };
        const float d1 = side(t.a, t.b), d2 = side(t.b, t.c), d3 = side(t.c, t.a);
        return (d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0);
    };
    using content::kCellSize;
    for (int level : {2, 25}) {
        SCOPED_TRACE("level " + std::to_string(level));
        LevelSpawner* s = Start(level);
        Frame();
        std::vector<std::vector<Tri>> roads;
        std::vector<Tri> sidewalks;
        for (const Renderer::Drawn& d : Renderer::Visible()) {
            const std::string& name = d.renderer->gameObject()->name;
            if (name == "Road") roads.push_back(worldTris(d.renderer));
            if (name == "Slab")
                for (const Tri& t : worldTris(d.renderer))
                    if (t.n.y > 0.999f) sidewalks.push_back(t);
        }
        ASSERT_EQ(roads.size(), s->totalCells.size());
        float x0 = 1e9f, x1 = -1e9f, z0 = 1e9f, z1 = -1e9f, top = -1e9f;
        for (const Cell* c : s->totalCells) {
            const Vector3 p = c->tf()->position();
            x0 = std::min(x0, p.x - kCellSize / 2), x1 = std::max(x1, p.x + kCellSize / 2);
            z0 = std::min(z0, p.z - kCellSize / 2), z1 = std::max(z1, p.z + kCellSize / 2);
        }
        for (const Tri& t : roads[0]) top = std::max(top, t.a.y);
        // Points a little inside each quarter of a cell, so that none lies on a shared edge.
        for (float x = x0 + 0.3f; x < x1; x += kCellSize / 4)
            for (float z = z0 + 0.3f; z < z1; z += kCellSize / 4) {
                int under = 0;  // roads whose top covers the point
                for (const auto& road : roads)
                    under += std::any_of(road.begin(), road.end(), [&](const Tri& t) {
                        return t.n.y > 0.999f && covers(t, x, z) && std::abs(t.a.y - top) < 1e-4f;
                    });
                EXPECT_EQ(under, 1) << "at " << x << ", " << z;
            }
        int open = 0;
        for (const auto& road : roads) {
            float nearZ = 1e9f, midX = 0;
            for (const Tri& t : road) nearZ = std::min({nearZ, t.a.z, t.b.z, t.c.z}), midX += (t.a.x + t.b.x + t.c.x) / 3;
            midX /= float(road.size());
            if (nearZ > z0 + 0.01f) continue;  // not on the near row
            const bool fronted = std::any_of(sidewalks.begin(), sidewalks.end(),
                                             [&](const Tri& t) { return covers(t, midX, nearZ - 1); });
            if (fronted) continue;
            ++open;
            EXPECT_TRUE(std::any_of(road.begin(), road.end(), [](const Tri& t) { return t.n.z < -0.999f; }))
                << "the entry's road shows its near side";
        }
        EXPECT_EQ(open, 1) << "one road, the entry's, has no sidewalk in front";
    }
}

TEST_F(LevelSpawnerShipped, CarsStandOnTheirTableCellsAndFaceAlongTheBoard) {
    struct Case {
        int level;
        std::vector<int> cells;
        std::vector<float> yaw;
    };
    // Last column 0°, first column 180°, first row 90°, everything else -90°.
    const Case cases[] = {{1, {1, 9}, {180, 0}}, {2, {0, 10, 5, 14}, {180, 90, 90, 270}}};
    for (const Case& c : cases) {
        LevelSpawner* s = Start(c.level);
        Frame();
        EXPECT_FALSE(s->isCarSet);
        for (int i = 0; i < 20; ++i) Frame();
        EXPECT_TRUE(s->isCarSet);
        ASSERT_EQ(s->cars.size(), c.cells.size());
        for (size_t i = 0; i < c.cells.size(); ++i) {
            const Car* car = s->cars[i].Get();
            const Cell* cell = s->totalCells[size_t(c.cells[i])].Get();
            EXPECT_LT(glm::distance(car->tf()->position(), cell->tf()->position()), 1e-3f) << c.level << " car " << i;
            EXPECT_FALSE(car->isPlaced);
            EXPECT_EQ(car->currentCell.Get(), cell);
            EXPECT_NEAR(Yaw(car), c.yaw[i], 0.01f) << c.level << " car " << i;
        }
    }
}

TEST_F(LevelSpawnerShipped, QueueCarsWaitOutsideWithTheirWayInWhileBoardCarsArePlaced) {
    LevelSpawner* s = Start(3);
    for (int i = 0; i < 20; ++i) Frame();
    ASSERT_EQ(s->queCars.size(), 2u);
    const Cell* wayIn[] = {s->totalCells[13].Get(), s->totalCells[12].Get()};
    for (size_t k = 0; k < 2; ++k) {
        const Car* q = s->queCars[k].Get();
        EXPECT_EQ(q->recentCell.Get(), wayIn[k]);
        EXPECT_FALSE(q->currentCell) << "a waiting car never stands on the board";
        EXPECT_TRUE(q->isPlaced);
        EXPECT_FALSE(q->modelParent->gameObject()->GetComponent<BoxCollider>()->enabled());
        const Vector3 slot = s->currentLevel->enterPoint->transform()->position() - Vector3(0, 0, 7.0f * float(k));
        EXPECT_LT(glm::distance(q->tf()->position(), slot), 1e-3f);
    }
    // The six board cars stand where the table says; cell 13 is free for the tutorial.
    const int cells[] = {9, 1, 12, 10, 0, 6};
    int board = 0;
    for (const auto& c : s->cars) {
        if (std::find_if(s->queCars.begin(), s->queCars.end(), [&](const Ref<Car>& q) { return q.Get() == c.Get(); }) !=
            s->queCars.end())
            continue;
        ASSERT_LT(board, 6);
        EXPECT_EQ(c->currentCell.Get(), s->totalCells[size_t(cells[board])].Get()) << board;
        ++board;
    }
    EXPECT_EQ(board, 6);
    EXPECT_EQ(s->cars[3]->currentCell.Get(), s->totalCells[10].Get()) << "the tutorial hand's fourth car";
    EXPECT_FALSE(s->totalCells[13]->haveCar);
}

// Every board a repeat may draw has room for its cars: the cells the cars leave count as free
// (level 13's board used to run out of road cells at its sixth car).
TEST_F(LevelSpawnerShipped, EveryRepeatedBoardPlacesAllItsBoardCars) {
    for (int idx = 8; idx <= 24; ++idx) {
        SCOPED_TRACE("entry " + std::to_string(idx));
        World::Get().Reset();
        logLines.clear();
        Rnd::Seed(1);
        Store(26, idx);
        Spine spine;
        content::SetUpLevelSpawner(*spine.ls);
        LevelSpawner* s = spine.ls;
        for (int i = 0; i < 20; ++i) Frame();
        ASSERT_EQ(s->shownIndex(), idx);
        std::set<const Cell*> cells;
        size_t board = 0;
        for (const auto& c : s->cars) {
            if (std::any_of(s->queCars.begin(), s->queCars.end(), [&](const Ref<Car>& q) { return q.Get() == c.Get(); }))
                continue;
            ++board;
            ASSERT_TRUE(c->currentCell);
            cells.insert(c->currentCell.Get());
        }
        EXPECT_EQ(cells.size(), board) << "each board car on a cell of its own";
        for (const std::string& l : logLines) EXPECT_EQ(l.find("no free road cell"), std::string::npos) << l;
    }
}

TEST_F(LevelSpawnerShipped, BeyondLevel25TheDrawnLevelPlacesItsCarsOnRandomRoadCells) {
    // Level 3's board: 20 cells, of them 8 parking cells, a cone and the entry cell, so a draw
    // over every free cell would put one of six cars on a space about every other time. Level
    // 6's: 11 road cells besides the entry for 7 board cars, more than are free while the cars
    // still stand on the cells they were built on.
    struct Case {
        const char* board;
        size_t boardCars;
    };
    for (const Case& b : {Case{"Levels/level03", 6}, Case{"Levels/level06", 7}}) {
        SCOPED_TRACE(b.board);
        std::set<std::vector<const Cell*>> draws;
        for (uint32_t seed = 1; seed <= 12; ++seed) {
            World::Get().Reset();
            Rnd::Seed(seed);
            Store(26, 8);
            Spine spine;
            content::SetUpLevelSpawner(*spine.ls);
            spine.ls->levels[8] = World::Get().LoadTemplate(b.board);
            LevelSpawner* s = spine.ls;
            for (int i = 0; i < 20; ++i) Frame();
            ASSERT_EQ(s->shownIndex(), 8);
            const Grid* g = s->currentLevel->GetComponent<Grid>();
            ASSERT_TRUE(g);
            const Cell* entry = s->totalCells[size_t(g->z * (g->x - 1))].Get();
            std::vector<const Cell*> cells;
            for (const auto& c : s->cars) {
                if (std::find_if(s->queCars.begin(), s->queCars.end(), [&](const Ref<Car>& q) { return q.Get() == c.Get(); }) !=
                    s->queCars.end())
                    continue;
                ASSERT_TRUE(c->currentCell);
                const Cell* k = c->currentCell.Get();
                EXPECT_LT(glm::distance(c->tf()->position(), k->tf()->position()), 1e-3f);
                EXPECT_EQ(std::count(cells.begin(), cells.end(), k), 0) << "two cars on one cell";
                EXPECT_TRUE(k->haveCar);
                EXPECT_FALSE(k->isParkingCell) << "seed " << seed << ": a car on a space (cell " << k->x * g->z + k->z << ")";
                EXPECT_FALSE(k->isObstacle) << "seed " << seed << ": a car on a cone";
                EXPECT_NE(k, entry) << "seed " << seed << ": a car on the entry cell";
                cells.push_back(k);
            }
            EXPECT_EQ(cells.size(), b.boardCars);
            draws.insert(cells);
        }
        EXPECT_GT(draws.size(), 6u) << "the seeds should draw different starts";
    }
}

}  // namespace
}  // namespace pl::test
