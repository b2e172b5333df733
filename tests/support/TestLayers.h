// A small game's own layers for the engine's physics tests: the engine names only its built-in
// layers and leaves 8 on to the game, as these do.
#pragma once

#include "engine/physics/Layers.h"

namespace pl::test {

inline constexpr int kPlayer = 8, kPickup = 9, kWall = 10, kProbe = 11;

inline void NameTestLayers() {
    Layers::Define(kPlayer, "Player");
    Layers::Define(kPickup, "Pickup");
    Layers::Define(kWall, "Wall");
    Layers::Define(kProbe, "Probe");
}

}  // namespace pl::test
