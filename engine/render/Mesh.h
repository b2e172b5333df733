// Triangle meshes: CPU-side vertex data that renderers draw and generators fill.
//
// Every setter bumps `version`; the GL backend re-uploads a mesh whose version it has not seen.
// Headless runs never upload, so meshes behave the same with or without a GPU.
// Winding: a triangle (a, b, c) faces the side that cross(b - a, c - a) points to.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace pl {

struct Bounds {
    Vector3 center{0, 0, 0};
    Vector3 size{0, 0, 0};
    Vector3 min() const { return center - size * 0.5f; }
    Vector3 max() const { return center + size * 0.5f; }
};

class Mesh {
public:
    Mesh() = default;
    // A copy is a new mesh with the same data; it gets GPU buffers of its own.
    Mesh(const Mesh& o);
    Mesh& operator=(const Mesh& o);
    ~Mesh();

    std::string name;

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<int>& triangles() const { return triangles_; }
    const std::vector<Vector3>& normals() const { return normals_; }   // empty or one per vertex
    const std::vector<Vector2>& uv() const { return uv_; }             // empty or one per vertex
    int vertexCount() const { return int(vertices_.size()); }

    void SetVertices(std::vector<Vector3> v);
    void SetTriangles(std::vector<int> t);
    void SetNormals(std::vector<Vector3> n);
    void SetUVs(std::vector<Vector2> uv);
    // Empties every list.
    void Clear();

    // One normal per vertex: the sum of the (area-weighted) normals of the triangles that use
    // it, normalised; a vertex no triangle uses gets (0, 0, 0).
    void RecalculateNormals();
    // Axis-aligned box around the vertices (zero at the origin for an empty mesh).
    Bounds bounds() const;

    uint64_t version() const { return version_; }

    // Owned by the renderer backend: its slot for this mesh (0: none yet).
    uint32_t gpuHandle = 0;
    // Slots of meshes destroyed since the backend last looked, with the mesh they belonged to.
    struct ReleasedHandle {
        uint32_t handle;
        const Mesh* mesh;
    };
    static std::vector<ReleasedHandle>& ReleasedHandles();

private:
    std::vector<Vector3> vertices_;
    std::vector<int> triangles_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uv_;
    uint64_t version_ = 1;
};

}  // namespace pl
