// Scene objects, their transforms, components and behaviours.
//
// [SECTION] Component        owned by one scene object
// [SECTION] Transform        local pose, parent and ordered children; world pose on demand
// [SECTION] Behaviour        a component with engine-called hooks and routines
// [SECTION] SceneObject      name, tag, layer, active flag, components
//
// Objects are created through SceneObject::Create (or a template) and owned by the World.
// Destroy() is deferred to the end of the frame; until then the object still answers.
#pragma once

#include <cstdint>
#include <climits>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <typeinfo>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace pl {

class SceneObject;
class Transform;
class Collider;
class World;

// ---------------------------------------------------------------------------------------------
// [SECTION] Component

// The engine's own component families. Each family's constructor sets its bit, so the passes
// that run over every component every frame (the UI walk, trigger delivery) test a bit where a
// dynamic_cast would walk the type tree.
enum class ComponentFamily : uint32_t {
    Behaviour = 1,
    CanvasGroup = 2,
    Graphic = 4,
    Selectable = 8,
    InputField = 16,
    Collider = 32,
};

class Component : public Object {
public:
    bool Is(ComponentFamily f) const { return (families_ & uint32_t(f)) != 0; }

    SceneObject* gameObject() const { return owner_; }
    Transform* transform() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view t) const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

protected:
    Component() = default;
    void JoinFamily(ComponentFamily f) { families_ |= uint32_t(f); }
    // Called once the component is on its object, before AddComponent returns: a component that
    // needs a companion adds it here, so no code ever sees the object without it.
    virtual void Attached() {}

private:
    friend class SceneObject;
    friend class World;
    SceneObject* owner_ = nullptr;
    bool destroyQueued_ = false;
    uint32_t families_ = 0;
};

// ---------------------------------------------------------------------------------------------
// [SECTION] Transform
enum class Space { World, Self };

class Transform final : public Component {
public:
    // Local pose, relative to the parent.
    Vector3 localPosition() const { return localPos_; }
    void SetLocalPosition(const Vector3& p) { Assign(localPos_, p); }
    Quaternion localRotation() const { return localRot_; }
    void SetLocalRotation(const Quaternion& q) { Assign(localRot_, glm::normalize(q)); }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s) { Assign(localScale_, s); }
    Vector3 localEulerAngles() const { return QuatToEuler(localRot_); }
    void SetLocalEulerAngles(const Vector3& e) { Assign(localRot_, EulerToQuat(e)); }

    // World pose.
    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    Vector3 eulerAngles() const { return QuatToEuler(rotation()); }
    void SetEulerAngles(const Vector3& e) { SetRotation(EulerToQuat(e)); }
    Vector3 lossyScale() const;
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
        SetPosition(p);
        SetRotation(q);
    }

    Vector3 forward() const { return rotation() * Vector3(0, 0, 1); }
    Vector3 right() const { return rotation() * Vector3(1, 0, 0); }
    Vector3 up() const { return rotation() * Vector3(0, 1, 0); }
    void SetForward(const Vector3& f) { SetRotation(LookRotation(f)); }

    Matrix4 localToWorldMatrix() const;
    Matrix4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    Vector3 TransformPoint(const Vector3& p) const;        // local point -> world
    Vector3 InverseTransformPoint(const Vector3& p) const;  // world point -> local
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return glm::inverse(rotation()) * d; }
    Vector3 TransformVector(const Vector3& v) const;  // with scale, without translation

    void Translate(const Vector3& d, Space relativeTo = Space::Self);
    void Rotate(const Vector3& eulerDeg, Space relativeTo = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float angleDeg);
    void LookAt(const Vector3& target, const Vector3& up = Vector3(0, 1, 0));

    // Moves on whenever any transform gets another parent or any object's own active flag
    // changes (never 0): what is worked out from the parent chain and the active flags alone
    // stays good while it stands still.
    static uint64_t hierarchyEpoch() { return hierarchyEpoch_; }
    // Moves on whenever the world pose may have changed since a world value was last read
    // (its own local values or parent link, or those of a transform above it): a value worked
    // out from the world pose at one version is good while the version stands.
    uint64_t worldVersion() const { return world_.version; }
    // The watched transforms whose world version moved on since the list was last forgotten,
    // each once, in the order of their first move (a destroyed one leaves nullptr in its place):
    // what is worked out from the world poses of many watched transforms is brought up to date
    // by looking again at these alone. The physics watches the transforms that carry colliders.
    static const std::vector<Transform*>& movedWatched() { return movedWatched_; }
    static void ForgetMovedWatched();
    void Watch() { watched_ = true; }

    // Hierarchy. Children keep their order; index paths walk it.
    Transform* parent() const { return parent_; }
    // worldPositionStays: keep the world pose (true) or keep the local values (false).
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return int(children_.size()); }
    Transform* GetChild(int i) const { return i >= 0 && i < childCount() ? children_[size_t(i)] : nullptr; }
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int i);
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    Transform* root() const;
    bool IsChildOf(const Transform* t) const;  // itself counts
    // Child by name path ("Body/Wheel"), active or not; nullptr if none.
    Transform* Find(std::string_view path) const;

