#include "Scripts/Main/Coin.h"

#include "Scripts/Main/A.h"
#include "Scripts/Other/Tools/VectorColorQuaternion/V3.h"
#include "Scripts/UI/CanvasController.h"
#include "engine/core/Camera.h"

namespace pl {

void Coin::Update() {
    const SceneObject* target = A::CC()->coinParent.Get();
    const Camera* cam = A::Cam();
    if (!target || !cam) return;
    // A canvas element's position is a screen point; 90 units in front of the camera.
    const Vector3 s = target->transform()->position();
    const Vector3 goal = cam->ScreenToWorldPoint({s.x, s.y, 90});
    tf()->SetPosition(V3::Move(tf()->position(), goal, PerFrame(0.4f)));
    if (!arrived_ && tf()->position() == goal) {
        arrived_ = true;
        A::Sound(Snd::Coin);
    }
}

}  // namespace pl
