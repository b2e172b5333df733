/*
 * Builds procedural triangle meshes. A generator works out positions, indices and, for most
 * shapes, UVs in local vectors, then passes them to one of the VsTs functions, which clear the
 * target mesh and fill it. Those functions are layered: VsTs clears and sets the geometry, and the
 * others add UVs or normals after it, since anything set earlier would be cleared. Counts are
 * checked before the mesh is touched, so a rejected count leaves the old content in place.
 * Textured round shapes avoid a wrong texture seam either by repeating the first column of
 * vertices or by giving each triangle corner its own vertex.
 */
#include "Scripts/Other/Msh.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/render/Renderer.h"

namespace pl::Msh {

namespace {

constexpr float kDegRad = 0.017453292f;

float Cos(float deg) { return std::cos(deg * kDegRad); }
float Sin(float deg) { return std::sin(deg * kDegRad); }

// Counts size the vertex lists; a negative one is a caller's error, as a list allocation would say.
size_t Count(long n, const char* what) {
    if (n < 0) throw std::length_error(std::string("Msh: negative ") + what);
    return size_t(n);
}

// The length threshold avoids dividing by zero or by a tiny length: such a vector becomes (0, 0,
// 0), so callers may get a zero vector instead of a unit one.
Vector3 Nor(const Vector3& v) {
    const float l = glm::length(v);
    return l > 0.00001f ? v / l : Vector3(0);
}

// An existing Mesh object is emptied and reused, not replaced, so other holders of the same
// pointer, such as the mesh filter set up by Init, see the new shape.
Mesh& Fresh(std::shared_ptr<Mesh>& mesh) {
    if (!mesh) mesh = std::make_shared<Mesh>();
    mesh->Clear();
    return *mesh;
}

// Corner k of the quad pattern on cell (u, v) of a grid `columns` wide, the column wrapped when asked.
int QuadCorner(int u, int v, int k, int columns, bool wrapColumns) {
    int col = u + UvUArr[k];
    if (wrapColumns) col %= columns;
    return (v + UvVArr[k]) * columns + col;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Assembly

void Init(std::shared_ptr<Mesh>& mesh, SceneObject* go) {
    // With an existing mesh the object isn't touched at all, so its filter isn't pointed at that
    // mesh here.
    if (mesh) return;
    mesh = std::make_shared<Mesh>();
    if (!go) return;
    MeshFilter* f = go->GetComponent<MeshFilter>();
    if (!f) f = go->AddComponent<MeshFilter>();
    f->sharedMesh = mesh;
    MeshRenderer* r = go->GetComponent<MeshRenderer>();
    if (!r) r = go->AddComponent<MeshRenderer>();
    if (!r->sharedMaterial()) r->SetMaterial(std::make_shared<Material>("Standard"));
}

void VsTs(std::shared_ptr<Mesh>& mesh, const std::vector<Vector3>& vs, const std::vector<int>& ts) {
    Mesh& m = Fresh(mesh);
    m.SetVertices(vs);
    m.SetTriangles(ts);
}

void VsTsRn(std::shared_ptr<Mesh>& mesh, const std::vector<Vector3>& vs, const std::vector<int>& ts) {
    VsTs(mesh, vs, ts);
    mesh->RecalculateNormals();
}

// The lists are expanded before VsTsRn clears the mesh. `at` throws std::out_of_range for a bad
// index, a negative one included because it turns into a huge size_t, and the mesh then keeps its
// old content.
void VsTsRn2(std::shared_ptr<Mesh>& mesh, const std::vector<Vector3>& vs, const std::vector<int>& ts) {
    std::vector<Vector3> v(ts.size());
    std::vector<int> t(ts.size());
    for (size_t i = 0; i < ts.size(); ++i) {
        v[i] = vs.at(size_t(ts[i]));
        t[i] = int(i);
    }
    VsTsRn(mesh, v, t);
}

void VsTsUv(std::shared_ptr<Mesh>& mesh, const std::vector<Vector3>& vs, const std::vector<int>& ts,
            const std::vector<Vector2>& uv) {
    VsTs(mesh, vs, ts);
    mesh->SetUVs(uv);
}

void VsTsUvRn(std::shared_ptr<Mesh>& mesh, const std::vector<Vector3>& vs, const std::vector<int>& ts,
              const std::vector<Vector2>& uv) {
    VsTsUv(mesh, vs, ts, uv);
    mesh->RecalculateNormals();
}

// Position and UV are looked up with the same index, so `uv` has to cover every vertex that `ts`
// refers to; otherwise `at` throws before the mesh is changed.
void VsTsUvRn2(std::shared_ptr<Mesh>& mesh, const std::vector<Vector3>& vs, const std::vector<int>& ts,
               const std::vector<Vector2>& uv) {
    std::vector<Vector3> v(ts.size());
    std::vector<Vector2> u(ts.size());
    std::vector<int> t(ts.size());
    for (size_t i = 0; i < ts.size(); ++i) {
        v[i] = vs.at(size_t(ts[i]));
        u[i] = uv.at(size_t(ts[i]));
        t[i] = int(i);
    }
    VsTsUvRn(mesh, v, t, u);
}

void VsTsNs(std::shared_ptr<Mesh>& mesh, const std::vector<Vector3>& vs, const std::vector<int>& ts,
            const std::vector<Vector3>& ns) {
    VsTs(mesh, vs, ts);
    mesh->SetNormals(ns);
}

void VsTsNsUv(std::shared_ptr<Mesh>& mesh, const std::vector<Vector3>& vs, const std::vector<int>& ts,
              const std::vector<Vector3>& ns, const std::vector<Vector2>& uv) {
    VsTsNs(mesh, vs, ts, ns);
    mesh->SetUVs(uv);
}

// Works on copies of the lists and writes them back through the setters. The order is scale,
// rotate, move, so tf.s acts along the mesh's own axes and tf.t is not scaled or turned. Normals
// are directions and so leave out tf.t.
void UpdTf(std::shared_ptr<Mesh>& mesh, const Tf& tf) {
    if (!mesh) return;
    std::vector<Vector3> vs = mesh->vertices();
    for (Vector3& v : vs) v = Tf::Rot(tf.r, v * tf.s) + tf.t;
    std::vector<Vector3> ns = mesh->normals();
    for (Vector3& n : ns) n = Nor(Tf::Rot(tf.r, n));
    mesh->SetVertices(std::move(vs));
    mesh->SetNormals(std::move(ns));
}

// ---------------------------------------------------------------------------------------------
// Box

void Box(std::shared_ptr<Mesh>& mesh, const Vector3& size) {
    const float a = size.x / 2, b = size.y / 2, c = size.z / 2;
    const std::vector<Vector3> vs = {
        {-a, -b, c},  {-a, b, c},  {-a, b, -c}, {-a, -b, -c},  // left
        {a, -b, -c},  {a, b, -c},  {a, b, c},   {a, -b, c},    // right
        {-a, -b, c},  {-a, -b, -c}, {a, -b, -c}, {a, -b, c},   // bottom
        {-a, b, -c},  {-a, b, c},  {a, b, c},   {a, b, -c},    // top
        {-a, -b, -c}, {-a, b, -c}, {a, b, -c},  {a, -b, -c},   // back
        {a, -b, c},   {a, b, c},   {-a, b, c},  {-a, -b, c},   // front
    };
    const Vector3 faceNormals[6] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};
    constexpr float t1 = 1.0f / 3.0f, t2 = 2.0f / 3.0f;
    // The cross is four cells wide and three high, so a cell measures 0.25 by 1/3. Left, back,
    // right and front fill the middle row from u = 0 to 1; bottom and top sit below and above the
    // back face.
    const std::vector<Vector2> uv = {
        {0, t1},     {0, t2},     {0.25f, t2}, {0.25f, t1},  // left
        {0.5f, t1},  {0.5f, t2},  {0.75f, t2}, {0.75f, t1},  // right
        {0.25f, 0},  {0.25f, t1}, {0.5f, t1},  {0.5f, 0},    // bottom
        {0.25f, t2}, {0.25f, 1},  {0.5f, 1},   {0.5f, t2},   // top
        {0.25f, t1}, {0.25f, t2}, {0.5f, t2},  {0.5f, t1},   // back
        {0.75f, t1}, {0.75f, t2}, {1, t2},     {1, t1},      // front
    };
    std::vector<Vector3> ns(24);
    std::vector<int> ts;
    ts.reserve(36);
    for (int k = 0; k < 6; ++k) {
        for (int i = 0; i < 4; ++i) ns[size_t(4 * k + i)] = faceNormals[k];
        // Splits face k into two triangles that share the edge between its second and fourth
        // corners. Face 1 gives 4, 5, 7 and 7, 5, 6. The cross product of a triangle's first two
        // edges points outward, matching faceNormals.
        for (int i : {4 * k, 4 * k + 1, 4 * k + 3, 4 * k + 3, 4 * k + 1, 4 * k + 2}) ts.push_back(i);
    }
    VsTsNsUv(mesh, vs, ts, ns, uv);
}

// ---------------------------------------------------------------------------------------------
// Cone

void Cone(std::shared_ptr<Mesh>& mesh, int n, float r1, float r2, float depth, bool isVertexNormal) {
    const size_t count = Count(n, "vertex count");
    // Four vertices per column plus two for the seam: n = 4 gives 18. Within a column, k and k + 1
    // are the side's bottom and top, and k + 2 and k + 3 repeat those positions for the bottom and
    // top caps, which need UVs of their own.
    std::vector<Vector3> vs(count ? 4 * count + 2 : 0);
    std::vector<Vector2> uv(vs.size());
    const float h = depth / 2;
    for (int i = 0; i < n; ++i) {
        const float ang = 360.0f / float(n) * float(i);
        const float c = Cos(ang), s = Sin(ang);
        const size_t k = size_t(4 * i);
        vs[k] = {c * r1, -h, s * r1};
        uv[k] = {float(i) / float(n), 0};
        vs[k + 1] = {c * r2, h, s * r2};
        uv[k + 1] = {float(i) / float(n), 0.5f};
        vs[k + 2] = vs[k];
        // The side uses the lower half of the texture. The caps are discs of radius 0.25 in the
        // upper half, the bottom one centred at (0.75, 0.75) and the top one at (0.25, 0.75), with
        // v mirrored between them.
        uv[k + 2] = {0.75f + 0.25f * c, 0.75f - 0.25f * s};
        vs[k + 3] = vs[k + 1];
        uv[k + 3] = {0.25f + 0.25f * c, 0.75f + 0.25f * s};
    }
    if (count) {
        // The side's texture seam: the first column again, at u = 1.
        vs[4 * count] = vs[0];
        uv[4 * count] = {1, 0};
        vs[4 * count + 1] = vs[1];
        uv[4 * count + 1] = {1, 0.5f};
    }
    std::vector<int> ts;
    // The side takes 6n indices and the two caps 3(n - 2) each, which makes 12n - 12: 36 for n =
    // 4. With fewer than three columns the cap loops add nothing.
    ts.reserve(count >= 2 ? 12 * count - 12 : 6 * count);
    // For the last column, 4i + 4 and 4i + 5 are the seam vertices, so no wrapping is needed here.
    for (int i = 0; i < n; ++i)
        for (int t : {4 * i, 4 * i + 1, 4 * i + 4, 4 * i + 4, 4 * i + 1, 4 * i + 5}) ts.push_back(t);
    // Each cap is a fan from column 0's cap vertex (2 at the bottom, 3 at the top). The top fan
    // lists its rim vertices in the opposite order so that it faces up while the bottom one faces
    // down.
    for (int k = 1; k <= n - 2; ++k)
        for (int t : {2, 4 * k + 2, 4 * k + 6}) ts.push_back(t);
    for (int k = 1; k <= n - 2; ++k)
        for (int t : {3, 4 * k + 7, 4 * k + 3}) ts.push_back(t);
    if (isVertexNormal)
        VsTsUvRn(mesh, vs, ts, uv);
    else
        VsTsUvRn2(mesh, vs, ts, uv);
}

// ---------------------------------------------------------------------------------------------
// Latitude-longitude sphere

void UvSphere(std::shared_ptr<Mesh>& mesh, int segments, int rings, float R, bool isVertexNormal) {
    Count(segments, "segment count");
    Count(rings, "ring count");
    if (segments < 1 || rings < 2) {  // no row to build on
        VsTs(mesh, {}, {});
        return;
    }
    // One column more than there are segments, so that the last one repeats the first position
    // with u = 1. The rows are the inner rings only; the poles are added separately.
    const int m = segments + 1;
    const int rows = rings - 1;
    std::vector<Vector3> vs;
    std::vector<Vector2> uv;
    vs.reserve(size_t(m * rows + 2 * segments));
    uv.reserve(vs.capacity());
    for (int r = 0; r < rows; ++r) {
        // phi starts below -90 and runs down towards -270, so y rises from the bottom row to the
        // top one while Cos(phi) stays negative. With 4 rings the rows are at -135, -180 and -225
        // degrees, at heights of about -0.71R, 0 and 0.71R.
        const float phi = -90.0f - 180.0f / float(rings) * float(r + 1);
        for (int j = 0; j <= segments; ++j) {
            const float theta = 360.0f / float(segments) * float(j);
            vs.push_back({Cos(phi) * Cos(theta) * R, Sin(phi) * R, Cos(phi) * Sin(theta) * R});
            uv.push_back({float(j) / float(segments), float(r + 1) / float(rings)});
        }
    }
    const int poles = int(vs.size());
    // Each segment gets its own pair of pole vertices, bottom then top, with u at the middle of
    // the segment. A single shared pole could hold just one u and would twist the texture in the
    // other pole triangles.
    for (int j = 0; j < segments; ++j) {
        vs.push_back({0, -R, 0});
        uv.push_back({(float(j) + 0.5f) / float(segments), 0});
        vs.push_back({0, R, 0});
        uv.push_back({(float(j) + 0.5f) / float(segments), 1});
    }
    std::vector<int> ts;
    for (int r = 0; r + 1 < rows; ++r)
        for (int j = 0; j < segments; ++j)
            for (int k = 0; k < 6; ++k) ts.push_back(QuadCorner(j, r, k, m, false));
    // First index of the last row. With rings = 2 there is one row, `top` is 0, the quad loop
    // above adds nothing, and both pole fans meet at that row.
    const int top = m * (rings - 2);
    for (int j = 0; j < segments; ++j) {
        const int bottomPole = poles + 2 * j, topPole = poles + 2 * j + 1;
        for (int t : {bottomPole, j, j + 1}) ts.push_back(t);
        for (int t : {topPole, top + j + 1, top + j}) ts.push_back(t);
    }
    if (isVertexNormal) {
        std::vector<Vector3> ns(vs.size());
        // The sphere is centred on the origin, so a vertex's direction is its normal. The two seam
        // columns thus get matching normals and smooth shading shows no line there.
        for (size_t i = 0; i < vs.size(); ++i) ns[i] = Nor(vs[i]);
        VsTsNsUv(mesh, vs, ts, ns, uv);
    } else {
        VsTsUvRn2(mesh, vs, ts, uv);
    }
}

// ---------------------------------------------------------------------------------------------
// Icosphere

int GetMidPntIdx(int p1, int p2, std::vector<Vector3>& vs, std::map<int64_t, int>& dic, float r) {
    const int64_t lo = std::min(p1, p2), hi = std::max(p1, p2);
    const int64_t key = (lo << 32) + hi;
    if (auto it = dic.find(key); it != dic.end()) return it->second;
    const Vector3 mid = (vs.at(size_t(p1)) + vs.at(size_t(p2))) * 0.5f;
    const float len = glm::length(mid);
    // If the points lie opposite each other, the midpoint is the origin and has no direction to
    // push out along; it stays at zero instead of dividing by zero.
    vs.push_back(len > 0 ? mid / len * r : Vector3(0));
    const int idx = int(vs.size()) - 1;
    dic[key] = idx;
    return idx;
}

void IcoSphere(std::shared_ptr<Mesh>& mesh, int subdivisions, float R) {
    Count(subdivisions, "subdivision count");
    // p² + q² is 1, so the twelve corners lie on the unit sphere until they are multiplied by R.
    constexpr float p = 0.5257311f, q = 0.8506508f;
    std::vector<Vector3> vs = {{-p, q, 0}, {p, q, 0},   {-p, -q, 0}, {p, -q, 0}, {0, -p, q},  {0, p, q},
                               {0, -p, -q}, {0, p, -q}, {q, 0, -p},  {q, 0, p},  {-q, 0, -p}, {-q, 0, p}};
    for (Vector3& v : vs) v *= R;
    std::vector<int> ts = {0, 11, 5, 0, 5,  1,  0, 1, 7, 0, 7,  10, 0, 10, 11, 1, 5, 9, 5, 11,
                           4, 11, 10, 2, 10, 7, 6, 7, 1, 8, 3,  9,  4, 3,  4,  2, 3, 2, 6, 3,
                           6, 8,  3,  8, 9, 4, 9, 5, 2, 4, 11, 6,  2, 10, 8,  6, 7, 9, 8, 1};
    // The loop starts at 1, so 0 and 1 both give the plain 20-face icosahedron. Each pass makes
    // four faces of one: 3 subdivisions give 320 faces and 162 vertices.
    for (int s = 1; s < subdivisions; ++s) {
        std::map<int64_t, int> dic;
        std::vector<int> next;
        next.reserve(ts.size() * 4);
        for (size_t f = 0; f + 2 < ts.size(); f += 3) {
            const int a = ts[f], b = ts[f + 1], c = ts[f + 2];
            const int ab = GetMidPntIdx(a, b, vs, dic, R);
            const int bc = GetMidPntIdx(b, c, vs, dic, R);
            const int ca = GetMidPntIdx(c, a, vs, dic, R);
            // Three corner triangles, then the middle one. They keep the winding of (a, b, c), so
            // the faces go on pointing the same way at every level.
            for (int t : {a, ab, ca, b, bc, ab, c, ca, bc, ab, bc, ca}) next.push_back(t);
        }
        ts = std::move(next);
    }
    std::vector<Vector3> ns(vs.size());
    for (size_t i = 0; i < vs.size(); ++i) ns[i] = Nor(vs[i]);
    VsTsNs(mesh, vs, ts, ns);
}

// ---------------------------------------------------------------------------------------------
// Torus

void Torus(std::shared_ptr<Mesh>& mesh, int M, int N, float R, float r, bool isVertexNormal) {
    Count(M, "major segment count");
    Count(N, "minor segment count");
    if (M < 1 || N < 1) {
        VsTs(mesh, {}, {});
        return;
    }
    std::vector<Vector3> vs, ns;
    std::vector<Vector2> uv;
    // Both directions repeat their first position at the end, so u and v each reach 1 and the
    // index loop never wraps.
    const size_t total = size_t(N + 1) * size_t(M + 1);
    vs.reserve(total);
    ns.reserve(total);
    uv.reserve(total);
    for (int i = 0; i <= M; ++i) {
        const float theta = 360.0f / float(M) * float(i);
        // Turning by -theta about y takes the x axis to (cos theta, 0, sin theta), the direction
        // of `centre`. The tube's circle, drawn in the xy plane, therefore stands upright and
        // points away from the axis.
        const Quaternion turn = EulerToQuat({0, -theta, 0});
        const Vector3 centre(Cos(theta) * R, 0, Sin(theta) * R);
        for (int j = 0; j <= N; ++j) {
            const float phi = 360.0f / float(N) * float(j);
            const Vector3 tube = turn * Vector3(Cos(phi) * r, Sin(phi) * r, 0);
            vs.push_back(centre + tube);
            ns.push_back(tube);
            uv.push_back({float(i) / float(M), float(j) / float(N)});
        }
    }
    std::vector<int> ts;
    ts.reserve(size_t(M) * size_t(N) * 6);
    for (int i = 0; i < M; ++i)
        for (int j = 0; j < N; ++j) {
            // A ring holds N + 1 vertices, so adding N + 1 moves to the same place on the next
            // ring: for N = 8, i = 1, j = 2, `a` is 11 and its neighbour is 20.
            const int a = i * (N + 1) + j;
            for (int t : {a, a + 1, a + N + 1, a + N + 1, a + 1, a + N + 2}) ts.push_back(t);
        }
    if (isVertexNormal)
        VsTsNsUv(mesh, vs, ts, ns, uv);
    else
        VsTsUvRn2(mesh, vs, ts, uv);
}

// ---------------------------------------------------------------------------------------------
// Cylinder sector or segment

void SectorSegment(std::shared_ptr<Mesh>& mesh, float r, float h, float dy, float staAng, float ang, int n,
                   bool isSegment) {
    Count(n, "step count");
    std::vector<Vector3> vs;
    const float y0 = dy - h / 2, y1 = dy + h / 2;
    for (int i = 0; i <= n; ++i) {
        // The arc is centred on staAng: staAng = 90, ang = 60, n = 3 gives 60, 80, 100 and 120
        // degrees. The check on n avoids 0 / 0 when there is a single rim position.
        const float a = staAng - ang / 2 + ang * (n > 0 ? float(i) / float(n) : 0.0f);
        vs.push_back({Cos(a) * r, y0, Sin(a) * r});
        vs.push_back({Cos(a) * r, y1, Sin(a) * r});
    }
    if (!isSegment) {
        vs.push_back({0, y0, 0});
        vs.push_back({0, y1, 0});
    }
    // Vertices come in pairs, the bottom one even and the top one odd. The wall loop goes round
    // the pairs and closes with the modulo. In a sector the last pair is the hub on the axis,
    // which gives two flat sides; in a segment the last rim pair joins the first along the chord.
    const int pairs = isSegment ? n + 1 : n + 2;
    std::vector<int> ts;
    for (int e = 0; e < pairs; ++e) {
        const int f = (e + 1) % pairs;
        for (int t : {2 * e, 2 * e + 1, 2 * f, 2 * f, 2 * e + 1, 2 * f + 1}) ts.push_back(t);
    }
    // The caps are fans from the hub pair at 2n + 2 or, for a segment, from the first rim pair.
    const int hubBottom = isSegment ? 0 : 2 * n + 2;
    const int hubTop = hubBottom + 1;
    for (int k = 0; k < n; ++k) {
        for (int t : {hubBottom, 2 * k, 2 * k + 2}) ts.push_back(t);
        for (int t : {hubTop, 2 * k + 3, 2 * k + 1}) ts.push_back(t);
    }
    VsTsRn2(mesh, vs, ts);
}

// ---------------------------------------------------------------------------------------------
// Lathe body

void RotModel(std::shared_ptr<Mesh>& mesh, bool isFill, bool isDisUv, int n, const std::vector<Vector2>& points,
              const Tf& tf) {
    Count(n, "step count");
    std::vector<Vector2> pts;
    // The added points have x = 0 at the end heights, so the first and last bands become flat
    // discs that close the body. They also count as outline points in K and therefore in v.
    if (isFill && !points.empty()) pts.push_back({0, points.front().y});
    pts.insert(pts.end(), points.begin(), points.end());
    if (isFill && !points.empty()) pts.push_back({0, points.back().y});
    const int K = int(pts.size());
    if (n < 1 || K < 2) {
        VsTs(mesh, {}, {});
        return;
    }

    std::vector<Vector3> ring;
    ring.reserve(size_t(K) * size_t(n));
    for (int k = 0; k < K; ++k)
        for (int i = 0; i < n; ++i) {
            const float a = 360.0f / float(n) * float(i);
            // Scale, rotation and offset are applied in the same order as in UpdTf. A ring has n
            // points with no repeated column, so the quads below have to wrap.
            const Vector3 p(Cos(a) * pts[size_t(k)].x * tf.s.x, pts[size_t(k)].y * tf.s.y, Sin(a) * pts[size_t(k)].x * tf.s.z);
            ring.push_back(Tf::Rot(tf.r, p) + tf.t);
        }
    std::vector<int> idx;
    idx.reserve(size_t(K - 1) * size_t(n) * 6);
    for (int k = 0; k + 1 < K; ++k)
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < 6; ++c) idx.push_back(QuadCorner(i, k, c, n, true));

