// ExtensionSceneObject, ExtensionComponent, ExtensionCollision, ExtensionCollision2D: the
// chainable helpers on anything that carries a scene object.
//
// Naming scheme. C#'s extension method `go.ChildGo("1/0")` becomes a free function in the
// namespace named after its static class, with the extended value first:
//     ExtensionSceneObject::ChildGo(go, "1/0")
// (or, after `using namespace pl::ExtensionSceneObject;`, plain ChildGo(go, "1/0")).
// The four families are one implementation: every helper is a template over a Carrier, which
// is a SceneObject*, a pointer to any Component (behaviour, transform, collider …), a Ref of
// either, or a Collision / Collision2D record; the helper works on the carried object (a
// component's own object, a collision's other object). ExtensionComponent, ExtensionCollision
// and ExtensionCollision2D are namespace aliases of ExtensionSceneObject.
//
// Results: finders return nullptr (or an empty list) when nothing is found; setters return the
// carrier they were given, so calls chain. Inputs are not checked beyond what keeps the
// program sound: a missing carrier throws MissingReference, a child index, path step or
// sibling index that does not exist throws std::out_of_range, an ancestor above the root, a
// missing renderer or rigid body throws MissingReference.
//
// Child paths (ChildPath): a list of child indices followed downwards, given as integers
// ({1, 0}, a std::vector<int>) or as a text in which every maximal run of decimal digits is one
// index ("1/0", "1 0" and "1,0" are all [1, 0]); an empty path is the object itself. A `parent`
// count n means the ancestor n + 1 levels up (0: the direct parent); a `sibling` index i means
// child i of the direct parent.
//
// [SECTION] carriers      Carrier, MissingReference, ChildPath
// [SECTION] components    Gc, Gcic, Gcip, Gcs, Gcsic, Gcsip, Gca, Contains, Rb
// [SECTION] hierarchy     Parent, Sibling, Child, ParentChild, Childs, Find, SibIdx, DestroyChilds …
// [SECTION] activation    Active, Hide, Show (and their Sibling/Parent/Child/ParentChild forms), Enabled, Tag
// [SECTION] transform     TfDir … TfTra; the property codes Tp, Tlp, Tls, Te, Tle; Tr, Tlr, Ts
// [SECTION] materials     RenMat, RenMats, RenMatCol, MatLis, MatLisTransparent, UiCol
// [SECTION] rigid body    RbConstraints, RbFreezeAll … RbNoG
#pragma once

#include <initializer_list>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "Scripts/Other/Extentions/CollisionRecord.h"
#include "Scripts/Other/Extentions/ExtensionRigidbody.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"

namespace pl {

// ---------------------------------------------------------------------------------------------
// [SECTION] carriers

// A reference that should lead to an object (or a component it needs) leads nowhere.
class MissingReference : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// A child path: indices followed downwards from an object.
class ChildPath {
public:
    ChildPath() = default;
    ChildPath(std::initializer_list<int> steps) : steps_(steps) {}
    ChildPath(std::vector<int> steps) : steps_(std::move(steps)) {}
    ChildPath(std::span<const int> steps) : steps_(steps.begin(), steps.end()) {}
    // Every maximal run of decimal digits is one index; anything else separates.
    ChildPath(std::string_view text);
    ChildPath(const char* text) : ChildPath(std::string_view(text ? text : "")) {}
    ChildPath(const std::string& text) : ChildPath(std::string_view(text)) {}

