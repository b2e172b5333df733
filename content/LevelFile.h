// Level files: the JSON format of content/levels/levelNN.json (docs/levels.md), its reader and
// validator, and the level builder that turns a valid file into the authored level object.
//
// [SECTION] data      what a file says, after validation
// [SECTION] reading   parse + validate: a file that breaks a rule is refused with a message
//                     that names the file and the field
// [SECTION] building  the level object tree: Level + Grid root, cells column by column,
//                     spaces, obstacles, ground, gate, entry point, board and queue cars
// [SECTION] registry  one template per valid file ("Levels/level01" ...), read once at start-up
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Scripts/Main/Enum/LevelType.h"
#include "engine/core/World.h"

namespace pl::content {

// ---------------------------------------------------------------------------------------------
// [SECTION] data

// The board edge a parking space opens from; its road cell lies one step inwards.
enum class Side { Top, Bottom, Left, Right };

struct LevelSpace {
    int cell = -1;       // the parking cell the space object sits on (the outer one of a double)
    int inner = -1;      // double-length: the parking cell between `cell` and the road; -1: none
    Side side = Side::Top;
    bool turnIntoPark = false;  // the cell spawns the space itself and numbers it with colorId
    int colorId = 0;     // turn-into-park spaces only
    int car = -1;        // index into `cars`, or -1
    int queueCar = -1;   // index into `queue`, or -1
    int number = 0;      // the space's number: colorId, or the grid's numbering of authored spaces
    int road = -1;       // the road cell in front of the space (computed)
};

struct LevelCar {
    int cell = -1;  // the cell the car starts on
};

struct LevelQueueCar {
    int recentCell = -1;  // the board cell the car drives to when the queue is let in
};

struct LevelData {
    std::string file;  // file name, for messages
    int number = 0;    // from the file name: levelNN.json is level NN
    int turnC = 0;
    LevelType type = LevelType::I;
    int columns = 0, rows = 0;
    std::vector<int> obstacles;
    std::vector<LevelSpace> spaces;
    std::vector<LevelCar> cars;
    std::vector<LevelQueueCar> queue;

    int cellCount() const { return columns * rows; }
    int entryCell() const { return rows * (columns - 1); }  // bottom-right: the gate and the queue
    int Column(int index) const { return index / rows; }
    int Row(int index) const { return index % rows; }
    int Index(int col, int row) const { return col * rows + row; }
};

// ---------------------------------------------------------------------------------------------
// [SECTION] reading

struct LevelParse {
    std::optional<LevelData> level;
    std::string error;  // "level01.json: spaces[2].car: ..."; empty when the level is set
};

// The level number of a file name "levelNN.json" (NN from 1); 0 for any other name.
int LevelNumberOf(std::string_view fileName);

// Parses and validates one file's text. `fileName` names the file in messages and gives the
// level number.
LevelParse ParseLevel(std::string_view fileName, std::string_view text);
LevelParse ReadLevelFile(const std::string& path);

// ---------------------------------------------------------------------------------------------
// [SECTION] building

// Cell edge in world units (the grid's default size) and the cells' scale: a cell object is
// 3.4 local units across, scaled by 1.5; a double-length space's collider is set in those units.
inline constexpr float kCellSize = 5.1f;
inline constexpr float kCellScale = 1.5f;
// The template the builder takes its cars from.
inline constexpr const char* kCarTemplate = "Main/Car";

// World position of a cell's centre: the board is centred on the origin, rows along +z.
Vector3 CellPosition(const LevelData& level, int index);
// Where the queue's head waits, below the entry cell, outside the board.
Vector3 EnterPointPosition(const LevelData& level);

// Builds the level object (call inside a build scope, as a template does). The waiting cars go
// into the level spawner's queue.
SceneObject* BuildLevel(const LevelData& level);

// ---------------------------------------------------------------------------------------------
// [SECTION] registry

// The folder that holds levels/ and fonts/: PARKLINE_CONTENT_DIR unless set (the web build
// points it at its embedded folder).
std::string ContentDir();
void SetContentDir(std::string dir);

// Reads and validates every levels/levelNN.json once and registers "Levels/levelNN" for each
// valid one; a refused file is logged as an error and gets no template. Returns the number
// registered.
int RegisterLevels();
// The refusals of the last RegisterLevels, one message each.
const std::vector<std::string>& RefusedLevels();
// The 25 entries of LevelSpawner.levels, "Levels/level01" to "Levels/level25"; an entry is
// empty while its file is missing or refused.
std::vector<Template> LevelTemplates();

inline constexpr int kAuthoredLevelCount = 25;

}  // namespace pl::content
