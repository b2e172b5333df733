// Ray casts and overlap queries: nearest hit, what is skipped, masks, lengths, box shapes.
#include <gtest/gtest.h>

#include "tests/support/TestLayers.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "tests/support/Recording.h"

using namespace pl;
using namespace pl::test;

namespace {

class PhysicsRaycast : public ::testing::Test {
protected:
    WorldFixture fixture;
    void SetUp() override {
        Physics::ResetToDefaults();
        NameTestLayers();
    }
    void TearDown() override {
        World::Get().Reset();
        Physics::ResetToDefaults();
    }

    BoxCollider* Box(const std::string& name, const Vector3& pos, const Vector3& size = {1, 1, 1},
                     int layer = Layers::Default, bool trigger = false) {
        SceneObject* o = SceneObject::Create(name);
        o->transform()->SetPosition(pos);
        o->SetLayer(layer);
        auto* c = o->AddComponent<BoxCollider>();
        c->size = size;
        c->SetTrigger(trigger);
        return c;
    }
    // Name of the nearest hit along +x from the origin, or "-" for none.
    static std::string HitName(const Vector3& origin, const Vector3& dir, float maxDistance = Physics::Infinity,
                               int mask = Physics::DefaultRaycastLayers, bool triggers = true) {
        RaycastHit hit;
        if (!Physics::Raycast(origin, dir, hit, maxDistance, mask, triggers)) return "-";
        return hit.collider->gameObject()->name;
    }
};

TEST_F(PhysicsRaycast, NearestHitWithPointNormalDistance) {
    Box("far", {10, 0, 0});
    Box("near", {5, 0, 0});
    Box("aside", {3, 5, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0), Vector3(2, 0, 0), hit));  // direction need not be unit length
    EXPECT_EQ(hit.collider->gameObject()->name, "near");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);
    EXPECT_NEAR(glm::distance(hit.point, Vector3(4.5f, 0, 0)), 0, 1e-5f);
    EXPECT_NEAR(glm::distance(hit.normal, Vector3(-1, 0, 0)), 0, 1e-5f);
    EXPECT_EQ(hit.transform, hit.collider->transform());
    EXPECT_EQ(hit.rigidbody, nullptr);

    // From the other side the normal flips.
    ASSERT_TRUE(Physics::Raycast(Vector3(20, 0, 0), Vector3(-1, 0, 0), hit));
    EXPECT_EQ(hit.collider->gameObject()->name, "far");
    EXPECT_NEAR(glm::distance(hit.normal, Vector3(1, 0, 0)), 0, 1e-5f);

    // Pointing away, or with no direction, nothing is hit.
    EXPECT_EQ(HitName(Vector3(0), Vector3(-1, 0, 0)), "-");
    EXPECT_EQ(HitName(Vector3(0), Vector3(0)), "-");
    EXPECT_FALSE(Physics::Raycast(Vector3(0), Vector3(0, 1, 0)));
    EXPECT_TRUE(Physics::Raycast(Ray{Vector3(0), Vector3(1, 0, 0)}, 5.0f));
}

// The probe a cell casts from its own centre must not see itself: containing colliders are
// skipped and the cast goes on to the next one.
TEST_F(PhysicsRaycast, CollidersContainingTheOriginAreSkipped) {
    Box("self", {0, 0, 0}, {3, 1, 3}, kPickup, true);
    Box("behind", {0, 0, -3}, {3, 1, 3}, kPickup, true);
    EXPECT_EQ(HitName(Vector3(0), Vector3(0, 0, -1)), "behind");
    EXPECT_EQ(HitName(Vector3(0), Vector3(0, 0, 1)), "-");
    EXPECT_TRUE(Physics::RaycastAll(Vector3(0), Vector3(0, 0, 1)).empty());
}

TEST_F(PhysicsRaycast, TriggersAreHitUnlessAskedNotTo) {
    Box("trigger", {3, 0, 0}, {1, 1, 1}, Layers::Default, true);
    Box("solid", {6, 0, 0});
    EXPECT_EQ(HitName(Vector3(0), Vector3(1, 0, 0)), "trigger");
    EXPECT_EQ(HitName(Vector3(0), Vector3(1, 0, 0), Physics::Infinity, Physics::DefaultRaycastLayers, false), "solid");
}