    const std::vector<int>& steps() const { return steps_; }

private:
    std::vector<int> steps_;
};

namespace ExtensionSceneObject {

namespace detail {
inline SceneObject* Carried(const SceneObject* o) { return const_cast<SceneObject*>(o); }
inline SceneObject* Carried(const Component* c) { return c ? c->gameObject() : nullptr; }
inline SceneObject* Carried(const Collision& c) { return c.gameObject(); }
inline SceneObject* Carried(const Collision2D& c) { return c.gameObject(); }
template <class T>
SceneObject* Carried(const Ref<T>& r) { return Carried(r.Get()); }
}  // namespace detail

// Anything the helpers accept: it leads to a scene object (or to none).
template <class T>
concept Carrier = requires(const T& t) {
    { detail::Carried(t) } -> std::same_as<SceneObject*>;
};

namespace detail {
// The carried object; MissingReference when there is none.
SceneObject* Need(SceneObject* o);
template <Carrier O>
SceneObject* GoOf(const O& o) { return Need(Carried(o)); }
template <Carrier O>
Transform* TfOf(const O& o) { return GoOf(o)->transform(); }

// The component T of a transform's object (the transform itself for T = Transform); null for none.
template <class T>
T* Pick(Transform* t) {
    if constexpr (std::is_same_v<T, Transform>)
        return t;
    else if constexpr (std::is_same_v<T, SceneObject>)
        return t ? t->gameObject() : nullptr;
    else
        return t ? t->gameObject()->template GetComponent<T>() : nullptr;
}

// The ancestor parent + 1 levels up.
Transform* Ancestor(Transform* t, int parent);
// Child `sibling` of the direct parent.
Transform* SiblingOf(Transform* t, int sibling);
// The descendant reached by the path.
Transform* Walk(Transform* t, const ChildPath& path);
std::vector<Transform*> Children(Transform* t);
// Destroys the objects of list[sta … end − 1] (a negative end: through the last).
void DestroyRange(const std::vector<SceneObject*>& list, int sta, int end);
}  // namespace detail

// ---------------------------------------------------------------------------------------------
// [SECTION] components

// The object's own component T.
template <class T, Carrier O>
T* Gc(const O& o) { return detail::GoOf(o)->template GetComponent<T>(); }
// The first T on the object or its active descendants.
template <class T, Carrier O>
T* Gcic(const O& o) { return detail::GoOf(o)->template GetComponentInChildren<T>(); }
// The first T on the object or its ancestors.
template <class T, Carrier O>
T* Gcip(const O& o) { return detail::GoOf(o)->template GetComponentInParent<T>(); }
// All T on the object.
template <class T, Carrier O>
std::vector<T*> Gcs(const O& o) { return detail::GoOf(o)->template GetComponents<T>(); }
// All T on the object and its active descendants.
template <class T, Carrier O>
std::vector<T*> Gcsic(const O& o) { return detail::GoOf(o)->template GetComponentsInChildren<T>(); }
// All T on the object and its ancestors, nearest first.
template <class T, Carrier O>
std::vector<T*> Gcsip(const O& o) {
    std::vector<T*> out;
    for (Transform* t = detail::TfOf(o); t; t = t->parent()) {
        const std::vector<T*> own = t->gameObject()->template GetComponents<T>();
        out.insert(out.end(), own.begin(), own.end());
    }
    return out;
}
// The object's own T followed by all T of the object and its active descendants (its own appear
// twice) when it has a T itself; otherwise all T of the object and its active descendants.
template <class T, Carrier O>
std::vector<T*> Gca(const O& o) {
    std::vector<T*> out = Gcs<T>(o);
    const std::vector<T*> all = Gcsic<T>(o);
    out.insert(out.end(), all.begin(), all.end());
    return out;
}
template <class T, Carrier O>
bool Contains(const O& o) { return Gc<T>(o) != nullptr; }
template <Carrier O>
Rigidbody* Rb(const O& o) { return Gc<Rigidbody>(o); }

// ---------------------------------------------------------------------------------------------
// [SECTION] hierarchy

template <Carrier O>
Transform* Parent(const O& o, int parent = 0) { return detail::Ancestor(detail::TfOf(o), parent); }
template <Carrier O>
SceneObject* ParentGo(const O& o, int parent = 0) { return Parent(o, parent)->gameObject(); }
template <class T, Carrier O>
T* Parent(const O& o, int parent = 0) { return detail::Pick<T>(Parent(o, parent)); }

template <Carrier O>
Transform* Sibling(const O& o, int sibling = 0) { return detail::SiblingOf(detail::TfOf(o), sibling); }
template <Carrier O>
SceneObject* SiblingGo(const O& o, int sibling = 0) { return Sibling(o, sibling)->gameObject(); }
template <class T, Carrier O>
T* Sibling(const O& o, int sibling = 0) { return detail::Pick<T>(Sibling(o, sibling)); }

template <Carrier O>
Transform* Child(const O& o, const ChildPath& path = {}) { return detail::Walk(detail::TfOf(o), path); }
template <Carrier O>
SceneObject* ChildGo(const O& o, const ChildPath& path = {}) { return Child(o, path)->gameObject(); }
template <class T, Carrier O>
T* Child(const O& o, const ChildPath& path = {}) { return detail::Pick<T>(Child(o, path)); }

template <Carrier O>
Transform* ParentChild(const O& o, int parent = 0, const ChildPath& path = {}) {
    return detail::Walk(Parent(o, parent), path);
}
template <Carrier O>
SceneObject* ParentChildGo(const O& o, int parent = 0, const ChildPath& path = {}) {
    return ParentChild(o, parent, path)->gameObject();
}
template <class T, Carrier O>
T* ParentChild(const O& o, int parent = 0, const ChildPath& path = {}) {
    return detail::Pick<T>(ParentChild(o, parent, path));
}

// The direct children in order.
template <Carrier O>
std::vector<Transform*> Childs(const O& o) { return detail::Children(detail::TfOf(o)); }
template <Carrier O>
std::vector<SceneObject*> ChildGos(const O& o) {
    std::vector<SceneObject*> out;
    for (Transform* c : Childs(o)) out.push_back(c->gameObject());
    return out;
}
// The component T of each direct child that has one.
template <class T, Carrier O>
std::vector<T*> Childs(const O& o) {
    std::vector<T*> out;
    for (Transform* c : Childs(o))
        if (T* t = detail::Pick<T>(c)) out.push_back(t);
    return out;
}

// The descendant at the name path ("Body/Wheel"), active or not; null when there is none.
template <Carrier O>
Transform* Find(const O& o, std::string_view name) { return detail::TfOf(o)->Find(name); }
template <Carrier O>
SceneObject* FindGo(const O& o, std::string_view name) { return detail::Pick<SceneObject>(Find(o, name)); }
template <class T, Carrier O>
T* Find(const O& o, std::string_view name) { return detail::Pick<T>(Find(o, name)); }

// Sets / gets the object's index among its siblings.
template <Carrier O>
O SibIdx(const O& o, int i) {
    detail::TfOf(o)->SetSiblingIndex(i);
    return o;
}
template <Carrier O>
int SibIdx(const O& o) { return detail::TfOf(o)->GetSiblingIndex(); }
template <Carrier O>
O SibFirst(const O& o) {
    detail::TfOf(o)->SetAsFirstSibling();
    return o;
}
template <Carrier O>
O SibLast(const O& o) {
    detail::TfOf(o)->SetAsLastSibling();
    return o;
}

// Makes parTf the object's parent, keeping its world pose (null: a root).
template <Carrier O>
O Parent(const O& o, Transform* parTf) {
    detail::TfOf(o)->SetParent(parTf);
    return o;
}

// Destroys the direct children (those that have a T) with list index sta … end − 1; a negative
// end means through the last.
template <Carrier O>
O DestroyChilds(const O& o, int sta = 0, int end = -1) {
    detail::DestroyRange(ChildGos(o), sta, end);
    return o;
}
template <class T, Carrier O>
O DestroyChilds(const O& o, int sta = 0, int end = -1) {
    std::vector<SceneObject*> withT;
    for (Transform* c : Childs(o))
        if (detail::Pick<T>(c)) withT.push_back(c->gameObject());
    detail::DestroyRange(withT, sta, end);
    return o;
}

// Destroys the object (not just the component) after t seconds.
template <Carrier O>
void Destroy(const O& o, float t = 0) { SceneObject::Destroy(detail::GoOf(o), t); }

// ---------------------------------------------------------------------------------------------
// [SECTION] activation

template <Carrier O>
O Active(const O& o, bool active) {
    detail::GoOf(o)->SetActive(active);
    return o;
}
template <Carrier O>
O SiblingActive(const O& o, bool active, int sibling = 0) {
    SiblingGo(o, sibling)->SetActive(active);
    return o;
}
template <Carrier O>
O ParentActive(const O& o, bool active, int parent = 0) {
    ParentGo(o, parent)->SetActive(active);
    return o;
}
template <Carrier O>
O ChildActive(const O& o, bool active, const ChildPath& path = {}) {
    ChildGo(o, path)->SetActive(active);
    return o;
}
template <Carrier O>
O ParentChildActive(const O& o, bool active, int parent = 0, const ChildPath& path = {}) {
    ParentChildGo(o, parent, path)->SetActive(active);
    return o;
}

template <Carrier O>
O Hide(const O& o) { return Active(o, false); }
template <Carrier O>
O SiblingHide(const O& o, int sibling = 0) { return SiblingActive(o, false, sibling); }
template <Carrier O>
O ParentHide(const O& o, int parent = 0) { return ParentActive(o, false, parent); }
template <Carrier O>
O ChildHide(const O& o, const ChildPath& path = {}) { return ChildActive(o, false, path); }
template <Carrier O>
O ParentChildHide(const O& o, int parent = 0, const ChildPath& path = {}) {
    return ParentChildActive(o, false, parent, path);
}

template <Carrier O>
O Show(const O& o) { return Active(o, true); }
template <Carrier O>
O SiblingShow(const O& o, int sibling = 0) { return SiblingActive(o, true, sibling); }
template <Carrier O>
O ParentShow(const O& o, int parent = 0) { return ParentActive(o, true, parent); }
template <Carrier O>
O ChildShow(const O& o, const ChildPath& path = {}) { return ChildActive(o, true, path); }
template <Carrier O>
O ParentChildShow(const O& o, int parent = 0, const ChildPath& path = {}) {
    return ParentChildActive(o, true, parent, path);
}

// The object exists (a destroyed one does not) and is itself active.
template <Carrier O>
bool Enabled(const O& o) {
    const SceneObject* g = detail::Carried(o);
    return g && g->activeSelf();
}
template <Carrier O>
bool Tag(const O& o, std::string_view tag) { return detail::GoOf(o)->CompareTag(tag); }

// ---------------------------------------------------------------------------------------------
// [SECTION] transform math

// Local to world and back: directions by rotation only, points by the full transform, vectors
// by rotation and scale.
template <Carrier O>
Vector3 TfDir(const O& o, const Vector3& v) { return detail::TfOf(o)->TransformDirection(v); }
template <Carrier O>
Vector3 TfDir(const O& o, float x, float y, float z) { return TfDir(o, Vector3(x, y, z)); }
template <Carrier O>
Vector3 TfInvDir(const O& o, const Vector3& v) { return detail::TfOf(o)->InverseTransformDirection(v); }
template <Carrier O>
Vector3 TfInvDir(const O& o, float x, float y, float z) { return TfInvDir(o, Vector3(x, y, z)); }
template <Carrier O>
Vector3 TfPnt(const O& o, const Vector3& v) { return detail::TfOf(o)->TransformPoint(v); }
template <Carrier O>
Vector3 TfPnt(const O& o, float x, float y, float z) { return TfPnt(o, Vector3(x, y, z)); }
template <Carrier O>
Vector3 TfInvPnt(const O& o, const Vector3& v) { return detail::TfOf(o)->InverseTransformPoint(v); }
template <Carrier O>
Vector3 TfInvPnt(const O& o, float x, float y, float z) { return TfInvPnt(o, Vector3(x, y, z)); }
template <Carrier O>
Vector3 TfVec(const O& o, const Vector3& v) { return detail::TfOf(o)->TransformVector(v); }
template <Carrier O>
Vector3 TfVec(const O& o, float x, float y, float z) { return TfVec(o, Vector3(x, y, z)); }
namespace detail {
Vector3 InverseTransformVector(const Transform* t, const Vector3& v);
}
template <Carrier O>
Vector3 TfInvVec(const O& o, const Vector3& v) { return detail::InverseTransformVector(detail::TfOf(o), v); }
template <Carrier O>
Vector3 TfInvVec(const O& o, float x, float y, float z) { return TfInvVec(o, Vector3(x, y, z)); }

// Turns the object to face a transform or a point, with an optional up direction.
template <Carrier O>
O TfLookAt(const O& o, const Vector3& target, const Vector3& up = Vector3(0, 1, 0)) {
    detail::TfOf(o)->LookAt(target, up);
    return o;
}
template <Carrier O>
O TfLookAt(const O& o, const Transform* target, const Vector3& up = Vector3(0, 1, 0)) {
    if (!target) throw MissingReference("TfLookAt: no target");
    return TfLookAt(o, target->position(), up);
}

namespace detail {
void RotateAxis(Transform* t, const Vector3& axis, float ang, Space space);
void TranslateIn(Transform* t, const Vector3& tra, const Transform* relativeTo);
}  // namespace detail

// Rotates by Euler degrees or about an axis, in local space (default) or world space.
template <Carrier O>
O TfRot(const O& o, const Vector3& euler, Space space = Space::Self) {
    detail::TfOf(o)->Rotate(euler, space);
    return o;
}
template <Carrier O>
O TfRot(const O& o, float x, float y, float z, Space space = Space::Self) { return TfRot(o, Vector3(x, y, z), space); }
template <Carrier O>
O TfRot(const O& o, const Vector3& axis, float ang, Space space = Space::Self) {
    detail::RotateAxis(detail::TfOf(o), axis, ang, space);
    return o;
}
// Rotates about the line through pnt along axis.
template <Carrier O>
O TfRotAround(const O& o, const Vector3& pnt, const Vector3& axis, float ang) {
    detail::TfOf(o)->RotateAround(pnt, axis, ang);
    return o;
}
// Moves by tra in local space (default), world space, or the space of another transform.
template <Carrier O>
O TfTra(const O& o, const Vector3& tra, Space space = Space::Self) {
    detail::TfOf(o)->Translate(tra, space);
    return o;
}
template <Carrier O>
O TfTra(const O& o, float x, float y, float z, Space space = Space::Self) { return TfTra(o, Vector3(x, y, z), space); }
template <Carrier O>
O TfTra(const O& o, const Vector3& tra, const Transform* tf) {
    detail::TranslateIn(detail::TfOf(o), tra, tf);
    return o;
}
template <Carrier O>
O TfTra(const O& o, float x, float y, float z, const Transform* tf) { return TfTra(o, Vector3(x, y, z), tf); }

// ---------------------------------------------------------------------------------------------
// [SECTION] transform properties
//
// Codes: Tp world position, Tlp local position, Tls local scale, Te world Euler angles, Tle
// local Euler angles (degrees). Per code: the bare name reads; with a vector or three floats it
// sets; X, Y, Z, Xy, Xz, Yz set those components and keep the others; D with a vector or three
// floats adds; Dx, Dy, Dz, Dxy, Dxz, Dyz add to those components only.

enum class TfCode { P, Lp, Ls, E, Le };

namespace detail {
Vector3 TfGet(const Transform* t, TfCode code);
// The components in `mask` (bit 0 x, bit 1 y, bit 2 z) set to v's, or increased by them (add).
void TfEdit(Transform* t, TfCode code, int mask, const Vector3& v, bool add);
}  // namespace detail

#define PL_EXT_TF_EDIT(Name, Code, Mask, Add)                                                       \
    template <Carrier O>                                                                            \
    O Name(const O& o, PL_EXT_TF_PARAMS_##Mask) {                                                   \
        detail::TfEdit(detail::TfOf(o), Code, Mask, Vector3(PL_EXT_TF_ARGS_##Mask), Add);           \
        return o;                                                                                   \
    }
#define PL_EXT_TF_PARAMS_1 float x
#define PL_EXT_TF_PARAMS_2 float y
#define PL_EXT_TF_PARAMS_4 float z
#define PL_EXT_TF_PARAMS_3 float x, float y
#define PL_EXT_TF_PARAMS_5 float x, float z
#define PL_EXT_TF_PARAMS_6 float y, float z
#define PL_EXT_TF_PARAMS_7 float x, float y, float z
#define PL_EXT_TF_ARGS_1 x, 0, 0
#define PL_EXT_TF_ARGS_2 0, y, 0
#define PL_EXT_TF_ARGS_4 0, 0, z
#define PL_EXT_TF_ARGS_3 x, y, 0
#define PL_EXT_TF_ARGS_5 x, 0, z
#define PL_EXT_TF_ARGS_6 0, y, z
#define PL_EXT_TF_ARGS_7 x, y, z

#define PL_EXT_TF_PROPERTY(Name, Code)                                                              \
    template <Carrier O>                                                                            \
    Vector3 Name(const O& o) { return detail::TfGet(detail::TfOf(o), Code); }                      \
    template <Carrier O>                                                                            \
    O Name(const O& o, const Vector3& v) {                                                          \
        detail::TfEdit(detail::TfOf(o), Code, 7, v, false);                                         \
        return o;                                                                                   \
    }                                                                                               \
    PL_EXT_TF_EDIT(Name, Code, 7, false)                                                            \
    PL_EXT_TF_EDIT(Name##X, Code, 1, false)                                                         \
    PL_EXT_TF_EDIT(Name##Y, Code, 2, false)                                                         \
    PL_EXT_TF_EDIT(Name##Z, Code, 4, false)                                                         \
    PL_EXT_TF_EDIT(Name##Xy, Code, 3, false)                                                        \
    PL_EXT_TF_EDIT(Name##Xz, Code, 5, false)                                                        \
    PL_EXT_TF_EDIT(Name##Yz, Code, 6, false)                                                        \
    template <Carrier O>                                                                            \
    O Name##D(const O& o, const Vector3& v) {                                                       \
        detail::TfEdit(detail::TfOf(o), Code, 7, v, true);                                          \
        return o;                                                                                   \
    }                                                                                               \
    PL_EXT_TF_EDIT(Name##D, Code, 7, true)                                                          \
    PL_EXT_TF_EDIT(Name##Dx, Code, 1, true)                                                         \
    PL_EXT_TF_EDIT(Name##Dy, Code, 2, true)                                                         \
    PL_EXT_TF_EDIT(Name##Dz, Code, 4, true)                                                         \
    PL_EXT_TF_EDIT(Name##Dxy, Code, 3, true)                                                        \
    PL_EXT_TF_EDIT(Name##Dxz, Code, 5, true)                                                        \
    PL_EXT_TF_EDIT(Name##Dyz, Code, 6, true)

PL_EXT_TF_PROPERTY(Tp, TfCode::P)
PL_EXT_TF_PROPERTY(Tlp, TfCode::Lp)
PL_EXT_TF_PROPERTY(Tls, TfCode::Ls)
PL_EXT_TF_PROPERTY(Te, TfCode::E)
PL_EXT_TF_PROPERTY(Tle, TfCode::Le)

#undef PL_EXT_TF_PROPERTY
#undef PL_EXT_TF_EDIT
#undef PL_EXT_TF_PARAMS_1
#undef PL_EXT_TF_PARAMS_2
#undef PL_EXT_TF_PARAMS_3
#undef PL_EXT_TF_PARAMS_4
#undef PL_EXT_TF_PARAMS_5
#undef PL_EXT_TF_PARAMS_6
#undef PL_EXT_TF_PARAMS_7
#undef PL_EXT_TF_ARGS_1
#undef PL_EXT_TF_ARGS_2
#undef PL_EXT_TF_ARGS_3
#undef PL_EXT_TF_ARGS_4
#undef PL_EXT_TF_ARGS_5
#undef PL_EXT_TF_ARGS_6
#undef PL_EXT_TF_ARGS_7

// World and local rotation, read or set; the overall (world) scale.
template <Carrier O>
Quaternion Tr(const O& o) { return detail::TfOf(o)->rotation(); }
template <Carrier O>
O Tr(const O& o, const Quaternion& q) {
    detail::TfOf(o)->SetRotation(q);
    return o;
}
template <Carrier O>
Quaternion Tlr(const O& o) { return detail::TfOf(o)->localRotation(); }
template <Carrier O>
O Tlr(const O& o, const Quaternion& q) {
    detail::TfOf(o)->SetLocalRotation(q);
    return o;
}
template <Carrier O>
Vector3 Ts(const O& o) { return detail::TfOf(o)->lossyScale(); }

// ---------------------------------------------------------------------------------------------
// [SECTION] materials

namespace detail {
// The object's renderer's material (its own copy, so tinting it tints this object only).
std::shared_ptr<Material> RenMat(SceneObject* go);
std::vector<std::shared_ptr<Material>> RenMats(SceneObject* go);
std::vector<std::shared_ptr<Material>> MatLis(SceneObject* go);
std::vector<std::shared_ptr<Material>> MatLisTransparent(SceneObject* go);
Color UiCol(SceneObject* go, const Color& col);
}  // namespace detail

template <Carrier O>
std::shared_ptr<Material> RenMat(const O& o) { return detail::RenMat(detail::GoOf(o)); }
// The renderer's materials; the first is the renderer's own copy, as RenMat gives it.
template <Carrier O>
std::vector<std::shared_ptr<Material>> RenMats(const O& o) { return detail::RenMats(detail::GoOf(o)); }
// Set / read the material's main colour, or its colour property of that name.
template <Carrier O>
O RenMatCol(const O& o, const Color& col) {
    RenMat(o)->color = col;
    return o;
}
template <Carrier O>
Color RenMatCol(const O& o) { return RenMat(o)->color; }
template <Carrier O>
O RenMatCol(const O& o, std::string_view name, const Color& col) {
    RenMat(o)->SetColor(name, col);
    return o;
}
template <Carrier O>
Color RenMatCol(const O& o, std::string_view name) { return RenMat(o)->GetColor(name); }
// Every material of every renderer Gca finds, in order.
template <Carrier O>
std::vector<std::shared_ptr<Material>> MatLis(const O& o) { return detail::MatLis(detail::GoOf(o)); }
// MatLis, after switching each material to the Transparent rendering mode.
template <Carrier O>
std::vector<std::shared_ptr<Material>> MatLisTransparent(const O& o) {
    return detail::MatLisTransparent(detail::GoOf(o));
}
// The colour of the first of these the object has: a UI image, a UI text, a text-mesh label;
// col when it has none.
template <Carrier O>
Color UiCol(const O& o, const Color& col = Color()) { return detail::UiCol(detail::GoOf(o), col); }

// ---------------------------------------------------------------------------------------------
// [SECTION] rigid body (the object's own, through ExtensionRigidbody)

namespace detail {
template <Carrier O>
Rigidbody* NeedRb(const O& o) {
    Rigidbody* rb = Rb(o);
    if (!rb) throw MissingReference("'" + GoOf(o)->name + "' has no rigid body");
    return rb;
}
}  // namespace detail

template <Carrier O>
O RbConstraints(const O& o, bool isFrzPosX = false, bool isFrzPosY = false, bool isFrzPosZ = false,
                bool isFrzRotX = false, bool isFrzRotY = false, bool isFrzRotZ = false) {
    ExtensionRigidbody::Constraints(detail::NeedRb(o), isFrzPosX, isFrzPosY, isFrzPosZ, isFrzRotX, isFrzRotY,
                                    isFrzRotZ);
    return o;
}
template <Carrier O>
O RbFreezeAll(const O& o) {
    ExtensionRigidbody::FreezeAll(detail::NeedRb(o));
    return o;
}
template <Carrier O>
O RbFreezePos(const O& o) {
    ExtensionRigidbody::FreezePos(detail::NeedRb(o));
    return o;
}
template <Carrier O>
O RbFreezeRot(const O& o) {
    ExtensionRigidbody::FreezeRot(detail::NeedRb(o));
    return o;
}
template <Carrier O>
O RbNone(const O& o) {
    ExtensionRigidbody::None(detail::NeedRb(o));
    return o;
}
template <Carrier O>
O RbV0(const O& o) {
    ExtensionRigidbody::V0(detail::NeedRb(o));
    return o;
}
template <Carrier O>
O RbUseG(const O& o, bool useGravity = true) {
    ExtensionRigidbody::UseG(detail::NeedRb(o), useGravity);
    return o;
}
template <Carrier O>
O RbNoG(const O& o) {
    ExtensionRigidbody::NoG(detail::NeedRb(o));
    return o;
}

}  // namespace ExtensionSceneObject

// The same helpers, under the names of the other carriers' families.
namespace ExtensionComponent = ExtensionSceneObject;
namespace ExtensionCollision = ExtensionSceneObject;
namespace ExtensionCollision2D = ExtensionSceneObject;

}  // namespace pl
