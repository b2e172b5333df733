/*
 * Works out a collider's rigid body and world box, and keeps both until something they depend on
 * changes. Creating a collider registers it with the physics. From then on, epoch and version
 * counters tell whether the stored body or box still stands, and worldBox also compares centre and
 * size themselves.
 */
#include "engine/physics/Collider.h"

#include <cstring>

#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace pl {

ShapeVector& ShapeVector::operator=(const Vector3& v) {
    // Only a change counts: the game assigns the same sizes again every frame.
    if (std::memcmp(&v_, &v, sizeof v) != 0) ++Collider::shapeEpoch_;
    v_ = v;
    return *this;
}

Collider::Collider() {
    JoinFamily(ComponentFamily::Collider);
    ++populationEpoch_;
    Physics::Register(this);
}

Rigidbody* Collider::attachedRigidbody() const {
    if (!gameObject()) return nullptr;
    const uint64_t hierarchy = Transform::hierarchyEpoch(), bodies = Rigidbody::population();
    if (bodyHierarchyAt_ != hierarchy || bodyBodiesAt_ != bodies) {
        // A null result is kept too, so a collider without a body searches its ancestors again
        // only after a counter moves.
        body_ = gameObject()->GetComponentInParent<Rigidbody>();
        bodyHierarchyAt_ = hierarchy;
        bodyBodiesAt_ = bodies;
    }
    return body_;
}


OrientedBox BoxCollider::worldBox() const {
    // boxOf_ is this collider's own transform once set (a component never changes objects).
    if (boxOf_ && boxAt_ == boxOf_->worldVersion() && std::memcmp(&boxCenter_, &center.value(), sizeof boxCenter_) == 0 &&
        std::memcmp(&boxSize_, &size.value(), sizeof boxSize_) == 0)
        return box_;
    const Transform* t = transform();
    const Quaternion q = t->rotation();
    OrientedBox b;
    b.center = t->TransformPoint(center);
    b.axis[0] = q * Vector3(1, 0, 0);
    b.axis[1] = q * Vector3(0, 1, 0);
    b.axis[2] = q * Vector3(0, 0, 1);
    // A mirrored object still gets positive half extents: scale -2 and size 3 give |-6| * 0.5 = 3.
    b.half = glm::abs(t->lossyScale() * size.value()) * 0.5f;
    box_ = b;
    boxCenter_ = center;
    boxSize_ = size;
    boxOf_ = t;
    boxAt_ = t->worldVersion();
    return b;
}

}  // namespace pl