TEST_F(PhysicsRaycast, LayerMasksChooseWhatIsSeen) {
    Box("ignored", {2, 0, 0}, {1, 1, 1}, Layers::IgnoreRaycast);
    Box("ground", {4, 0, 0}, {1, 1, 1}, kWall);
    Box("cell", {6, 0, 0}, {1, 1, 1}, kPickup);
    Box("car", {8, 0, 0}, {1, 1, 1}, kPlayer);
    const Vector3 o(0), x(1, 0, 0);
    const float inf = Physics::Infinity;
    struct Case {
        int mask;
        const char* hit;
    };
    const Case cases[] = {
        {Physics::DefaultRaycastLayers, "ground"},  // every layer but "Ignore Raycast"
        {Physics::AllLayers, "ignored"},
        {LayerMask::GetMask({"Player", "Pickup"}), "cell"},
        {LayerMask::GetMask({"Player"}), "car"},
        {LayerMask::GetMask({"Water"}), "-"},
        {0, "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        EXPECT_EQ(HitName(o, x, inf, c.mask), c.hit);
    }
}

TEST_F(PhysicsRaycast, MaxDistanceLimitsTheCast) {
    Box("box", {5, 0, 0});  // near face at 4.5
    EXPECT_EQ(HitName(Vector3(0), Vector3(1, 0, 0), 4.4f), "-");
    EXPECT_EQ(HitName(Vector3(0), Vector3(1, 0, 0), 4.5f), "box");
    EXPECT_EQ(HitName(Vector3(0), Vector3(1, 0, 0), 100000.0f), "box");
    EXPECT_EQ(HitName(Vector3(0), Vector3(1, 0, 0), -1.0f), "-");
}

TEST_F(PhysicsRaycast, DisabledCollidersAndInactiveObjectsAreSkipped) {
    BoxCollider* first = Box("first", {2, 0, 0});
    Box("second", {4, 0, 0});
    SceneObject* parent = SceneObject::Create("parent");
    BoxCollider* third = Box("third", {6, 0, 0});
    third->transform()->SetParent(parent->transform());
    first->SetEnabled(false);
    EXPECT_EQ(HitName(Vector3(0), Vector3(1, 0, 0)), "second");
    first->SetEnabled(true);
    first->gameObject()->SetActive(false);
    EXPECT_EQ(HitName(Vector3(0), Vector3(1, 0, 0)), "second");
    parent->SetActive(false);
    EXPECT_EQ(HitName(Vector3(5.4f, 0, 0), Vector3(1, 0, 0)), "-");
    parent->SetActive(true);
    EXPECT_EQ(HitName(Vector3(5.4f, 0, 0), Vector3(1, 0, 0)), "third");
}

// Rotated and scaled boxes: the ray sees the world box, and the normal is its face's.
TEST_F(PhysicsRaycast, RotatedAndScaledBoxes) {
    // A unit box turned 45 degrees about y: a ray along +x meets its corner at x = -0.707.
    BoxCollider* turned = Box("turned", {0, 0, 0});
    turned->transform()->SetEulerAngles({0, 45, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(-5, 0, 0.1f), Vector3(1, 0, 0), hit));
    EXPECT_NEAR(hit.point.x, -0.7071f + 0.1f, 1e-4f);  // on the face -x + z = 0.707
    EXPECT_NEAR(glm::distance(hit.normal, Vector3(-0.7071f, 0, 0.7071f)), 0, 1e-4f);

    // Scaled by a parent and given a centre offset.
    World::Get().Reset();
    SceneObject* parent = SceneObject::Create("parent");
    parent->transform()->SetLocalScale({2, 2, 2});
    SceneObject* child = SceneObject::Create("child", parent->transform());
    auto* c = child->AddComponent<BoxCollider>();
    c->center = {0, 0, 1};  // 2 world units up the z axis
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 0, 10), Vector3(0, 0, -1), hit));
    EXPECT_NEAR(hit.distance, 7.0f, 1e-4f);  // box spans z 1..3
    EXPECT_NEAR(glm::distance(hit.normal, Vector3(0, 0, 1)), 0, 1e-5f);
    // Past its scaled side it misses.
    EXPECT_FALSE(Physics::Raycast(Vector3(1.1f, 0, 10), Vector3(0, 0, -1)));
    EXPECT_TRUE(Physics::Raycast(Vector3(0.9f, 0, 10), Vector3(0, 0, -1)));
}

