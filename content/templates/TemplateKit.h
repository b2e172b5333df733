// Small makers shared by the templates built in code: a box mesh of a size, a coloured material,
// a child drawing a mesh.
#pragma once

#include <cstddef>
#include <memory>

#include "Scripts/Other/Msh.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace pl::content {

inline std::shared_ptr<Mesh> BoxMesh(const Vector3& size) {
    std::shared_ptr<Mesh> m;
    Msh::Box(m, size);
    return m;
}

inline std::shared_ptr<Material> Mat(Color c, const char* shader = "Standard") {
    auto m = std::make_shared<Material>(shader);
    m->color = c;
    return m;
}

// A look's shared box meshes and materials as rows, made in the rows' order into the look's
// members by one loop each (a member initializer per mesh was a call and a clean-up path each).
template <class Look>
struct BoxRow {
    std::shared_ptr<Mesh> Look::*mesh;
    Vector3 size;
};
template <class Look>
struct MatRow {
    std::shared_ptr<Material> Look::*mat;
    Color color;
    const char* shader = "Standard";
};
template <class Look, size_t B, size_t M>
void MakeLook(Look& look, const BoxRow<Look> (&boxes)[B], const MatRow<Look> (&mats)[M]) {
    for (const BoxRow<Look>& r : boxes) look.*r.mesh = BoxMesh(r.size);
    for (const MatRow<Look>& r : mats) look.*r.mat = Mat(r.color, r.shader);
}

// A child of `parent` at `localPos` that draws `mesh` with `mat`.
inline SceneObject* Piece(const char* name, Transform* parent, const std::shared_ptr<Mesh>& mesh,
                          const std::shared_ptr<Material>& mat, const Vector3& localPos) {
    SceneObject* o = SceneObject::Create(name, parent);
    o->transform()->SetLocalPosition(localPos);
    MeshRenderer::Add(o, mesh, mat);
    return o;
}

}  // namespace pl::content
