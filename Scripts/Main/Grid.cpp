#include "Scripts/Main/Grid.h"

#include <algorithm>
#include <cmath>

#include "Scripts/Main/A.h"
#include "Scripts/Main/Car.h"
#include "Scripts/Main/Level.h"
#include "Scripts/Main/LevelSpawner.h"
#include "Scripts/Main/Park.h"
#include "engine/core/Log.h"
#include "engine/core/Sort.h"
#include "engine/physics/Physics.h"
#include "engine/render/Animator.h"
#include "engine/render/LineRenderer.h"

namespace pl {

namespace {

Direction DirectionOf(int direction) {
    switch (direction) {
        case 1: return Direction::up;
        case 2: return Direction::right;
        case 3: return Direction::down;
        default: return Direction::left;
    }
}

Vector3 PositionOf(const Ref<SceneObject>& o) { return o ? o->transform()->position() : Vector3(0, 0, 0); }

void AddPoint(LineRenderer* line, const Vector3& p) {
    if (!line) return;
    const int n = line->positionCount();
    line->SetPositionCount(n + 1);
    line->SetPosition(n, p);
}

bool SamePosition(const Vector3& a, const Vector3& b) {
    const Vector3 d = a - b;
    return glm::dot(d, d) < 1e-10f;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// first frame and every frame

void Grid::Start() {
    lvl = go()->GetComponent<Level>();
    parkCount = int(parkingCells.size());
    gridArray.assign(size_t(std::max(x, 0)), std::vector<Ref<SceneObject>>(size_t(std::max(z, 0))));

    // Authored spaces are numbered from the far side of the board towards the entrance.
    pl::StableSort(parks, [](const Ref<SceneObject>& a, const Ref<SceneObject>& b) {
        return PositionOf(a).z > PositionOf(b).z;
    });
    int id = 1;
    for (const Ref<SceneObject>& p : parks) {
        if (p)
            if (Park* park = p->GetComponent<Park>()) park->id = id;
        ++id;
    }
}

void Grid::Update() {
    if (A::LS()->queCarsEntered) EnterQueCars();
}

// ---------------------------------------------------------------------------------------------
// table

Cell* Grid::CellAt(int col, int row) const {
    if (!InTable(col, row)) return nullptr;
    const SceneObject* o = gridArray[size_t(col)][size_t(row)].Get();
    return o ? o->GetComponent<Cell>() : nullptr;
}

Cell* Grid::Neighbour(int xCol, int zRow, int direction) const {
    switch (direction) {
        case 1: return zRow + 1 >= z ? nullptr : CellAt(xCol, zRow + 1);
        case 2: return xCol + 1 >= x ? nullptr : CellAt(xCol + 1, zRow);
        case 3: return zRow - 1 < 0 ? nullptr : CellAt(xCol, zRow - 1);
        case 4: return xCol - 1 < 0 ? nullptr : CellAt(xCol - 1, zRow);
        default: return nullptr;
    }
}

// ---------------------------------------------------------------------------------------------
// the two waves

bool Grid::TestDirection(int xCol, int zRow, int step, int direction) const {
    const Cell* n = Neighbour(xCol, zRow, direction);
    return n && n->isAvailable && n->visited == step;
}

bool Grid::TestDirectionEvenCar(int xCol, int zRow, int step, int direction) const {
    const Cell* n = Neighbour(xCol, zRow, direction);
    return n && !n->isParkingCell && n->visitedFake == step;
}

void Grid::SetVisited(int xCol, int zRow, int step, bool fake) {
    if (Cell* c = CellAt(xCol, zRow)) (fake ? c->visitedFake : c->visited) = step;
}

void Grid::InitialSetup(int startX, int startZ) {
    for (const auto& column : gridArray)
        for (const Ref<SceneObject>& o : column)
            if (o)
                if (Cell* c = o->GetComponent<Cell>()) c->visited = c->visitedFake = -1;
    if (Cell* s = CellAt(startX, startZ)) s->visited = s->visitedFake = 0;
}

void Grid::TestFourDirections(int xx, int zz, int step) {
    static constexpr int kOffsets[5][2] = {{0, 0}, {0, 1}, {1, 0}, {0, -1}, {-1, 0}};
    for (int d = 1; d <= 4; ++d)
        if (TestDirection(xx, zz, -1, d)) SetVisited(xx + kOffsets[d][0], zz + kOffsets[d][1], step, false);
}

void Grid::TestFourDirectionsFake(int xx, int zz, int step) {
    static constexpr int kOffsets[5][2] = {{0, 0}, {0, 1}, {1, 0}, {0, -1}, {-1, 0}};
    for (int d = 1; d <= 4; ++d)
        if (TestDirectionEvenCar(xx, zz, -1, d)) SetVisited(xx + kOffsets[d][0], zz + kOffsets[d][1], step, true);
}

void Grid::SetDistance(int startX, int startZ) {
    InitialSetup(startX, startZ);
    // Nothing but the marks changes while the waves run, so the table's cells are looked up
    // once, into sweep_ (column by column, as gridArray holds them), instead of once a sweep;
    // each frontier cell spreads by the waves' own rules (TestFourDirections, ...Fake).
    sweep_.clear();
    for (const auto& column : gridArray)
        for (const Ref<SceneObject>& o : column) sweep_.push_back(o ? o->GetComponent<Cell>() : nullptr);
    // Cells marked in a sweep carry `step`, so they spread only in the next one: the marks are
    // exact breadth-first step counts. The sweeps run to the end; the boards are small. Within
    // a sweep the cells go column by column; from each, the real wave's marks first, then the
    // through-cars wave's.
    for (int step = 1; step < x * z; ++step) {
        for (const Cell* c : sweep_) {
            if (!c) continue;
            if (c->visited == step - 1) TestFourDirections(c->x, c->z, step);
            if (c->visitedFake == step - 1) TestFourDirectionsFake(c->x, c->z, step);
        }
    }
}

bool Grid::CanGo(int endX, int endZ) const {
    const Cell* c = CellAt(endX, endZ);
    return c && c->visitedFake > 0;
}

bool Grid::IsNeighbor(const Cell* cellA, const Cell* cellB) const {
    if (!cellA || !cellB) return false;
    const Vector2Int d = cellA->gridPos - cellB->gridPos;
    return std::abs(d.x) + std::abs(d.y) == int(std::floor(size));
}

// ---------------------------------------------------------------------------------------------
// the path

SceneObject* Grid::FindClosest(const Transform* targetLoc, const std::vector<SceneObject*>& lists) const {
    if (lists.empty()) return nullptr;
    const Vector3 target = targetLoc ? targetLoc->position() : Vector3(0, 0, 0);
    float best = size * float(x) * float(z);
    SceneObject* chosen = nullptr;
    for (SceneObject* o : lists) {
        const float d = glm::distance(target, o->transform()->position());
        if (d < best) {
            best = d;
            chosen = o;
        }
    }
    return chosen ? chosen : lists.front();
}

void Grid::WalkBack(int endX, int endZ, int step, bool fake, std::vector<Ref<SceneObject>>& path) {
    static constexpr int kOffsets[5][2] = {{0, 0}, {0, 1}, {1, 0}, {0, -1}, {-1, 0}};
    Cell* end = CellAt(endX, endZ);
    int b = endX, a = endZ;
    std::vector<SceneObject*> candidates;
    for (; step >= 0; --step) {
        candidates.clear();
        Cell* here = CellAt(b, a);
        const bool atEnd = b == endX && a == endZ;
        for (int d = 1; d <= 4; ++d) {
            if (!(fake ? TestDirectionEvenCar(b, a, step, d) : TestDirection(b, a, step, d))) continue;
            Cell* n = CellAt(b + kOffsets[d][0], a + kOffsets[d][1]);
            n->dir = DirectionOf(d);
            candidates.push_back(n->go());
            // Turn marks: the cells keep them, nothing reads them afterwards.
            if (fake && atEnd) continue;
            if (atEnd && end) end->dir = n->dir;
            if (here && here->dir != n->dir) here->isTurnCell = true;
        }
        // No predecessor: the walk repeats the cell it stands on, one entry per step.
        if (candidates.empty() && here) candidates.push_back(here->go());
        SceneObject* chosen = FindClosest(end ? end->tf() : nullptr, candidates);
        if (!chosen) break;
        path.push_back(chosen);
        const Cell* c = chosen->GetComponent<Cell>();
        b = c->x;
        a = c->z;
    }
}

void Grid::DrawLine(LineRenderer* line, const Car* car, const std::vector<Ref<SceneObject>>& path) {
    if (!line) return;
    const int count = int(path.size());
    line->SetPositionCount(std::max(count, 1));
    line->SetPosition(0, car ? car->transform()->position() : Vector3(0, 0, 0));
    line->alignment = LineAlignment::View;
    for (int i = 1; i < count; ++i) line->SetPosition(i, PositionOf(path[size_t(count - i)]));
}

void Grid::MarkBlockedTail(LineRenderer* line, const Car* car, const std::vector<Ref<SceneObject>>& path) {
    // Point count - j of the line stands for path[j] (DrawLine draws path[count - 1] to
    // path[1]; the point after them is the front entry or the tapped cell). The car gets as far
    // as the point before the first cell, from its end, where another car or an obstacle stands.
    const int count = int(path.size());
    for (int j = count - 1; j >= 0; --j) {
        const Cell* c = path[size_t(j)] ? path[size_t(j)]->GetComponent<Cell>() : nullptr;
        if (c && c->haveCar && c->car.Get() != car) {
            line->tailFrom = std::min(count - j - 1, line->positionCount() - 1);
            return;
        }
    }
}

void Grid::SetPath(int endX, int endZ, std::vector<Ref<SceneObject>>& path, Car* hoveringCar, bool fromOutside,
                   int clickX, int clickZ) {
    path.clear();

    LineRenderer* line = nullptr;
    SceneObject* lineGo = nullptr;
    const Template& linePf = A::LS()->linePf;
    if (linePf) {
        lineGo = Instantiate(linePf, Vector3(0, 1, 0), Quaternion(1, 0, 0, 0), tf());
        if (lineGo) line = lineGo->GetComponent<LineRenderer>();
    }
    // A car coming in from outside shows no line; the steps below still write into it.
    if (fromOutside && lineGo) SceneObject::Destroy(lineGo);

    Cell* end = CellAt(endX, endZ);
    Cell* clicked = CellAt(clickX, clickZ);

    if (fromOutside || (end && end->visited > 0)) {
        if (end) path.push_back(end->go());
        if (fromOutside)
            if (SceneObject* door = enterDoor.Get())
                if (Animator* anim = door->GetComponent<Animator>()) anim->SetTrigger("Open");
        if (end) WalkBack(endX, endZ, end->visited - 1, false, path);
        if (hoveringCar && hoveringCar->currentState == CarState::InPark && hoveringCar->currentCell &&
            hoveringCar->currentCell->belowNormalCell)
            path.push_back(hoveringCar->currentCell->belowNormalCell);
        DrawLine(line, hoveringCar, path);
        if (clicked && clicked->isParkingCell && !path.empty()) AddPoint(line, PositionOf(path.front()));
    } else {
        // The car already stands in front of the tapped space: it drives in without a path.
        if (clicked && clicked->belowNormalCell && clicked->isParkingCell && hoveringCar &&
            hoveringCar->currentCell &&
            SamePosition(clicked->belowNormalCell->transform()->position(),
                         hoveringCar->currentCell->transform()->position())) {
            if (lineGo) SceneObject::Destroy(lineGo);
            return;
        }
        if (hoveringCar) hoveringCar->fakeGo = true;
        if (end) WalkBack(endX, endZ, end->visitedFake - 1, true, path);
        Log::Info("CantReach");
        DrawLine(line, hoveringCar, path);
        if (hoveringCar) {
            hoveringCar->moveLine = line;
            hoveringCar->lineIdx = 0;
        }
        if (clicked && clicked->isParkingCell) {
            if (!path.empty()) AddPoint(line, PositionOf(path.front()));
            if (clicked->belowNormalCell) AddPoint(line, PositionOf(clicked->belowNormalCell));
        }
    }

    if (clicked) AddPoint(line, clicked->tf()->position());
    if (line && end && end->visited <= 0 && !fromOutside) MarkBlockedTail(line, hoveringCar, path);
    if (hoveringCar) hoveringCar->moveLine = line;
}

// ---------------------------------------------------------------------------------------------
// the queue

void Grid::EnterQueCars() {
    LevelSpawner* ls = A::LS();
    const int entryIdx = z * (x - 1);
    Cell* entry = entryIdx >= 0 && size_t(entryIdx) < ls->totalCells.size() ? ls->totalCells[size_t(entryIdx)].Get()
                                                                            : nullptr;
    if (!ls->queCars.empty()) {
        Car* q = ls->queCars.front().Get();
        if (q && entry) {
            SetDistance(entry->x, entry->z);
            // The level gives every queue car the cell it drives to; one without drives onto
            // the entry cell and waits there like any car on the board.
            const Cell* target = q->recentCell.Get();
            if (!target) {
                Log::Warning("EnterQueCars: queue car '" + q->gameObject()->name + "' has no recentCell; it stops on the entry cell");
                target = entry;
            }
            SetPath(target->x, target->z, q->road, q, true, 0, 0);
            q->movingState = CarMovingState::GoPath;
            if (BoxCollider* tap = q->ChildCollider()) tap->SetEnabled(true);
            if (Transform* mp = q->modelParent.Get())
                if (BoxCollider* bc = mp->gameObject()->GetComponent<BoxCollider>()) bc->SetEnabled(true);
        } else if (q && !entry) {
            Log::Error("EnterQueCars: the board has no entry cell " + std::to_string(entryIdx));
        }
        ls->queCars.erase(ls->queCars.begin());
    }
    ls->queCarsEntered = true;
}

}  // namespace pl
