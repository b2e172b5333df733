// Line renderer: a ribbon through points, solid or dotted (the path line's look).
//
// A solid line is one strip whose vertices sit at the points, offset sideways by half the width
// at that point. A dotted line is a row of round dots, one every `dotSpacing` widths along
// the whole polyline (the spacing carries on across corners), each `dotSize` widths across.
// Both face the camera (alignment View) or lie across the object's z axis (TransformZ).
#pragma once

#include <vector>

#include "engine/render/Geometry.h"
#include "engine/render/Renderer.h"

namespace pl {

enum class LineAlignment { View, TransformZ };
enum class LineTextureMode { Stretch, Tile };

class LineRenderer : public Renderer {
public:
    bool useWorldSpace = true;  // false: points are in the object's local space
    bool loop = false;          // joins the last point to the first
    float startWidth = 0.1f, endWidth = 0.1f, widthMultiplier = 1;
    Color startColor{1, 1, 1, 1}, endColor{1, 1, 1, 1};
    LineAlignment alignment = LineAlignment::View;
    LineTextureMode textureMode = LineTextureMode::Stretch;  // Tile: u is the distance in world units
    bool dotted = false;
    float dotSpacing = 2.0f;  // distance between dot centres, in widths
    float dotSize = 1.0f;     // dot diameter, in widths
    // From point `tailFrom` on (when it is 0 or more) the line takes `tailColor` instead: a path
    // shows where it stops being drivable.
    int tailFrom = -1;
    Color tailColor{1, 0.25f, 0.2f, 0.45f};

    int positionCount() const { return int(positions_.size()); }
    // Keeps the existing points; new ones start at the origin.
    void SetPositionCount(int n);
    void SetPosition(int i, const Vector3& p);  // out of range: logged, ignored
    Vector3 GetPosition(int i) const;           // out of range: (0, 0, 0)
    void SetPositions(std::vector<Vector3> points);
    const std::vector<Vector3>& positions() const { return positions_; }

    // Width and colour at t in 0..1 along the line.
    float WidthAt(float t) const;
    Color ColorAt(float t) const;

    // The points in world space, the first repeated at the end for a loop.
    void WorldPoints(std::vector<Vector3>& out) const;

    struct Dot {
        Vector3 center;
        Vector3 tangent;  // unit direction of the segment the dot lies on
        float t;          // 0..1 along the line
    };
    // Dot centres every `spacing` world units from the first point, carrying across corners.
    static void PlaceDots(const std::vector<Vector3>& points, float spacing, std::vector<Dot>& out);

    // Appends the line's triangles (world space). `eye` is the camera position for View
    // alignment. `scratch` holds the world points between calls, so steady frames allocate nothing.
    void BuildGeometry(const Vector3& eye, std::vector<DrawVertex>& verts, std::vector<uint32_t>& idx,
                       std::vector<Vector3>& scratch, std::vector<Dot>& dotScratch) const;

private:
    Vector3 SideAt(const Vector3& p, const Vector3& tangent, const Vector3& eye) const;
    std::vector<Vector3> positions_;
};

}  // namespace pl
