// ExtensionRigidbody: rigid-body constraints and gravity, as free functions taking the body
// first: ExtensionRigidbody::FreezeAll(rb). A missing body throws MissingReference (declared in
// ExtensionSceneObject.h, which these helpers also serve through RbFreezeAll and the rest).
#pragma once

#include "engine/physics/Rigidbody.h"

namespace pl::ExtensionRigidbody {

// The constraint flags: the sum of 2, 4, 8 (freeze position x, y, z) and 16, 32, 64 (freeze
// rotation x, y, z) for the flags given.
Rigidbody* Constraints(Rigidbody* rb, bool isFrzPosX = false, bool isFrzPosY = false, bool isFrzPosZ = false,
                       bool isFrzRotX = false, bool isFrzRotY = false, bool isFrzRotZ = false);
Rigidbody* FreezeAll(Rigidbody* rb);  // 126
Rigidbody* FreezePos(Rigidbody* rb);  // 14
Rigidbody* FreezeRot(Rigidbody* rb);  // 112
Rigidbody* None(Rigidbody* rb);       // 0
Rigidbody* V0(Rigidbody* rb);         // velocity (0, 0, 0)
Rigidbody* UseG(Rigidbody* rb, bool useGravity = true);
Rigidbody* NoG(Rigidbody* rb);

}  // namespace pl::ExtensionRigidbody
