// Cell: one square of the board, a road square or a parking square. It registers itself with
// the level spawner and the grid's table at its first frame, works out its neighbourhood with a
// backward probe (the road cell in front of a space, the second half of a double-length space),
// keeps its occupancy from the car colliders that stay in its trigger, lays out its ground
// markings, and finds the point a parked car's driver walks to. The distance waves and the path
// builder of the grid write their marks into it.
//
// Scene shape the cell relies on (see content/templates/BoardTemplates.cpp): a trigger box on
// the cell's own object, tag "CellRoad", layer "Cell"; its first child holds the visuals, a
// parking space (Park) is its second child; the cell's parent object carries the Grid.
#pragma once

#include <vector>

#include "Scripts/Main/Enum/Direction.h"
#include "Scripts/Main/MB.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace pl {

class Car;
class Grid;
class TextMesh;

class Cell : public MB {
public:
    static constexpr const char* kClassName = "Cell";

    bool isParkingCell = false;
    // Scene: on a turn-into-park cell the space template to spawn; from the first frame on the
    // space object (the second child), which a double-length space shares with its inner cell.
    Ref<SceneObject> park;
    Template parkTemplate;   // scene: what a turn-into-park cell spawns (the space template)
    bool haveCar = false;    // a standing car or an obstacle occupies the cell
    Ref<Car> car;            // the standing car on the cell
    Vector2Int gridPos{0, 0};  // world position truncated towards zero: (x, z)
    Direction dir = Direction::left;  // path direction mark
    Ref<SceneObject> sameParkingGrid;  // the parking cell behind this one (double-length space)
    int visited = -1;      // real wave: steps from the start through free cells, -1 outside
    int visitedFake = -1;  // through-cars wave: steps through any non-parking cell, -1 outside
    int x = 0;             // scene: column, from 0
    int z = 0;             // scene: row, from 0
    bool isAvailable = true;  // the real wave may enter the cell (recomputed every frame)
    bool isTurned = false;    // turned away from its authored rotation at the first frame
    Ref<SceneObject> belowNormalCell;  // the cell behind (for a space: the road cell in front of it)
    bool isStartPoint = false;
    Ref<TextMesh> txt;      // scene: shows the cell's index in the spawner's cell list
    bool isCalc = false;
    bool isTurnCell = false;  // the path changes direction here
    bool isTurnIntoPark = false;  // scene: spawns its own space at the first frame
    int colorId = 0;        // scene: the space's number here; an order into it needs a car of it
    bool isSpin = false;    // scene: yaw 180 at the first frame
    bool right = false;     // scene: yaw -90 at the first frame
    bool left = false;      // scene: yaw 90 at the first frame
    bool isClicked = false;  // an order is already going into this space
    bool isDone = false;     // a car has parked here
    Ref<SceneObject> lineGo;
    std::vector<Ref<SceneObject>> groundLines;  // scene: 0 straight, 1 edge (every third row), 2 corner
    bool isObstacle = false;  // scene: never enterable
    Ref<SceneObject> obstGO;  // scene: the obstacle's model
    Vector3 nearestExitPoint{0, 0, 0};  // where a parked car's driver walks to

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerStay(Collider* other) override;
    void OnTriggerExit(Collider* other) override;

    // Lays out the ground markings, then finds the exit point.
    Routine SetLine();
    void CalculateNearestExit();
    // Backward probe: belowNormalCell and sameParkingGrid.
    void GetMyGrid();
    // Availability for the real wave; joins a double-length space.
    void SetAvailable();

private:
    Grid* ParentGrid() const;
    void ApplyGroundLineRules(size_t i, int columns, int rows);
};

}  // namespace pl
