#include "Scripts/Main/LevelSpawner.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "Scripts/Main/GameController.h"
#include "Scripts/Main/Grid.h"
#include "Scripts/Main/PlanBoard.h"
#include "Scripts/Other/Extentions/ExtensionTypeCast.h"
#include "Scripts/Other/Rnd.h"
#include "Scripts/UI/LeaderBoardData.h"
#include "engine/core/Log.h"
#include "engine/core/Sort.h"
#include "engine/physics/Physics.h"

namespace pl {

using namespace ExtensionTypeCast;

namespace {

int DivideNum(int level) {
    if (level < 6) return 1;
    if (level <= 7) return 2;
    if (level <= 10) return 3;
    if (level <= 13) return 2;
    return 3;
}

constexpr int kAuthoredLevels = 25;
constexpr int kFirstReused = 8;  // from level 26 on the entries 8 to 24 are played again

bool Contains(const std::vector<Ref<Car>>& list, const Car* c) {
    return std::any_of(list.begin(), list.end(), [c](const Ref<Car>& r) { return r.Get() == c; });
}

// The rows of levels 1 to 25 in order, each its number of cars and then their cells: a table
// that one loop reads, where a braced map of vectors was code for every number.
constexpr int8_t kAuthoredCells[] = {
    2, 1, 9,
    4, 0, 10, 5, 14,
    6, 9, 1, 12, 10, 0, 6,
    6, 2, 7, 12, 16, 18, 15,
    6, 13, 12, 15, 7, 17, 1,
    7, 13, 16, 12, 11, 9, 6, 5,
    10, 10, 21, 6, 4, 9, 5, 18, 20, 7, 17,
    7, 1, 7, 16, 17, 23, 20, 3,
    7, 1, 6, 2, 3, 14, 9, 5,
    8, 3, 11, 8, 0, 16, 23, 24, 14,
    10, 2, 11, 5, 3, 7, 13, 21, 23, 17, 15,
    12, 7, 15, 10, 20, 9, 0, 22, 30, 6, 25, 11, 18,
    10, 10, 14, 9, 13, 11, 17, 1, 18, 8, 6,
    14, 7, 15, 5, 11, 22, 8, 17, 25, 10, 23, 16, 19, 24, 34,
    14, 26, 1, 8, 10, 12, 0, 31, 30, 2, 28, 15, 22, 4, 32,
    12, 1, 0, 7, 8, 3, 26, 17, 23, 24, 31, 4, 29,
    12, 0, 35, 4, 26, 41, 6, 21, 28, 37, 16, 17, 12,
    16, 1, 17, 26, 41, 39, 37, 23, 18, 27, 16, 24, 20, 8, 29, 15, 5,
    14, 21, 23, 32, 3, 10, 19, 12, 5, 9, 15, 14, 17, 33, 24,
    12, 4, 14, 23, 20, 7, 17, 21, 5, 10, 9, 8, 22,
    18, 7, 29, 23, 21, 10, 25, 15, 11, 14, 22, 32, 8, 30, 16, 18, 13, 34, 20,
    12, 7, 25, 28, 9, 8, 15, 5, 18, 30, 11, 4, 34,
    20, 8, 20, 13, 26, 36, 18, 10, 12, 30, 22, 43, 37, 4, 2, 16, 32, 34, 38, 15, 28,
    16, 8, 10, 3, 24, 27, 13, 20, 21, 29, 38, 26, 7, 1, 36, 31, 41,
    17, 0, 17, 3, 12, 29, 46, 11, 16, 28, 21, 37, 45, 13, 18, 35, 43, 7,
};

}  // namespace

const std::map<int, std::vector<int>>& LevelSpawner::AuthoredCarCells() {
    static const std::map<int, std::vector<int>> rows = [] {
        std::map<int, std::vector<int>> out;
        int level = 0;
        for (const int8_t* p = std::begin(kAuthoredCells); p != std::end(kAuthoredCells); p += 1 + *p)
            out[++level].assign(p + 1, p + 1 + *p);
        return out;
    }();
    return rows;
}

// ---------------------------------------------------------------------------------------------
// choosing the level

int LevelSpawner::ChooseLevelIndex(int stored) const {
    const int n = int(levels.size());
    if (n == 0) return -1;

    // Levels 1 to 25 in their authored order; from 26 on the entry the last completion drew.
    // A stored value from an older or damaged store must not index outside the list.
    int idx;
    if (stored < 26) {
        idx = int(std::max<int64_t>(int64_t(GameController::Level) - 1, -1));
        if (idx < 0) {
            // Mended, not an error of the game: the level played and counted on is level 1.
            Log::Warning("LevelSpawner: stored level " + std::to_string(GameController::Level) +
                         " is below 1; playing level 1");
            GameController::Level = 1;
            idx = 0;
        }
    } else {
        // Repeats are drawn from entries 8 on; a fresh store's 0 (or any value outside them)
        // must not bring back a tutorial.
        idx = I(Data::LvlRndIdx);
        if (idx < kFirstReused || idx >= n) {
            const int mended = std::min(kFirstReused, n - 1);
            Log::Warning("LevelSpawner: stored LvlRndIdx " + std::to_string(idx) + " is not one of the repeated entries " +
                         std::to_string(kFirstReused) + " to " + std::to_string(n - 1) + "; playing entry " +
                         std::to_string(mended));
            idx = mended;
        }
    }
    if (idx >= n) idx = n - 1;

    // A level that has not been written yet: the nearest one before it that exists, else the
    // nearest after it.
    if (!levels[size_t(idx)]) {
        int mended = -1;
        for (int i = idx - 1; i >= 0 && mended < 0; --i)
            if (levels[size_t(i)]) mended = i;
        for (int i = idx + 1; i < n && mended < 0; ++i)
            if (levels[size_t(i)]) mended = i;
        Log::Warning("LevelSpawner: level " + std::to_string(idx + 1) + " does not exist" +
                   (mended >= 0 ? "; playing level " + std::to_string(mended + 1) : std::string()));
        idx = mended;
    }
    return idx;
}

void LevelSpawner::Init() {
    LvlCarPos = AuthoredCarCells();
    queCarsEntered = false;
    LeaderBoardData::SetDatas();
    const int stored = I(Data::Level);
    divideNum = DivideNum(stored);

    shownIndex_ = ChooseLevelIndex(stored);
    // The cars of an authored level stand where its row says; the row is the one of the level
    // actually shown, which differs from the stored one only when a level was mended.
    carPosLevel_ = stored <= kAuthoredLevels ? shownIndex_ + 1 : 0;
    if (shownIndex_ < 0) {
        Log::Error("LevelSpawner: no level to show for level " + std::to_string(stored));
    } else if (SceneObject* root = Instantiate(levels[size_t(shownIndex_)], tf())) {
        currentLevel = root->GetComponent<Level>();
    }
    StartRoutine(SetCars());
}

// ---------------------------------------------------------------------------------------------
// placing the cars

void LevelSpawner::PlaceOn(Car* c, Cell* k) {
    // The cell the car stood on until now is free for the cars placed after it: the cells
    // refresh their occupancy only once per frame, and a repeat draws all its cars in one.
    if (Cell* was = c->currentCell.Get(); was && was != k) was->haveCar = false;
    c->tf()->SetPosition(k->tf()->position());
    c->isPlaced = false;
    k->haveCar = true;
    k->visited = 0;
}

Routine LevelSpawner::SetCars() {
    co_await Wait(0.05f);

    // Waiting queue cars stand in the queue, not on the board: only the board cars are placed,
    // counted in their order in `cars`.
    const auto rowIt = LvlCarPos.find(carPosLevel_);
    int boardIdx = 0;
    // A repeat's cells taken so far: the cells the cars were built on still read as occupied
    // until the physics steps see them leave, and every board car is placed anew anyway.
    std::vector<const Cell*> taken;
    for (const Ref<Car>& ref : cars) {
        Car* c = ref.Get();
        if (!c || Contains(queCars, c)) continue;
        const int i = boardIdx++;
        Cell* k = nullptr;
        if (carPosLevel_ > 0) {
            const int cellIdx = rowIt != LvlCarPos.end() && size_t(i) < rowIt->second.size() ? rowIt->second[size_t(i)] : -1;
            if (cellIdx >= 0 && size_t(cellIdx) < totalCells.size()) k = totalCells[size_t(cellIdx)].Get();
            if (!k) {
                Log::Error("LevelSpawner: level " + std::to_string(carPosLevel_) + " has no starting cell for car " +
                           std::to_string(i));
                continue;
            }
        } else {
            // A repeat's cars start on road cells only: a car drawn onto a space, the gate's
            // cell or a cone reads as a fault of the board.
            const Grid* grid = Grid::Instance();
            const int entryIdx = grid ? grid->z * (grid->x - 1) : -1;
            std::vector<Cell*> free;
            for (size_t j = 0; j < totalCells.size(); ++j) {
                Cell* d = totalCells[j].Get();
                if (d && std::find(taken.begin(), taken.end(), d) == taken.end() && !d->isParkingCell && !d->isObstacle &&
                    int(j) != entryIdx)
                    free.push_back(d);
            }
            if (free.empty()) {
                Log::Error("LevelSpawner: no free road cell left for car " + std::to_string(i));
                continue;
            }
            k = free[size_t(Rnd::RngIn(0, int(free.size()) - 1))];
            taken.push_back(k);
        }
        PlaceOn(c, k);
    }

    co_await Wait(0.03f);
    isCarSet = true;

    // Cars face along the board: away from the side they stand on.
    for (const Ref<Car>& ref : cars) {
        Car* c = ref.Get();
        if (!c || !c->currentCell) continue;
        Transform* up = c->tf();
        for (int k = 0; k < 3 && up; ++k) up = up->parent();
        const Grid* g = up ? up->gameObject()->GetComponent<Grid>() : nullptr;
        if (!g) continue;
        const int cx = c->currentCell->x, cz = c->currentCell->z;
        float yaw;
        if (cx >= g->x - 1)
            yaw = 0;
        else if (cx == 0)
            yaw = 180;
        else if (cz == 0)
            yaw = 90;
        else
            yaw = -90;
        Vector3 e = c->tf()->eulerAngles();
        e.y = yaw;
        c->tf()->SetEulerAngles(e);
    }

    co_await Wait(0.1f);
    SetQueCarStatus();
    RateLevel();
}

void LevelSpawner::RateLevel() {
    const Grid* grid = Grid::Instance();
    const plan::Minimum m = plan::SolveLevel(*this, *grid);
    minimumMoves = m.solved ? m.moves : 0;
    if (!m.solved) Log::Warning("LevelSpawner: the level has no known minimum: " + m.error);
}

void LevelSpawner::SetQueCarStatus() {
    for (const Ref<Car>& q : queCars)
        if (q && q->modelParent)
            if (BoxCollider* bc = q->modelParent->gameObject()->GetComponent<BoxCollider>()) bc->SetEnabled(false);

    const Grid* grid = Grid::Instance();
    const int entryIdx = grid->z * (grid->x - 1);
    const Cell* entry =
        entryIdx >= 0 && size_t(entryIdx) < totalCells.size() ? totalCells[size_t(entryIdx)].Get() : nullptr;
    if (!entry) return;
    const bool allOnCells = std::all_of(queCars.begin(), queCars.end(), [](const Ref<Car>& q) {
        return q && q->currentCell;
    });
    if (!allOnCells) return;
    const Vector3 e = entry->tf()->position();
    pl::StableSort(queCars, [&e](const Ref<Car>& a, const Ref<Car>& b) {
        return glm::distance(a->currentCell->tf()->position(), e) > glm::distance(b->currentCell->tf()->position(), e);
    });
}

}  // namespace pl
