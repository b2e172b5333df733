// The game's content: scene builders and object templates, registered with the world.
#pragma once

#include <string>

namespace pl::content {

// Registers every scene and template. Call once, before the first frame. With levelsLater the
// level files are left to RegisterLevels (LevelFile.h), which must then run before "Main" is
// built: the web reads them while the start-up scene waits for the publishing SDK.
void RegisterAll(bool levelsLater = false);

// The scene every run starts in.
std::string FirstScene();

}  // namespace pl::content
