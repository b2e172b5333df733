#include "engine/physics/Collider.h"

#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace pl {

Collider::Collider() { Physics::Register(this); }

Rigidbody* Collider::attachedRigidbody() const {
    return gameObject() ? gameObject()->GetComponentInParent<Rigidbody>() : nullptr;
}

bool Collider::isActiveAndEnabled() const { return enabled_ && gameObject() && gameObject()->activeInHierarchy(); }

OrientedBox BoxCollider::worldBox() const {
    const Transform* t = transform();
    const Quaternion q = t->rotation();
    OrientedBox b;
    b.center = t->TransformPoint(center);
    b.axis[0] = q * Vector3(1, 0, 0);
    b.axis[1] = q * Vector3(0, 1, 0);
    b.axis[2] = q * Vector3(0, 0, 1);
    b.half = glm::abs(t->lossyScale() * size) * 0.5f;
    return b;
}

}  // namespace pl
