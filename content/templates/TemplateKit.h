// Small makers shared by the templates built in code: a box mesh of a size, a mesh without the
// faces the board's camera never sees, a coloured material, a child drawing a mesh.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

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

// The board's camera looks down on the board from more than 50 degrees above the horizon, at
// every point of the screen, and no piece tilts by more than 15 degrees; back faces are culled.
// So a face pointing down is never drawn, and neither is one inside another piece, yet each
// costs its vertices on a software rasteriser's one vertex thread. The sides a face can point
// to, as the bits of a mask:
enum Facing : unsigned { kPlusX = 1, kMinusX = 2, kUp = 4, kDown = 8, kPlusZ = 16, kMinusZ = 32 };

// `mesh` without the triangles whose face (by their winding) points to one of `sides`, the
// others as they were and in their order (a copy; `mesh` itself when no side is given).
inline std::shared_ptr<Mesh> WithoutFaces(const std::shared_ptr<Mesh>& mesh, unsigned sides) {
    if (!sides) return mesh;
    const auto& vs = mesh->vertices();
    const auto& ts = mesh->triangles();
    std::vector<int> kept;
    kept.reserve(ts.size());
    for (size_t i = 0; i + 2 < ts.size(); i += 3) {
        const Vector3& a = vs[size_t(ts[i])];
        const Vector3 face = glm::normalize(glm::cross(vs[size_t(ts[i + 1])] - a, vs[size_t(ts[i + 2])] - a));
        bool along = false;
        for (int axis = 0; axis < 3; ++axis)
            along = along || (sides >> (2 * axis) & 1 && face[axis] > 0.9999f) || (sides >> (2 * axis + 1) & 1 && face[axis] < -0.9999f);
        if (!along) kept.insert(kept.end(), {ts[i], ts[i + 1], ts[i + 2]});
    }
    auto out = std::make_shared<Mesh>(*mesh);
    out->SetTriangles(std::move(kept));
    return out;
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
    unsigned leftOut = 0;  // the sides whose faces are left out (WithoutFaces)
};
template <class Look>
struct MatRow {
    std::shared_ptr<Material> Look::*mat;
    Color color;
    const char* shader = "Standard";
};
template <class Look, size_t B, size_t M>
void MakeLook(Look& look, const BoxRow<Look> (&boxes)[B], const MatRow<Look> (&mats)[M]) {
    for (const BoxRow<Look>& r : boxes) look.*r.mesh = WithoutFaces(BoxMesh(r.size), r.leftOut);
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
