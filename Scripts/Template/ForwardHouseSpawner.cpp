/*
 * Lines both sides of a road with randomly picked houses, end to end. Awake loads the templates
 * that Start then needs, and Start fills the left side before the right through one shared
 * routine. Both sides draw from the same list, so a template rejected on one is no longer offered
 * to the other.
 */
#include "Scripts/Template/ForwardHouseSpawner.h"

#include <string>
#include <vector>

#include "Scripts/Other/Rnd.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"

namespace pl {

void ForwardHouseSpawner::Awake() { buildings = World::Get().LoadAllTemplates("Shop"); }

void ForwardHouseSpawner::Start() {
    if (buildings.empty()) return;  // nothing to pick from: the rows stay empty
    FillSide(-1, leftLen, 0);
    FillSide(1, rightLen, 180);
}

void ForwardHouseSpawner::FillSide(float sign, float& len, float yaw) {
    // Each pass lengthens the row or drops a template, so the loop ends. The last house may
    // overshoot: 95 filled plus a depth of 12 gives 107.
    while (len < kRowLength && !buildings.empty()) {
        const Template house = Rnd::List(buildings);
        // One build scope, so the house's creation hooks see it placed.
        World& w = World::Get();
        w.BeginBuild();
        SceneObject* o = w.Instantiate(house, tf());
        const BoxCollider* box = o ? o->GetComponent<BoxCollider>() : nullptr;
        const Vector3 size = box ? o->transform()->localScale() * box->size : Vector3(0);
        if (size.z <= 0) {
            Log::Error("ForwardHouseSpawner: \"" + house.name + "\" has no box collider with depth; left out");
            if (o) SceneObject::Destroy(o);
            w.EndBuild();
            std::erase_if(buildings, [&](const Template& t) { return t.name == house.name; });
            continue;
        }
        // With roadWidth 30, a house 8 wide and 12 deep at len 24 is centred at x = 19 times sign,
        // z = startZ + 30.
        o->transform()->SetPositionAndRotation(
            {sign * (roadWidth / 2 + size.x / 2), 0, startZ + len + size.z / 2}, EulerToQuat({0, yaw, 0}));
        w.EndBuild();
        len += size.z;
    }
}

}  // namespace pl
