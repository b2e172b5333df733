// BotRandomMoveController: a bot's random walk. It keeps a heading for a random 1.5 to 3 s, then
// eases towards a new random yaw, always moving along its facing direction; outside play it
// stands still.
#pragma once

#include "Scripts/Main/MB.h"

namespace pl {

class BotRandomMoveController : public MB {
public:
    float velocity = 10;  // speed along the facing direction
    float rotSpeed = 5;   // turning rate factor
    float minTime = 1.5f, maxTime = 3;  // seconds between heading changes
    float curAngle = 0;   // current yaw, degrees
    float angle = 0;      // target yaw, degrees
    float t = 0;          // time until the next heading change
    float dt = 0;         // time since the last heading change
    Vector3 vel{0, 0, 0};  // not used

    // The rigid body moves flat: no gravity, height and rotation frozen.
    void Start() override;
    void Update() override;
};

}  // namespace pl
