/*
 * Builds scene objects and gives them their pose, parent and name. Each route ends in
 * detail::Place: Effect loads its template first, Pri wraps a mesh-building lambda in a Template
 * and goes through Go, and RndGo picks a template from a list. The RndGos forms loop over RndGo,
 * the spaced one filtering candidate points before anything is built. Random values come from Rnd,
 * so adding, dropping or reordering a draw changes the results that follow.
 */
#include "Scripts/Other/Crt.h"

#include <cmath>
#include <memory>

#include "Scripts/Main/A.h"
#include "Scripts/Main/GameController.h"
#include "Scripts/Other/Msh.h"
#include "Scripts/Other/Rnd.h"
#include "Scripts/Other/Tools/VectorColorQuaternion/Q.h"
#include "Scripts/Other/Tools/VectorColorQuaternion/V3.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"

namespace pl::Crt {

namespace es = ExtensionSceneObject;

// A null rot or scale keeps the template's own value, and an empty name keeps its name. The result
// is null when the template builds nothing; EndBuild is still reached then, so the build scope
// stays balanced.
SceneObject* detail::Place(const Template& goPf, const Vector3& pos, const Quaternion* rot, const Vector3* scale,
                           std::string_view name, Transform* parTf) {
    World& w = World::Get();
    // One build scope around building and placing, so creation hooks see the final pose.
    w.BeginBuild();
    SceneObject* o = w.Instantiate(goPf);
    if (o) {
        Transform* t = o->transform();
        // Read before SetParent, so that the parent's rotation cannot mix into the template's own.
        const Quaternion q = rot ? *rot : t->rotation();
        t->SetParent(parTf, false);
        // The world pose is set after parenting because a change of parent could move the object
        // again. The scale below is local, so a scaled parent still multiplies it.
        t->SetPositionAndRotation(pos, q);
        if (scale) t->SetLocalScale(*scale);
        if (!name.empty()) o->name = std::string(name);
    }
    w.EndBuild();
    return o;
}

SceneObject* Effect(const Vector3& pos, const Color& col) {
    const Template effect = World::Get().LoadTemplate("Main/Effect");
    if (!effect) {
        Log::Warning("Crt.Effect: no resource \"Main/Effect\"");
        return nullptr;
    }
    // An explicit identity rotation overrides the one in the template; passing null would keep
    // that.
    const Quaternion none(1, 0, 0, 0);
    SceneObject* o = detail::Place(effect, pos, &none, nullptr, "", A::GC()->transform());
    if (!o) return nullptr;
    for (Renderer* r : es::Gcsic<Renderer>(o))
        if (r->sharedMaterial()) es::RenMatCol(r, col);
    // The destruction is only scheduled, so the returned pointer is for use right away and must
    // not be kept past that second.
    SceneObject::Destroy(o, 1);
    return o;
}

namespace {
// The outline of a capsule 2 high and 1 across, for the lathe: two quarter circles joined by
// the straight side.
std::vector<Vector2> CapsuleOutline() {
    // Steps per quarter circle, 90 / 8 = 11.25 degrees each. Both loops include their two ends,
    // giving 9 + 9 = 18 points from bottom to top: (0, -1) to (0.5, -0.5), then (0.5, 0.5) to (0,
    // 1). The straight side is the gap between the two runs.
    constexpr int kSteps = 8;
    std::vector<Vector2> points;
    for (int k = 0; k <= kSteps; ++k) {
        const float a = -90.0f + 90.0f * static_cast<float>(k) / kSteps;
        points.emplace_back(0.5f * std::cos(glm::radians(a)), -0.5f + 0.5f * std::sin(glm::radians(a)));
    }
    for (int k = 0; k <= kSteps; ++k) {
        const float a = 90.0f * static_cast<float>(k) / kSteps;
        points.emplace_back(0.5f * std::cos(glm::radians(a)), 0.5f + 0.5f * std::sin(glm::radians(a)));
    }
    return points;
}

void PrimitiveMesh(PrimitiveType type, std::shared_ptr<Mesh>& mesh) {
    switch (type) {
        case PrimitiveType::Sphere: Msh::UvSphere(mesh, 24, 16, 0.5f, true); break;
        case PrimitiveType::Capsule: Msh::RotModel(mesh, false, false, 24, CapsuleOutline(), Tf()); break;
        case PrimitiveType::Cylinder: Msh::Cone(mesh, 24, 0.5f, 0.5f, 2, false); break;
        case PrimitiveType::Cube: Msh::Box(mesh, Vector3(1, 1, 1)); break;
        // The corner order decides which side faces out. For triangle 0, 1, 2 the edges (0, 0, 10)
        // and (10, 0, 0) have the cross product (0, 100, 0), so the plane faces up; the same index
        // order on the quad's corners gives −z.
        case PrimitiveType::Plane:
            Msh::VsTsRn(mesh, {{-5, 0, -5}, {-5, 0, 5}, {5, 0, -5}, {5, 0, 5}}, {0, 1, 2, 2, 1, 3});
            break;
        case PrimitiveType::Quad:
            Msh::VsTsRn(mesh, {{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}},
                        {0, 1, 2, 2, 1, 3});
            break;
    }
}
}  // namespace

SceneObject* Pri(PrimitiveType type, const Tf& tf, const Color& col, std::string_view name, Transform* parTf) {
    // Indexed by the enum's integer value, so the names must stay in the order of PrimitiveType.
    static constexpr const char* kNames[] = {"Sphere", "Capsule", "Cylinder", "Cube", "Plane", "Quad"};
    const int i = static_cast<int>(type);
    const char* typeName = i >= 0 && i < 6 ? kNames[i] : "Primitive";
    // The captures are copies, and typeName points to a string literal, so the builder does not
    // depend on this function's locals.
    const Template primitive{typeName, [type, typeName] {
                                 SceneObject* o = SceneObject::Create(typeName);
                                 std::shared_ptr<Mesh> mesh;
                                 Msh::Init(mesh, o);
                                 PrimitiveMesh(type, mesh);
                                 // The bounds are taken after PrimitiveMesh has filled the mesh;
                                 // earlier they would not describe the shape the collider has to
                                 // surround.
                                 const Bounds b = mesh->bounds();
                                 o->AddComponent<BoxCollider>(b.center, b.size);
                                 return o;
                             }};
    SceneObject* o = Go<SceneObject>(primitive, tf, name, parTf);
    Color c = col;
    // An omitted colour arrives as the clear one, so a fully transparent black cannot be asked for
    // here. The tint is applied after Go, so creation hooks run before the object has it.
    if (c == Color::Clear()) c = Color::White();
    es::RenMatCol(o, c);
    return o;
}

// The template is drawn before the switch, so an empty list throws before anything is built. rot
// matters for RotType::Rot only, and the extra random angle is drawn for RotType::Rnd only.
SceneObject* RndGo(const Vector3& pos, const std::vector<Template>& goPfs, RotType rt, const Quaternion& rot,
                   Transform* parTf) {
    const Template pf = Rnd::List(goPfs);
    switch (rt) {
        case RotType::Rnd: {
            const Quaternion turn = Q::Euler(0, Rnd::Ang(), 0);
            return detail::Place(pf, pos, &turn, nullptr, "", parTf);
        }
        case RotType::Rot: return detail::Place(pf, pos, &rot, nullptr, "", parTf);
        case RotType::Def: break;
    }
    return detail::Place(pf, pos, nullptr, nullptr, "", parTf);
}

SceneObject* RndGo(const Vector3& a, const Vector3& b, const std::vector<Template>& goPfs, RotType rt,
                   const Quaternion& rot, Transform* parTf) {
    const Vector3 p = Rnd::Pos(a, b);
    return RndGo(p, goPfs, rt, rot, parTf);
}

std::vector<SceneObject*> RndGos(const Vector3& a, const Vector3& b, const std::vector<Template>& goPfs, int n,
                                 RotType rt, const Quaternion& rot, Transform* parTf) {
    std::vector<SceneObject*> out;
    // The list gets one entry per pass, including a null one when the chosen template builds
    // nothing. An n of 0 or less gives an empty list.
    for (int i = 0; i < n; ++i) out.push_back(RndGo(a, b, goPfs, rt, rot, parTf));
    return out;
}

std::vector<SceneObject*> RndGos(const Vector3& a, const Vector3& b, const std::vector<SceneObject*>& gos,
                                 const std::vector<Template>& goPfs, int n, float dis, RotType rt,
                                 const Quaternion& rot, Transform* parTf) {
    // Holds the existing positions and then each accepted point, and its size is what is compared
    // with n. With 3 objects in gos and n = 5, at most 2 are created; null entries in gos do not
    // count.
    std::vector<Vector3> taken;
    for (SceneObject* g : gos)
        if (g) taken.push_back(g->transform()->position());
    std::vector<SceneObject*> out;
    for (int attempt = 0; attempt < 100000 && static_cast<int>(taken.size()) < n; ++attempt) {
        const Vector3 p = Rnd::Pos(a, b);
        bool free = true;
        // A point exactly dis away is accepted, and a dis of 0 or less accepts every point. A
        // rejected point costs one attempt but no template or rotation draw.
        for (const Vector3& q : taken) free = free && !(V3::Dis(p, q) < dis);
        if (!free) continue;
        taken.push_back(p);
        out.push_back(RndGo(p, goPfs, rt, rot, parTf));
    }
    return out;
}

std::vector<SceneObject*> RndGos(const Vector3& a, const Vector3& b, const std::vector<Template>& goPfs, int n,
                                 float dis, RotType rt, const Quaternion& rot, Transform* parTf) {
    // With no existing objects, all n places are open to new ones.
    return RndGos(a, b, {}, goPfs, n, dis, rt, rot, parTf);
}

}  // namespace pl::Crt
