// The vertex that scene-side builders (lines, text, sprites, particles) emit for the backend:
// world position, texture coordinate, colour. Plain data; no GL here.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace pl {

struct DrawVertex {
    Vector3 pos;
    Vector2 uv;
    Color color;
};

// Appends a quad (corners in order around it) as two triangles.
inline void AppendQuad(std::vector<DrawVertex>& v, std::vector<uint32_t>& idx, const Vector3 p[4], const Vector2 uv[4],
                       const Color& c) {
    const uint32_t base = uint32_t(v.size());
    for (int k = 0; k < 4; ++k) v.push_back({p[k], uv[k], c});
    for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) idx.push_back(base + k);
}

}  // namespace pl
