// The car's object templates built in code: the car ("Main/Car") and the coin a parked car
// sends up ("Main/Coin"), with the physics layers they need.
#pragma once

#include "engine/core/SceneObject.h"

namespace pl::content {

inline constexpr const char* kCoinTemplate = "Main/Coin";

// Registers "Main/Car" (content/LevelFile.h's kCarTemplate) and "Main/Coin".
void RegisterCarTemplates();

// The collision matrix the cars rely on (see CarTemplate.cpp). Idempotent; every car build
// applies it too, so a world whose physics was reset still gets it.
void SetUpCarLayers();

SceneObject* BuildCar();
SceneObject* BuildCoin();

}  // namespace pl::content
