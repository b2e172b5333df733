// Colliders: the shapes that triggers and ray casts see.
//
// A collider is a component with an enabled flag of its own (components have none). It belongs
// to the nearest rigid body at or above its object; colliders under one rigid body never form a
// trigger pair with each other, so an object's own sensors stay blind to its own body.
// Colliders register with the physics when created, in creation order, which is the order in
// which trigger events and equal-distance ray hits are settled.
#pragma once

#include <cstdint>

#include "engine/core/SceneObject.h"
#include "engine/physics/OrientedBox.h"

namespace pl {

class Rigidbody;

// A box collider's centre or size: read as a Vector3, written only whole (c->size = {1, 2, 1}),
// and an assignment of another value moves the colliders' shape epoch on, so the ray casts'
// index of boxes knows to look again without comparing every box at every step.
class ShapeVector {
public:
    ShapeVector(const Vector3& v) : v_(v) {}
    ShapeVector(const ShapeVector&) = default;
    ShapeVector& operator=(const Vector3& v);
    ShapeVector& operator=(const ShapeVector& v) { return *this = v.v_; }
    operator const Vector3&() const { return v_; }
    const Vector3& value() const { return v_; }

    // The vector arithmetic the game writes with a centre or size (glm's templates do not see
    // through the conversion).
    friend Vector3 operator*(const Vector3& a, const ShapeVector& b) { return a * b.v_; }
    friend Vector3 operator*(const ShapeVector& a, const Vector3& b) { return a.v_ * b; }
    friend Vector3 operator*(const ShapeVector& a, float k) { return a.v_ * k; }
    friend Vector3 operator*(float k, const ShapeVector& a) { return k * a.v_; }
    friend Vector3 operator+(const Vector3& a, const ShapeVector& b) { return a + b.v_; }
    friend Vector3 operator+(const ShapeVector& a, const Vector3& b) { return a.v_ + b; }
    friend Vector3 operator-(const Vector3& a, const ShapeVector& b) { return a - b.v_; }
    friend Vector3 operator-(const ShapeVector& a, const Vector3& b) { return a.v_ - b; }
    friend bool operator==(const ShapeVector& a, const Vector3& b) { return a.v_ == b; }

private:
    Vector3 v_;
};

class Collider : public Component {
public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on) {
        // Only a change counts: the game sets some flags again every frame.
        if (on != enabled_) ++flagsEpoch_;
        enabled_ = on;
    }

    // A trigger reports the colliders inside it instead of stopping them.
    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool on) {
        if (on != isTrigger_) ++flagsEpoch_;
        isTrigger_ = on;
    }

    // The nearest rigid body on this object or an ancestor; nullptr if none.
    Rigidbody* attachedRigidbody() const;

    // The collider's shape in world space, with the object's position, rotation and scale.
    virtual OrientedBox worldBox() const = 0;

    // Enabled and its object active in the hierarchy: what triggers and ray casts require.
    bool isActiveAndEnabled() const { return enabled_ && gameObject() && gameObject()->activeInHierarchy(); }

    // Registration order, unique per process.
    uint64_t creationOrder() const { return creationOrder_; }

    // Moves on whenever a collider is made or destroyed.
    static uint64_t populationEpoch() { return populationEpoch_; }
    // Moves on whenever a box's centre or size is assigned another value.
    static uint64_t shapeEpoch() { return shapeEpoch_; }
    // Moves on whenever a collider's enabled or trigger flag changes: with it, the objects'
    // layer epoch, the hierarchy epoch and the rigid bodies' population, what the physics
    // reads of every collider besides its box stands while none of them moves.
    static uint64_t flagsEpoch() { return flagsEpoch_; }

protected:
    Collider();
    ~Collider() override { ++populationEpoch_; }
    // The physics learns of every move of the object's transform (Transform::movedWatched).
    void Attached() override { transform()->Watch(); }

private:
    friend class Physics;
    friend class ShapeVector;
    static inline uint64_t populationEpoch_ = 1, shapeEpoch_ = 1, flagsEpoch_ = 1;
    bool enabled_ = true;
    bool isTrigger_ = false;
    uint64_t creationOrder_ = 0;
    // The rigid body found last, good while no parent link changed and no rigid body came or
    // went (the physics step asks for it for every collider, every step).
    mutable Rigidbody* body_ = nullptr;
    mutable uint64_t bodyHierarchyAt_ = 0, bodyBodiesAt_ = 0;
};

// A box given in the object's local units: centre offset and full size.
class BoxCollider final : public Collider {
public:
    ShapeVector center{Vector3(0, 0, 0)};
    ShapeVector size{Vector3(1, 1, 1)};

    BoxCollider() = default;
    BoxCollider(const Vector3& center_, const Vector3& size_, bool trigger = false) : center(center_), size(size_) {
        SetTrigger(trigger);
    }

    // Rotation and lossy scale of the object: exact unless a rotated child sits under a
    // non-uniformly scaled parent (the box then keeps right angles).
    OrientedBox worldBox() const override;

private:
    // The box as last worked out, good while the transform's world version stands and centre
    // and size are what they were: every ray cast asks every collider for it.
    mutable OrientedBox box_;
    mutable Vector3 boxCenter_{0, 0, 0}, boxSize_{0, 0, 0};
    mutable const Transform* boxOf_ = nullptr;
    mutable uint64_t boxAt_ = 0;
};

}  // namespace pl
