/*
 * Works as a floating joystick: the drag from the anchor to the finger sets both the heading and
 * the speed of a flat body, and release stops it.
 */
#include "Scripts/Template/PlayerHoleIoController.h"

#include <cmath>

#include "Scripts/Other/M.h"
#include "Scripts/Template/PlayerControllerBody.h"

namespace pl {

void PlayerHoleIoController::Start() { MakeFlatBody(rb()); }

void PlayerHoleIoController::Update() {
    Rigidbody* body = rb();
    if (!body) return;
    if (!IsPlaying() && !isPlaying) {
        body->velocity = Vector3(0);
        return;
    }
    if (IsDown()) mp = MP();
    if (IsClick()) {
        const Vector3 finger = MP();
        dis = glm::distance(mp, finger);
        // A finger 150 pixels away with radius 100 drags the anchor 50 pixels closer; dis stays
        // 150, which Clamp01 below turns into full speed.
        if (dis > radius) mp = finger + (mp - finger) / dis * radius;
        const Vector3 drag = finger - mp;
        const float a = std::atan2(drag.y, drag.x) * M::RadDeg;
        // Screen angles run counter-clockwise from right, yaw from +z towards +x: a drag up (a =
        // 90) gives yaw 0, a drag right (a = 0) gives 90.
        tf()->SetRotation(EulerToQuat({0, M::Rep(90 - a, 360), 0}));
        body->velocity = tf()->forward() * M::Clamp01(dis / radius) * speed;
    }
    if (IsUp()) body->velocity = Vector3(0);
}

}  // namespace pl
