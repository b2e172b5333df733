// The car's object templates built in code: the car ("Main/Car") and the coin a parked car
// sends up ("Main/Coin"), with the physics layers they need.
#pragma once

#include "engine/core/SceneObject.h"

namespace pl::content {

inline constexpr const char* kCoinTemplate = "Main/Coin";

// Registers "Main/Car" (content/LevelFile.h's kCarTemplate) and "Main/Coin".
void RegisterCarTemplates();

SceneObject* BuildCar();
SceneObject* BuildCoin();

}  // namespace pl::content
