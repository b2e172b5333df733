// Mat: finding a renderer's material by name and switching a material between the standard
// shader's rendering modes (blend factors, depth writing, alpha keywords, render queue), which
// the renderer honours.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"

namespace pl {

enum class RenderingMode : int32_t { Opaque = 0, Cutout = 1, Fade = 2, Transparent = 3 };

namespace Mat {

// The first material of the object's renderer whose name starts with `name`; null when the
// object has no renderer or no such material.
std::shared_ptr<Material> FindName(const SceneObject* go, std::string_view name);

// Sets "_SrcBlend", "_DstBlend", "_ZWrite", the keywords "_ALPHATEST_ON", "_ALPHABLEND_ON",
// "_ALPHAPREMULTIPLY_ON" and the render queue for the mode. A value outside the four modes
// (or a missing material) changes nothing.
void RenMode(Material* mat, RenderingMode rm);
inline void RenMode(const std::shared_ptr<Material>& mat, RenderingMode rm) { RenMode(mat.get(), rm); }

}  // namespace Mat
}  // namespace pl
