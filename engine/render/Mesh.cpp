/*
 * Keeps a mesh's vertex data and raises a version counter whenever the lists are replaced, cleared
 * or recomputed. Destruction queues the backend slot on a shared list instead of freeing it.
 * Setters do not check the lists against each other, so RecalculateNormals tests indices itself.
 */
#include "engine/render/Mesh.h"

#include <cmath>

namespace pl {

// gpuHandle stays 0: a shared slot would be queued twice on destruction.
Mesh::Mesh(const Mesh& o)
    : name(o.name), vertices_(o.vertices_), triangles_(o.triangles_), normals_(o.normals_), uv_(o.uv_) {}

Mesh& Mesh::operator=(const Mesh& o) {
    if (this != &o) {
        name = o.name;
        vertices_ = o.vertices_;
        triangles_ = o.triangles_;
        normals_ = o.normals_;
        uv_ = o.uv_;
        // Counts on from this mesh's own version, since the source's number could equal one
        // already uploaded for this slot.
        ++version_;
    }
    return *this;
}

Mesh::~Mesh() {
    if (gpuHandle) ReleasedHandles().push_back({gpuHandle, this});
}

std::vector<Mesh::ReleasedHandle>& Mesh::ReleasedHandles() {
    static std::vector<ReleasedHandle> list;
    return list;
}

void Mesh::SetVertices(std::vector<Vector3> v) {
    vertices_ = std::move(v);
    ++version_;
}

void Mesh::SetTriangles(std::vector<int> t) {
    triangles_ = std::move(t);
    ++version_;
}

void Mesh::SetNormals(std::vector<Vector3> n) {
    normals_ = std::move(n);
    ++version_;
}

void Mesh::SetUVs(std::vector<Vector2> uv) {
    uv_ = std::move(uv);
    ++version_;
}

void Mesh::Clear() {
    vertices_.clear();
    triangles_.clear();
    normals_.clear();
    uv_.clear();
    ++version_;
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> n(vertices_.size(), Vector3(0));
    const size_t vc = vertices_.size();
    for (size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        const int a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
        if (a < 0 || b < 0 || c < 0 || size_t(a) >= vc || size_t(b) >= vc || size_t(c) >= vc) continue;
        // The cross product's length is twice the triangle's area, which gives the weighting: legs
        // of 2 and 3 at a right angle add length 6.
        const Vector3 f = glm::cross(vertices_[size_t(b)] - vertices_[size_t(a)], vertices_[size_t(c)] - vertices_[size_t(a)]);
        n[size_t(a)] += f;
        n[size_t(b)] += f;
        n[size_t(c)] += f;
    }
    for (Vector3& v : n) {
        const float len = glm::length(v);
        v = len > 1e-20f && std::isfinite(len) ? v / len : Vector3(0);
    }
    normals_ = std::move(n);
    ++version_;
}

Bounds Mesh::bounds() const {
    if (vertices_.empty()) return {};
    // Starting from a vertex rather than zero keeps the origin out of the box.
    Vector3 lo = vertices_[0], hi = vertices_[0];
    for (const Vector3& v : vertices_) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    return {(lo + hi) * 0.5f, hi - lo};
}

}  // namespace pl
