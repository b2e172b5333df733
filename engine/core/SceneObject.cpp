/*
 * Implements the transform tree, behaviour switching and scene objects. Transforms store local
 * values and work out world values on demand, caching them until WorldChanged clears the caches
 * down the subtree. Activity also follows the tree: an object is active only if its own flag and
 * its ancestors' flags are on, so both SetActive and SetParent compare the state before and after
 * and pass a difference to ActivationChanged. Registration, activation, routines and queued
 * destruction go through World.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace pl {

// ---------------------------------------------------------------------------------------------
// Transform

void Transform::WorldChanged() {
    // A cached world value in a child also marks its ancestors fresh, because computing it reads
    // theirs. A transform that isn't fresh therefore has no fresh descendants, and the walk can
    // stop here. Repeated moves between reads cost one check.
    if (!world_.fresh) return;
    world_.fresh = false;
    world_.matrixKept = world_.rotationKept = world_.scaleKept = world_.positionKept = false;
    ++world_.version;
    // movedAt_ is this transform's index in movedWatched_, so it is listed once however often it
    // moves before the list is cleared.
    if (watched_ && movedAt_ == kNotMoved) {
        movedAt_ = uint32_t(movedWatched_.size());
        movedWatched_.push_back(this);
    }
    for (Transform* c : children_) c->WorldChanged();
}

Transform::~Transform() {
    // Blanks the entry instead of erasing it, since erasing would shift the indices that other
    // transforms hold in movedAt_.
    if (movedAt_ != kNotMoved) movedWatched_[movedAt_] = nullptr;
}

void Transform::ForgetMovedWatched() {
    for (Transform* t : movedWatched_)
        if (t) t->movedAt_ = kNotMoved;
    movedWatched_.clear();
}

Matrix4 Transform::localToWorldMatrix() const {
    if (world_.matrixKept) return world_.matrix;
    // Applied right to left: scale, then rotation, then translation, then the parent's matrix.
    Matrix4 m = glm::translate(Matrix4(1), localPos_) * glm::mat4_cast(localRot_) * glm::scale(Matrix4(1), localScale_);
    if (parent_) m = parent_->localToWorldMatrix() * m;
    world_.matrix = m;
    // Setting fresh with the kept flag is essential: without it WorldChanged would return early
    // and leave this cache stale.
    world_.matrixKept = world_.fresh = true;
    return m;
}

Vector3 Transform::position() const {
    // A root's local position is its world position, so nothing is cached and fresh stays as it
    // was.
    if (!parent_) return localPos_;
    if (world_.positionKept) return world_.position;
    const Vector3 p = parent_->TransformPoint(localPos_);
    world_.position = p;
    world_.positionKept = world_.fresh = true;
    return p;
}

void Transform::SetPosition(const Vector3& p) { Assign(localPos_, parent_ ? parent_->InverseTransformPoint(p) : p); }

Quaternion Transform::rotation() const {
    if (world_.rotationKept) return world_.rotation;
    const Quaternion q = parent_ ? parent_->rotation() * localRot_ : localRot_;
    world_.rotation = q;
    world_.rotationKept = world_.fresh = true;
    return q;
}

void Transform::SetRotation(const Quaternion& q) {
    // Solves parent * local = q for local. Normalizing keeps rounding errors from building up over
    // repeated sets.
    Assign(localRot_, glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q));
}

Vector3 Transform::lossyScale() const {
    if (world_.scaleKept) return world_.scale;
    // Multiplies scales axis by axis and ignores rotation, so under a rotated, unevenly scaled
    // parent it only approximates the real world scale.
    const Vector3 s = parent_ ? parent_->lossyScale() * localScale_ : localScale_;
    world_.scale = s;
    world_.scaleKept = world_.fresh = true;
    return s;
}

Vector3 Transform::TransformPoint(const Vector3& p) const { return Vector3(localToWorldMatrix() * Vector4(p, 1)); }

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return Vector3(glm::inverse(localToWorldMatrix()) * Vector4(p, 1));
}

// With w = 0 the translation drops out, while rotation and scale still apply.
Vector3 Transform::TransformVector(const Vector3& v) const { return Vector3(localToWorldMatrix() * Vector4(v, 0)); }

void Transform::Translate(const Vector3& d, Space relativeTo) {
    // Self turns the offset by the world rotation but doesn't scale it: moving 1 forward covers
    // one world unit at any scale.
    SetPosition(position() + (relativeTo == Space::Self ? rotation() * d : d));
}

void Transform::Rotate(const Vector3& eulerDeg, Space relativeTo) {
    const Quaternion q = EulerToQuat(eulerDeg);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (relativeTo == Space::Self)
        SetLocalRotation(localRot_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angleDeg) {
    if (glm::length(axis) < 1e-9f) return;
    const Quaternion q = glm::angleAxis(glm::radians(angleDeg), glm::normalize(axis));
    // Swings the position about the point, then turns the object by the same angle. With the point
    // at the origin, 90 degrees about +y takes (1, 0, 0) to (0, 0, -1).
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& upHint) {
    const Vector3 d = target - position();
    // A target at the object's own position gives no direction, so the rotation is left alone.
    if (glm::length(d) > 1e-7f) SetRotation(LookRotation(d, upHint));
}

// A null `p` makes this a root. With worldPositionStays false the local values are kept, so the
// object may jump in the world.
void Transform::SetParent(Transform* p, bool worldPositionStays) {
    if (p == parent_) return;
    // IsChildOf counts the transform itself, so this refuses self-parenting as well as cycles,
    // which would make the upward walks endless.
    if (p && p->IsChildOf(this)) {
        Log::Error("SetParent: '" + gameObject()->name + "' cannot become a child of its own descendant");
        return;
    }
    // Activity and world pose must be read before the link changes, as they depend on the old
    // parent.
    const bool wasActive = gameObject()->activeInHierarchy();
    const Vector3 wp = position();
    const Quaternion wr = rotation();
    const Vector3 ws = lossyScale();
    if (parent_) {
        auto& c = parent_->children_;
        c.erase(std::remove(c.begin(), c.end(), this), c.end());
    }
    SetParentLink(p);
    if (p) p->children_.push_back(this);
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        const Vector3 ps = p ? p->lossyScale() : Vector3(1);
        Vector3 ls = localScale_;
        // Divides out the new parent's scale: world 6 under a parent of 2 gives local 3. On an
        // axis where the parent's scale is about zero, the world value is used as the local one.
        for (int i = 0; i < 3; ++i) ls[i] = std::abs(ps[i]) > 1e-12f ? ws[i] / ps[i] : ws[i];
        Assign(localScale_, ls);
    }
    const bool nowActive = gameObject()->activeInHierarchy();
    if (wasActive != nowActive) gameObject()->ActivationChanged(nowActive);
}

int Transform::GetSiblingIndex() const {
    // Roots have no shared child list, so their index is the number of roots before them in the
    // world's object order. With A, A's child and B in that order, B gets 1.
    if (!parent_) {
        int i = 0;
        for (SceneObject* o : World::Get().objects()) {
            if (o->transform() == this) return i;
            if (!o->transform()->parent_) ++i;
        }
        return 0;
    }
    const auto& c = parent_->children_;
    return int(std::find(c.begin(), c.end(), this) - c.begin());
}

void Transform::SetSiblingIndex(int i) {
    if (!parent_) return;
    auto& c = parent_->children_;
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
    // Clamped after the removal, so the largest index means last: with four children, 9 becomes 3.
    i = std::clamp(i, 0, int(c.size()));
    c.insert(c.begin() + i, this);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* t) const {
    for (const Transform* x = this; x; x = x->parent_)
        if (x == t) return true;
    return false;
}

// Walks one name per level, taking the first child that matches and never backtracking to a later
// sibling of the same name. An empty path returns this transform; inactive children are matched
// too.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* ch : cur->children_)
            if (ch->gameObject()->name == part) {
                next = ch;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

// ---------------------------------------------------------------------------------------------
// Behaviour

Behaviour::~Behaviour() = default;


void Behaviour::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Under an inactive object only the flag changes; ActivationChanged reports the behaviour when
    // the object's activity next changes.
    if (!gameObject()->activeInHierarchy()) return;
    World& w = World::Get();
    if (on)
        w.Activated(this);
    else
        w.Deactivated(this);
}

RoutineId Behaviour::StartRoutine(Routine routine) { return World::Get().StartRoutine(this, std::move(routine)); }
void Behaviour::StopRoutine(RoutineId id) { World::Get().StopRoutine(id.value); }
void Behaviour::StopAllRoutines() { World::Get().StopRoutinesOf(this); }

// ---------------------------------------------------------------------------------------------
// SceneObject

SceneObject::SceneObject(std::string n) {
    name = std::move(n);
    transform_ = new Transform();
    transform_->owner_ = this;
    // components_ owns the transform and holds it first; transform_ is a plain pointer to it.
    components_.emplace_back(transform_);
}

SceneObject::~SceneObject() {
    // Components go in reverse order of creation, the transform last.
    while (!components_.empty()) components_.pop_back();
}

SceneObject* SceneObject::Create(std::string name, Transform* parent) {
    auto* o = new SceneObject(std::move(name));
    World::Get().AddObject(o);
    // The object joins the world before it is parented, and keeps its local values under the
    // parent. An inactive parent makes SetParent report the deactivation.
    if (parent) o->transform_->SetParent(parent, false);
    return o;
}

SceneObject* SceneObject::Create(const char* name, Transform* parent) { return Create(std::string(name), parent); }

// Recurses through the parent and stores the epoch beside the answer, so that the result can be
// told apart from one worked out before a later hierarchy change.
bool SceneObject::WorkOutActiveInHierarchy() const {
    const uint64_t epoch = Transform::hierarchyEpoch_;
    const Transform* p = transform_->parent();
    activeInHierarchy_ = active_ && (!p || p->gameObject()->activeInHierarchy());
    activeAt_ = epoch;
    return activeInHierarchy_;
}

void SceneObject::SetActive(bool on) {
    if (active_ == on) return;
    const bool was = activeInHierarchy();
    // Moves the epoch on so that cached activity, here and in descendants, counts as outdated
    // before `now` is read.
    ++Transform::hierarchyEpoch_;
    active_ = on;
    const bool now = activeInHierarchy();
    if (was != now) ActivationChanged(now);
}

void SceneObject::ActivationChanged(bool nowActive) {
    World& w = World::Get();
    // Indexes and rereads the size because a hook may attach components, which can reallocate the
    // vector.
    for (size_t i = 0; i < components_.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(components_[i].get());
        if (!b) continue;
        if (nowActive) {
            w.Activated(b);
        } else {
            w.Deactivated(b);
            w.StopRoutinesOf(b);
        }
    }
    // Hooks may re-parent; walk a copy.
    const std::vector<Transform*> kids = transform_->children();
    // A child switched off by its own flag was inactive before and stays so, hence its subtree is
    // skipped. One that a hook moved elsewhere is skipped too.
    for (Transform* ch : kids)
        if (ch->gameObject()->active_ && ch->parent() == transform_) ch->gameObject()->ActivationChanged(nowActive);
}

// Takes ownership of `c`. The owner is set and the behaviour registered before Attached runs, so
// that hook can already reach its object.
void SceneObject::AttachComponent(Component* c) {
    c->owner_ = this;
    components_.emplace_back(c);
    if (auto* b = dynamic_cast<Behaviour*>(c)) World::Get().RegisterBehaviour(b);
    c->Attached();
}

void SceneObject::Destroy(SceneObject* obj, float delay) {
    if (obj) World::Get().QueueDestroy(obj, delay);
}

void SceneObject::Destroy(Component* c, float delay) {
    if (!c) return;
    if (dynamic_cast<Transform*>(c)) {
        Log::Error("Destroying a Transform is not allowed; destroy its object instead");
        return;
    }
    World::Get().QueueDestroy(c, delay);
}

void SceneObject::DontDestroyOnLoad(SceneObject* obj) {
    // The flag goes on the root, so the whole tree is kept. keptAcrossLoads asks the current root,
    // so a child moved under another root follows that root's flag.
    if (obj) obj->transform_->root()->gameObject()->keep_ = true;
}

bool SceneObject::keptAcrossLoads() const { return transform_->root()->gameObject()->keep_; }

// A plain name matches an active object at any depth; a path such as "Door/Handle" must start at a
// root. If one root named Door lacks an active Handle, the search goes on to the next.
SceneObject* SceneObject::Find(std::string_view path) {
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (SceneObject* o : World::Get().objects()) {
        if (o->name != first || !o->activeInHierarchy()) continue;
        if (slash == std::string_view::npos) return o;
        if (o->transform_->parent()) continue;  // a path starts at a root
        if (Transform* t = o->transform_->Find(path.substr(slash + 1)))
            if (t->gameObject()->activeInHierarchy()) return t->gameObject();
    }
    return nullptr;
}

std::vector<SceneObject*> SceneObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<SceneObject*> out;
    for (SceneObject* o : World::Get().objects())
        if (o->tag == tag && o->activeInHierarchy()) out.push_back(o);
    return out;
}

}  // namespace pl
