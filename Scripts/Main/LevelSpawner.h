// LevelSpawner: puts the level of the stored level number on the screen at the game controller's
// start-up, then, in a short routine, stands every board car on its starting cell, turns the
// cars along the board and orders the queue of waiting cars. It holds the lists the rest of the
// game works on while a level is played: every cell, every car, the parked cars, the queue, the
// lot colours and the path-line template.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "Scripts/Main/Car.h"
#include "Scripts/Main/Cell.h"
#include "Scripts/Main/CellLookup.h"
#include "Scripts/Main/Level.h"
#include "Scripts/Main/Singleton.h"
#include "engine/core/World.h"

namespace pl {

class Park;
class ParkingLot;

class LevelSpawner : public Singleton<LevelSpawner> {
public:
    static constexpr const char* kClassName = "LevelSpawner";

    // Scene: the authored level objects; entry n - 1 is level n for levels 1 to 25, and
    // entries 8 to 24 are reused from level 26 on. An entry may be empty while its level has
    // not been written yet.
    std::vector<Template> levels;
    Template parkingLot;
    std::array<std::string, 12> IDs{"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L"};
    Ref<Car> car;
    int rows = 0;
    std::vector<Ref<ParkingLot>> lotParents;  // every cell and lot reports its lot here
    std::vector<Ref<Park>> parks;
    std::vector<Ref<Car>> parkedCars;   // cars that have parked, in parking order
    Color groundCol{1, 1, 1, 1};
    std::vector<Ref<Cell>> totalCells;  // every cell of the board, in registration order
    CellLookup cellLookup;              // totalCells by board position
    std::vector<Ref<Car>> cars;         // every car of the board
    Ref<Level> currentLevel;            // the instantiated level of this scene
    std::vector<Ref<Car>> queCars;      // scene: the waiting queue cars, head first
    Template linePf;                    // scene: the path line
    bool queCarsEntered = false;        // the queue has been called in
    bool isCarSet = false;              // the cars stand on their cells
    // The planner's fewest orders that complete the level from where its cars start (the
    // stars are rated on it); 0 until the cars are set, and when no plan was found.
    int minimumMoves = 0;
    std::vector<Color> cols;            // scene: lot colours by lot number
    int divideNum = 0;                  // from the stored level; nothing reads it
    std::vector<int> level1{1, 14};
    std::vector<int> level2{3, 5, 6, 19};
    std::vector<int> level3{1, 6, 19, 22};
    std::vector<int> level4{2, 6, 11, 17, 18, 27};
    std::vector<int> level5{12, 3, 24, 6, 27, 29};
    // Starting cells of the cars per level: entry i is the index in totalCells of car i's cell.
    std::map<int, std::vector<int>> LvlCarPos;
    Template cellPf;
    Ref<Transform> parent;
    Ref<SceneObject> levelGo;
    int rndIdx = 0;
    float x = 0, z = 0;
    Ref<SceneObject> cell;
    float size = 0;

    // The starting cells of the authored levels' cars, levels 1 to 25.
    static const std::map<int, std::vector<int>>& AuthoredCarCells();

    // Chooses the level object for the stored level, instantiates it under the spawner and
    // starts SetCars.
    void Init();
    // Disables the waiting cars' colliders and orders the queue farthest from the entry first.
    void SetQueCarStatus();
    // Plans the level from where its cars stand: minimumMoves.
    void RateLevel();

    // The index into `levels` that Init instantiated (-1 before, or when there was none).
    int shownIndex() const { return shownIndex_; }

private:
    Routine SetCars();
    // The entry of `levels` to show for the stored level, mended to one that exists.
    int ChooseLevelIndex(int stored) const;
    // Stands a car on a cell for the start of the level.
    static void PlaceOn(Car* c, Cell* k);

    int shownIndex_ = -1;
    int carPosLevel_ = 0;  // whose row of LvlCarPos places the cars; 0: random free cells
};

}  // namespace pl
