// Msh: procedural meshes. Fills the engine's triangle meshes with generated shapes (box,
// cone and cylinder, latitude-longitude sphere, icosphere, torus, cylinder sector or segment,
// lathe body, ribbon road) and moves or turns a finished mesh by a Tf.
//
// Every assembly call first clears the mesh, so a generator replaces the whole content. A
// missing mesh is created by the call (the reference receives it), except by Road, which then
// does nothing. Counts are not checked beyond what keeps the program sound: a negative count
// throws std::length_error; a zero count gives empty geometry.
//
// Grid-shaped generators use one quad pattern: the cell (u, v) with its lower-left corner at
// column u, row v has the six corners (u + UvUArr[k], v + UvVArr[k]), k = 0 … 5, which are the
// triangles (u, v), (u, v + 1), (u + 1, v) and (u + 1, v), (u, v + 1), (u + 1, v + 1).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "Scripts/Other/Tools/VectorColorQuaternion/Tf.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Mesh.h"

namespace pl::Msh {

inline constexpr int UvUArr[6] = {0, 0, 1, 1, 0, 1};
inline constexpr int UvVArr[6] = {0, 1, 0, 0, 1, 1};

// ---- assembly ----

// When `mesh` is missing: creates one, makes it the shared mesh of the object's mesh filter and,
// when the object's renderer has no material, gives it a new "Standard" material (a missing
// mesh filter or renderer is added). An existing mesh is left alone.
void Init(std::shared_ptr<Mesh>& mesh, SceneObject* go);

void VsTs(std::shared_ptr<Mesh>& mesh, const std::vector<Vector3>& vs, const std::vector<int>& ts);
// VsTs, then normals recalculated from the triangles.
void VsTsRn(std::shared_ptr<Mesh>& mesh, const std::vector<Vector3>& vs, const std::vector<int>& ts);
// Flat shading: one new vertex per triangle corner (vertex i = vs[ts[i]], indices 0, 1, 2 …), then VsTsRn.
void VsTsRn2(std::shared_ptr<Mesh>& mesh, const std::vector<Vector3>& vs, const std::vector<int>& ts);
void VsTsUv(std::shared_ptr<Mesh>& mesh, const std::vector<Vector3>& vs, const std::vector<int>& ts,
            const std::vector<Vector2>& uv);
void VsTsUvRn(std::shared_ptr<Mesh>& mesh, const std::vector<Vector3>& vs, const std::vector<int>& ts,
              const std::vector<Vector2>& uv);
// Flat shading with UVs expanded the same way (uv[ts[i]]), then VsTsUvRn.
void VsTsUvRn2(std::shared_ptr<Mesh>& mesh, const std::vector<Vector3>& vs, const std::vector<int>& ts,
               const std::vector<Vector2>& uv);
void VsTsNs(std::shared_ptr<Mesh>& mesh, const std::vector<Vector3>& vs, const std::vector<int>& ts,
            const std::vector<Vector3>& ns);
void VsTsNsUv(std::shared_ptr<Mesh>& mesh, const std::vector<Vector3>& vs, const std::vector<int>& ts,
              const std::vector<Vector3>& ns, const std::vector<Vector2>& uv);

// Every vertex v becomes Tf::Rot(tf.r, v × tf.s) + tf.t; every normal is rotated and normalised
// (a rotated normal of length 0.00001 or less becomes (0, 0, 0)). A missing mesh: nothing.
void UpdTf(std::shared_ptr<Mesh>& mesh, const Tf& tf);

// ---- generators (angles in degrees) ----

// Axis-aligned box centred on the origin: 24 vertices, four per face (left, right, bottom,
// top, back, front), a cross-shaped UV layout on a 4 × 3 grid.
void Box(std::shared_ptr<Mesh>& mesh, const Vector3& size);
// Frustum along y from -depth/2 (radius1) to +depth/2 (radius2); equal radii give a cylinder.
void Cone(std::shared_ptr<Mesh>& mesh, int vertices, float radius1, float radius2, float depth, bool isVertexNormal);
// Latitude-longitude sphere.
void UvSphere(std::shared_ptr<Mesh>& mesh, int segments, int rings, float radius, bool isVertexNormal);
// Subdivided icosahedron (subdivisions 1: the plain icosahedron).
void IcoSphere(std::shared_ptr<Mesh>& mesh, int subdivisions, float radius);
// The index of the vertex halfway between vertices p1 and p2, pushed out to radius r; created
// once per edge (keyed by the smaller index × 2³² + the larger).
int GetMidPntIdx(int p1, int p2, std::vector<Vector3>& vs, std::map<int64_t, int>& dic, float r);
// Ring torus around the y axis.
void Torus(std::shared_ptr<Mesh>& mesh, int majorSegments, int minorSegments, float majorRadius, float minorRadius,
           bool isVertexNormal);
// A slice of a cylinder of radius r and height h centred at height dy: a pie sector (isSegment
// false) or a circular segment, spanning `ang` degrees around `staAng` in n steps. Built flat.
void SectorSegment(std::shared_ptr<Mesh>& mesh, float r, float h, float dy, float staAng, float ang, int n,
                   bool isSegment);
// Lathe body: the outline (x = distance from the axis, y = height) turned about the y axis in
// n steps and placed by tf; isFill closes both ends at the axis; isDisUv spreads v by length.
void RotModel(std::shared_ptr<Mesh>& mesh, bool isFill, bool isDisUv, int n, const std::vector<Vector2>& points,
              const Tf& tf);
// Rectangular tube (size.x wide, size.y thick) along a polyline; dPos is not used. Fewer than
// two points or a missing mesh: nothing happens.
void Road(std::shared_ptr<Mesh>& mesh, bool isLoop, const std::vector<Vector3>& points, const Vector3& dPos,
          const Vector2& size);

}  // namespace pl::Msh
