/*
 * Turns finger motion into physics moves of a flat body. Each held frame adds the motion since the
 * previous one to the latest position, and a release or a non-playing state zeroes the velocity.
 */
#include "Scripts/Template/PlayerBlocksBusterController.h"

#include "Scripts/Template/PlayerControllerBody.h"
#include "engine/core/Time.h"

namespace pl {

void PlayerBlocksBusterController::Start() { MakeFlatBody(rb()); }

void PlayerBlocksBusterController::Update() {
    Rigidbody* body = rb();
    if (!body) return;
    if (!IsPlaying() && !isPlaying) {
        body->velocity = Vector3(0);
        return;
    }
    if (IsDown()) mp = MP();
    if (IsClick()) {
        const Vector3 finger = MP();
        const bool pending = moved_ && movedAtStep_ == Time::stepCount();
        // With two frames inside one physics step the transform still shows the old place;
        // starting from it would lose the first frame's motion.
        const Vector3 from = pending ? pos : tf()->position();
        pos = from + Vector3((finger.x - mp.x) * posScl, 0, (finger.y - mp.y) * posScl);
        body->MovePosition(pos);
        moved_ = true;
        movedAtStep_ = Time::stepCount();
        // The anchor moves up to the finger, so the next frame counts only new motion.
        mp = finger;
    }
    if (IsUp()) body->velocity = Vector3(0);
}

}  // namespace pl
