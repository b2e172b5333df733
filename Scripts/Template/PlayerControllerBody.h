// What the template player controllers and the bots' mover do to their rigid body first: no
// gravity, the height and every rotation axis frozen, so the body moves flat on the ground.
#pragma once

#include "engine/physics/Rigidbody.h"

namespace pl {

inline void MakeFlatBody(Rigidbody* body) {
    if (!body) return;
    body->useGravity = false;
    body->constraints = RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation;
}

}  // namespace pl
