#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>

#include "Scripts/Other/Msh.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "tests/support/Recording.h"

using namespace pl;

namespace {

using MeshPtr = std::shared_ptr<Mesh>;

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

int TriangleCount(const Mesh& m) { return int(m.triangles().size()) / 3; }

Vector3 FaceNormal(const Mesh& m, int tri) {
    const auto& v = m.vertices();
    const auto& t = m.triangles();
    const Vector3 a = v[size_t(t[size_t(3 * tri)])], b = v[size_t(t[size_t(3 * tri + 1)])], c = v[size_t(t[size_t(3 * tri + 2)])];
    return glm::cross(b - a, c - a);
}

Vector3 Centroid(const Mesh& m, int tri) {
    const auto& v = m.vertices();
    const auto& t = m.triangles();
    return (v[size_t(t[size_t(3 * tri)])] + v[size_t(t[size_t(3 * tri + 1)])] + v[size_t(t[size_t(3 * tri + 2)])]) / 3.0f;
}

// Every non-degenerate triangle faces away from `inside(centroid)`.
void ExpectOutward(const Mesh& m, const std::function<Vector3(const Vector3&)>& inside) {
    int degenerate = 0;
    for (int i = 0; i < TriangleCount(m); ++i) {
        const Vector3 n = FaceNormal(m, i);
        if (glm::length(n) < 1e-7f) {
            ++degenerate;
            continue;
        }
        const Vector3 c = Centroid(m, i);
        EXPECT_GT(glm::dot(n, c - inside(c)), 0) << "triangle " << i;
    }
    EXPECT_LT(degenerate, TriangleCount(m));
}

Vector3 Origin(const Vector3&) { return Vector3(0); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Box

TEST(MshTest, BoxHas24VerticesSpanningTheSizeAnd12Triangles) {
    MeshPtr m;
    Msh::Box(m, {2, 4, 6});
    ASSERT_TRUE(m);
    ASSERT_EQ(m->vertexCount(), 24);
    EXPECT_EQ(TriangleCount(*m), 12);
    const Bounds b = m->bounds();
    ExpectNear(b.min(), {-1, -2, -3});
    ExpectNear(b.max(), {1, 2, 3});
    ASSERT_EQ(m->uv().size(), 24u);
    ASSERT_EQ(m->normals().size(), 24u);
}

TEST(MshTest, BoxFacesFollowTheTableAndWindOutward) {
    MeshPtr m;
    Msh::Box(m, {2, 4, 6});
    // Face k: triangles (4k, 4k+1, 4k+3), (4k+3, 4k+1, 4k+2).
    const auto& t = m->triangles();
    for (int k = 0; k < 6; ++k) {
        const std::vector<int> want = {4 * k, 4 * k + 1, 4 * k + 3, 4 * k + 3, 4 * k + 1, 4 * k + 2};
        EXPECT_EQ(std::vector<int>(t.begin() + 6 * k, t.begin() + 6 * k + 6), want) << "face " << k;
    }
    const Vector3 normals[6] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};
    for (int v = 0; v < 24; ++v) ExpectNear(m->normals()[size_t(v)], normals[v / 4]);
    // The given normals agree with the winding.
    for (int i = 0; i < 12; ++i) ExpectNear(glm::normalize(FaceNormal(*m, i)), normals[i / 2]);
    // A few rows of the table and of the cross-shaped UV layout.
    ExpectNear(m->vertices()[0], {-1, -2, 3});
    ExpectNear(m->vertices()[6], {1, 2, 3});
    ExpectNear(m->vertices()[13], {-1, 2, 3});
    ExpectNear(m->vertices()[19], {1, -2, -3});
    EXPECT_EQ(m->uv()[1], Vector2(0, 2.0f / 3.0f));
    EXPECT_EQ(m->uv()[13], Vector2(0.25f, 1));
    EXPECT_EQ(m->uv()[22], Vector2(1, 2.0f / 3.0f));
    EXPECT_EQ(m->uv()[11], Vector2(0.5f, 0));
}

// ---------------------------------------------------------------------------------------------
// Cone

TEST(MshTest, ConeCountsFollowTheSegments) {
    struct Case {
        int n;
        int vertices, sideTriangles, capTriangles;
    };
    for (const Case& c : {Case{3, 14, 6, 2}, Case{2, 10, 4, 0}, Case{8, 34, 16, 12}}) {
        MeshPtr m;
        Msh::Cone(m, c.n, 0.5f, 0.25f, 2, true);
        EXPECT_EQ(m->vertexCount(), c.vertices) << "n = " << c.n;
        EXPECT_EQ(TriangleCount(*m), c.sideTriangles + c.capTriangles) << "n = " << c.n;
        EXPECT_EQ(int(m->triangles().size()), c.n >= 2 ? 12 * c.n - 12 : 6 * c.n);
    }
}

TEST(MshTest, ConeLayoutSeamAndCapsFaceOpposite) {
    MeshPtr m;
    Msh::Cone(m, 4, 1, 0.5f, 2, true);
    const auto& v = m->vertices();
    const auto& uv = m->uv();
    ExpectNear(v[0], {1, -1, 0});     // bottom, radius1
    ExpectNear(v[1], {0.5f, 1, 0});   // top, radius2
    ExpectNear(v[4], {0, -1, 1});     // 90 degrees: +z
    ExpectNear(v[2], v[0]);
    ExpectNear(v[3], v[1]);
    ExpectNear(v[16], v[0]);          // the seam repeats the first column
    ExpectNear(v[17], v[1]);
    EXPECT_EQ(uv[16], Vector2(1, 0));
    EXPECT_EQ(uv[17], Vector2(1, 0.5f));
    EXPECT_EQ(uv[4], Vector2(0.25f, 0));
    EXPECT_NEAR(uv[2].x, 1.0f, 1e-6f);
    EXPECT_NEAR(uv[2].y, 0.75f, 1e-6f);
    EXPECT_NEAR(uv[7].x, 0.25f, 1e-6f);   // top cap, 90 degrees: (0.25 + 0.25c, 0.75 + 0.25s)
    EXPECT_NEAR(uv[7].y, 1.0f, 1e-6f);
    // Side triangles of column 0, then the caps: bottom fans from vertex 2, top from vertex 3.
    const auto& t = m->triangles();
    EXPECT_EQ(std::vector<int>(t.begin(), t.begin() + 6), (std::vector<int>{0, 1, 4, 4, 1, 5}));
    EXPECT_EQ(std::vector<int>(t.begin() + 24, t.begin() + 27), (std::vector<int>{2, 6, 10}));
    EXPECT_EQ(std::vector<int>(t.begin() + 30, t.begin() + 33), (std::vector<int>{3, 11, 7}));
    EXPECT_LT(FaceNormal(*m, 8).y, 0);   // bottom cap faces down
    EXPECT_GT(FaceNormal(*m, 10).y, 0);  // top cap faces up
    ExpectOutward(*m, Origin);
}

TEST(MshTest, ConeFlatGivesEveryCornerItsOwnVertexWithTheFaceNormal) {
    MeshPtr m;
    Msh::Cone(m, 6, 0.5f, 0.5f, 1, false);
    const int corners = 12 * 6 - 12;
    ASSERT_EQ(m->vertexCount(), corners);
    for (int i = 0; i < corners; ++i) EXPECT_EQ(m->triangles()[size_t(i)], i);
    for (int f = 0; f < TriangleCount(*m); ++f)
        for (int k = 0; k < 3; ++k) ExpectNear(m->normals()[size_t(3 * f + k)], glm::normalize(FaceNormal(*m, f)));
    ASSERT_EQ(m->uv().size(), size_t(corners));
}

// ---------------------------------------------------------------------------------------------
// Spheres

TEST(MshTest, UvSphereOneRingAtTheEquatorPlusPoles) {
    MeshPtr m;
    Msh::UvSphere(m, 4, 2, 2, true);
    ASSERT_EQ(m->vertexCount(), 5 + 8);
    EXPECT_EQ(m->triangles().size(), 24u);
    for (int j = 0; j <= 4; ++j) {
        EXPECT_NEAR(m->vertices()[size_t(j)].y, 0, 1e-5f);
        EXPECT_NEAR(glm::length(m->vertices()[size_t(j)]), 2, 1e-5f);
    }
    ExpectNear(m->vertices()[4], m->vertices()[0]);  // the seam column
    // Poles in pairs after the rows: bottom then top, UVs at the segment centres.
    ExpectNear(m->vertices()[5], {0, -2, 0});
    ExpectNear(m->vertices()[6], {0, 2, 0});
    EXPECT_EQ(m->uv()[7], Vector2(0.375f, 0));
    EXPECT_EQ(m->uv()[8], Vector2(0.375f, 1));
    const auto& t = m->triangles();
    EXPECT_EQ(std::vector<int>(t.begin(), t.begin() + 6), (std::vector<int>{5, 0, 1, 6, 1, 0}));
    for (size_t i = 0; i < m->normals().size(); ++i) ExpectNear(m->normals()[i], glm::normalize(m->vertices()[i]));
    ExpectOutward(*m, Origin);
}

TEST(MshTest, UvSphereRowsQuadsAndFlatVariant) {
    MeshPtr m;
    Msh::UvSphere(m, 8, 6, 1, true);
    const int m1 = 9;
    EXPECT_EQ(m->vertexCount(), m1 * 5 + 16);
    EXPECT_EQ(int(m->triangles().size()), 6 * 8 * 4 + 6 * 8);
    // Rows run from the bottom up.
    for (int r = 0; r + 1 < 5; ++r) EXPECT_LT(m->vertices()[size_t(r * m1)].y, m->vertices()[size_t((r + 1) * m1)].y);
    ExpectOutward(*m, Origin);
    // The first quad, on (column 0, row 0): (0, 9, 1) and (1, 9, 10).
    const auto& t = m->triangles();
    EXPECT_EQ(std::vector<int>(t.begin(), t.begin() + 6), (std::vector<int>{0, 9, 1, 1, 9, 10}));

    MeshPtr flat;
    Msh::UvSphere(flat, 8, 6, 1, false);
    EXPECT_EQ(flat->vertexCount(), int(m->triangles().size()));
}

TEST(MshTest, IcoSphereSubdivisionCountsAndRadius) {
    struct Case {
        int subdivisions, vertices, faces;
    };
    for (const Case& c : {Case{1, 12, 20}, Case{2, 42, 80}, Case{3, 162, 320}}) {
        MeshPtr m;
        Msh::IcoSphere(m, c.subdivisions, 1.5f);
        EXPECT_EQ(m->vertexCount(), c.vertices) << c.subdivisions;
        EXPECT_EQ(TriangleCount(*m), c.faces) << c.subdivisions;
        for (const Vector3& v : m->vertices()) EXPECT_NEAR(glm::length(v), 1.5f, 1e-4f);
        for (size_t i = 0; i < m->normals().size(); ++i) ExpectNear(m->normals()[i], glm::normalize(m->vertices()[i]));
        EXPECT_TRUE(m->uv().empty());
        ExpectOutward(*m, Origin);
    }
}

TEST(MshTest, GetMidPntIdxMakesOneVertexPerEdge) {
    std::vector<Vector3> vs = {{2, 0, 0}, {0, 2, 0}, {-2, 0, 0}};
    std::map<int64_t, int> dic;
    const int a = Msh::GetMidPntIdx(0, 1, vs, dic, 2);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(Msh::GetMidPntIdx(1, 0, vs, dic, 2), a);  // either order
    ExpectNear(vs[3], glm::normalize(Vector3(1, 1, 0)) * 2.0f);
    EXPECT_EQ(dic.count((int64_t(0) << 32) + 1), 1u);
    // Opposite points average to zero: the midpoint is the origin.
    EXPECT_EQ(Msh::GetMidPntIdx(0, 2, vs, dic, 2), 4);
    ExpectNear(vs[4], {0, 0, 0});
    EXPECT_EQ(vs.size(), 5u);
}

// ---------------------------------------------------------------------------------------------
// Torus

TEST(MshTest, TorusCountsLayoutAndNormals) {
    MeshPtr m;
    Msh::Torus(m, 4, 3, 1, 0.25f, true);
    ASSERT_EQ(m->vertexCount(), 20);
    EXPECT_EQ(m->triangles().size(), 72u);
    ExpectNear(m->vertices()[0], {1.25f, 0, 0});
    ExpectNear(m->vertices()[4], {0, 0, 1.25f});  // i = 1: the ring centre at 90 degrees, +z
    EXPECT_EQ(m->uv()[5], Vector2(0.25f, 1.0f / 3.0f));
    for (int i = 0; i <= 4; ++i)
        for (int j = 0; j <= 3; ++j) {
            const size_t k = size_t(i * 4 + j);
            EXPECT_NEAR(glm::length(m->normals()[k]), 0.25f, 1e-5f);  // given, not normalised
        }
    const auto& t = m->triangles();
    EXPECT_EQ(std::vector<int>(t.begin(), t.begin() + 6), (std::vector<int>{0, 1, 4, 4, 1, 5}));
    // Outward from the tube's centre line (tested on a torus fine enough for that to hold).
    MeshPtr fine;
    Msh::Torus(fine, 24, 12, 1, 0.25f, true);
    ExpectOutward(*fine, [](const Vector3& c) { return glm::normalize(Vector3(c.x, 0, c.z)); });

    MeshPtr flat;
    Msh::Torus(flat, 4, 3, 1, 0.25f, false);
    EXPECT_EQ(flat->vertexCount(), 72);
}

// ---------------------------------------------------------------------------------------------
// Sector and segment

TEST(MshTest, SectorAndSegmentWallsCapsAndFlatBuild) {
    struct Case {
        bool isSegment;
        int n;
        int triangles;
    };
    // Walls: 2 per outline pair (n + 1 for a segment, n + 2 with the axis pair); caps: 2 per step.
    for (const Case& c : {Case{false, 4, 2 * 6 + 8}, Case{true, 4, 2 * 5 + 8}, Case{false, 1, 2 * 3 + 2}}) {
        MeshPtr m;
        Msh::SectorSegment(m, 2, 1, 0.5f, 90, 90, c.n, c.isSegment);
        EXPECT_EQ(TriangleCount(*m), c.triangles) << c.isSegment << " " << c.n;
        EXPECT_EQ(m->vertexCount(), 3 * c.triangles);  // flat: one vertex per corner
        const Bounds b = m->bounds();
        EXPECT_NEAR(b.min().y, 0, 1e-5f);
        EXPECT_NEAR(b.max().y, 1, 1e-5f);
    }
    // A quarter pie around +z (90 degrees): its outline spans 45..135 degrees.
    MeshPtr pie;
    Msh::SectorSegment(pie, 2, 1, 0, 90, 90, 2, false);
    const Bounds b = pie->bounds();
    EXPECT_NEAR(b.max().z, 2, 1e-5f);
    EXPECT_NEAR(b.min().z, 0, 1e-5f);  // the axis
    EXPECT_NEAR(b.max().x, 2 * std::cos(glm::radians(45.0f)), 1e-5f);
    // Caps face down and up, walls outward from the axis.
    for (int f = 0; f < TriangleCount(*pie); ++f) {
        const Vector3 n = FaceNormal(*pie, f);
        if (glm::length(n) < 1e-6f) continue;
        const Vector3 c = Centroid(*pie, f);
        if (std::abs(n.y) > 1e-4f) {
            EXPECT_EQ(n.y > 0, c.y > 0) << f;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Lathe body

TEST(MshTest, RotModelFillsEndsAndSpreadsUvs) {
    const std::vector<Vector2> outline = {{0.5f, 0}, {0.5f, 1}, {0.25f, 3}};
    MeshPtr plain;
    Msh::RotModel(plain, false, false, 6, outline, Tf());
    // 3 outline points: 2 bands of 6 quads, every corner its own vertex.
    EXPECT_EQ(plain->vertexCount(), 2 * 6 * 6);
    EXPECT_EQ(plain->triangles()[5], 5);

    MeshPtr filled;
    Msh::RotModel(filled, true, false, 6, outline, Tf());
    EXPECT_EQ(filled->vertexCount(), 4 * 6 * 6);  // two more outline points at the axis
    float minR = 1e9f;
    for (const Vector3& v : filled->vertices()) minR = std::min(minR, std::hypot(v.x, v.z));
    EXPECT_NEAR(minR, 0, 1e-6f);

    // v by band: corner 1 of the first quad (UvVArr = 1) of band 0 sits at 1 / bands.
    EXPECT_NEAR(plain->uv()[1].y, 0.5f, 1e-6f);
    EXPECT_NEAR(plain->uv()[2].x, 1.0f / 6.0f, 1e-6f);  // corner 2: UvUArr = 1
    // v by length: the first band is 1 of the outline's 1 + sqrt(4.0625) units.
    MeshPtr byLength;
    Msh::RotModel(byLength, false, true, 6, outline, Tf());
    const float total = 1 + std::sqrt(0.0625f + 4);
    EXPECT_NEAR(byLength->uv()[1].y, 1 / total, 1e-5f);
    EXPECT_NEAR(byLength->uv()[6 * 6 + 1].y, 1, 1e-5f);  // band 1, top corner
    ExpectOutward(*plain, [](const Vector3& c) { return Vector3(0, c.y, 0); });
}

TEST(MshTest, RotModelPlacesByTf) {
    MeshPtr m;
    const Tf tf(Vector3(0, 5, 0), Vector3(0, 0, 0), Vector3(2, 3, 2));
    Msh::RotModel(m, false, false, 4, {{1, 0}, {1, 1}}, tf);
    const Bounds b = m->bounds();
    EXPECT_NEAR(b.min().y, 5, 1e-5f);
    EXPECT_NEAR(b.max().y, 8, 1e-5f);
    EXPECT_NEAR(b.max().x, 2, 1e-5f);
}

// ---------------------------------------------------------------------------------------------
// Road

TEST(MshTest, RoadStraightTubeLayout) {
    MeshPtr m = std::make_shared<Mesh>();
    Msh::Road(m, false, {{0, 0, 0}, {0, 0, 10}}, {9, 9, 9}, {2, 0.5f});
    // One band of four faces plus two end caps, every corner its own vertex.
    ASSERT_EQ(m->vertexCount(), 24 + 12);
    const Bounds b = m->bounds();
    ExpectNear(b.min(), {-1, -0.25f, 0});
    ExpectNear(b.max(), {1, 0.25f, 10});
    // UVs: the face column (t mod 24) / 6 in quarters, the band in v.
    EXPECT_EQ(m->uv()[0], Vector2(0, 0));
    EXPECT_EQ(m->uv()[1], Vector2(0, 1));
    EXPECT_EQ(m->uv()[8], Vector2(0.5f, 0));   // face 1, corner 2 (UvUArr = 1)
    EXPECT_EQ(m->uv()[23], Vector2(1, 1));
    ExpectOutward(*m, [](const Vector3& c) { return Vector3(0, 0, std::clamp(c.z, 0.5f, 9.5f)); });
}

TEST(MshTest, RoadSideVectorsRoundCornersAndLoopsClose) {
    // An L: the middle point's side is the previous side (1, 0, 0) plus the perpendicular
    // (dz, 0, -dx) of the segment leaving it, (0, 0, -4), normalised.
    MeshPtr m = std::make_shared<Mesh>();
    Msh::Road(m, false, {{0, 0, 0}, {0, 0, 4}, {4, 0, 4}}, {}, {2, 0});
    const Vector3 p1(0, 0, 4), side = glm::normalize(Vector3(1, 0, -4));
    bool found = false;
    for (const Vector3& v : m->vertices())
        if (glm::distance(v, p1 + side) < 1e-4f) found = true;
    EXPECT_TRUE(found);

    MeshPtr loop = std::make_shared<Mesh>();
    Msh::Road(loop, true, {{0, 0, 0}, {0, 0, 4}, {4, 0, 4}, {4, 0, 0}}, {}, {1, 1});
    // Five points after closing: four bands plus the caps; both ends share one side vector.
    EXPECT_EQ(loop->vertexCount(), 4 * 24 + 12);
    EXPECT_NEAR(loop->uv()[4 * 24 - 1].y, 1, 1e-6f);
}

TEST(MshTest, RoadNeedsTwoPointsAndAMesh) {
    MeshPtr none;
    Msh::Road(none, false, {{0, 0, 0}, {1, 0, 0}}, {}, {1, 1});
    EXPECT_FALSE(none);
    MeshPtr m;
    Msh::Box(m, {1, 1, 1});
    const uint64_t before = m->version();
    Msh::Road(m, false, {{0, 0, 0}}, {}, {1, 1});
    EXPECT_EQ(m->version(), before);
    EXPECT_EQ(m->vertexCount(), 24);
}

// ---------------------------------------------------------------------------------------------
// UpdTf, assembly, Init

TEST(MshTest, UpdTfScalesRotatesThenShifts) {
    MeshPtr m;
    Msh::VsTsNs(m, {{1, 1, 1}, {0, 0, 2}}, {0, 1, 1}, {{1, 0, 0}, {0, 0, 0}});
    Msh::UpdTf(m, Tf(Vector3(0, 1, 0), Vector3(0, 0, 0), Vector3(2, 1, 1)));
    ExpectNear(m->vertices()[0], {2, 2, 1});
    ExpectNear(m->normals()[0], {1, 0, 0});  // scale does not touch normals

    // A quarter turn about y: +x goes to -z, the normal too; a zero normal stays zero.
    Msh::UpdTf(m, Tf(Vector3(0, 0, 0), Vector3(0, 90, 0), Vector3(1, 1, 1)));
    ExpectNear(m->vertices()[0], {1, 2, -2});
    ExpectNear(m->normals()[0], {0, 0, -1});
    ExpectNear(m->normals()[1], {0, 0, 0});
}

TEST(MshTest, AssemblyReplacesContentAndFlattens) {
    MeshPtr m;
    Msh::VsTsUv(m, {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 2, 1}, {{0, 0}, {1, 0}, {0, 1}});
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->normals().empty());
    Msh::VsTsRn(m, {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}, {0, 1, 2});
    EXPECT_TRUE(m->uv().empty());  // the old UVs went with the clear
    ExpectNear(m->normals()[0], {0, 1, 0});
    // A shared vertex between two faces gets their average; the flat form splits it.
    const std::vector<Vector3> vs = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, -1, 0}};
    const std::vector<int> ts = {0, 1, 2, 0, 3, 1};
    Msh::VsTsRn(m, vs, ts);
    ExpectNear(m->normals()[0], glm::normalize(Vector3(-1, 1, 0)));
    Msh::VsTsUvRn2(m, vs, ts, {{0, 0}, {0, 1}, {1, 0}, {1, 1}});
    ASSERT_EQ(m->vertexCount(), 6);
    ExpectNear(m->vertices()[4], vs[3]);
    EXPECT_EQ(m->uv()[4], Vector2(1, 1));
    ExpectNear(m->normals()[0], {0, 1, 0});
    ExpectNear(m->normals()[3], {-1, 0, 0});
}

TEST(MshTest, NegativeCountsThrowAndZeroGivesEmpty) {
    MeshPtr m;
    EXPECT_THROW(Msh::Cone(m, -1, 1, 1, 1, true), std::length_error);
    EXPECT_THROW(Msh::UvSphere(m, 4, -2, 1, true), std::length_error);
    EXPECT_THROW(Msh::Torus(m, -4, 3, 1, 1, true), std::length_error);
    Msh::Cone(m, 0, 1, 1, 1, true);
    EXPECT_EQ(m->vertexCount(), 0);
    Msh::UvSphere(m, 0, 4, 1, true);
    EXPECT_EQ(m->vertexCount(), 0);
}

TEST(MshTest, InitCreatesMeshFilterAndStandardMaterialOnce) {
    test::WorldFixture fixture;
    SceneObject* o = SceneObject::Create("Shape");
    MeshPtr mesh;
    Msh::Init(mesh, o);
    ASSERT_TRUE(mesh);
    auto* f = o->GetComponent<MeshFilter>();
    auto* r = o->GetComponent<MeshRenderer>();
    ASSERT_TRUE(f && r);
    EXPECT_EQ(f->sharedMesh, mesh);
    ASSERT_TRUE(r->sharedMaterial());
    EXPECT_EQ(r->sharedMaterial()->shader, "Standard");

    // An existing mesh is left alone, and so is a renderer's own material.
    MeshPtr first = mesh;
    Msh::Init(mesh, o);
    EXPECT_EQ(mesh, first);
    SceneObject* o2 = SceneObject::Create("Tinted");
    auto mat = std::make_shared<Material>("Unlit/Color");
    MeshRenderer::Add(o2, nullptr, mat);
    MeshPtr m2;
    Msh::Init(m2, o2);
    EXPECT_EQ(o2->GetComponent<MeshRenderer>()->sharedMaterial(), mat);
    EXPECT_EQ(o2->GetComponent<MeshFilter>()->sharedMesh, m2);
}
