// Grid: the board of the current level, on the level's board object; its cells are children of
// that object. It keeps the table of cell objects by column and row and answers what an order
// needs: the two distance waves from a start cell (SetDistance: through free cells only, and
// through cars as well), the path a car drives back from a target (SetPath, which also draws
// the dotted path line), whether a target is reachable at all (CanGo). Once the queue is open
// it sends one waiting car in through the entrance per frame (EnterQueCars).
//
// Directions 1..4 of the waves and the path walk: 1 up (z + 1), 2 right (x + 1), 3 down
// (z - 1), 4 left (x - 1); candidates are always tried in that order.
#pragma once

#include <vector>

#include "Scripts/Main/Cell.h"
#include "Scripts/Main/Singleton.h"

namespace pl {

class Car;
class Level;
class LineRenderer;

class Grid : public Singleton<Grid> {
public:
    static constexpr const char* kClassName = "Grid";

    Ref<SceneObject> cell;
    float size = 5.1f;  // edge length of a cell in world units
    std::vector<Ref<Cell>> parkingCells;  // scene: only its length is taken
    int parkCount = 0;
    int x = 0;  // scene: columns
    int z = 0;  // scene: rows
    // [column][row]: the cell object there; each cell writes itself in at its first frame.
    std::vector<std::vector<Ref<SceneObject>>> gridArray;
    std::vector<Ref<SceneObject>> path;
    bool findDistance = false;
    Ref<SceneObject> parkGo;
    std::vector<Ref<SceneObject>> parks;  // scene: the spaces; numbered at the first frame
    Ref<Transform> enterTf, exitTf;
    Ref<SceneObject> enterDoor;  // scene: the entrance gate; its animator gets "Open"
    Ref<SceneObject> exitDoor;
    float minusZ = 0;
    Ref<Level> lvl;
    Ref<SceneObject> env;

    void Start() override;
    void Update() override;

    // Both waves from the start cell: rewrites visited and visitedFake of every cell.
    void SetDistance(int startX, int startZ);
    // Fills `path` (the car's road: destination first, next cell last) by walking back from the
    // end cell over the marks of the last SetDistance, and draws the path line.
    void SetPath(int endX, int endZ, std::vector<Ref<SceneObject>>& path, Car* hoveringCar, bool fromOutside,
                 int clickX, int clickZ);
    // The end cell can be reached when cars are ignored (from the last SetDistance's start).
    bool CanGo(int endX, int endZ) const;
    bool IsNeighbor(const Cell* cellA, const Cell* cellB) const;

    void InitialSetup(int startX, int startZ);
    bool TestDirection(int xCol, int zRow, int step, int direction) const;
    bool TestDirectionEvenCar(int xCol, int zRow, int step, int direction) const;
    void SetVisited(int xCol, int zRow, int step, bool fake);
    void TestFourDirections(int xx, int zz, int step);
    void TestFourDirectionsFake(int xx, int zz, int step);
    // The candidate nearest to targetLoc in a straight line; the first one on ties or when
    // none is nearer than the board's size.
    SceneObject* FindClosest(const Transform* targetLoc, const std::vector<SceneObject*>& lists) const;
    // Sends the first waiting queue car in (called every frame once the queue is open).
    void EnterQueCars();

    // The cell at a column and row, or nullptr (off the board, or nothing registered there).
    Cell* CellAt(int col, int row) const;
    bool InTable(int col, int row) const {
        return col >= 0 && row >= 0 && size_t(col) < gridArray.size() && size_t(row) < gridArray[size_t(col)].size();
    }

private:
    // The neighbour in a direction 1..4, or nullptr.
    Cell* Neighbour(int xCol, int zRow, int direction) const;
    std::vector<Cell*> sweep_;  // SetDistance's cells, looked up once a call
    // The walk back shared by both paths; `fake` walks the through-cars marks.
    void WalkBack(int endX, int endZ, int step, bool fake, std::vector<Ref<SceneObject>>& path);
    // The line's points: the car, then the path from its last entry back to entry 1.
    static void DrawLine(LineRenderer* line, const Car* car, const std::vector<Ref<SceneObject>>& path);
    // A path through cars: the line is drawn faded from the last cell before the first car (or
    // obstacle) in the way on, so the player sees where the car will stop.
    static void MarkBlockedTail(LineRenderer* line, const Car* car, const std::vector<Ref<SceneObject>>& path);
};

}  // namespace pl
