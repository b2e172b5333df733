// Shared set-up for the board tests: the board templates, a level spawner with its path line
// and lot colours, hand-made boards of any size, stand-in cars that take no part in the frame
// (their objects stay inactive, so only the board code touches them), and the log lines.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Scripts/Main/Car.h"
#include "Scripts/Main/Cell.h"
#include "Scripts/Main/Grid.h"
#include "Scripts/Main/Level.h"
#include "Scripts/Main/LevelSpawner.h"
#include "content/LevelFile.h"
#include "content/templates/BoardTemplates.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "tests/game/GameTestSupport.h"

namespace pl::test {

struct BoardFixture : GameFixture {
    LevelSpawner* ls = nullptr;
    std::vector<std::string> logLines;
    int listener = 0;

    BoardFixture() {
        Physics::ResetToDefaults();
        Physics::Install();
        content::RegisterBoardTemplates();
        ls = A::LS();
        ls->linePf = World::Get().LoadTemplate(content::kPathLineTemplate);
        ls->cols = content::LotColours();
        listener = Log::AddListener([this](LogKind, const std::string& t) { logLines.push_back(t); });
    }
    ~BoardFixture() {
        Log::RemoveListener(listener);
        Physics::ResetToDefaults();
    }

    bool Logged(const std::string& line) const {
        for (const auto& l : logLines)
            if (l == line) return true;
        return false;
    }

    // A columns × rows board of template cells under a Level + Grid root, laid out as the level
    // builder lays it out, after its first frame; `before` sets up the cells (index order) first.
    Grid* MakeBoard(int columns, int rows, const std::function<void(const std::vector<Cell*>&)>& before = {}) {
        content::LevelData d;
        d.columns = columns;
        d.rows = rows;
        World::Get().BeginBuild();
        SceneObject* root = SceneObject::Create("Board");
        root->AddComponent<Level>();
        Grid* g = root->AddComponent<Grid>();
        g->x = columns;
        g->z = rows;
        std::vector<Cell*> cells;
        for (int i = 0; i < d.cellCount(); ++i) {
            SceneObject* c = Instantiate(World::Get().LoadTemplate(content::kCellTemplate), root->transform());
            c->transform()->SetLocalPosition(content::CellPosition(d, i));
            cells.push_back(c->GetComponent<Cell>());
            cells.back()->x = d.Column(i);
            cells.back()->z = d.Row(i);
        }
        if (before) before(cells);
        World::Get().EndBuild();
        Frame();
        return g;
    }

    // A car object that only the board code sees: inactive, so no hook of its own runs.
    static Car* StandIn(const Vector3& at, const std::string& name = "Car") {
        World::Get().BeginBuild();
        SceneObject* o = SceneObject::Create(name);
        o->tag = "Car";
        o->transform()->SetPosition(at);
        o->AddComponent<BoxCollider>(Vector3(0, 1, 0), Vector3(2, 2, 4), false);
        SceneObject* model = SceneObject::Create("Model", o->transform());
        model->AddComponent<BoxCollider>(Vector3(0, 1, 0), Vector3(2, 2, 4), false);
        Car* c = o->AddComponent<Car>();
        c->modelParent = model->transform();
        o->SetActive(false);
        World::Get().EndBuild();
        return c;
    }

    // Stands a stand-in car on a cell, idle, as the cell's occupancy would record it.
    static Car* ParkedOn(Cell* cell) {
        Car* c = StandIn(cell->tf()->position());
        c->currentCell = cell;
        cell->haveCar = true;
        cell->car = c;
        cell->isAvailable = false;
        return c;
    }
};

}  // namespace pl::test
