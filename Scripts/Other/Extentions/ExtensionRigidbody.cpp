/*
 * Sets the freeze flags, velocity and gravity switch of a rigid body. The freeze helpers all end
 * in one function that overwrites the whole constraint value, so a later call replaces earlier
 * flags instead of adding to them. Each helper rejects a null body and returns the body, so calls
 * chain.
 */
#include "Scripts/Other/Extentions/ExtensionRigidbody.h"

#include "Scripts/Other/Extentions/ExtensionSceneObject.h"

namespace pl::ExtensionRigidbody {

namespace {
Rigidbody* SetConstraints(Rigidbody* rb, int flags) {
    if (!rb) throw MissingReference("no rigid body");
    rb->constraints = static_cast<RigidbodyConstraints>(flags);
    return rb;
}
}  // namespace

Rigidbody* Constraints(Rigidbody* rb, bool isFrzPosX, bool isFrzPosY, bool isFrzPosZ, bool isFrzRotX, bool isFrzRotY,
                       bool isFrzRotZ) {
    const bool flags[6] = {isFrzPosX, isFrzPosY, isFrzPosZ, isFrzRotX, isFrzRotY, isFrzRotZ};
    int sum = 0;
    // The array order fixes the bit: index i adds 2 << i, so position x gives 2 and rotation z
    // gives 64. Freezing just those two yields 66.
    for (int i = 0; i < 6; ++i)
        if (flags[i]) sum += 2 << i;
    return SetConstraints(rb, sum);
}

Rigidbody* FreezeAll(Rigidbody* rb) { return SetConstraints(rb, int(RigidbodyConstraints::FreezeAll)); }
Rigidbody* FreezePos(Rigidbody* rb) { return SetConstraints(rb, int(RigidbodyConstraints::FreezePosition)); }
Rigidbody* FreezeRot(Rigidbody* rb) { return SetConstraints(rb, int(RigidbodyConstraints::FreezeRotation)); }
Rigidbody* None(Rigidbody* rb) { return SetConstraints(rb, int(RigidbodyConstraints::None)); }

Rigidbody* V0(Rigidbody* rb) {
    if (!rb) throw MissingReference("no rigid body");
    rb->velocity = Vector3(0, 0, 0);
    return rb;
}

Rigidbody* UseG(Rigidbody* rb, bool useGravity) {
    if (!rb) throw MissingReference("no rigid body");
    rb->useGravity = useGravity;
    return rb;
}

Rigidbody* NoG(Rigidbody* rb) { return UseG(rb, false); }

}  // namespace pl::ExtensionRigidbody
