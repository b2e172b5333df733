// Crt: creating scene objects: from object templates (placed by a Tf, optionally destroyed after
// a while, returning a component of the new object or of one of its children), from the engine's
// primitive shapes, as the resource effect "Main/Effect", and at random points of a box, spaced
// or not.
//
// Placement: a template is instantiated under parTf (none: a root) at the world position tf.t
// and world rotation tf.q, then gets the local scale tf.s and, when `name` is not empty, that
// name. Creation hooks run once the object is placed.
//
// Random draws, in this order: the point (x, y, z) of the box, the template (Rnd::List), then,
// for RotType::Rnd, the turn (Rnd::Ang).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Scripts/Other/Extentions/ExtensionSceneObject.h"
#include "Scripts/Other/Tools/VectorColorQuaternion/Tf.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace pl {

// How a randomly created object is turned.
enum class RotType : int32_t {
    Def = 0,  // the template's own rotation
    Rnd = 1,  // a random turn about the vertical axis
    Rot = 2,  // the rotation given
};

// The engine's primitive shapes, in the sizes game makers know: a sphere of diameter 1, a
// capsule and a cylinder 2 high and 1 across, a unit cube, a 10 × 10 plane facing up and a unit
// quad facing −z. Each has a mesh renderer with a "Standard" material and, since the physics
// knows boxes only, a box collider around its shape.
enum class PrimitiveType : int32_t { Sphere = 0, Capsule = 1, Cylinder = 2, Cube = 3, Plane = 4, Quad = 5 };

namespace Crt {

namespace detail {
// Builds the template inside one build scope, parents it, places it at pos with *rot (the
// template's own rotation when rot is null), scales and names it.
SceneObject* Place(const Template& goPf, const Vector3& pos, const Quaternion* rot, const Vector3* scale,
                   std::string_view name, Transform* parTf);
}  // namespace detail

// The resource "Main/Effect" at pos under the game controller, its renderers tinted with col,
// destroyed after 1 s. Without that resource: a log line, nothing else.
SceneObject* Effect(const Vector3& pos, const Color& col);

// A primitive at tf.t, turned tf.q, with local scale tf.s, its material colour col (white when
// col is the unset colour (0, 0, 0, 0)), named and parented.
SceneObject* Pri(PrimitiveType type, const Tf& tf, const Color& col = Color(), std::string_view name = "",
                 Transform* parTf = nullptr);

// The template placed by tf; its component T (the object itself for T = SceneObject). Null when
// the template builds nothing.
template <class T>
T* Go(const Template& goPf, const Tf& tf, std::string_view name = "", Transform* parTf = nullptr) {
    const Quaternion q = tf.q();
    SceneObject* o = detail::Place(goPf, tf.t, &q, &tf.s, name, parTf);
    return o ? ExtensionSceneObject::detail::Pick<T>(o->transform()) : nullptr;
}
// Go, and the object is destroyed after `time` seconds.
template <class T>
T* DstGo(const Template& goPf, const Tf& tf, float time, std::string_view name = "", Transform* parTf = nullptr) {
    SceneObject* o = Go<SceneObject>(goPf, tf, name, parTf);
    if (!o) return nullptr;
    SceneObject::Destroy(o, time);
    return ExtensionSceneObject::detail::Pick<T>(o->transform());
}
// Go, then the component T of the child at the path `childs` (ExtensionSceneObject's paths).
template <class T>
T* GoChild(const Template& goPf, const Tf& tf, const ChildPath& childs = {}, std::string_view name = "",
           Transform* parTf = nullptr) {
    SceneObject* o = Go<SceneObject>(goPf, tf, name, parTf);
    return o ? ExtensionSceneObject::Child<T>(o, childs) : nullptr;
}
// The same, destroyed after `time` seconds.
template <class T>
T* DstGoChild(const Template& goPf, const Tf& tf, float time, const ChildPath& childs = {},
              std::string_view name = "", Transform* parTf = nullptr) {
    SceneObject* o = DstGo<SceneObject>(goPf, tf, time, name, parTf);
    return o ? ExtensionSceneObject::Child<T>(o, childs) : nullptr;
}

// A random template of goPfs (an empty list throws std::out_of_range) at pos, turned as rt says.
SceneObject* RndGo(const Vector3& pos, const std::vector<Template>& goPfs, RotType rt = RotType::Def,
                   const Quaternion& rot = Quaternion(1, 0, 0, 0), Transform* parTf = nullptr);
// RndGo at a random point of the box spanned by a and b.
SceneObject* RndGo(const Vector3& a, const Vector3& b, const std::vector<Template>& goPfs, RotType rt = RotType::Def,
                   const Quaternion& rot = Quaternion(1, 0, 0, 0), Transform* parTf = nullptr);
// n objects, each by the box form of RndGo.
std::vector<SceneObject*> RndGos(const Vector3& a, const Vector3& b, const std::vector<Template>& goPfs, int n,
                                 RotType rt = RotType::Def, const Quaternion& rot = Quaternion(1, 0, 0, 0),
                                 Transform* parTf = nullptr);
// Objects at random points of the box that keep at least `dis` from each other and from the
// objects in gos, which count toward n: points are drawn until n are taken or 100000 draws are
// spent, so a crowded box gives fewer.
std::vector<SceneObject*> RndGos(const Vector3& a, const Vector3& b, const std::vector<SceneObject*>& gos,
                                 const std::vector<Template>& goPfs, int n, float dis, RotType rt = RotType::Def,
                                 const Quaternion& rot = Quaternion(1, 0, 0, 0), Transform* parTf = nullptr);
std::vector<SceneObject*> RndGos(const Vector3& a, const Vector3& b, const std::vector<Template>& goPfs, int n,
                                 float dis, RotType rt = RotType::Def, const Quaternion& rot = Quaternion(1, 0, 0, 0),
                                 Transform* parTf = nullptr);

}  // namespace Crt
}  // namespace pl
