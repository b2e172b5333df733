// Rigid bodies: what the physics step moves, and what groups colliders into one body.
//
// There is no contact response: nothing pushes bodies apart. A game moves its kinematic bodies
// in code and stops them with its own trigger sensors, so the step only integrates velocities (with
// gravity, drag and the freeze constraints) and applies MovePosition / MoveRotation.
#pragma once

#include <cstdint>

#include "engine/core/SceneObject.h"

namespace pl {

// Freeze flags; the values are the ones scene data and helpers use as plain numbers.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return RigidbodyConstraints(int(a) | int(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return RigidbodyConstraints(int(a) & int(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) { return RigidbodyConstraints(~int(a) & 126); }
inline RigidbodyConstraints& operator|=(RigidbodyConstraints& a, RigidbodyConstraints b) { return a = a | b; }
inline RigidbodyConstraints& operator&=(RigidbodyConstraints& a, RigidbodyConstraints b) { return a = a & b; }
// True when every flag of `flags` is set in `c`.
constexpr bool HasFlags(RigidbodyConstraints c, RigidbodyConstraints flags) { return (int(c) & int(flags)) == int(flags); }

class Rigidbody final : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    // Moves on whenever a rigid body is created or destroyed (never 0).
    static uint64_t population() { return population_; }

    Vector3 velocity{0, 0, 0};         // world units per second
    Vector3 angularVelocity{0, 0, 0};  // radians per second about world axes
    float mass = 1;
    float drag = 0;           // velocity damping per second
    float angularDrag = 0.05f;
    bool useGravity = true;
    // Moved only by code (transform, MovePosition, MoveRotation); velocities are not applied.
    bool isKinematic = false;
    // World axes along which the step does not move or turn the body.
    RigidbodyConstraints constraints = RigidbodyConstraints::None;

    // The body's pose is its object's world pose; the setters move it at once.
    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);

    // Moves the body to the pose at the next physics step (the last call before it wins),
    // kinematic or not; freeze constraints do not apply to these explicit moves.
    void MovePosition(const Vector3& p);
    void MoveRotation(const Quaternion& q);

    uint64_t creationOrder() const { return creationOrder_; }

private:
    friend class Physics;
    uint64_t creationOrder_ = 0;
    bool hasMovePosition_ = false;
    bool hasMoveRotation_ = false;
    Vector3 movePosition_{0, 0, 0};
    Quaternion moveRotation_{1, 0, 0, 0};
    static inline uint64_t population_ = 1;
};

}  // namespace pl