private:
    friend class SceneObject;
    friend class World;
    Transform() = default;

    // The world pose is kept once worked out, until this transform or one above it changes:
    // every local value and every parent link is written through Assign or SetParentLink,
    // which call WorldChanged, and that forgets the kept pose here and in every descendant. So
    // the queries of a stretch in which little moves (every cell's ray cast against every
    // collider, the renderer's matrices) walk no parent chains, and what they return is exactly
    // what walking them would give.
    template <class T> void Assign(T& field, const T& value) {
        const bool changed = std::memcmp(&field, &value, sizeof(T)) != 0;
        field = value;
        if (changed) WorldChanged();
    }
    void SetParentLink(Transform* p) {
        if (p == parent_) return;
        parent_ = p;
        ++hierarchyEpoch_;
        WorldChanged();
    }
    void WorldChanged();
    ~Transform() override;
    static inline uint64_t hierarchyEpoch_ = 1;
    static inline std::vector<Transform*> movedWatched_;
    bool watched_ = false;
    uint32_t movedAt_ = kNotMoved;  // its place in movedWatched_
    static constexpr uint32_t kNotMoved = UINT32_MAX;
    struct WorldPose {
        Matrix4 matrix{1};
        Quaternion rotation{1, 0, 0, 0};
        Vector3 scale{1, 1, 1};
        Vector3 position{0, 0, 0};
        uint64_t version = 1;
        bool matrixKept = false, rotationKept = false, scaleKept = false, positionKept = false;
        // A world value of this transform was read since its last change. Reading one reads
        // the parent's, so a fresh transform has fresh ancestors, and a change that finds a
        // transform stale can stop there: nothing below it holds a kept value either.
        bool fresh = false;
    };
    mutable WorldPose world_;

    Vector3 localPos_{0, 0, 0};
    Quaternion localRot_{1, 0, 0, 0};
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

// ---------------------------------------------------------------------------------------------
// [SECTION] Behaviour
class Behaviour : public Component {
public:
    Behaviour() { JoinFamily(ComponentFamily::Behaviour); }
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Hooks, called by the world (see World.h for when).
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void OnTriggerEnter(Collider*) {}
    virtual void OnTriggerStay(Collider*) {}
    virtual void OnTriggerExit(Collider*) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}

    // Routines run while the object is active; see Routine.h.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    bool awoken() const { return awoken_; }
    bool started() const { return started_; }

private:
    friend class World;
    friend class SceneObject;
    // The hooks of the world's passes (Update, LateUpdate, FixedUpdate, OnGUI; overridden where a
    // class has work for them). Their empty defaults tell the world that the object's class keeps
    // them, and its passes leave that class out from then on. They are private so that nothing
    // but the world's call reaches one: an override cannot call the default, so a default that
    // runs means the class has no override.
    virtual void Update();
    virtual void LateUpdate();
    virtual void FixedUpdate();
    virtual void OnGUI();

    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable delivered and OnDisable not yet
    uint64_t creationOrder_ = 0;
};

// ---------------------------------------------------------------------------------------------
// [SECTION] SceneObject
class SceneObject final : public Object {
public:
    // A new active object at the origin, a root unless a parent is given (local pose kept).
    static SceneObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    // The same from a literal: the string is made here, once, rather than at every call site.
    static SceneObject* Create(const char* name, Transform* parent = nullptr);
    ~SceneObject() override;

    Transform* transform() const { return transform_; }

    std::string tag = "Untagged";
    bool CompareTag(std::string_view t) const { return tag == t; }
    // 0..31, see Layers in Physics.h.
    int layer() const { return layer_; }
    void SetLayer(int l) {
        if (l != layer_) ++layerEpoch_;
        layer_ = l;
    }
    // Moves on whenever any object's layer changes (the physics keeps what it read of layers).
    static uint64_t layerEpoch() { return layerEpoch_; }

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const {
        // Asked for every collider of every ray cast and every behaviour of every pass: the
        // answer is kept until a parent link or an active flag changes anywhere.
        return activeAt_ == Transform::hierarchyEpoch_ ? activeInHierarchy_ : WorkOutActiveInHierarchy();
    }
    void SetActive(bool on);

    template <class T, class... Args> T* AddComponent(Args&&... args);
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // f(T*) for each component GetComponentsInChildren would list, in its order, without making
    // the list (nothing allocated); f must not change the hierarchy or the active flags.
    template <class T, class F> void ForEachComponentInChildren(bool includeInactive, F&& f) const;
    template <class T> T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Deferred to the end of the frame (or after `delay` seconds of scaled time), with the children.
    static void Destroy(SceneObject* obj, float delay = 0);
    static void Destroy(Component* c, float delay = 0);
    // Survives scene loads (applied to the object's root).
    static void DontDestroyOnLoad(SceneObject* obj);
    bool keptAcrossLoads() const;
    bool destroyQueued() const { return destroyQueued_; }

