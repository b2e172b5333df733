/*
 * Sets a board square up on its first frame, then keeps its occupancy and availability current.
 * Start turns the cell before anything else, because the backward probe and the exit search both
 * follow its rotation; then it spawns a space if asked, registers the cell and starts the delayed
 * routine for markings and exit. Trigger contacts write haveCar and car, and Update derives
 * isAvailable from them. Update also repeats the probe, so a neighbour that becomes a parking cell
 * later is still joined.
 */
#include "Scripts/Main/Cell.h"

#include <algorithm>
#include <string>

#include "Scripts/Main/A.h"
#include "Scripts/Main/Car.h"
#include "Scripts/Main/Grid.h"
#include "Scripts/Main/LevelSpawner.h"
#include "Scripts/Main/Park.h"
#include "Scripts/Main/ParkingLot.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/render/TextMesh.h"

namespace pl {

namespace {

// An empty reference is skipped here and in Show, so the marking rules may address pieces the cell
// was not given.
void SetYaw(const Ref<SceneObject>& o, float yaw) {
    if (SceneObject* g = o.Get()) g->transform()->SetEulerAngles({0, yaw, 0});
}

void Show(const Ref<SceneObject>& o, bool on) {
    if (SceneObject* g = o.Get()) g->SetActive(on);
}

}  // namespace

// Null when the cell has no parent or the parent carries no Grid; callers must check.
Grid* Cell::ParentGrid() const {
    Transform* p = tf()->parent();
    return p ? p->gameObject()->GetComponent<Grid>() : nullptr;
}

void Cell::Awake() {
    // Every cell reports its lot, or an empty entry when it has none.
    A::LS()->lotParents.push_back(Ref<ParkingLot>(go()->GetComponent<ParkingLot>()));
}

void Cell::Start() {
    // With several turn flags the last one applied wins.
    if (isSpin) {
        tf()->SetEulerAngles({0, 180, 0});
        isTurned = true;
    }
    if (right) {
        tf()->SetEulerAngles({0, -90, 0});
        isTurned = true;
    }
    if (left) {
        tf()->SetEulerAngles({0, 90, 0});
        isTurned = true;
    }

    Grid* grid = ParentGrid();
    if (isTurnIntoPark) {
        if (!parkTemplate) {
            Log::Error("Cell " + std::to_string(x) + "---" + std::to_string(z) + ": turn-into-park cell without a space template");
        } else if (SceneObject* space = Instantiate(parkTemplate, tf())) {
            // Needs the grid looked up above; without one the space still spawns but is not
            // listed.
            if (grid) grid->parks.push_back(space);
            space->transform()->SetLocalPosition({0, 0.2f, 0.5f});
            isParkingCell = true;
            if (Park* p = space->GetComponent<Park>()) p->id = colorId;
        }
    }

    isStartPoint = true;
    const Vector3 pos = tf()->position();
    // The casts cut off the fraction instead of rounding: 2.9 becomes 2, and -0.5 becomes 0.
    gridPos = Vector2Int(int(pos.x), int(pos.z));

    LevelSpawner* ls = A::LS();
    const bool known = std::any_of(ls->totalCells.begin(), ls->totalCells.end(),
                                   [this](const Ref<Cell>& c) { return c.Get() == this; });
    if (!known) {
        ls->totalCells.push_back(this);
        // The range test must come before the casts to size_t, which would turn a negative index
        // into a huge one.
        if (grid && grid->InTable(x, z))
            grid->gridArray[size_t(x)][size_t(z)] = go();
        else
            Log::Error("Cell " + std::to_string(x) + "---" + std::to_string(z) + " lies outside its board's table");
        go()->name = std::to_string(x) + "---" + std::to_string(z);
    }

    // Counted after the spawn above, so that a space just parented to this cell is picked up as
    // its second child.
    if (tf()->childCount() > 1) park = tf()->GetChild(1)->gameObject();

    GetMyGrid();

    if (TextMesh* t = txt.Get()) {
        const auto it = std::find_if(ls->totalCells.begin(), ls->totalCells.end(),
                                     [this](const Ref<Cell>& c) { return c.Get() == this; });
        // The cell was registered above, so the search finds it; the third entry shows 2.
        t->text = std::to_string(it - ls->totalCells.begin());
    }

    StartRoutine(SetLine());

    if (isObstacle) {
        Show(obstGO, true);
        haveCar = true;
        // SetAvailable skips obstacles in its last branch, so this value lasts.
        isAvailable = false;
    }
}

void Cell::Update() {
    GetMyGrid();
    SetAvailable();
}

void Cell::GetMyGrid() {
    RaycastHit hit;
    // A miss, or a hit on something other than a road-tagged object, leaves the earlier results in
    // place.
    if (!Physics::Raycast(tf()->position(), -tf()->forward(), hit)) return;
    SceneObject* h = hit.transform->gameObject();
    if (!h->CompareTag("CellRoad")) return;
    const Cell* hc = h->GetComponent<Cell>();
    if (hc && hc->isParkingCell && isParkingCell) sameParkingGrid = h;
    belowNormalCell = h;
}

void Cell::SetAvailable() {
    if (isParkingCell) {
        isAvailable = false;
    } else if (haveCar && car && car->movingState == CarMovingState::Idle) {
        isAvailable = false;
    } else if (!isObstacle) {
        // A driving car never blocks the cell it is on.
        isAvailable = true;
    }

    // A double-length space: the inner cell's trigger covers both halves and shares the space.
    if (SceneObject* same = sameParkingGrid.Get()) {
        if (BoxCollider* own = go()->GetComponent<BoxCollider>()) own->SetEnabled(false);
        if (isTurned) same->transform()->SetRotation(tf()->rotation());
        if (BoxCollider* other = same->GetComponent<BoxCollider>()) {
            // Along local z the box runs from 2 - 3 = -1 to 2 + 3 = 5, reaching forward over this
            // cell. That is why a turned cell first hands its rotation to the one behind.
            other->center = {0, 0, 2};
            other->size = {3.3f, 1.5f, 6};
        }
        if (Cell* sc = same->GetComponent<Cell>()) sc->park = park;
    }
}

Routine Cell::SetLine() {
    // The first pause lets isParkingCell, which a trigger contact can also set, settle before the
    // markings read it.
    co_await Wait(0.1f);
    const Grid* grid = ParentGrid();
    const int columns = grid ? grid->x : 0;
    const int rows = grid ? grid->z : 0;
    for (size_t i = 0; i < groundLines.size(); ++i) ApplyGroundLineRules(i, columns, rows);
    co_await Wait(0.3f);
    CalculateNearestExit();
}

// Only the hiding step uses i; the other rules are repeated for each piece with the same result.
// With 4 columns and 7 rows, the cell at x 0, z 3 swaps its straight piece for the edge piece at
// yaw 180, while z 6 is the top row and gets the corner instead.
void Cell::ApplyGroundLineRules(size_t i, int columns, int rows) {
    // The pieces' meanings are fixed by index; a cell authored with fewer skips the rest.
    auto piece = [this](size_t k) { return k < groundLines.size() ? groundLines[k] : Ref<SceneObject>(); };
    const bool leftEdge = x == 0;
    // Without a grid the counts are 0, so no cell with x and z from 0 up is a right edge or top.
    const bool rightEdge = x + 1 == columns;
    const bool bottom = z == 0;
    const bool top = z + 1 == rows;

    if (isParkingCell) Show(groundLines[i], false);
    if (!leftEdge && !rightEdge) SetYaw(piece(0), 90);
    if (z > 0 && z % 3 == 0 && (leftEdge || rightEdge) && !top) {
        Show(piece(0), false);
        Show(piece(1), true);
        if (leftEdge) SetYaw(piece(1), 180);
    }
    if ((leftEdge || rightEdge) && (bottom || top)) {
        Show(piece(0), false);
        Show(piece(2), true);
    }
    if (leftEdge && bottom) SetYaw(piece(2), 90);
    if (leftEdge && top) SetYaw(piece(2), 180);
    if (rightEdge && top) SetYaw(piece(2), -90);
}

void Cell::CalculateNearestExit() {
    const Vector3 pos = tf()->position();
    const Vector3 dirs[4] = {tf()->forward(), -tf()->forward(), tf()->right(), -tf()->right()};
    const int mask = LayerMask::Of(Layers::NameToLayer("Ground"));
    bool found = false;
    Vector3 best{0, 0, 0};
    float bestDist = 0;
    for (const Vector3& d : dirs) {
        RaycastHit hit;
        if (!Physics::Raycast(pos, d, hit, 100000.0f, mask)) continue;
        if (!hit.transform->gameObject()->CompareTag("Ground")) continue;
        // The point lies 2 units past the hit: ground struck 5 units away gives a candidate at
        // distance 7.
        const Vector3 candidate = hit.point + d * 2.0f;
        const float dist = glm::distance(candidate, pos);
        // Ties go to the earlier direction.
        if (!found || dist < bestDist) {
            found = true;
            best = candidate;
            bestDist = dist;
        }
    }
    // With no ground in the four directions the previous point stays.
    if (found) nearestExitPoint = best;
}

void Cell::OnTriggerStay(Collider* other) {
    SceneObject* o = other->gameObject();
    if (o->CompareTag("Car")) {
        if (Car* c = o->GetComponent<Car>()) {
            if (!c->road.empty() || c->movingState != CarMovingState::Idle) {
                // A car that is idle but still has a road frees the cell here, yet the car
                // reference is kept; it is dropped below once the car moves.
                haveCar = false;
            } else if (const auto& cells = A::LS()->totalCells; !cells.empty()) {
                // The last cell of the list decides: the car is this cell's unless that cell is
                // another one holding it. (A walk over the list that clears the car for every
                // other holder and takes it at the last cell ends the same way: its last step
                // writes both fields whatever came before.)
                const Cell* last = cells.back().Get();
                const bool elsewhere = last && last->car.Get() == c && last != this;
                haveCar = !elsewhere;
                car = elsewhere ? nullptr : c;
            }
            if (c->movingState != CarMovingState::Idle) {
                car = nullptr;
                haveCar = false;
            }
        }
    }
    // Nothing here sets the flag back, so one contact makes this a parking cell for good.
    if (o->CompareTag("Cell")) isParkingCell = true;
    if (o->CompareTag("CarChild")) isStartPoint = false;
}

void Cell::OnTriggerExit(Collider* other) {
    if (other->gameObject()->CompareTag("Car")) {
        car = nullptr;
        haveCar = false;
    }
}

}  // namespace pl