    // Outline lengths, in the outline's own plane, for the length-spread v.
    std::vector<float> before(size_t(K), 0.0f), seg(size_t(K), 0.0f);
    float totalLen = 0;
    for (int k = 0; k + 1 < K; ++k) {
        // Measured before tf is applied, so scaling doesn't change v. For outline pieces of length
        // 1 and 3, the second band runs from v = 0.25 to 1.
        seg[size_t(k)] = glm::distance(pts[size_t(k)], pts[size_t(k + 1)]);
        before[size_t(k)] = totalLen;
        totalLen += seg[size_t(k)];
    }

    std::vector<Vector3> vs(idx.size());
    std::vector<Vector2> uv(idx.size());
    std::vector<int> ts(idx.size());
    for (size_t t = 0; t < idx.size(); ++t) {
        // Recovers the cell from the order in which idx was filled: band, then step, then corner.
        // With n = 8, t = 100 is corner 4 of quad 16, which is band 2, step 0. Changing the loops
        // above would break this.
        const int corner = int(t % 6);
        const int q = int(t / 6);
        const int band = q / n;
        vs[t] = ring[size_t(idx[t])];
        ts[t] = int(t);
        // Taken from the unwrapped column, so the last quad ends at u = 1 although its position
        // index wrapped to column 0. This works because each triangle corner has its own vertex.
        const float u = float(UvUArr[corner] + q % n) / float(n);
        const float v = isDisUv ? (before[size_t(band)] + seg[size_t(band)] * float(UvVArr[corner])) / totalLen
                                : float(UvVArr[corner] + band) / float(K - 1);
        uv[t] = {u, v};
    }
    VsTsUvRn(mesh, vs, ts, uv);
}

// ---------------------------------------------------------------------------------------------
// Ribbon road

void Road(std::shared_ptr<Mesh>& mesh, bool isLoop, const std::vector<Vector3>& points, const Vector3&,
          const Vector2& size) {
    // Unlike the other generators, this one doesn't create a mesh; Init or the caller has to
    // supply it.
    if (!mesh || points.size() < 2) return;
    std::vector<Vector3> pts = points;
    if (isLoop) pts.push_back(pts.front());
    const size_t N = pts.size();
    // A quarter turn in the horizontal plane: (0, 0, 1) becomes (1, 0, 0). Height is dropped, so
    // the road stays level from side to side on a slope.
    auto perp = [](const Vector3& d) { return Vector3(d.z, 0, -d.x); };

    // Side vectors: a running sum of segment perpendiculars, which rounds the corners; a loop
    // closes with the average of its first and closing segments at both ends.
    std::vector<Vector3> side(N);
    const Vector3 loopEnds = Nor((perp(pts[1] - pts[0]) + perp(pts[N - 1] - pts[N - 2])) * 0.5f);
    Vector3 prev(0);
    for (size_t i = 0; i < N; ++i) {
        if (isLoop && (i == 0 || i == N - 1)) {
            side[i] = loopEnds;
        } else {
            // The last point has no following segment and reuses the one before it. perp(d) keeps
            // the segment's length while `prev` has unit length or is zero, so longer segments
            // pull the side vector further round. From (1, 0, 0), a unit step along x gives (0.71,
            // 0, -0.71).
            const Vector3 d = i + 1 < N ? pts[i + 1] - pts[i] : pts[i] - pts[i - 1];
            side[i] = Nor(prev + perp(d));
        }
        prev = side[i];
    }

    const float w = size.x / 2, th = size.y / 2;
    const Vector3 up(0, th, 0);
    std::vector<Vector3> ring;
    ring.reserve(N * 4);
    for (size_t i = 0; i < N; ++i) {
        const Vector3 s = side[i] * w;
        // Four corners per point, going round the section: bottom and top on the minus side, then
        // top and bottom on the plus side. The wall quads, which wrap at 4, and the end caps rely
        // on this order.
        ring.push_back(pts[i] - s - up);
        ring.push_back(pts[i] - s + up);
        ring.push_back(pts[i] + s + up);
        ring.push_back(pts[i] + s - up);
    }
    std::vector<int> idx;
    idx.reserve((N - 1) * 24 + 12);
    for (int i = 0; i + 1 < int(N); ++i)
        for (int j = 0; j < 4; ++j)
            for (int c = 0; c < 6; ++c) idx.push_back(QuadCorner(j, i, c, 4, true));
    const int L = int(ring.size());
    // The two end caps, from the first four and last four ring entries, with opposite winding so
    // that they face away from each other.
    for (int t : {0, 1, 3, 3, 1, 2, L - 1, L - 2, L - 4, L - 4, L - 2, L - 3}) idx.push_back(t);

    std::vector<Vector3> vs(idx.size());
    std::vector<Vector2> uv(idx.size());
    std::vector<int> ts(idx.size());
    for (size_t t = 0; t < idx.size(); ++t) {
        vs[t] = ring[size_t(idx[t])];
        ts[t] = int(t);
        // A segment has 24 indices, 6 for each of 4 walls, and a wall takes a quarter of u. With N
        // = 3, t = 31 is segment 1, wall 1, corner 1, giving (0.25, 1).
        const float u = float(int((t % 24) / 6) + UvUArr[t % 6]) * 0.25f;
        const float v = float(int(t / 24) + UvVArr[t % 6]) / float(N - 1);
        uv[t] = {u, v};
    }
    VsTsUvRn(mesh, vs, ts, uv);
}

}  // namespace pl::Msh
