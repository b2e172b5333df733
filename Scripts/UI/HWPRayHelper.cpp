#include "Scripts/UI/HWPRayHelper.h"

#include "engine/physics/Physics.h"

namespace pl {

void HWPRayHelper::Update() {
    RaycastHit hit;
    if (Physics::Raycast(tf()->position(), tf()->forward(), hit, DistanceCheck)) {
        // The mark may sit on the collider's own object or on its rigid body's.
        HWP* hwp = hit.transform->gameObject()->GetComponent<HWP>();
        if (!hwp && hit.rigidbody) hwp = hit.rigidbody->gameObject()->GetComponent<HWP>();
        if (hwp && hwp->info->ShowDynamically) {
            cacheHud = hwp;
            hwp->Show();
        }
    } else if (HWP* shown = cacheHud.Get()) {
        shown->Hide();
        cacheHud.Reset();
    }
}

}  // namespace pl
