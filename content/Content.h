// The game's content: scene builders and object templates, registered with the world.
#pragma once

#include <string>

namespace pl::content {

// Registers every scene and template. Call once, before the first frame.
void RegisterAll();

// The scene every run starts in.
std::string FirstScene();

}  // namespace pl::content
