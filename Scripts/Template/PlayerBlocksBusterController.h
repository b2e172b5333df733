// PlayerBlocksBusterController: drag to move. While the finger is held, the object is moved by
// the finger's motion since the last frame, `posScl` world units per pixel (screen x to world
// x, screen y to world z), with a physics move.
#pragma once

#include <cstdint>

#include "Scripts/Main/MB.h"

namespace pl {

class PlayerBlocksBusterController : public MB {
public:
    float speed = 10;      // not used
    float posScl = 0.02f;  // world units per pixel of drag
    bool isPlaying = false;  // scene: run outside the Playing state too
    float dis = 0;         // not used
    Vector3 pos{0, 0, 0};  // the last position moved to

    void Start() override;
    void Update() override;

private:
    // The physics step count at the last move: a physics move lands only at the next step, so
    // a frame without a step in between builds on `pos`, not on the position not yet moved.
    uint64_t movedAtStep_ = 0;
    bool moved_ = false;
};

}  // namespace pl
