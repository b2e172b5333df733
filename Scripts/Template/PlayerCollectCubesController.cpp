/*
 * Steers a flat body to a dragged target by velocity. The target keeps its place after release, so
 * the body goes on driving until it arrives.
 */
#include "Scripts/Template/PlayerCollectCubesController.h"

#include "Scripts/Template/PlayerControllerBody.h"

namespace pl {

void PlayerCollectCubesController::Start() { MakeFlatBody(rb()); }

void PlayerCollectCubesController::Update() {
    Rigidbody* body = rb();
    if (!body) return;
    if (!IsPlaying() && !isPlaying) {
        body->velocity = Vector3(0);
        return;
    }
    if (IsDown()) {
        mp = MP();
        staPos = tf()->position();
    }
    if (IsClick()) {
        const Vector3 finger = MP();
        // Measured from the start of the drag, not frame by frame: 100 pixels right at posScl 0.02
        // puts the target 2 units along x from staPos.
        pos = staPos + Vector3((finger.x - mp.x) * posScl, 0, (finger.y - mp.y) * posScl);
    }
    dis = glm::distance(tf()->position(), pos);
    if (dis < 0.1f) {
        tf()->SetPosition(pos);
        body->velocity = Vector3(0);
    } else {
        tf()->LookAt(pos);
        // With disTh 10 and speed 10, a target 5 units away gives a velocity of 5.
        body->velocity = tf()->forward() * std::min(1.0f, dis / disTh) * speed;
    }
}

}  // namespace pl
