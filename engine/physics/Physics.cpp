#include "engine/physics/Physics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace pl {

namespace {

// A collider that may take part in this step, with its shape computed once.
struct Live {
    Ref<Collider> ref;
    uint64_t order;
    OrientedBox box;
    Vector3 min, max;
    const Rigidbody* body;
    int layer;
    bool trigger;
};

// Two colliders overlapping at a step, the one created first in `a`. Kept sorted by order.
struct Pair {
    uint64_t a, b;
    Ref<Collider> ca, cb;
};

enum class EventKind { Enter, Stay, Exit };

struct Event {
    Ref<Collider> a, b;
    EventKind kind;
};

using Matrix = std::array<uint32_t, Layers::Count>;  // bit j of row i: layers i and j ignore each other

Matrix DefaultMatrix() { return Matrix{}; }  // every pair of layers meets

// Everything the step keeps between calls. The vectors are cleared, never freed, so a steady
// scene allocates nothing per step.
struct State {
    std::vector<Ref<Collider>> colliders;  // creation order
    std::vector<Ref<Rigidbody>> bodies;    // creation order
    uint64_t nextOrder = 1;
    Matrix ignore = DefaultMatrix();

    std::vector<Live> live;
    std::vector<Pair> pairs, current;
    std::vector<Event> exits, events;
    std::vector<Ref<Behaviour>> targets;
};

State& S() {
    static State s;
    return s;
}

bool ValidLayer(int l) { return l >= 0 && l < Layers::Count; }

bool Ignored(const Matrix& m, int a, int b) {
    if (!ValidLayer(a) || !ValidLayer(b)) return false;
    return (m[size_t(a)] >> b & 1u) != 0;
}

bool Before(const Pair& x, const Pair& y) { return x.a != y.a ? x.a < y.a : x.b < y.b; }

// Freeze flags 2, 4, 8 are position x, y, z; 16, 32, 64 rotation x, y, z.
void ZeroFrozen(Vector3& v, RigidbodyConstraints c, int firstFlag) {
    for (int i = 0; i < 3; ++i)
        if (int(c) & (firstFlag << i)) v[i] = 0;
}

// ---------------------------------------------------------------------------------------------
// Events

const char* HookName(EventKind k) {
    switch (k) {
        case EventKind::Enter: return "OnTriggerEnter";
        case EventKind::Stay: return "OnTriggerStay";
        case EventKind::Exit: return "OnTriggerExit";
    }
    return "";
}

void Collect(const SceneObject* o, std::vector<Ref<Behaviour>>& out) {
    for (const auto& c : o->components())
        if (c->Is(ComponentFamily::Behaviour)) out.emplace_back(static_cast<Behaviour*>(c.get()));
}

// One side of an event: the behaviours on `self`'s object and on its rigid body's object.
void DeliverSide(Collider* self, Collider* other, EventKind kind) {
    State& s = S();
    SceneObject* o = self->gameObject();
    if (!o) return;
    s.targets.clear();
    Collect(o, s.targets);
    if (const Rigidbody* rb = self->attachedRigidbody())
        if (rb->gameObject() != o) Collect(rb->gameObject(), s.targets);
    const Ref<Collider> otherRef(other);
    // Indexed: a hook may add components, but this list is ours.
    for (size_t i = 0; i < s.targets.size(); ++i) {
        Behaviour* b = s.targets[i].Get();
        Collider* x = otherRef.Get();
        if (!b || !x) continue;
        if (!b->awoken() || !b->isActiveAndEnabled()) continue;
        // A game error in one hook is logged and the step goes on, as for every other hook.
        try {
            switch (kind) {
                case EventKind::Enter: b->OnTriggerEnter(x); break;
                case EventKind::Stay: b->OnTriggerStay(x); break;
                case EventKind::Exit: b->OnTriggerExit(x); break;
            }
        } catch (const std::exception& e) {
            Log::Exception(std::string(HookName(kind)) + " of '" + b->gameObject()->name + "': " + e.what());
        } catch (...) {
            Log::Exception(std::string(HookName(kind)) + " of '" + b->gameObject()->name + "': unknown exception");
        }
    }
}

void Deliver(const Event& e) {
    Collider* a = e.a.Get();
    Collider* b = e.b.Get();
    if (!a || !b) return;
    DeliverSide(a, b, e.kind);
    a = e.a.Get();
    b = e.b.Get();
    if (!a || !b) return;
    DeliverSide(b, a, e.kind);
}

// ---------------------------------------------------------------------------------------------
// Queries

bool Queryable(const Collider* c, int layerMask, bool hitTriggers) {
    return c->isActiveAndEnabled() && (hitTriggers || !c->isTrigger) &&
           LayerMask::Contains(layerMask, c->gameObject()->layer);
}

// True when the ray (unit direction) surely misses the box: it passes its bounding sphere by,
// or the sphere lies wholly behind the origin. Every cell casts a ray each frame against every
// collider, and most are far off the line, so this cheap test keeps most from the slab test.
// The sphere is widened well past rounding, so a box the slab test would enter is never
// skipped: the casts find exactly what they found without it.
inline bool MissesBoundingSphere(const OrientedBox& box, const Vector3& origin, const Vector3& dir) {
    const Vector3 rel = box.center - origin;
    const float r2 = glm::dot(box.half, box.half);
    const float slack = 1e-3f * (r2 + glm::dot(rel, rel)) + 1e-4f;
    const float along = glm::dot(rel, dir);
    if (along < 0 && along * along > r2 + slack) return true;  // behind the origin
    const Vector3 side = glm::cross(rel, dir);
    return glm::dot(side, side) > r2 + slack;  // the line passes the sphere by
}

// Calls f(collider, t, normal) for every collider the ray enters within maxDistance.
template <class F>
void CastRay(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask, bool hitTriggers,
             Vector3& dir, F&& f) {
    const float len = glm::length(direction);
    if (!(len > 1e-12f) || !(maxDistance >= 0)) return;
    dir = direction / len;
    for (const Ref<Collider>& r : S().colliders) {
        Collider* c = r.Get();
        if (!c) continue;
        // The shape first: it is kept in the collider, and most colliders are far off the ray.
        const OrientedBox box = c->worldBox();
        if (MissesBoundingSphere(box, origin, dir) || !Queryable(c, layerMask, hitTriggers)) continue;
        float t;
        Vector3 n;
        if (RayEnters(box, origin, dir, t, n) && t <= maxDistance) f(c, t, n);
    }
}

void FillHit(RaycastHit& hit, Collider* c, const Vector3& origin, const Vector3& dir, float t, const Vector3& n) {
    hit.point = origin + dir * t;
    hit.normal = n;
    hit.distance = t;
    hit.collider = c;
    hit.transform = c->transform();
    hit.rigidbody = c->attachedRigidbody();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Registration and settings

void Physics::Register(Collider* c) {
    State& s = S();
    c->creationOrder_ = s.nextOrder++;
    s.colliders.emplace_back(c);
}

void Physics::Register(Rigidbody* b) {
    State& s = S();
    b->creationOrder_ = s.nextOrder++;
    s.bodies.emplace_back(b);
}

void Physics::Install() {
    World::Get().physicsStep = [] { Physics::Step(); };
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (!ValidLayer(layer1) || !ValidLayer(layer2)) {
        Log::Error("IgnoreLayerCollision: layer numbers must be within 0..31 (got " + std::to_string(layer1) + ", " +
                   std::to_string(layer2) + ")");
        return;
    }
    Matrix& m = S().ignore;
    if (ignore) {
        m[size_t(layer1)] |= 1u << layer2;
        m[size_t(layer2)] |= 1u << layer1;
    } else {
        m[size_t(layer1)] &= ~(1u << layer2);
        m[size_t(layer2)] &= ~(1u << layer1);
    }
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) { return Ignored(S().ignore, layer1, layer2); }

size_t Physics::triggerPairCount() { return S().pairs.size(); }

void Physics::ResetToDefaults() {
    State& s = S();
    gravity = Vector3(0.0f, -9.81f, 0.0f);
    s.ignore = DefaultMatrix();
    s.pairs.clear();
    Layers::ResetToDefaults();
}

// ---------------------------------------------------------------------------------------------
// Bodies

// Velocity first (gravity, drag, frozen axes), then the move; an explicit MovePosition or
// MoveRotation replaces the velocity move of this step.
void Physics::Integrate(Rigidbody& rb, float dt) {
    Transform* t = rb.transform();
    const bool moved = rb.hasMovePosition_;
    const bool turned = rb.hasMoveRotation_;
    if (!rb.isKinematic) {
        Vector3 v = rb.velocity;
        if (rb.useGravity) v += gravity * dt;
        if (rb.drag > 0) v *= 1.0f / (1.0f + rb.drag * dt);
        ZeroFrozen(v, rb.constraints, int(RigidbodyConstraints::FreezePositionX));
        rb.velocity = v;
        Vector3 w = rb.angularVelocity;
        if (rb.angularDrag > 0) w *= 1.0f / (1.0f + rb.angularDrag * dt);
        ZeroFrozen(w, rb.constraints, int(RigidbodyConstraints::FreezeRotationX));
        rb.angularVelocity = w;
        // A frozen axis has zero velocity, so the world position keeps that coordinate exactly.
        if (!moved && v != Vector3(0)) t->SetPosition(t->position() + v * dt);
        const float speed = glm::length(w);
        if (!turned && speed > 1e-9f) t->SetRotation(glm::angleAxis(speed * dt, w / speed) * t->rotation());
    }
    if (moved) {
        t->SetPosition(rb.movePosition_);
        rb.hasMovePosition_ = false;
    }
    if (turned) {
        t->SetRotation(rb.moveRotation_);
        rb.hasMoveRotation_ = false;
    }
}

// ---------------------------------------------------------------------------------------------
// The step

void Physics::Step() {
    State& s = S();
    const float dt = Time::fixedDeltaTime();

    // 1. bodies
    std::erase_if(s.bodies, [](const Ref<Rigidbody>& r) { return !r; });
    for (const Ref<Rigidbody>& r : s.bodies) {
        Rigidbody* b = r.Get();
        if (b && b->gameObject() && b->gameObject()->activeInHierarchy()) Integrate(*b, dt);
    }

    // 2. pairs overlapping now, found in creation order and so already sorted
    std::erase_if(s.colliders, [](const Ref<Collider>& r) { return !r; });
    s.live.clear();
    for (const Ref<Collider>& r : s.colliders) {
        Collider* c = r.Get();
        if (!c || !c->isActiveAndEnabled()) continue;
        Live l{r, c->creationOrder(), c->worldBox(), {}, {}, c->attachedRigidbody(), c->gameObject()->layer,
               c->isTrigger};
        l.box.Bounds(l.min, l.max);
        s.live.push_back(l);
    }
    s.current.clear();
    for (size_t i = 0; i < s.live.size(); ++i) {
        const Live& a = s.live[i];
        for (size_t j = i + 1; j < s.live.size(); ++j) {
            const Live& b = s.live[j];
            if (!a.trigger && !b.trigger) continue;
            if (a.body && a.body == b.body) continue;
            if (Ignored(s.ignore, a.layer, b.layer)) continue;
            if (glm::any(glm::lessThan(a.max, b.min)) || glm::any(glm::lessThan(b.max, a.min))) continue;
            if (!Overlaps(a.box, b.box)) continue;
            s.current.push_back({a.order, b.order, a.ref, b.ref});
        }
    }

    // 3. compare with the last step's pairs; both lists are sorted, so one merge pass does it
    s.exits.clear();
    s.events.clear();
    size_t p = 0;
    for (const Pair& now : s.current) {
        for (; p < s.pairs.size() && Before(s.pairs[p], now); ++p)
            if (s.pairs[p].ca && s.pairs[p].cb) s.exits.push_back({s.pairs[p].ca, s.pairs[p].cb, EventKind::Exit});
        const bool stays = p < s.pairs.size() && !Before(now, s.pairs[p]);
        if (stays) ++p;
        s.events.push_back({now.ca, now.cb, stays ? EventKind::Stay : EventKind::Enter});
    }
    for (; p < s.pairs.size(); ++p)
        if (s.pairs[p].ca && s.pairs[p].cb) s.exits.push_back({s.pairs[p].ca, s.pairs[p].cb, EventKind::Exit});
    s.pairs.swap(s.current);

    // Exits first: a handler that clears a flag on exit and sets it on enter ends with the
    // newest contact when one collider leaves another and meets a third in the same step.
    for (const Event& e : s.exits) Deliver(e);
    for (const Event& e : s.events) Deliver(e);
}

// ---------------------------------------------------------------------------------------------
// Ray casts and overlaps

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, bool hitTriggers) {
    Collider* best = nullptr;
    float bestT = 0;
    Vector3 bestN(0), dir(0);
    CastRay(origin, direction, maxDistance, layerMask, hitTriggers, dir, [&](Collider* c, float t, const Vector3& n) {
        if (best && t >= bestT) return;  // ties keep the collider created first
        best = c;
        bestT = t;
        bestN = n;
    });
    if (!best) return false;
    FillHit(hit, best, origin, dir, bestT, bestN);
    return true;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      bool hitTriggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, hitTriggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, bool hitTriggers) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, hitTriggers);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, bool hitTriggers) {
    return Raycast(ray.origin, ray.direction, maxDistance, layerMask, hitTriggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            int layerMask, bool hitTriggers) {
    std::vector<RaycastHit> hits;
    Vector3 dir(0);
    CastRay(origin, direction, maxDistance, layerMask, hitTriggers, dir, [&](Collider* c, float t, const Vector3& n) {
        RaycastHit h;
        FillHit(h, c, origin, dir, t, n);
        hits.push_back(h);
    });
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask, bool hitTriggers) {
    return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, hitTriggers);
}

std::vector<Collider*> Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                           const Quaternion& orientation, int layerMask, bool hitTriggers) {
    OrientedBox q;
    q.center = center;
    const Quaternion o = glm::normalize(orientation);
    q.axis[0] = o * Vector3(1, 0, 0);
    q.axis[1] = o * Vector3(0, 1, 0);
    q.axis[2] = o * Vector3(0, 0, 1);
    q.half = glm::abs(halfExtents);
    std::vector<Collider*> out;
    for (const Ref<Collider>& r : S().colliders)
        if (Collider* c = r.Get())
            if (Queryable(c, layerMask, hitTriggers) && Overlaps(q, c->worldBox())) out.push_back(c);
    return out;
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask, bool hitTriggers) {
    std::vector<Collider*> out;
    for (const Ref<Collider>& r : S().colliders)
        if (Collider* c = r.Get())
            if (Queryable(c, layerMask, hitTriggers) && OverlapsSphere(c->worldBox(), center, radius)) out.push_back(c);
    return out;
}

}  // namespace pl
