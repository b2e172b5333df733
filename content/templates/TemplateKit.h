// Small makers shared by the templates built in code: a box mesh of a size, a coloured material,
// a child drawing a mesh.
#pragma once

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

// A child of `parent` at `localPos` that draws `mesh` with `mat`.
inline SceneObject* Piece(const char* name, Transform* parent, const std::shared_ptr<Mesh>& mesh,
                          const std::shared_ptr<Material>& mat, const Vector3& localPos) {
    SceneObject* o = SceneObject::Create(name, parent);
    o->transform()->SetLocalPosition(localPos);
    MeshRenderer::Add(o, mesh, mat);
    return o;
}

}  // namespace pl::content
