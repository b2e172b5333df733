/*
 * Checks, on values held in memory, what the render components hand over for drawing: material
 * settings, visibility, meshes, sprite quads, line ribbons and dots, and text quads. Tests that
 * need scene objects make them in the world, add a component, change its fields and read back the
 * result. Destroying an object or component is followed by World::RunFrame before the outcome is
 * checked. The geometry tests pass their own vectors into BuildGeometry and clear the vertex and
 * index ones between builds, so that fixed vertex numbers refer to the latest build. Expected
 * numbers follow from small shapes with round lengths.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "tests/support/Recording.h"

using namespace pl;

namespace {

// Compares each axis on its own with an absolute tolerance, so rounding in matrix or normal
// arithmetic passes. The checks are non-fatal, so one call can report several wrong axes.
void ExpectVec(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// GoogleTest constructs a new instance for each test, so the world fixture is set up and torn down
// around every one of them.
class RenderComponentsTest : public ::testing::Test {
protected:
    test::WorldFixture fixture;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Materials and renderers

TEST_F(RenderComponentsTest, MaterialPropertiesAndRenderModes) {
    Material m;
    EXPECT_EQ(m.shader, "Standard");
    EXPECT_FALSE(m.transparent());
    EXPECT_TRUE(m.lit());
    EXPECT_EQ(m.GetFloat("_OutlineWidth"), 0);
    // The second argument comes back when the material has no such property; "_OutlineWidth" above
    // exists from the start with the value 0.
    EXPECT_EQ(m.GetFloat("_Missing", 7), 7);
    EXPECT_TRUE(m.HasProperty("_OutlineWidth"));
    EXPECT_FALSE(m.HasProperty("_Glow"));
    // A non-zero value goes in first, so the 0 read back proves that a later write replaces an
    // earlier one, even with the default value.
    m.SetFloat("_OutlineWidth", 3);
    m.SetFloat("_OutlineWidth", 0);
    EXPECT_EQ(m.outlineWidth(), 0);
    // Writing by property name must reach the public field as well, since code may read either
    // one. The texture offset below is held to the same rule.
    m.SetColor("_Color", Color(1, 0, 0, 1));
    EXPECT_EQ(m.color, Color(1, 0, 0, 1));
    m.SetColor("_EmissionColor", Color(0, 1, 0, 1));
    EXPECT_EQ(m.GetColor("_EmissionColor"), Color(0, 1, 0, 1));
    EXPECT_EQ(m.GetColor("_Unset"), Color::Clear());
    m.SetTextureOffset("_MainTex", {0.25f, 0.5f});
    EXPECT_EQ(m.mainTextureOffset, Vector2(0.25f, 0.5f));
    EXPECT_EQ(m.GetTextureOffset("_MainTex"), Vector2(0.25f, 0.5f));

    // What a switch to a faded mode sets: blend factors, no depth writing, queue 3000.
    EXPECT_EQ(m.srcBlend(), BlendFactor::One);
    EXPECT_EQ(m.dstBlend(), BlendFactor::Zero);
    EXPECT_TRUE(m.zWrite());
    // Blend factors are set as plain integers: 5 reads back as SrcAlpha and 10 as
    // OneMinusSrcAlpha.
    m.SetInt("_SrcBlend", 5);
    m.SetInt("_DstBlend", 10);
    m.SetInt("_ZWrite", 0);
    m.EnableKeyword("_ALPHABLEND_ON");
    m.renderQueue = 3000;
    EXPECT_TRUE(m.transparent());
    EXPECT_EQ(m.srcBlend(), BlendFactor::SrcAlpha);
    EXPECT_EQ(m.dstBlend(), BlendFactor::OneMinusSrcAlpha);
    EXPECT_FALSE(m.zWrite());
    EXPECT_TRUE(m.IsKeywordEnabled("_ALPHABLEND_ON"));
    m.DisableKeyword("_ALPHABLEND_ON");
    EXPECT_FALSE(m.IsKeywordEnabled("_ALPHABLEND_ON"));
    m.renderQueue = -1;  // back to the shader's own
    // The blend factors and the depth-write setting still hold their faded values here, so
    // transparent() cannot be decided by those alone.
    EXPECT_FALSE(m.transparent());

    // The shader name by itself settles these defaults; no property has been set on this material.
    Material sprite("Sprites/Default");
    EXPECT_TRUE(sprite.transparent());
    EXPECT_FALSE(sprite.lit());
    EXPECT_EQ(sprite.srcBlend(), BlendFactor::SrcAlpha);
    EXPECT_FALSE(Material("Unlit/Color").lit());
}

// Tinting one object's material never tints the others that share it.
TEST_F(RenderComponentsTest, MaterialIsTheRendererOwnCopyOfTheSharedOne) {
    auto shared = std::make_shared<Material>();
    shared->color = Color(0.5f, 0.5f, 0.5f, 1);
    SceneObject* a = SceneObject::Create("A");
    SceneObject* b = SceneObject::Create("B");
    MeshRenderer* ra = MeshRenderer::Add(a, std::make_shared<Mesh>(), shared);
    MeshRenderer* rb = MeshRenderer::Add(b, std::make_shared<Mesh>(), shared);
    // The first material() call makes the copy and puts it in this renderer's slot. Later calls
    // return that same copy, so edits made through it add up instead of being lost.
    std::shared_ptr<Material> own = ra->material();
    ASSERT_TRUE(own);
    EXPECT_NE(own, shared);
    EXPECT_EQ(ra->material(), own) << "made once";
    EXPECT_EQ(ra->sharedMaterial(), own) << "the copy is now the renderer's first material";
    own->SetFloat("_OutlineWidth", 4);
    own->color = Color(1, 0, 0, 1);
    // The other renderer still points at the shared material, and the writes to the copy have not
    // reached that material's values.
    EXPECT_EQ(rb->sharedMaterial(), shared);
    EXPECT_EQ(shared->color, Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(shared->outlineWidth(), 0);
    EXPECT_EQ(own->GetFloat("_OutlineWidth"), 4);

    SceneObject* c = SceneObject::Create("C");
    auto* bare = c->AddComponent<MeshRenderer>();
    // With no material there is nothing to copy, so the result is null and not a newly made
    // default.
    EXPECT_EQ(bare->material(), nullptr);
    bare->SetMaterial(shared);
    EXPECT_EQ(bare->sharedMaterial(), shared);
}

TEST_F(RenderComponentsTest, RenderersListThemselvesWhileAliveAndVisibility) {
    // Counts are compared with this starting size, so renderers that are already listed do not
    // matter.
    const size_t before = Renderer::All().size();
    SceneObject* o = SceneObject::Create("Shown");
    auto* r = o->AddComponent<SpriteRenderer>();
    ASSERT_EQ(Renderer::All().size(), before + 1);
    EXPECT_EQ(Renderer::All().back(), r);
    EXPECT_TRUE(r->isVisible());
    // Visibility needs both the renderer enabled and its object active. Each is switched off while
    // the other is on, to show that either one is enough to hide it.
    r->SetEnabled(false);
    EXPECT_FALSE(r->isVisible());
    r->SetEnabled(true);
    o->SetActive(false);
    EXPECT_FALSE(r->isVisible());
    SceneObject::Destroy(o);
    // The destroy has taken effect once a frame has run, so the list is counted after it.
    World::Get().RunFrame(1.0f / 60.0f);
    EXPECT_EQ(Renderer::All().size(), before);

    SceneObject* s = SceneObject::Create("Shape");
    auto mesh = std::make_shared<Mesh>();
    MeshRenderer* mr = MeshRenderer::Add(s, mesh, nullptr);
    EXPECT_EQ(mr->DrawnMesh(), mesh.get());
    // A skinned renderer draws from its own sharedMesh field and needs no filter; until that is
    // set it has nothing to draw.
    auto* skinned = SceneObject::Create("Driver")->AddComponent<SkinnedMeshRenderer>();
    EXPECT_EQ(skinned->DrawnMesh(), nullptr);
    skinned->sharedMesh = mesh;
    EXPECT_EQ(skinned->DrawnMesh(), mesh.get());
}

// The kept list of visible renderers against a fresh walk of every renderer after each kind of
// change a game makes between frames: the same renderers in the same order, each of its kind,
// and for mesh renderers the mesh DrawnMesh gives.
TEST_F(RenderComponentsTest, VisibleRenderersKeptAcrossChangesMatchAFreshWalk) {
    // Works out the kind from the object's real type, independently of the kind stored in the kept
    // list. A renderer matching none of the four casts counts as None.
    auto kindOf = [](Renderer* r) {
        if (dynamic_cast<MeshRenderer*>(r)) return Renderer::Kind::Mesh;
        if (dynamic_cast<SpriteRenderer*>(r)) return Renderer::Kind::Sprite;
        if (dynamic_cast<LineRenderer*>(r)) return Renderer::Kind::Line;
        if (dynamic_cast<TextMesh*>(r)) return Renderer::Kind::Text;
        return Renderer::Kind::None;
    };
    // Rebuilds the answer the slow way, from All() filtered by isVisible(), and compares it entry
    // by entry, so order matters too. The fatal size check guards the indexing below; it leaves
    // only this lambda, so later steps still run.
    auto expectFresh = [&](const std::string& step) {
        SCOPED_TRACE(step);
        std::vector<Renderer*> fresh;
        for (Renderer* r : Renderer::All())
            if (r->isVisible()) fresh.push_back(r);
        const auto& kept = Renderer::Visible();
        ASSERT_EQ(kept.size(), fresh.size());
        for (size_t i = 0; i < kept.size(); ++i) {
            const Renderer::Drawn& d = kept[i];
            EXPECT_EQ(d.renderer, fresh[i]) << "at " << i;
            EXPECT_EQ(d.kind, kindOf(fresh[i])) << "at " << i;
            if (d.kind != Renderer::Kind::Mesh) continue;
            auto* mr = static_cast<MeshRenderer*>(d.renderer);
            // With a filter recorded, the mesh is read through it at this moment, so a mesh
            // swapped on the filter shows up without a new entry. Without one, the renderer itself
            // is asked.
            const Mesh* drawn = d.filter ? d.filter->sharedMesh.get() : mr->DrawnMesh();
            EXPECT_EQ(drawn, mr->DrawnMesh()) << d.renderer->gameObject()->name;
        }
    };
    auto meshA = std::make_shared<Mesh>(), meshB = std::make_shared<Mesh>();
    SceneObject* root = SceneObject::Create("Root");
    // Box and Label sit under Root, and Driver sits under Box, so switching Root off has to hide
    // renderers one and two levels down.
    SceneObject* box = SceneObject::Create("Box", root->transform());
    MeshRenderer* boxR = MeshRenderer::Add(box, meshA, nullptr);
    SceneObject* label = SceneObject::Create("Label", root->transform());
    label->AddComponent<TextMesh>()->text = "7";
    SceneObject* mark = SceneObject::Create("Mark");
    auto* sprite = mark->AddComponent<SpriteRenderer>();
    SceneObject::Create("Path")->AddComponent<LineRenderer>();
    SceneObject::Create("Smoke")->AddComponent<ParticleSystemRenderer>();
    SceneObject* driver = SceneObject::Create("Driver", box->transform());
    auto* figure = driver->AddComponent<SkinnedMeshRenderer>();
    figure->sharedMesh = meshB;
    SceneObject* late = SceneObject::Create("Late");
    MeshRenderer* lateR = late->AddComponent<MeshRenderer>();  // its filter comes later
    // Has no renderer of its own. It serves as the inactive parent that Label is moved under.
    SceneObject* shelf = SceneObject::Create("Shelf");
    shelf->SetActive(false);

    // The steps run in order on one scene, each starting from what the last one left, so
    // reordering them changes what they cover. The lambdas hold the objects by reference: after
    // "an object destroyed", mark and sprite must not be used again, and the same goes for lateR
    // after the last step.
    const struct {
        const char* step;
        std::function<void()> change;
    } steps[] = {
        {"made", [] {}},
        {"a renderer disabled", [&] { sprite->SetEnabled(false); }},
        {"enabled again", [&] { sprite->SetEnabled(true); }},
        {"a parent deactivated", [&] { root->SetActive(false); }},
        {"activated again", [&] { root->SetActive(true); }},
        {"a child deactivated under an active parent", [&] { driver->SetActive(false); }},
        {"moved under an inactive parent", [&] { label->transform()->SetParent(shelf->transform()); }},
        {"the inactive parent activated", [&] { shelf->SetActive(true); }},
        {"a filter added after its renderer", [&] { late->AddComponent<MeshFilter>()->sharedMesh = meshA; }},
        {"the filter's mesh swapped", [&] { late->GetComponent<MeshFilter>()->sharedMesh = meshB; }},
        {"a renderer made", [&] { MeshRenderer::Add(SceneObject::Create("New"), meshB, nullptr); }},
        {"an object destroyed",
         [&] {
             SceneObject::Destroy(mark);
             World::Get().RunFrame(1.0f / 60.0f);
         }},
        {"a filter destroyed, its renderer kept",
         [&] {
             // Only the filter component goes; the box and its renderer stay, so boxR can still be
             // used after the loop.
             SceneObject::Destroy(box->GetComponent<MeshFilter>());
             World::Get().RunFrame(1.0f / 60.0f);
         }},
        {"a renderer destroyed, its object kept",
         [&] {
             SceneObject::Destroy(lateR);
             World::Get().RunFrame(1.0f / 60.0f);
         }},
    };
    for (const auto& s : steps) {
        s.change();
        expectFresh(s.step);
        // Asks again with no change in between, so a list that was kept from the first call has to
        // match as well.
        expectFresh(std::string(s.step) + ", asked again");
    }
    EXPECT_EQ(boxR->DrawnMesh(), nullptr) << "the destroyed filter is not drawn from";
}

TEST_F(RenderComponentsTest, SpriteQuadFollowsRectPivotPixelsPerUnitAndFlips) {
    auto tex = Texture2D::Solid(200, 100, Color::White());
    auto sprite = Sprite::Create(tex, "Mark");
    // The right half of the 200 by 100 texture: u runs from 100/200 = 0.5 to 1, and v from 0 to 1.
    sprite->rect = {100, 0, 100, 100};
    sprite->pivot = {0.5f, 0};
    // 100 pixels at 50 per unit make a quad of 2 by 2 units. With the pivot at the middle of the
    // bottom edge, x runs from -1 to 1 and y from 0 to 2.
    sprite->pixelsPerUnit = 50;
    auto* r = SceneObject::Create("S")->AddComponent<SpriteRenderer>();
    Vector3 q[4];
    Vector2 uv[4];
    // With no sprite there is no quad, and the false result tells the caller not to use the
    // arrays.
    EXPECT_FALSE(r->LocalQuad(q, uv));
    r->sprite = sprite;
    ASSERT_TRUE(r->LocalQuad(q, uv));
    ExpectVec(q[0], {-1, 0, 0});
    ExpectVec(q[2], {1, 2, 0});
    EXPECT_EQ(uv[0], Vector2(0.5f, 0));
    EXPECT_EQ(uv[2], Vector2(1, 1));
    r->flipX = true;
    r->LocalQuad(q, uv);
    // Flipping swaps the u values: corner 0 had 0.5 and now takes the right edge's 1.
    EXPECT_EQ(uv[0], Vector2(1, 0));
}

// ---------------------------------------------------------------------------------------------
// Meshes

TEST_F(RenderComponentsTest, MeshNormalsBoundsVersionsAndCopies) {
    Mesh m;
    const uint64_t v0 = m.version();
    m.SetVertices({{0, 0, 0}, {0, 0, 2}, {2, 0, 0}, {9, 9, 9}});
    m.SetTriangles({0, 1, 2, 0, 1, 7});  // the second names a vertex that isn't there
    EXPECT_GT(m.version(), v0);
    m.RecalculateNormals();
    // The edges from vertex 0 are (0, 0, 2) and (2, 0, 0). Their cross product in that order is
    // (0, 4, 0), which normalises to +y; the opposite winding would give -y. The triangle with
    // index 7 must add nothing.
    ExpectVec(m.normals()[0], {0, 1, 0});
    ExpectVec(m.normals()[3], {0, 0, 0});  // used by no triangle
    const Bounds b = m.bounds();
    ExpectVec(b.min(), {0, 0, 0});
    // Bounds cover all the vertices, including the one at (9, 9, 9) that no triangle uses.
    ExpectVec(b.max(), {9, 9, 9});
    // An invented handle, there to show that the copy does not take it over. It is set back to 0
    // before m goes out of scope, as no buffer stands behind it.
    m.gpuHandle = 5;
    Mesh copy(m);
    EXPECT_EQ(copy.gpuHandle, 0u) << "a copy gets buffers of its own";
    EXPECT_EQ(copy.vertexCount(), 4);
    m.gpuHandle = 0;
}

// ---------------------------------------------------------------------------------------------
// Lines

TEST_F(RenderComponentsTest, LinePointsCountsAndOutOfRangeWrites) {
    auto* l = SceneObject::Create("Line")->AddComponent<LineRenderer>();
    l->SetPositionCount(2);
    l->SetPosition(1, {1, 2, 3});
    // Growing the line keeps the points already set and fills the new one with zero.
    l->SetPositionCount(3);
    EXPECT_EQ(l->GetPosition(1), Vector3(1, 2, 3));
    EXPECT_EQ(l->GetPosition(2), Vector3(0));
    int errors = 0;
    // The listener captures the local counter by reference, so it must be removed before this test
    // ends.
    const int id = Log::AddListener([&](LogKind k, const std::string&) { errors += k == LogKind::Error; });
    // With three points the last valid index is 2. Writing to 3 logs one error and does not
    // lengthen the line.
    l->SetPosition(3, {1, 1, 1});
    Log::RemoveListener(id);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(l->positionCount(), 3);
    // Reading out of range gives the zero vector.
    EXPECT_EQ(l->GetPosition(-1), Vector3(0));

    // Local points follow the object; a loop repeats the first point.
    l->useWorldSpace = false;
    // Raises the object by 1, so the local point (1, 0, 0) comes out as (1, 1, 0) in the world.
    l->transform()->SetPosition({0, 1, 0});
    l->SetPositions({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}});
    l->loop = true;
    std::vector<Vector3> pts;
    l->WorldPoints(pts);
    ASSERT_EQ(pts.size(), 4u);
    ExpectVec(pts[1], {1, 1, 0});
    ExpectVec(pts[3], pts[0]);
}

TEST_F(RenderComponentsTest, DotsAreEvenlySpacedAlongThePolylineAcrossCorners) {
    std::vector<LineRenderer::Dot> dots;
    LineRenderer::PlaceDots({{0, 0, 0}, {0, 0, 10}}, 2, dots);
    // A length of 10 at spacing 2 puts dots at 0, 2, 4, 6, 8 and 10, both ends included. t is the
    // share of the whole length, so it grows by 2/10 per dot.
    ASSERT_EQ(dots.size(), 6u);
    for (size_t i = 0; i < dots.size(); ++i) {
        ExpectVec(dots[i].center, {0, 0, 2.0f * float(i)});
        EXPECT_NEAR(dots[i].t, 0.2f * float(i), 1e-5f);
    }
    // An L of 3 + 3: the spacing carries on round the corner.
    LineRenderer::PlaceDots({{0, 0, 0}, {0, 0, 3}, {3, 0, 3}}, 2, dots);
    // Total length 6 gives dots at 0, 2, 4 and 6. The one at 4 lies 1 past the corner at 3, hence
    // (1, 0, 3) with the second leg's direction.
    ASSERT_EQ(dots.size(), 4u);
    ExpectVec(dots[1].center, {0, 0, 2});
    ExpectVec(dots[2].center, {1, 0, 3});
    ExpectVec(dots[2].tangent, {1, 0, 0});
    ExpectVec(dots[3].center, {3, 0, 3});
    // Degenerate input never runs away.
    LineRenderer::PlaceDots({{0, 0, 0}, {0, 0, 1}}, 0, dots);
    EXPECT_TRUE(dots.empty());
    // This spacing would ask for about a billion dots, so the count has to be capped.
    LineRenderer::PlaceDots({{0, 0, 0}, {0, 0, 1e6f}}, 1e-3f, dots);
    EXPECT_LE(dots.size(), 4096u);
}

TEST_F(RenderComponentsTest, LineGeometrySolidStripAndDottedQuads) {
    auto* l = SceneObject::Create("Line")->AddComponent<LineRenderer>();
    l->SetPositions({{0, 0, 0}, {0, 0, 4}, {4, 0, 4}});
    l->startWidth = 0.2f;
    l->endWidth = 0.6f;
    l->startColor = Color(1, 0, 0, 1);
    l->endColor = Color(0, 0, 1, 1);
    std::vector<DrawVertex> v;
    std::vector<uint32_t> idx;
    std::vector<Vector3> pts;
    std::vector<LineRenderer::Dot> dots;
    const Vector3 eye(0, 10, 2);  // looking down at the line
    l->BuildGeometry(eye, v, idx, pts, dots);
    ASSERT_EQ(v.size(), 6u);     // two per point
    ASSERT_EQ(idx.size(), 12u);  // two triangles per segment
    // Vertices 2i and 2i + 1 are the two sides of the ribbon at point i, so their distance is the
    // full width there: startWidth at the first point and endWidth at the last.
    EXPECT_NEAR(glm::distance(v[0].pos, v[1].pos), 0.2f, 1e-4f);
    EXPECT_NEAR(glm::distance(v[4].pos, v[5].pos), 0.6f, 1e-4f);
    EXPECT_NEAR(v[0].pos.y, 0, 1e-5f) << "seen from above, the ribbon lies flat";
    EXPECT_EQ(v[0].color, Color(1, 0, 0, 1));
    EXPECT_EQ(v[5].color, Color(0, 0, 1, 1));
    // Point 1 lies 4 along a line of length 8, hence 0.5.
    EXPECT_NEAR(v[2].uv.x, 0.5f, 1e-5f);  // stretch: u runs 0..1 by length
    l->textureMode = LineTextureMode::Tile;
    v.clear();
    idx.clear();
    l->BuildGeometry(eye, v, idx, pts, dots);
    EXPECT_NEAR(v[4].uv.x, 8, 1e-5f);  // tile: u is the distance

    l->dotted = true;
    l->startWidth = l->endWidth = 0.5f;
    // Spacing is in dot widths, not world units: 2 times 0.5 is 1 unit, so a length of 8 holds 9
    // dots.
    l->dotSpacing = 2;  // a dot every 1 unit
    v.clear();
    idx.clear();
    // The dots vector still gives 9 when it is passed in again without being cleared, so each
    // build starts it afresh.
    l->BuildGeometry(eye, v, idx, pts, dots);
    EXPECT_EQ(dots.size(), 9u);
    ASSERT_EQ(v.size(), 4 * dots.size());
    EXPECT_EQ(idx.size(), 6 * dots.size());
    // v[0] and v[2] are opposite corners of a square quad, so they lie a diagonal apart: side 0.5
    // times the square root of 2.
    EXPECT_NEAR(glm::distance(v[0].pos, v[2].pos), 0.5f * std::sqrt(2.0f), 1e-4f);  // dot diameter = width

    // A tail from point 1 on: the dots up to (0, 0, 4) keep the line's colours, the rest take
    // the tail's; a solid line's vertices the same by point.
    l->tailFrom = 1;
    l->tailColor = Color(0, 1, 0, 0.5f);
    v.clear();
    idx.clear();
    l->BuildGeometry(eye, v, idx, pts, dots);
    ASSERT_EQ(dots.size(), 9u);
    for (size_t i = 0; i < dots.size(); ++i) {
        if (i == 4) continue;  // the dot on the corner itself may go either way
        // Each dot owns four vertices, so 4 * i is its first. Dots are 1 unit apart and point 1 is
        // 4 along, so dots 5 to 8 belong to the tail.
        EXPECT_EQ(v[4 * i].color == l->tailColor, i > 4) << i;
    }
    l->dotted = false;
    v.clear();
    idx.clear();
    l->BuildGeometry(eye, v, idx, pts, dots);
    EXPECT_NE(v[0].color, l->tailColor);
    // With two vertices per point, v[2] is at point 1, where the tail begins, and v[4] is at point
    // 2.
    EXPECT_EQ(v[2].color, l->tailColor);
    EXPECT_EQ(v[4].color, l->tailColor);
    l->tailFrom = 7;  // past the end: no tail
    v.clear();
    idx.clear();
    l->BuildGeometry(eye, v, idx, pts, dots);
    // Only points 0 to 2 exist, so a tail from 7 colours nothing and the last point has the plain
    // end colour again.
    EXPECT_EQ(v[4].color, Color(0, 0, 1, 1));
}

// ---------------------------------------------------------------------------------------------
// Text labels

TEST_F(RenderComponentsTest, TextMeshSizeScalesWithFontSizeAndRelayoutsOnChange) {
    auto* t = SceneObject::Create("Label")->AddComponent<TextMesh>();
    t->text = "12";
    t->fontSize = 10;
    const Vector2 one = t->size();
    // Fatal because a zero width would let the doubling check below pass without proving anything.
    ASSERT_GT(one.x, 0) << "the default font must load";
    // A single line of text is one line height tall, converted from layout units by layoutScale().
    EXPECT_NEAR(one.y, t->layout().lineHeight * t->layoutScale(), 1e-4f);
    t->fontSize = 20;
    const Vector2 two = t->size();
    EXPECT_NEAR(two.x, one.x * 2, 1e-3f);
    t->characterSize = 0.5f;
    // Font size and character size multiply: 20 times 0.5 gives the same width as 10 times 1.
    EXPECT_NEAR(t->size().x, one.x, 1e-3f);
    t->text = "123";
    EXPECT_GT(t->size().x, one.x);

    // Centred on the object, two glyph quads for "12", placed by the object's matrix.
    t->text = "12";
    t->characterSize = 1;
    t->fontSize = 10;
    std::vector<DrawVertex> v;
    std::vector<uint32_t> idx;
    std::shared_ptr<Texture2D> atlas;
    t->transform()->SetPosition({5, 0, 0});
    t->transform()->SetEulerAngles({90, 0, 0});  // lying flat, reading from above
    t->BuildGeometry(t->transform()->localToWorldMatrix(), v, idx, atlas);
    // Four vertices for each of the two glyphs.
    ASSERT_EQ(v.size(), 8u);
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->channels, 1);
    float minX = 1e9f, maxX = -1e9f;
    for (const DrawVertex& d : v) {
        // Turning the label 90 degrees about x lays its plane flat, so the vertices share the
        // object's height of 0.
        EXPECT_NEAR(d.pos.y, 0, 1e-4f);
        minX = std::min(minX, d.pos.x);
        maxX = std::max(maxX, d.pos.x);
    }
    EXPECT_NEAR((minX + maxX) / 2, 5, 0.1f);
    // The text's up points along +z when it lies flat, so it reads the right way from the camera.
    EXPECT_GT(v[3].pos.z, v[0].pos.z);
}