    // First active object with this name (a path "A/B" walks children), or nullptr.
    static SceneObject* Find(std::string_view nameOrPath);
    static std::vector<SceneObject*> FindGameObjectsWithTag(std::string_view tag);

private:
    friend class World;
    friend class Transform;
    explicit SceneObject(std::string name);
    void AttachComponent(Component* c);
    void ActivationChanged(bool nowActive);
    bool WorkOutActiveInHierarchy() const;

    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    int layer_ = 0;
    static inline uint64_t layerEpoch_ = 1;
    bool active_ = true;
    bool keep_ = false;
    bool destroyQueued_ = false;
    // activeInHierarchy as last worked out, good while Transform::hierarchyEpoch stands still.
    mutable bool activeInHierarchy_ = true;
    mutable uint64_t activeAt_ = 0;
};

// ---------------------------------------------------------------------------------------------
// Template bodies.

namespace detail {
// Calls f(T*) for each T at t and below, depth first (inactive objects skipped unless asked);
// f returns false to stop the walk, and then so does this.
template <class T, class F>
bool VisitInChildren(const Transform* t, bool includeInactive, F& f);
template <class T>
void CollectInChildren(const Transform* t, bool includeInactive, std::vector<T*>& out, bool firstOnly);

// dynamic_cast<T*>(c), remembered per dynamic type: the component lookups run over every
// component of many objects every frame, and a failed dynamic_cast walks the type tree with a
// string compare at each step. For one dynamic type the answer (the T inside it, at a fixed
// offset, or none) never changes, so a few recent types are kept per T with their offsets.
template <class T>
T* As(Component* c) {
    if (!c) return nullptr;
    struct Slot {
        const std::type_info* type;
        std::ptrdiff_t offset;  // from the Component to the T inside it; kNone: not a T
    };
    constexpr std::ptrdiff_t kNone = PTRDIFF_MIN;
    constexpr unsigned kSlots = 16;
    static thread_local Slot slots[kSlots];
    static thread_local unsigned next;
    const std::type_info* type = &typeid(*c);
    for (const Slot& s : slots)
        if (s.type == type)
            return s.offset == kNone ? nullptr
                                     : static_cast<T*>(static_cast<void*>(reinterpret_cast<char*>(c) + s.offset));
    T* t = dynamic_cast<T*>(c);
    slots[next++ % kSlots] = {type, t ? reinterpret_cast<char*>(const_cast<std::remove_cv_t<T>*>(t)) - reinterpret_cast<char*>(c) : kNone};
    return t;
}
}  // namespace detail

template <class T, class... Args>
T* SceneObject::AddComponent(Args&&... args) {
    static_assert(!std::is_same_v<T, Transform>, "every object already has a Transform");
    T* c = new T(std::forward<Args>(args)...);
    AttachComponent(c);
    return c;
}

template <class T>
T* SceneObject::GetComponent() const {
    for (const auto& c : components_)
        if (auto* t = detail::As<T>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* t = detail::As<T>(c.get())) out.push_back(t);
    return out;
}

template <class T, class F>
bool detail::VisitInChildren(const Transform* t, bool includeInactive, F& f) {
    const SceneObject* o = t->gameObject();
    if (!includeInactive && !o->activeInHierarchy()) return true;
    for (const auto& c : o->components())
        if (auto* x = detail::As<T>(c.get()))
            if (!f(x)) return false;
    for (Transform* ch : t->children())
        if (!VisitInChildren<T>(ch, includeInactive, f)) return false;
    return true;
}

template <class T>
void detail::CollectInChildren(const Transform* t, bool includeInactive, std::vector<T*>& out, bool firstOnly) {
    auto take = [&](T* x) {
        out.push_back(x);
        return !firstOnly;
    };
    VisitInChildren<T>(t, includeInactive, take);
}

template <class T, class F>
void SceneObject::ForEachComponentInChildren(bool includeInactive, F&& f) const {
    auto each = [&](T* x) {
        f(x);
        return true;
    };
    detail::VisitInChildren<T>(transform_, includeInactive, each);
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    detail::CollectInChildren(transform_, includeInactive, out, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    detail::CollectInChildren(transform_, includeInactive, out, false);
    return out;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}

template <class T> T* Component::GetComponent() const { return owner_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool inc) const { return owner_->GetComponentInChildren<T>(inc); }
template <class T> T* Component::GetComponentInParent() const { return owner_->GetComponentInParent<T>(); }
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool inc) const {
    return owner_->GetComponentsInChildren<T>(inc);
}

inline Transform* Component::transform() const { return owner_->transform(); }
inline bool Behaviour::isActiveAndEnabled() const { return enabled_ && gameObject() && gameObject()->activeInHierarchy(); }
inline const std::string& Component::tag() const { return owner_->tag; }
inline bool Component::CompareTag(std::string_view t) const { return owner_->tag == t; }

}  // namespace pl
