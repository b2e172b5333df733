// The physics world: the step (bodies, then triggers), ray casts, overlap queries, gravity and
// the layer collision matrix. Include this one header for all of engine/physics.
//
// [SECTION] RaycastHit
// [SECTION] Physics
//
// The step, run once per fixed step (World frame stage 4, after the per-step hooks):
//   1. rigid bodies of active objects, in creation order: a pending MovePosition/MoveRotation
//      is applied; a non-kinematic body gains gravity (when useGravity), loses drag, has its
//      frozen axes zeroed and moves by its velocity. There is no contact response.
//   2. trigger pairs: every two colliders that are enabled, on objects active in the hierarchy,
//      at least one a trigger, not under the same rigid body, on layers the matrix lets meet,
//      whose world boxes overlap. Static colliders need no rigid body to meet.
//   3. events, exits first, then enters and stays, each in pair order (the colliders' creation
//      order): a pair new this step gets OnTriggerEnter, one that overlapped at the last step
//      too gets OnTriggerStay, one that no longer qualifies gets OnTriggerExit - also when a
//      side was disabled or its object deactivated. A pair with a destroyed side is dropped
//      without calls: there is no collider left to hand over as `other`.
// Each event goes to both sides; a side's event reaches the enabled behaviours (of active
// objects, awoken) on the collider's own object and, if different, on its rigid body's
// object, with the other side's collider as the argument.
#pragma once

#include <limits>
#include <vector>

#include "engine/core/Camera.h"  // Ray
#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"

namespace pl {

// ---------------------------------------------------------------------------------------------
// [SECTION] RaycastHit
// The pointers are valid for the frame in which the cast was made.
struct RaycastHit {
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};  // outward normal of the face the ray entered through
    float distance = 0;       // from the ray's origin
    Collider* collider = nullptr;
    Transform* transform = nullptr;  // the hit collider's own transform (not its rigid body's)
    Rigidbody* rigidbody = nullptr;  // the collider's attached rigid body, if any
};

// ---------------------------------------------------------------------------------------------
// [SECTION] Physics
class Physics {
public:
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr int AllLayers = ~0;
    static constexpr int IgnoreRaycastLayer = 1 << Layers::IgnoreRaycast;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;

    // Read and written freely; applied to bodies with useGravity at every step.
    static inline Vector3 gravity{0.0f, -9.81f, 0.0f};

    // Hooks Step into the world's frame (World::physicsStep).
    static void Install();
    // One physics step of Time::fixedDeltaTime(); see the order above. Tests may call it alone.
    static void Step();

    // Collision matrix: layers set to ignore each other never form a trigger pair.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    // Nearest collider the ray enters within maxDistance. Colliders containing the origin are
    // skipped; triggers are hit unless hitTriggers is false; disabled colliders, inactive
    // objects and layers outside the mask are skipped. Equal distances go to the collider
    // created first. A zero direction hits nothing.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = Infinity, int layerMask = DefaultRaycastLayers, bool hitTriggers = true);
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers, bool hitTriggers = true);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers, bool hitTriggers = true);
    static bool Raycast(const Ray& ray, float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                        bool hitTriggers = true);
    // Every hit of the same cast, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                              float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                                              bool hitTriggers = true);
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Infinity,
                                              int layerMask = DefaultRaycastLayers, bool hitTriggers = true);

    // Colliders (enabled, active, in the mask) overlapping the box or sphere, in creation order.
    static std::vector<Collider*> OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                             const Quaternion& orientation = Quaternion(1, 0, 0, 0),
                                             int layerMask = AllLayers, bool hitTriggers = true);
    static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, int layerMask = AllLayers,
                                                bool hitTriggers = true);

    // Trigger pairs that overlapped at the last step (diagnostics and tests).
    static size_t triggerPairCount();

    // Default gravity, collision matrix and layer names, and no remembered pairs (for tests).
    static void ResetToDefaults();

private:
    friend class Collider;
    friend class Rigidbody;
    static void Register(Collider* c);
    static void Register(Rigidbody* b);
    static void Integrate(Rigidbody& rb, float dt);
};

}  // namespace pl
