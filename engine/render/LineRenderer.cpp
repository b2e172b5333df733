/*
 * Turns a list of points into camera-facing ribbon triangles or a row of dot quads, appended to
 * lists the caller owns. BuildGeometry drives the work: WorldPoints fills the point list, then
 * either PlaceDots picks centres for quads, or each point yields a left and a right vertex. Both
 * styles take their sideways direction from SideAt and measure place as a fraction of total
 * length, so width, colour and tail follow one scale.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace pl {

namespace {
// Gives exactly zero for a very short vector instead of dividing by its length; callers compare
// with zero to choose a fallback.
Vector3 Unit(const Vector3& v) {
    const float l = glm::length(v);
    return l > 1e-7f ? v / l : Vector3(0);
}
// A runaway spacing (a zero width) must not turn one line into millions of dots.
constexpr size_t kMaxDots = 4096;
}  // namespace

void LineRenderer::SetPositionCount(int n) { positions_.resize(size_t(n > 0 ? n : 0), Vector3(0)); }

void LineRenderer::SetPosition(int i, const Vector3& p) {
    if (i < 0 || i >= positionCount()) {
        Log::Error("LineRenderer.SetPosition: index " + std::to_string(i) + " is out of bounds (" +
                   std::to_string(positionCount()) + " points)");
        return;
    }
    positions_[size_t(i)] = p;
}

Vector3 LineRenderer::GetPosition(int i) const {
    return i >= 0 && i < positionCount() ? positions_[size_t(i)] : Vector3(0);
}

void LineRenderer::SetPositions(std::vector<Vector3> points) { positions_ = std::move(points); }

float LineRenderer::WidthAt(float t) const {
    return (startWidth + (endWidth - startWidth) * std::clamp(t, 0.0f, 1.0f)) * widthMultiplier;
}

Color LineRenderer::ColorAt(float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    return startColor + (endColor - startColor) * t;
}

void LineRenderer::WorldPoints(std::vector<Vector3>& out) const {
    out.clear();
    // Without a transform there is no local space to convert from, so the points pass through
    // unchanged.
    if (useWorldSpace || !transform()) {
        out.insert(out.end(), positions_.begin(), positions_.end());
    } else {
        const Matrix4 m = transform()->localToWorldMatrix();
        for (const Vector3& p : positions_) out.push_back(Vector3(m * Vector4(p, 1)));
    }
    if (loop && out.size() > 2) out.push_back(out.front());
}

void LineRenderer::PlaceDots(const std::vector<Vector3>& pts, float spacing, std::vector<Dot>& out) {
    out.clear();
    // Negating the comparison also turns away a NaN spacing, which would pass a test for spacing
    // <= 0.
    if (pts.empty() || !(spacing > 0)) return;
    float total = 0;
    for (size_t i = 1; i < pts.size(); ++i) total += glm::distance(pts[i - 1], pts[i]);
    if (pts.size() == 1 || total <= 0) {
        out.push_back({pts[0], Vector3(0), 0});
        return;
    }
    float acc = 0, next = 0;
    for (size_t i = 1; i < pts.size() && out.size() < kMaxDots; ++i) {
        const Vector3 a = pts[i - 1], b = pts[i];
        const float len = glm::distance(a, b);
        if (len <= 0) continue;
        const Vector3 dir = (b - a) / len;
        // Both acc and next run along the whole polyline, which carries the spacing across
        // corners. With points at 0, 3 and 5 on an axis and spacing 2, the first segment takes
        // dots at 0 and 2; the second starts with acc = 3 and next = 4, so its dot sits 1 along it
        // with t = 0.8. The small slack keeps a dot due right at the end despite rounding, and the
        // min below holds it on the segment.
        while (next <= acc + len + 1e-5f && out.size() < kMaxDots) {
            const float along = std::min(next - acc, len);
            out.push_back({a + dir * along, dir, next / total});
            next += spacing;
        }
        acc += len;
    }
}

Vector3 LineRenderer::SideAt(const Vector3& p, const Vector3& tangent, const Vector3& eye) const {
    Vector3 side;
    if (alignment == LineAlignment::TransformZ && transform())
        side = glm::cross(transform()->forward(), tangent);
    else
        side = glm::cross(tangent, eye - p);
    side = Unit(side);
    // The cross product vanishes when the line points straight at the eye; world up stands in, and
    // the x axis when the line is vertical too.
    if (side == Vector3(0)) side = Unit(glm::cross(tangent, Vector3(0, 1, 0)));
    if (side == Vector3(0)) side = Vector3(1, 0, 0);
    return side;
}

void LineRenderer::BuildGeometry(const Vector3& eye, std::vector<DrawVertex>& verts, std::vector<uint32_t>& idx,
                                 std::vector<Vector3>& pts, std::vector<Dot>& dots) const {
    WorldPoints(pts);
    if (pts.size() < 2) return;

    // Where the tail starts, as a fraction of the length (2: no tail).
    float total = 0, tailAt = tailFrom == 0 ? 0.0f : -1.0f;
    // The loop starts at 1, so a tail from point 0 is settled beforehand. With four points one
    // unit apart and tailFrom 2, tailAt is 2 and the tail begins at 2/3. An index past the last
    // point leaves tailAt negative.
    for (size_t i = 1; i < pts.size(); ++i) {
        total += glm::distance(pts[i - 1], pts[i]);
        if (tailFrom >= 0 && i == size_t(tailFrom)) tailAt = total;
    }
    const float tail = tailAt < 0 ? 2.0f : total > 0 ? tailAt / total : 0.0f;
    const auto colorAt = [&](float t) { return t >= tail ? tailColor : ColorAt(t); };

    if (dotted) {
        // Spacing follows the wider end, so it stays even on a tapering line while each dot's size
        // follows the local width.
        const float baseWidth = std::max(startWidth, endWidth) * widthMultiplier;
        PlaceDots(pts, dotSpacing * baseWidth, dots);
        for (const Dot& d : dots) {
            const float r = 0.5f * dotSize * WidthAt(d.t);
            const Vector3 t = d.tangent == Vector3(0) ? Unit(pts.back() - pts.front()) : d.tangent;
            const Vector3 s = SideAt(d.center, t, eye) * r;
            const Vector3 a = t * r;
            const Vector3 q[4] = {d.center - a - s, d.center + a - s, d.center + a + s, d.center - a + s};
            static const Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            AppendQuad(verts, idx, q, uv, colorAt(d.t));
        }
        return;
    }

    // WorldPoints closes a loop only from three points up, which makes at least four here. The
    // first and last entries then coincide, so the neighbours across the seam are the
    // second-to-last point and point 1.
    const bool closed = loop && pts.size() > 3;
    // The lists may already hold other geometry, so indices count from here.
    const uint32_t base = uint32_t(verts.size());
    float dist = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        if (i > 0) dist += glm::distance(pts[i - 1], pts[i]);
        // The tangent averages the segments on both sides, so joints bend instead of tearing.
        Vector3 in(0), out(0);
        if (i > 0) in = Unit(pts[i] - pts[i - 1]);
        else if (closed) in = Unit(pts[i] - pts[pts.size() - 2]);
        if (i + 1 < pts.size()) out = Unit(pts[i + 1] - pts[i]);
        else if (closed) out = Unit(pts[1] - pts[i]);
        Vector3 tangent = Unit(in + out);
        // The sum is zero where the line doubles straight back, or where both neighbours coincide
        // with this point.
        if (tangent == Vector3(0)) tangent = in != Vector3(0) ? in : out;
        const float t = total > 0 ? dist / total : 0;
        const Vector3 side = SideAt(pts[i], tangent, eye) * (0.5f * WidthAt(t));
        const float u = textureMode == LineTextureMode::Tile ? dist : t;
        const Color c = colorAt(t);
        verts.push_back({pts[i] - side, {u, 0}, c});
        verts.push_back({pts[i] + side, {u, 1}, c});
    }
    // Point i owns vertices base + 2i and the one after. With base 0, the first segment gives
    // triangles 0, 1, 2 and 2, 1, 3.
    for (uint32_t i = 0; i + 1 < uint32_t(pts.size()); ++i) {
        const uint32_t a = base + 2 * i;
        for (uint32_t k : {a, a + 1, a + 2, a + 2, a + 1, a + 3}) idx.push_back(k);
    }
}

}  // namespace pl
