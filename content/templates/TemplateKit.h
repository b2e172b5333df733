// Small makers shared by the templates built in code: a box mesh of a size, a coloured material.
#pragma once

#include <memory>

#include "Scripts/Other/Msh.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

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

}  // namespace pl::content
