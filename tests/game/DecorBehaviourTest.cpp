// Decorative behaviours: primitive shapes, scrolling water, the rows of houses, the lathe model,
// the follower and the billboard.
#include <gtest/gtest.h>

#include "Scripts/Other/Rnd.h"
#include "Scripts/Template/CamRot.h"
#include "Scripts/Template/Follow.h"
#include "Scripts/Template/ForwardHouseSpawner.h"
#include "Scripts/Template/PrimitiveShape.h"
#include "Scripts/Template/RotModel.h"
#include "Scripts/Template/Water.h"
#include "engine/render/Renderer.h"
#include "tests/game/TemplateTestSupport.h"

namespace pl {
namespace {

// Each test builds a scene object with one decorative component, advances the world with Frame and
// inspects the resulting mesh, transform or material. Most components do their work in the frame
// loop, so fields have to be set before the Frame call that should pick them up; the lathe is
// rebuilt by an explicit call instead. The house tests depend on this order most, because the
// spawner fills its rows on its first frame from whatever template list it holds by then. Expected
// positions are worked out from sizes and scales, not copied from the components.
struct DecorBehaviourTest : ::testing::Test, test::TemplateFixture {};

TEST_F(DecorBehaviourTest, EveryPrimitiveShapeBuilds) {
    struct Case {
        PrimitiveShapeType type;
        // The torus is wider than the unit shapes and flat: 1.25 across and 0.25 high, so 2.5 by
        // 0.5 once scaled.
        Vector3 size;  // of the built shape before the placement's scale of 2
    };
    const Case cases[] = {
        {PrimitiveShapeType::Box, {1, 1, 1}},        {PrimitiveShapeType::Cone, {1, 1, 1}},
        {PrimitiveShapeType::Cylinder, {1, 1, 1}},   {PrimitiveShapeType::UvSphere, {1, 1, 1}},
        {PrimitiveShapeType::IcoSphere, {1, 1, 1}},  {PrimitiveShapeType::Torus, {1.25f, 0.25f, 1.25f}},
    };
    for (const Case& c : cases) {
        SceneObject* o = SceneObject::Create(ToString(c.type));
        auto* s = o->AddComponent<PrimitiveShape>();
        s->type = c.type;
        // This placement is baked into the vertices, which is why the mesh's own bounds, not the
        // object's transform, show the height of 3 and the doubled size.
        s->t = Tf(Vector3(0, 3, 0), Vector3(0), Vector3(2));
        Frame();
        ASSERT_TRUE(s->mesh) << ToString(c.type);
        EXPECT_EQ(o->GetComponent<MeshFilter>()->sharedMesh, s->mesh);
        ASSERT_TRUE(o->GetComponent<MeshRenderer>()->sharedMaterial());
        EXPECT_EQ(o->GetComponent<MeshRenderer>()->sharedMaterial()->shader, "Standard");
        EXPECT_GT(s->mesh->vertexCount(), 0);
        const Bounds b = s->mesh->bounds();
        EXPECT_NEAR(b.center.y, 3, 0.05f) << ToString(c.type) << ": placed by t";
        EXPECT_NEAR(b.size.x, 2 * c.size.x, 0.05f) << ToString(c.type);
        EXPECT_NEAR(b.size.y, 2 * c.size.y, 0.05f) << ToString(c.type);
    }
}

TEST_F(DecorBehaviourTest, AShapeFollowsItsFieldsEveryFrame) {
    SceneObject* o = SceneObject::Create("Shape");
    auto* s = o->AddComponent<PrimitiveShape>();
    Frame();
    // Keeping a reference lets the later comparison tell a refilled mesh from a newly allocated
    // one, which anything sharing the mesh would not see.
    const std::shared_ptr<Mesh> first = s->mesh;
    s->boxSize = {4, 1, 2};
    Frame();
    EXPECT_EQ(s->mesh, first) << "the same mesh, refilled";
    EXPECT_NEAR(s->mesh->bounds().size.x, 4, 1e-4f);
    s->type = PrimitiveShapeType::Cone;
    // Equal radii make the cone a straight tube: radius 1 gives a width of 2, while the height
    // stays at 1.
    s->coneRadius1 = 1;
    s->coneRadius2 = 1;
    Frame();
    EXPECT_NEAR(s->mesh->bounds().size.x, 2, 0.01f);
    EXPECT_NEAR(s->mesh->bounds().size.y, 1, 0.01f);
}

TEST_F(DecorBehaviourTest, WaterScrollsEveryStep) {
    SceneObject* o = SceneObject::Create("Water");
    auto mat = std::make_shared<Material>();
    mat->mainTextureOffset = {0.1f, 0.2f};
    MeshRenderer* r = MeshRenderer::Add(o, nullptr, mat);
    auto* w = o->AddComponent<Water>();
    // Scrolling goes by fixed steps, not frames, so the expected offset uses the steps actually
    // run. With 50 steps of 0.02 s, x would move by 50 * 0.02 * 0.015 = 0.015 and y by -0.01.
    const uint64_t steps0 = Time::stepCount();
    Frame(60);
    const float steps = float(Time::stepCount() - steps0);
    EXPECT_GT(steps, 40);
    EXPECT_NEAR(w->CurrX, 0.1f + steps * 0.02f * 0.015f, 1e-5f);
    EXPECT_NEAR(w->CurrY, 0.2f - steps * 0.02f * 0.01f, 1e-5f) << "towards -y";
    // material() gives the renderer's own instance, while mat is the shared one it was made from.
    // Scrolling the shared one would move every object that uses it.
    EXPECT_EQ(r->material()->GetTextureOffset("_MainTex"), Vector2(w->CurrX, w->CurrY));
    EXPECT_EQ(mat->mainTextureOffset, Vector2(0.1f, 0.2f)) << "the object's own copy scrolls";
}

// A spawner whose Start has not run yet, with its "Shop" list as loaded at creation.
ForwardHouseSpawner* Spawner(float roadWidth, float startZ) {
    auto* s = SceneObject::Create("Houses")->AddComponent<ForwardHouseSpawner>();
    s->roadWidth = roadWidth;
    s->startZ = startZ;
    return s;
}

// Builds a template whose box collider serves as the house's footprint. The scale sits on the
// transform, so the depth along the road is size.z * scale; without a collider there is no
// footprint to measure. The lambda keeps the name pointer itself, so pass a string that outlives
// the template, such as a literal.
Template House(const char* name, Vector3 size, float scale, bool collider = true) {
    return {name, [=] {
                SceneObject* o = SceneObject::Create(name);
                o->transform()->SetLocalScale(Vector3(scale));
                if (collider) o->AddComponent<BoxCollider>(Vector3(0, size.y / 2, 0), size);
                return o;
            }};
}

TEST_F(DecorBehaviourTest, HousesLineTheRoad) {
    ForwardHouseSpawner* s = Spawner(20, 5);
    EXPECT_EQ(s->buildings.size(), World::Get().LoadAllTemplates("Shop").size()) << "every template of \"Shop\"";
    // Has to come before the first Frame, as the rows are built then and a later change would not
    // reach them.
    s->buildings = test::ContentHouses();
    ASSERT_EQ(s->buildings.size(), 4u);
    Frame();
    std::vector<Transform*> left, right;
    // The sign of x tells the sides apart. Children keep their spawn order, so each list runs
    // along the road from startZ and the depths can be summed as it is walked.
    for (Transform* h : s->tf()->children()) (h->position().x < 0 ? left : right).push_back(h);
    ASSERT_FALSE(left.empty());
    ASSERT_FALSE(right.empty());
    for (auto* side : {&left, &right}) {
        const bool isLeft = side == &left;
        float z = 5;
        for (Transform* h : *side) {
            // The collider's size is in local units, so the scale is needed to get the footprint
            // in the world.
            const Vector3 size = h->localScale() * h->gameObject()->GetComponent<BoxCollider>()->size;
            EXPECT_NEAR(std::abs(h->position().x), 10 + size.x / 2, 1e-4f) << "half its width beyond the edge";
            EXPECT_NEAR(h->position().z, z + size.z / 2, 1e-3f) << "each house right after the last";
            EXPECT_NEAR(h->eulerAngles().y, isLeft ? 0 : 180, 1e-3f);
            z += size.z;
        }
        // Houses are added while the row is shorter than 100, so the last one may overrun. The
        // upper bound leaves 12 for that overrun.
        EXPECT_GE(z - 5, 100.0f);
        EXPECT_FLOAT_EQ(isLeft ? s->leftLen : s->rightLen, z - 5);
        EXPECT_LT(z - 5, 100 + 12 + 1e-3f) << "stops once 100 are filled";
    }
}

TEST_F(DecorBehaviourTest, HouseRowEdgeCases) {
    {
        ForwardHouseSpawner* s = Spawner(30, 0);
        // 150 deep passes 100 at once. With a road 30 wide, x is 30 / 2 + 10 / 2 = 20 on either
        // side, and z is 150 / 2 = 75.
        s->buildings = {House("Long", {10, 5, 150}, 1)};
        Frame();
        ASSERT_EQ(s->tf()->childCount(), 2) << "one house fills each side";
        EXPECT_EQ(s->tf()->GetChild(0)->position(), Vector3(-20, 0, 75));
        EXPECT_EQ(s->tf()->GetChild(1)->position(), Vector3(20, 0, 75));
    }
    {
        ForwardHouseSpawner* s = Spawner(30, 0);
        // One house of 40 * 2 = 80 is still short of 100, so a second follows and the row ends at
        // 160. Ignoring the scale would give three houses per side.
        s->buildings = {House("Scaled", {4, 5, 40}, 2)};  // 80 deep: two per side
        Frame();
        EXPECT_EQ(s->tf()->childCount(), 4);
        EXPECT_FLOAT_EQ(s->leftLen, 160);
    }
    {
        ForwardHouseSpawner* s = Spawner(30, 0);
        s->buildings.clear();
        Frame();
        EXPECT_EQ(s->tf()->childCount(), 0) << "nothing to pick from";
        EXPECT_EQ(Count(LogKind::Exception), 0);
    }
    {
        ForwardHouseSpawner* s = Spawner(30, 0);
        // With its only template unusable, the spawner must drop it and stop, since retrying would
        // never lengthen the row. The second frame shows that the error is not repeated.
        s->buildings = {House("Shed", {4, 3, 4}, 1, false)};
        Frame(2);
        EXPECT_EQ(s->tf()->childCount(), 0) << "a house without a footprint can't fill a row";
        EXPECT_EQ(Count(LogKind::Error), 1) << "named once, then left out";
        EXPECT_TRUE(s->buildings.empty());
    }
    {
        ForwardHouseSpawner* s = Spawner(30, 0);
        // Templates are picked at random, so a fixed seed makes the mix of failed and good picks
        // repeatable.
        Rnd::Seed(3);
        s->buildings = {House("Shed", {4, 3, 4}, 1, false), House("Long", {10, 5, 150}, 1)};
        Frame(2);
        EXPECT_EQ(s->tf()->childCount(), 2) << "the other template still fills both rows";
        EXPECT_LE(Count(LogKind::Error), 2);
        ASSERT_EQ(s->buildings.size(), 1u);
        EXPECT_EQ(s->buildings[0].name, "Long");
    }
}

TEST_F(DecorBehaviourTest, TheLatheModel) {
    SceneObject* o = SceneObject::Create("Vase");
    auto* lathe = o->AddComponent<RotModel>();
    EXPECT_FALSE(lathe->mesh) << "nothing until asked";
    lathe->n = 12;
    // The profile's widest point is 1.5 from the axis, giving a width of 3. Its heights run from 0
    // to 3, and the offset of 2 lifts them to 2 and 5.
    lathe->points = {{-1, 0}, {-1.5f, 1}, {-0.5f, 3}};
    lathe->t = Tf(Vector3(0, 2, 0));
    // No Frame is needed: the call builds the mesh and hands it to the MeshFilter at once.
    lathe->UpdateMesh();
    ASSERT_TRUE(lathe->mesh);
    EXPECT_EQ(o->GetComponent<MeshFilter>()->sharedMesh, lathe->mesh);
    const Bounds b = lathe->mesh->bounds();
    EXPECT_NEAR(b.min().y, 2, 1e-4f);
    EXPECT_NEAR(b.max().y, 5, 1e-4f);
    EXPECT_NEAR(b.size.x, 3, 0.05f) << "turned about the axis at the widest point";
}

TEST_F(DecorBehaviourTest, FollowStaysWhenItsTargetIsGone) {
    SceneObject* target = SceneObject::Create("Target");
    target->transform()->SetPosition({1, 2, 3});
    SceneObject* o = SceneObject::Create("Follower");
    // A turn the target doesn't share, so copying its rotation as well as its position would show.
    o->transform()->SetRotation(EulerToQuat({0, 30, 0}));
    o->AddComponent<Follow>()->followTf = target->transform();
    Frame();
    EXPECT_EQ(o->transform()->position(), Vector3(1, 2, 3));
    target->transform()->SetPosition({4, 0, -1});
    Frame();
    EXPECT_EQ(o->transform()->position(), Vector3(4, 0, -1));
    EXPECT_NEAR(o->transform()->eulerAngles().y, 30, 1e-3f) << "rotation untouched";
    SceneObject::Destroy(target);
    // By now the target's transform is gone, so the follower has to notice that and not read
    // through its stored pointer.
    Frame(2);
    EXPECT_EQ(o->transform()->position(), Vector3(4, 0, -1)) << "stays where it is";
    EXPECT_EQ(Count(LogKind::Exception), 0);
}

TEST_F(DecorBehaviourTest, CamRotFacesLikeTheCamera) {
    SceneObject* o = SceneObject::Create("Billboard");
    o->AddComponent<CamRot>();
    o->transform()->SetEulerAngles({0, 10, 0});
    Frame();
    EXPECT_NEAR(o->transform()->eulerAngles().y, 10, 1e-3f) << "no camera: unchanged";
    Camera* cam = MainCamera({0, 10, -10});
    cam->transform()->LookAt({0, 0, 0});
    Frame();
    const Quaternion a = o->transform()->rotation(), b = cam->transform()->rotation();
    // A quaternion and its negation are the same rotation, so the dot product may be 1 or -1 and
    // only its size counts.
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1, 1e-5f);
}

}  // namespace
}  // namespace pl
