// The board's object templates built in code: the cell, the parking space, the entrance gate and
// the path line, plus the surroundings a level builder puts around its board (ground, gate,
// queue head) and the level spawner's scene data (levels, path line, lot colours).
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"

namespace pl {
class Grid;
class Level;
class LevelSpawner;
}  // namespace pl

namespace pl::content {

struct LevelData;

inline constexpr const char* kCellTemplate = "Board/Cell";
inline constexpr const char* kSpaceTemplate = "Board/Space";
inline constexpr const char* kGateTemplate = "Board/Gate";
inline constexpr const char* kPathLineTemplate = "Board/PathLine";

// Registers the four templates above.
void RegisterBoardTemplates();

// Lot colours by lot number: entry n paints space n and the cars with lotId n (0 is unused).
std::vector<Color> LotColours();

// The ground around the board (tag and layer "Ground", where drivers walk to), the entrance
// gate at the entry cell (the grid's enterDoor) and the queue's head (the level's enterPoint).
void BuildSurroundings(SceneObject* root, const LevelData& level, Grid* grid, Level* lvl);

// The spawner's scene data: the 25 level templates, the path line and the lot colours.
void SetUpLevelSpawner(LevelSpawner& spawner);

}  // namespace pl::content
