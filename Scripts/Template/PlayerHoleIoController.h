// PlayerHoleIoController: steer by dragging. The drag anchor (mp) stays within `radius` pixels
// of the finger and is pulled along beyond it; the object faces the direction from the anchor
// to the finger (up the screen is world +z, right is +x) and runs at a speed that grows with
// the drag's length, reaching `speed` at `radius` pixels.
#pragma once

#include "Scripts/Main/MB.h"

namespace pl {

class PlayerHoleIoController : public MB {
public:
    float speed = 10;      // top speed
    float radius = 100;    // drag radius in pixels
    bool isPlaying = false;  // scene: run outside the Playing state too
    float dis = 0;         // the last measured drag length, pixels

    void Start() override;
    void Update() override;
};

}  // namespace pl
