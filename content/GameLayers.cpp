/*
 * Names the game's layers and switches off the layer pairs that must not meet.
 */
#include "content/GameLayers.h"

#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"

namespace pl::GameLayers {

void SetUp() {
    Layers::Define(Car, "Car");
    Layers::Define(Cell, "Cell");
    Layers::Define(Ground, "Ground");
    Layers::Define(Sensor, "Sensor");
    // Sensor is itself one of the layers visited, so two sensors ignore each other too.
    for (int l = 0; l < Layers::Count; ++l)
        if (l != Layers::IgnoreRaycast) Physics::IgnoreLayerCollision(Sensor, l);
    Physics::IgnoreLayerCollision(Car, Layers::Default);
    Physics::IgnoreLayerCollision(Car, Layers::IgnoreRaycast);
}

}  // namespace pl::GameLayers
