/*
 * Pose getters and setters go straight to the transform, while the Move calls only store a target
 * and a flag for the physics step.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/Physics.h"

namespace pl {

Rigidbody::Rigidbody() {
    ++population_;
    Physics::Register(this);
}

// Counts up, not down: one destroyed and one created takes 5 to 7, not back to 5.
Rigidbody::~Rigidbody() { ++population_; }

Vector3 Rigidbody::position() const { return transform()->position(); }
void Rigidbody::SetPosition(const Vector3& p) { transform()->SetPosition(p); }
Quaternion Rigidbody::rotation() const { return transform()->rotation(); }
void Rigidbody::SetRotation(const Quaternion& q) { transform()->SetRotation(q); }

void Rigidbody::MovePosition(const Vector3& p) {
    movePosition_ = p;
    hasMovePosition_ = true;
}

void Rigidbody::MoveRotation(const Quaternion& q) {
    moveRotation_ = glm::normalize(q);
    hasMoveRotation_ = true;
}

}  // namespace pl
