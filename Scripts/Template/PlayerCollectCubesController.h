// PlayerCollectCubesController: drag a target. A drag moves a target point from where the
// object stood when the finger went down, `posScl` world units per pixel (screen x to world x,
// screen y to world z); every frame the object turns to the target and drives towards it,
// reaching top speed `disTh` units away, and stops on it once within 0.1.
#pragma once

#include "Scripts/Main/MB.h"

namespace pl {

class PlayerCollectCubesController : public MB {
public:
    float speed = 10;      // top speed
    float posScl = 0.02f;  // world units per pixel of drag
    float disTh = 10;      // distance to the target at which the speed is full
    bool isPlaying = false;  // scene: run outside the Playing state too
    float dis = 0;         // the last distance to the target
    Vector3 staPos{0, 0, 0};  // where the object stood when the drag began
    Vector3 pos{0, 0, 0};     // the target point (the world origin before any touch)

    void Start() override;
    void Update() override;
};

}  // namespace pl
