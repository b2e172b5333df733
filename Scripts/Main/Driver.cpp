#include "Scripts/Main/Driver.h"

#include "Scripts/Other/Tools/VectorColorQuaternion/Q.h"
#include "Scripts/Other/Tools/VectorColorQuaternion/V3.h"
#include "engine/render/Animator.h"
#include "engine/render/Renderer.h"

namespace pl {

void Driver::Start() { anim = GetComponent<Animator>(); }

void Driver::ShowFigure() {
    for (Renderer* r : gameObject()->GetComponentsInChildren<Renderer>(true)) r->SetEnabled(true);
}

void Driver::Update() {
    if (!isLeave) return;
    // A cell whose exit point was never found leaves it at the origin.
    const Vector3 exit = currentCell ? currentCell->nearestExitPoint : Vector3(0, 0, 0);
    if (!isOut) {
        const Vector3 pos = tf()->position();
        if (glm::distance(pos, exit) < 0.5f) {
            isOut = true;
        } else {
            tf()->LookAt({exit.x, pos.y, exit.z});
            tf()->SetPosition(V3::Move(pos, exit, PerFrame(0.15f)));
        }
    }
    if (isOut) {
        // Off towards +x on the right half of the board, -x on the left half.
        tf()->Translate(tf()->forward() * (7 * DT()), Space::World);
        const float yaw = tf()->position().x > 0 ? 90.0f : -90.0f;
        tf()->SetRotation(Q::Lerp(tf()->rotation(), Q::Euler(0, yaw, 0), PerFrameShare(0.2f)));
    }
}

}  // namespace pl
