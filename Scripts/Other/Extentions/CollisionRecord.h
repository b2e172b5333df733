// Collision records: what a contact reports about the other side. The engine's trigger hooks
// hand over the other Collider directly; these records carry the same for code written
// against contact records (3D, and 2D for the template modes), and the scene-object helpers
// accept them like any object carrier.
#pragma once

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace pl {

struct Collision {
    Collider* collider = nullptr;    // the other side's collider
    Rigidbody* rigidbody = nullptr;  // its rigid body, if any

    Collision() = default;
    explicit Collision(Collider* other) : collider(other), rigidbody(other ? other->attachedRigidbody() : nullptr) {}

    // The object of the collider that was met.
    SceneObject* gameObject() const { return collider ? collider->gameObject() : nullptr; }
    Transform* transform() const { return collider ? collider->transform() : nullptr; }
};

// The 2D form: the other side is any 2D collider component.
struct Collision2D {
    Component* collider = nullptr;

    Collision2D() = default;
    explicit Collision2D(Component* other) : collider(other) {}

    SceneObject* gameObject() const { return collider ? collider->gameObject() : nullptr; }
    Transform* transform() const { return collider ? collider->transform() : nullptr; }
};

}  // namespace pl