TEST_F(PhysicsRaycast, HitReportsTheCollidersTransformAndItsRigidbody) {
    SceneObject* car = SceneObject::Create("car");
    car->transform()->SetPosition({5, 0, 0});
    auto* rb = car->AddComponent<Rigidbody>();
    SceneObject* tap = SceneObject::Create("tap", car->transform());
    tap->tag = "CarChild";
    tap->AddComponent<BoxCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0), Vector3(1, 0, 0), hit));
    EXPECT_EQ(hit.transform, tap->transform());
    EXPECT_TRUE(hit.transform->gameObject()->CompareTag("CarChild"));
    EXPECT_EQ(hit.rigidbody, rb);
}

TEST_F(PhysicsRaycast, RaycastAllListsEveryHitNearestFirst) {
    Box("c", {9, 0, 0});
    Box("a", {3, 0, 0});
    Box("b", {6, 0, 0}, {1, 1, 1}, Layers::Default, true);
    Box("off", {6, 3, 0});
    const auto hits = Physics::RaycastAll(Vector3(0), Vector3(1, 0, 0));
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider->gameObject()->name, "a");
    EXPECT_EQ(hits[1].collider->gameObject()->name, "b");
    EXPECT_EQ(hits[2].collider->gameObject()->name, "c");
    EXPECT_EQ(Physics::RaycastAll(Ray{Vector3(0), Vector3(1, 0, 0)}, 6.0f).size(), 2u);
}

// Equal distances go to the collider created first, so taps are deterministic.
TEST_F(PhysicsRaycast, TiesGoToTheFirstCreated) {
    Box("first", {5, 0, 0});
    Box("second", {5, 0, 0});
    EXPECT_EQ(HitName(Vector3(0), Vector3(1, 0, 0)), "first");
}

TEST_F(PhysicsRaycast, OverlapBoxAndSphere) {
    Box("a", {0, 0, 0});
    Box("b", {3, 0, 0}, {1, 1, 1}, kPlayer, true);
    BoxCollider* off = Box("off", {1.5f, 0, 0});
    off->SetEnabled(false);
    auto names = [](const std::vector<Collider*>& v) {
        std::string s;
        for (Collider* c : v) s += c->gameObject()->name;
        return s;
    };
    EXPECT_EQ(names(Physics::OverlapBox({1.5f, 0, 0}, {1.2f, 0.5f, 0.5f})), "ab");
    EXPECT_EQ(names(Physics::OverlapBox({1.5f, 0, 0}, {0.9f, 0.5f, 0.5f})), "");
    // Turned 90 degrees, the long box lies along z and misses both.
    EXPECT_EQ(names(Physics::OverlapBox({1.5f, 0, 0}, {1.2f, 0.5f, 0.5f}, EulerToQuat({0, 90, 0}))), "");
    EXPECT_EQ(names(Physics::OverlapBox({1.5f, 0, 0}, {1.2f, 0.5f, 0.5f}, Quaternion(1, 0, 0, 0),
                                        LayerMask::GetMask({"Player"}))),
              "b");
    EXPECT_EQ(names(Physics::OverlapBox({1.5f, 0, 0}, {1.2f, 0.5f, 0.5f}, Quaternion(1, 0, 0, 0), Physics::AllLayers,
                                        false)),
              "a");
    EXPECT_EQ(names(Physics::OverlapSphere({1.5f, 0, 0}, 1.1f)), "ab");
    EXPECT_EQ(names(Physics::OverlapSphere({1.5f, 0, 0}, 0.9f)), "");
    EXPECT_EQ(names(Physics::OverlapSphere({0.6f, 0.6f, 0}, 0.15f)), "a");  // near the corner (0.5, 0.5)
    EXPECT_EQ(names(Physics::OverlapSphere({0.7f, 0.7f, 0}, 0.2f)), "");    // 0.28 from the corner
}

}  // namespace
