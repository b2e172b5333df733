/*
 * Walks a body in random directions: each playing frame advances a timer, draws a new yaw and hold
 * time when it runs out, eases the current yaw and sets the velocity from the resulting facing.
 */
#include "Scripts/Template/BotRandomMoveController.h"

#include "Scripts/Other/M.h"
#include "Scripts/Other/Rnd.h"
#include "Scripts/Template/PlayerControllerBody.h"

namespace pl {

void BotRandomMoveController::Start() { MakeFlatBody(rb()); }

void BotRandomMoveController::Update() {
    Rigidbody* body = rb();
    if (!IsPlaying()) {
        if (body) body->velocity = Vector3(0);
        return;
    }
    const float frame = DT();
    dt += frame;
    // Both timers start at 0, so the first playing frame with elapsed time draws a heading at
    // once.
    if (t < dt) {
        dt = 0;
        t = Rnd::Rng(minTime, maxTime);
        angle = 360 * Rnd::Val();
    }
    // A plain number interpolation: from 350 to 10 it turns the long way round.
    curAngle = M::Lerp(curAngle, angle, frame * rotSpeed);
    tf()->SetRotation(EulerToQuat({0, curAngle, 0}));
    if (body) body->velocity = tf()->forward() * velocity;
}

}  // namespace pl
