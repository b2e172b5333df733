// What the engine keeps between queries so that steady frames are cheap (world poses, active
// states, collider boxes and rigid bodies, the main camera, the routine list) must always read
// as if worked out afresh: each case reads a value, changes what it depends on in one way,
// and reads again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Ui.h"
#include "tests/support/Recording.h"
#include "tests/support/WorldHooks.h"

using namespace pl;
using namespace pl::test;

namespace {

void ExpectNear(const Vector3& a, const Vector3& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

std::string Name(const char* stem, int i) {
    std::string s = stem;
    s += std::to_string(i);
    return s;
}

// One of the changes a case makes between reads, with what it is called in a failure.
struct Change {
    const char* what;
    std::function<void()> change;
};

// The world pose worked out by walking the chain, as the engine did before it kept anything.
Matrix4 Walked(const Transform* t) {
    const Matrix4 m = glm::translate(Matrix4(1), t->localPosition()) * glm::mat4_cast(t->localRotation()) *
                      glm::scale(Matrix4(1), t->localScale());
    return t->parent() ? Walked(t->parent()) * m : m;
}

struct KeptValues : ::testing::Test {
    WorldFixture fixture;
    void SetUp() override { Physics::ResetToDefaults(); }
    void TearDown() override {
        World::Get().Reset();
        Physics::ResetToDefaults();
    }
};

TEST_F(KeptValues, AWorldPoseFollowsEveryChangeAboveIt) {
    SceneObject* root = SceneObject::Create("Root");
    SceneObject* mid = SceneObject::Create("Mid", root->transform());
    SceneObject* leaf = SceneObject::Create("Leaf", mid->transform());
    SceneObject* other = SceneObject::Create("Other");
    leaf->transform()->SetLocalPosition({1, 0, 0});
    Transform* t = leaf->transform();

    float k = 1;  // the second time through, every change moves things elsewhere
    const Change changes[] = {
        {"root moved", [&] { root->transform()->SetLocalPosition({0, 5 * k, 0}); }},
        {"mid turned", [&] { mid->transform()->SetLocalEulerAngles({0, 90 * k, 0}); }},
        {"root scaled", [&] { root->transform()->SetLocalScale({2 * k, 2 * k, 2 * k}); }},
        {"mid set in world space", [&] { mid->transform()->SetPosition({3 * k, 0, 0}); }},
        {"mid turned in world space", [&] { mid->transform()->SetRotation(EulerToQuat({0, 0, 30 * k})); }},
        {"leaf moved itself", [&] { t->Translate({0, 0, k}); }},
        {"mid under another parent, world pose kept", [&] { mid->transform()->SetParent(other->transform(), true); }},
        {"other moved", [&] { other->transform()->SetLocalPosition({-4 * k, 0, 0}); }},
        {"mid under root, local values kept", [&] { mid->transform()->SetParent(root->transform(), false); }},
        {"mid to the top", [&] { mid->transform()->SetParent(nullptr, false); }},
    };
    // Twice through the changes: reading every world value first, so each change meets kept
    // values, then the position alone (kept on its own).
    for (int onlyPosition = 0; onlyPosition < 2; ++onlyPosition, k = 2)
    for (const auto& c : changes) {
        (void)t->position();
        if (!onlyPosition) {
            (void)t->rotation();
            (void)t->lossyScale();
            (void)t->localToWorldMatrix();
        }
        c.change();
        const Matrix4 walked = Walked(t);
        ExpectNear(t->position(), Vector3(walked[3]), c.what);
        ExpectNear(t->TransformPoint({0, 0, 1}), Vector3(walked * Vector4(0, 0, 1, 1)), c.what);
        ExpectNear(t->forward(), glm::normalize(Vector3(walked * Vector4(0, 0, 1, 0))), c.what);
        ExpectNear(t->lossyScale(), Vector3(glm::length(Vector3(walked[0])), glm::length(Vector3(walked[1])),
                                            glm::length(Vector3(walked[2]))),
                   c.what);
    }
}

TEST_F(KeptValues, ActiveInHierarchyFollowsFlagsAndParents) {
    SceneObject* a = SceneObject::Create("A");
    SceneObject* b = SceneObject::Create("B", a->transform());
    SceneObject* c = SceneObject::Create("C", b->transform());
    SceneObject* off = SceneObject::Create("Off");
    off->SetActive(false);
    EXPECT_TRUE(c->activeInHierarchy());
    a->SetActive(false);
    EXPECT_FALSE(c->activeInHierarchy());
    EXPECT_FALSE(b->activeInHierarchy());
    a->SetActive(true);
    EXPECT_TRUE(c->activeInHierarchy());
    b->transform()->SetParent(off->transform());
    EXPECT_FALSE(c->activeInHierarchy()) << "under an inactive parent";
    off->SetActive(true);
    EXPECT_TRUE(c->activeInHierarchy());
    c->SetActive(false);
    EXPECT_FALSE(c->activeInHierarchy());
    EXPECT_TRUE(b->activeInHierarchy());
}

TEST_F(KeptValues, AColliderBoxAndItsRigidBodyFollowTheirObjects) {
    SceneObject* body = SceneObject::Create("Body");
    SceneObject* part = SceneObject::Create("Part", body->transform());
    auto* box = part->AddComponent<BoxCollider>();
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    ExpectNear(box->worldBox().center, {0, 0, 0}, "start");

    body->transform()->SetPosition({2, 0, 0});
    ExpectNear(box->worldBox().center, {2, 0, 0}, "parent moved");
    box->center = {0, 1, 0};
    ExpectNear(box->worldBox().center, {2, 1, 0}, "centre changed");
    box->size = {4, 2, 2};
    ExpectNear(box->worldBox().half, {2, 1, 1}, "size changed");
    body->transform()->SetLocalScale({2, 1, 1});
    ExpectNear(box->worldBox().half, {4, 1, 1}, "parent scaled");

    auto* rb = body->AddComponent<Rigidbody>();
    EXPECT_EQ(box->attachedRigidbody(), rb) << "a rigid body added above";
    auto* own = part->AddComponent<Rigidbody>();
    EXPECT_EQ(box->attachedRigidbody(), own) << "the nearest one wins";
    part->transform()->SetParent(nullptr);
    EXPECT_EQ(box->attachedRigidbody(), own);
    SceneObject::Destroy(own);
    World::Get().RunFrame(1.0f / 60.0f);
    EXPECT_EQ(box->attachedRigidbody(), nullptr) << "its own one destroyed, and no longer under Body";
    part->transform()->SetParent(body->transform());
    EXPECT_EQ(box->attachedRigidbody(), rb) << "back under Body";
}

// The ray casts skip boxes by a bounding-sphere test before the exact one: over many random
// boxes and rays, the nearest hit must be the one the exact test alone finds.
TEST_F(KeptValues, RayCastsFindWhatTheExactTestAloneFinds) {
    std::mt19937 rng(20240611);
    std::uniform_real_distribution<float> pos(-20, 20), size(0.01f, 6), angle(0, 360);
    std::vector<BoxCollider*> boxes;
    for (int i = 0; i < 60; ++i) {
        SceneObject* o = SceneObject::Create(Name("Box", i));
        o->transform()->SetPosition({pos(rng), pos(rng) * 0.2f, pos(rng)});
        o->transform()->SetEulerAngles({angle(rng), angle(rng), angle(rng)});
        auto* c = o->AddComponent<BoxCollider>();
        c->size = {size(rng), size(rng), size(rng)};
        boxes.push_back(c);
    }
    int hits = 0;
    for (int k = 0; k < 2000; ++k) {
        Vector3 origin(pos(rng), pos(rng) * 0.2f, pos(rng));
        Vector3 dir(pos(rng), pos(rng) * 0.1f, pos(rng));
        if (k % 4 == 0) {
            // Aim at a box's corner region, where the sphere test is tightest.
            const OrientedBox b = boxes[size_t(k) % boxes.size()]->worldBox();
            dir = b.center + b.axis[0] * b.half.x + b.axis[1] * b.half.y * 0.999f - origin;
        }
        if (glm::length(dir) < 1e-3f) continue;
        const Vector3 unit = dir / glm::length(dir);  // as the cast makes it
        BoxCollider* expected = nullptr;
        float best = 0;
        for (BoxCollider* c : boxes) {
            float t;
            Vector3 n;
            if (RayEnters(c->worldBox(), origin, unit, t, n) && (!expected || t < best)) {
                expected = c;
                best = t;
            }
        }
        RaycastHit hit;
        const bool got = Physics::Raycast(origin, dir, hit);
        ASSERT_EQ(got, expected != nullptr) << "ray " << k;
        if (got) {
            ++hits;
            EXPECT_EQ(hit.collider, expected) << "ray " << k;
            EXPECT_FLOAT_EQ(hit.distance, best) << "ray " << k;
        }
    }
    EXPECT_GT(hits, 300) << "the rays should hit often enough to mean something";
}

// The casts look only at the boxes listed in the grid cells their line crosses: on a board of
// cells with cars, a ground plane, twin boxes (ties) and random boxes, changed between casts in
// every way a game changes them, every cast must return what testing every box in creation order
// returns (Raycast's nearest hit and RaycastAll's list).
TEST_F(KeptValues, RayCastsThroughTheGridFindWhatTestingEveryBoxFinds) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(0, 1);
    std::vector<SceneObject*> objects;
    auto add = [&](const Vector3& at, const Vector3& size, bool trigger) {
        SceneObject* o = SceneObject::Create(Name("B", int(objects.size())));
        o->transform()->SetPosition(at);
        o->transform()->SetEulerAngles({0, u(rng) < 0.2f ? 90.0f * float(int(u(rng) * 4)) : 0.0f, 0});
        o->AddComponent<BoxCollider>(Vector3(0), size, trigger);
        objects.push_back(o);
        return o;
    };
    for (int x = 0; x < 12; ++x)
        for (int z = 0; z < 12; ++z) add({x * 2.0f, 0, z * 2.0f}, {2, 0.2f, 2}, true);  // cells
    for (int i = 0; i < 17; ++i) add({u(rng) * 24, 0.6f, u(rng) * 24}, {1.4f, 1, 3}, false);  // cars
    add({12, -0.5f, 12}, {400, 0.5f, 400}, false);                                              // ground
    add({5, 3, 5}, {1, 1, 1}, false);
    add({5, 3, 5}, {1, 1, 1}, false);  // its twin, created second: ties go to the first
    for (int i = 0; i < 20; ++i) add({u(rng) * 40 - 8, u(rng) * 6, u(rng) * 40 - 8}, {u(rng) * 5, u(rng) * 2, u(rng) * 5}, u(rng) < 0.5f);

    auto exact = [&](const Vector3& origin, const Vector3& dir, float maxDistance, int mask) {
        std::vector<std::pair<float, Collider*>> hits;
        const Vector3 unit = dir / glm::length(dir);
        for (SceneObject* o : objects) {
            BoxCollider* c = o ? o->GetComponent<BoxCollider>() : nullptr;
            if (!c || !c->isActiveAndEnabled() || !LayerMask::Contains(mask, o->layer())) continue;
            float t;
            Vector3 n;
            if (RayEnters(c->worldBox(), origin, unit, t, n) && t <= maxDistance) hits.emplace_back(t, c);
        }
        std::stable_sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        return hits;
    };
    auto check = [&](const Vector3& origin, const Vector3& dir, float maxDistance, const std::string& what) {
        const int mask = Physics::DefaultRaycastLayers;
        const auto want = exact(origin, dir, maxDistance, mask);
        RaycastHit hit;
        const bool got = Physics::Raycast(origin, dir, hit, maxDistance, mask);
        ASSERT_EQ(got, !want.empty()) << what;
        if (got) {
            EXPECT_EQ(hit.collider, want[0].second) << what;
            EXPECT_FLOAT_EQ(hit.distance, want[0].first) << what;
        }
        const std::vector<RaycastHit> all = Physics::RaycastAll(origin, dir, maxDistance, mask);
        ASSERT_EQ(all.size(), want.size()) << what;
        for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i].collider, want[i].second) << what << ", hit " << i;
    };
    auto casts = [&](const std::string& when) {
        for (int x = 0; x < 12; ++x)
            for (int z = 0; z < 12; ++z) check({x * 2.0f + 0.3f, 0.5f, z * 2.0f - 0.2f}, {0, -1, 0}, Physics::Infinity, when + ": down from a cell");
        for (int k = 0; k < 300; ++k) {
            const Vector3 eye(u(rng) * 60 - 18, 5 + u(rng) * 30, u(rng) * 60 - 18);
            const Vector3 at(u(rng) * 24, u(rng) * 2, u(rng) * 24);
            check(eye, at - eye, k % 3 ? Physics::Infinity : 10.0f + u(rng) * 30, when + ": a tap's ray " + std::to_string(k));
            check({u(rng) * 30 - 3, 0.6f, u(rng) * 30 - 3}, {k % 2 ? 1.0f : 0.0f, 0, k % 2 ? 0.0f : -1.0f}, Physics::Infinity,
                  when + ": along an axis " + std::to_string(k));
        }
        check({5, 10, 5}, {0, -1, 0}, Physics::Infinity, when + ": onto the twins");
        check({100, 1, 100}, {-1, 0, -1}, Physics::Infinity, when + ": from outside the board");
    };
    casts("as built");
    objects[150]->transform()->SetPosition({7.3f, 0.6f, 30});  // a car drives off the board
    objects[151]->transform()->SetEulerAngles({0, 45, 0});
    casts("a car moved and one turned");
    objects[152]->GetComponent<BoxCollider>()->size = {1.4f, 1, 9};
    objects[153]->GetComponent<BoxCollider>()->center = {0, 0, 4};
    casts("sizes and centres assigned");
    objects[154]->GetComponent<BoxCollider>()->SetEnabled(false);
    objects[155]->SetActive(false);
    objects[156]->SetLayer(Layers::IgnoreRaycast);
    casts("a box disabled, one inactive, one on the ignored layer");
    SceneObject::Destroy(objects[157]);
    objects[157] = nullptr;
    World::Get().RunFrame(1.0f / 60.0f);
    add({3, 0.6f, 3}, {1.4f, 1, 3}, false);
    casts("a car destroyed and another made");
    objects[158]->GetComponent<BoxCollider>()->size = {1.4f, 1, 20};
    casts("a size assigned, no step between");
    // Between steps only the moved transforms' boxes are looked at again.
    objects[159]->transform()->SetPosition(objects[159]->transform()->position() + Vector3(0.01f, 0, 0));
    objects[160]->transform()->SetPosition({22.5f, 0.6f, 1.5f});
    casts("a car nudged within its grid cells, another driven across the board");
    SceneObject* holder = SceneObject::Create("Holder");
    objects[165]->transform()->SetParent(holder->transform());
    casts("a car under a new parent");
    holder->transform()->SetPosition({3, 0, -4});
    holder->transform()->SetEulerAngles({0, 30, 0});
    casts("its parent moved and turned");
    objects[166]->transform()->SetLocalScale({40, 1, 40});
    casts("a car grown over most of the board");
    objects[166]->transform()->SetLocalScale({1, 1, 1});
    casts("the same car shrunk back");
    objects[166]->transform()->SetPosition({1, 0.6f, 20});
    casts("and driven");
    objects[167]->transform()->SetPosition({9, 0.6f, 9});
    SceneObject::Destroy(objects[167]);
    objects[167] = nullptr;
    World::Get().RunFrame(1.0f / 60.0f);
    objects[168]->transform()->SetPosition({-30, 0.6f, 9});
    casts("a moved car destroyed before the next cast, another driven off the board");
}

// A behaviour that runs a given function in its first FixedUpdate: changes made within a step.
struct MidStep : Behaviour {
    std::function<void()> run;
    void FixedUpdate() override {
        if (!run) return;
        const std::function<void()> once = std::move(run);
        run = nullptr;
        once();
    }
};

// A cast asked again with the same ray is answered from what it kept of the last one (the boxes
// its line enters, brought up to date with the boxes that changed since). Over a board of cell
// triggers, cars and a ground plane, each ray of a fixed set (backward probes from inside the
// cells, as the cells make every frame, rays down onto the board and across it, near and far)
// is cast twice after every kind of change a game makes between casts, with triggers hit and
// not, and must give bit for bit the hit a fresh cast gives (RaycastAll's first), and the box
// that testing every box finds. The casts after a change begin with the trigger choice the casts
// before it ended with, so an answer kept from before the change is asked for too.
TEST_F(KeptValues, RepeatedCastsAnswerAsFreshOnesAfterEveryChange) {
    std::vector<SceneObject*> cells, cars;
    std::vector<SceneObject*> all;
    auto add = [&](const char* stem, const Vector3& at, const Vector3& size, bool trigger) {
        SceneObject* o = SceneObject::Create(Name(stem, int(all.size())));
        o->transform()->SetPosition(at);
        o->AddComponent<BoxCollider>(Vector3(0), size, trigger);
        all.push_back(o);
        return o;
    };
    for (int x = 0; x < 12; ++x)
        for (int z = 0; z < 12; ++z) cells.push_back(add("Cell", {x * 2.0f, 0, z * 2.0f}, {2, 0.2f, 2}, true));
    for (int i = 0; i < 10; ++i) cars.push_back(add("Car", {float(i % 5) * 3.0f + 1, 0.05f, float(i / 5) * 6.0f + 3}, {1.4f, 1, 3}, false));
    // The ground only a little larger than the board, so the grid's cells are about a board
    // cell each, a car is listed in the few it covers, and one driven across the board moves
    // into others.
    SceneObject* ground = add("Ground", {11, -0.5f, 11}, {27, 0.5f, 27}, false);

    struct RayCase {
        Vector3 origin, dir;
        float maxDistance;
    };
    std::vector<RayCase> rays;
    for (SceneObject* c : cells) {
        const Vector3 p = c->transform()->position();
        rays.push_back({p, {0, 0, -1}, Physics::Infinity});  // the backward probe
        rays.push_back({p + Vector3(0.3f, 0, 0), {1, 0, 0}, 5});
        rays.push_back({p + Vector3(0.1f, 4, -0.2f), {0, -1, 0}, Physics::Infinity});
    }
    rays.push_back({{-10, 8, -10}, {1, -0.4f, 1}, Physics::Infinity});
    rays.push_back({{30, 0.5f, 7}, {-1, 0, 0.01f}, Physics::Infinity});

    const Collider* none = nullptr;
    auto exact = [&](const RayCase& r, bool hitTriggers) {
        const Vector3 unit = r.dir / glm::length(r.dir);
        std::pair<float, const Collider*> best{0, none};
        for (SceneObject* o : all) {
            BoxCollider* c = o ? o->GetComponent<BoxCollider>() : nullptr;
            if (!c || !c->isActiveAndEnabled() || (!hitTriggers && c->isTrigger()) ||
                !LayerMask::Contains(Physics::DefaultRaycastLayers, o->layer()))
                continue;
            float t;
            Vector3 n;
            if (RayEnters(c->worldBox(), r.origin, unit, t, n) && t <= r.maxDistance && (!best.second || t < best.first))
                best = {t, c};
        }
        return best.second;
    };
    int hits = 0, rounds = 0;
    auto casts = [&](const std::string& when, bool againstEveryBox = true) {
        const bool first = rounds++ % 2 == 0;
        for (size_t k = 0; k < rays.size(); ++k)
            for (bool triggers : {first, !first})
                for (int round = 0; round < 2; ++round) {
                    const RayCase& r = rays[k];
                    const std::string what = when + ", ray " + std::to_string(k) + (triggers ? "" : " without triggers");
                    RaycastHit kept;
                    const bool got = Physics::Raycast(r.origin, r.dir, kept, r.maxDistance, Physics::DefaultRaycastLayers, triggers);
                    const std::vector<RaycastHit> fresh =
                        Physics::RaycastAll(r.origin, r.dir, r.maxDistance, Physics::DefaultRaycastLayers, triggers);
                    ASSERT_EQ(got, !fresh.empty()) << what;
                    if (againstEveryBox) {
                        ASSERT_EQ(got ? kept.collider : none, exact(r, triggers)) << what;
                    }
                    if (!got) continue;
                    ++hits;
                    EXPECT_EQ(kept.collider, fresh[0].collider) << what;
                    EXPECT_EQ(std::memcmp(&kept.distance, &fresh[0].distance, sizeof(float)), 0) << what;
                    EXPECT_EQ(std::memcmp(&kept.point, &fresh[0].point, sizeof(Vector3)), 0) << what;
                    EXPECT_EQ(std::memcmp(&kept.normal, &fresh[0].normal, sizeof(Vector3)), 0) << what;
                }
    };
    auto box = [](SceneObject* o) { return o->GetComponent<BoxCollider>(); };

    casts("as built");
    const Change changes[] = {
        {"a cell made solid", [&] { box(cells[9])->SetTrigger(false); }},
        {"and a trigger again", [&] { box(cells[9])->SetTrigger(true); }},
        {"a car made a trigger", [&] { box(cars[2])->SetTrigger(true); }},
        {"a cell on the ignored layer", [&] { cells[10]->SetLayer(Layers::IgnoreRaycast); }},
        {"and back", [&] { cells[10]->SetLayer(0); }},
        {"a car deactivated", [&] { cars[0]->SetActive(false); }},
        {"and active again", [&] { cars[0]->SetActive(true); }},
        {"a cell disabled", [&] { box(cells[11])->SetEnabled(false); }},
        {"and enabled", [&] { box(cells[11])->SetEnabled(true); }},
        {"a car nudged", [&] { cars[1]->transform()->SetPosition(cars[1]->transform()->position() + Vector3(0.01f, 0, 0)); }},
        {"a car driven across the board", [&] { cars[3]->transform()->SetPosition({9, 0.05f, 13}); }},
        {"a car driven along a row", [&] { cars[2]->transform()->SetPosition({13, 0.05f, 3}); }},
        {"a car driven off the board", [&] { cars[1]->transform()->SetPosition({40, 0.05f, 3}); }},
        {"a car turned half round, the same bounds", [&] { cars[4]->transform()->SetEulerAngles({0, 180, 0}); }},
        {"a cell turned a quarter, the same bounds", [&] { cells[20]->transform()->SetEulerAngles({0, 90, 0}); }},
        {"a car lengthened", [&] { box(cars[5])->size = {1.4f, 1, 7}; }},
        {"a car's centre moved", [&] { box(cars[6])->center = {0, 0, -2}; }},
        {"the ground lowered", [&] { ground->transform()->SetPosition({8, -3, 8}); }},
        {"a car put under a moved parent", [&] {
             SceneObject* holder = SceneObject::Create("Holder");
             cars[7]->transform()->SetParent(holder->transform());
             holder->transform()->SetPosition({2, 0, -2});
         }},
    };
    for (const auto& c : changes) {
        c.change();
        casts(c.what);
    }
    // Grown by its scale over most of the board, a car is tested by every cast; shrunk back, it
    // is moved in small steps across the probes of the cells beside it, some of them within the
    // grid cells its bounds reach, and every step must reach the rays.
    cars[9]->transform()->SetLocalScale({12, 1, 6});
    casts("a car scaled over most of the board");
    cars[9]->transform()->SetLocalScale({1, 1, 1});
    casts("and back");
    for (int k = 1; k <= 30; ++k) {
        cars[9]->transform()->SetPosition({13 + 0.05f * float(k), 0.05f, 9});
        casts("then moved by " + std::to_string(k) + " steps");
    }

    // Within a step: a collider made, one destroyed (it stays until the frame's end) and a car
    // moved, each followed by the casts; and again after the frame.
    MidStep* mid = SceneObject::Create("Mid")->AddComponent<MidStep>();
    mid->run = [&] {
        cars.push_back(add("Car", {5, 0.05f, 5}, {1.4f, 1, 3}, false));
        casts("a car made within a step");
        SceneObject::Destroy(cars[8]);
        casts("a car destroyed within a step");
        cars[9]->transform()->SetPosition({3, 0.05f, 11});
        casts("a car moved within a step");
    };
    World::Get().RunFrame(0.02f);  // one physics step
    ASSERT_FALSE(mid->run) << "the step should have run the changes";
    all.erase(std::find(all.begin(), all.end(), cars[8]));
    casts("after the frame");
    EXPECT_GT(hits, 10000) << "the rays should hit often enough to mean something";
}

// The step finds its trigger pairs by sweeping along x: over random boxes (triggers and solids,
// some under one rigid body, some on layers that ignore each other, some far apart), the
// enters each step delivers must be, in order, the pairs that testing every two in creation
// order finds.
class EnterLog : public Behaviour {
public:
    std::vector<std::pair<const Collider*, const Collider*>>* log = nullptr;
    void OnTriggerEnter(Collider* other) override { log->emplace_back(gameObject()->GetComponent<BoxCollider>(), other); }
};

TEST_F(KeptValues, TriggerPairsFromTheSweepAreThoseOfTestingEveryTwo) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> u(0, 1);
    std::vector<std::pair<const Collider*, const Collider*>> log;
    std::vector<BoxCollider*> boxes;
    SceneObject* body = SceneObject::Create("Body");
    body->AddComponent<Rigidbody>()->isKinematic = true;
    Physics::IgnoreLayerCollision(8, 9);
    for (int i = 0; i < 120; ++i) {
        SceneObject* o = SceneObject::Create(Name("T", i), i % 10 == 0 ? body->transform() : nullptr);
        o->SetLayer(i % 7 == 0 ? 8 : i % 7 == 1 ? 9 : 0);
        o->AddComponent<EnterLog>()->log = &log;
        boxes.push_back(o->AddComponent<BoxCollider>(Vector3(0), Vector3(u(rng) * 3, u(rng) * 3, u(rng) * 3), u(rng) < 0.6f));
    }
    for (int step = 0; step < 5; ++step) {
        for (BoxCollider* c : boxes) {
            c->transform()->SetPosition({u(rng) * 20 * float(step + 1), u(rng) * 2, u(rng) * 20});
            c->transform()->SetEulerAngles({0, u(rng) * 360, 0});
        }
        std::vector<std::pair<const Collider*, const Collider*>> want;
        for (size_t i = 0; i < boxes.size(); ++i)
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                BoxCollider *a = boxes[i], *b = boxes[j];
                if (!a->isTrigger() && !b->isTrigger()) continue;
                if (a->attachedRigidbody() && a->attachedRigidbody() == b->attachedRigidbody()) continue;
                if (Physics::GetIgnoreLayerCollision(a->gameObject()->layer(), b->gameObject()->layer())) continue;
                if (!Overlaps(a->worldBox(), b->worldBox())) continue;
                want.emplace_back(a, b);
                want.emplace_back(b, a);
            }
        log.clear();
        Physics::Step();  // the boxes moved far, so at most a few pairs stay from the last step
        std::vector<std::pair<const Collider*, const Collider*>> entered = log;
        const size_t pairs = Physics::triggerPairCount();
        EXPECT_EQ(pairs * 2, want.size()) << "step " << step;
        // Every enter is one of the pairs found by testing every two, in their order.
        size_t w = 0;
        for (const auto& e : entered) {
            while (w < want.size() && want[w] != e) ++w;
            ASSERT_LT(w, want.size()) << "step " << step << ": an enter out of order or not overlapping";
        }
        EXPECT_GT(want.size(), 20u) << "enough pairs to mean something";
    }
}

// The step keeps its trigger pairs between steps and tests afresh only the pairs of colliders
// whose box, liveness, trigger flag, layer or rigid body changed. Over a board of cell triggers
// with cars on it (two of them overlapping, some under rigid bodies), after every kind of change
// a game makes between steps and within one, every event each step delivers, in order, must be
// the one that testing every two colliders in creation order, at that step, gives.
class PairLog : public Behaviour {
public:
    struct Entry {
        int kind;  // 0 enter, 1 stay, 2 exit
        const Collider* self;
        const Collider* other;
        bool operator==(const Entry&) const = default;
    };
    std::vector<Entry>* log = nullptr;
    void OnTriggerEnter(Collider* o) override { log->push_back({0, GetComponent<BoxCollider>(), o}); }
    void OnTriggerStay(Collider* o) override { log->push_back({1, GetComponent<BoxCollider>(), o}); }
    void OnTriggerExit(Collider* o) override { log->push_back({2, GetComponent<BoxCollider>(), o}); }
};

TEST_F(KeptValues, TriggerPairsKeptBetweenStepsAreThoseOfTestingEveryTwo) {
    std::vector<PairLog::Entry> log, want;
    std::vector<BoxCollider*> boxes;  // creation order
    std::vector<SceneObject*> cells, cars;
    auto add = [&](const char* stem, const Vector3& at, const Vector3& size, bool trigger, Transform* parent = nullptr) {
        SceneObject* o = SceneObject::Create(Name(stem, int(boxes.size())), parent);
        o->transform()->SetPosition(at);
        o->AddComponent<PairLog>()->log = &log;
        boxes.push_back(o->AddComponent<BoxCollider>(Vector3(0), size, trigger));
        return o;
    };
    for (int x = 0; x < 12; ++x)
        for (int z = 0; z < 12; ++z) cells.push_back(add("Cell", {x * 2.0f, 0, z * 2.0f}, {1.8f, 0.2f, 1.8f}, true));
    SceneObject* fleet = SceneObject::Create("Fleet");  // a rigid body over cars 0 and 1
    fleet->AddComponent<Rigidbody>()->isKinematic = true;
    for (int i = 0; i < 10; ++i) {
        Transform* parent = i < 2 ? fleet->transform() : nullptr;
        SceneObject* car = add("Car", {float(i % 5) * 4.0f + 1, 0.05f, float(i / 5) * 8.0f + 3}, {1.4f, 1, 3}, false, parent);
        car->SetLayer(9);
        cars.push_back(car);
    }
    cars[3]->transform()->SetPosition(cars[2]->transform()->position() + Vector3(0.5f, 0, 0.5f));  // overlapping
    SceneObject* ground = add("Ground", {11, -0.5f, 11}, {30, 0.5f, 30}, false);
    Physics::IgnoreLayerCollision(8, 9);

    auto logger = [](const Collider* c) { return c->gameObject()->GetComponent<PairLog>(); };
    auto delivers = [&](const Collider* c) { return logger(c)->isActiveAndEnabled(); };
    using PairOf = std::pair<BoxCollider*, BoxCollider*>;
    std::vector<PairOf> last;
    // What the step must deliver, worked out from every two colliders as they stand at the step.
    auto expect = [&] {
        std::vector<PairOf> now;
        for (size_t i = 0; i < boxes.size(); ++i)
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                BoxCollider *a = boxes[i], *b = boxes[j];
                if (!a->isActiveAndEnabled() || !b->isActiveAndEnabled() || (!a->isTrigger() && !b->isTrigger())) continue;
                if (a->attachedRigidbody() && a->attachedRigidbody() == b->attachedRigidbody()) continue;
                if (Physics::GetIgnoreLayerCollision(a->gameObject()->layer(), b->gameObject()->layer())) continue;
                if (Overlaps(a->worldBox(), b->worldBox())) now.emplace_back(a, b);
            }
        auto deliver = [&](int kind, BoxCollider* a, BoxCollider* b) {
            if (delivers(a)) want.push_back({kind, a, b});
            if (delivers(b)) want.push_back({kind, b, a});
        };
        want.clear();
        for (const PairOf& p : last)
            if (std::find(now.begin(), now.end(), p) == now.end()) deliver(2, p.first, p.second);
        for (const PairOf& p : now) deliver(std::find(last.begin(), last.end(), p) == last.end() ? 0 : 1, p.first, p.second);
        last = now;
    };
    // The world's step, for this test only: the expectation is worked out just before it.
    struct StepHook {
        decltype(World::Get().physicsStep) saved = std::move(World::Get().physicsStep);
        ~StepHook() { World::Get().physicsStep = std::move(saved); }
    } hook;
    World::Get().physicsStep = [&] {
        expect();
        Physics::Step();
    };
    const BoxCollider* dying = nullptr;  // destroyed at the end of the frame: its pairs go without calls
    size_t seen = 0;
    auto step = [&](const std::string& when) {
        log.clear();
        World::Get().RunFrame(Time::fixedDeltaTime());  // one physics step
        if (dying) {
            std::erase(boxes, dying);
            std::erase_if(last, [&](const PairOf& p) { return p.first == dying || p.second == dying; });
            dying = nullptr;
        }
        ASSERT_EQ(log.size(), want.size()) << when;
        for (size_t k = 0; k < log.size(); ++k) ASSERT_EQ(log[k], want[k]) << when << ", event " << k;
        seen += log.size();
    };
    auto box = [](SceneObject* o) { return o->GetComponent<BoxCollider>(); };

    step("as built");
    step("nothing changed");
    MidStep* mid = SceneObject::Create("Mid")->AddComponent<MidStep>();
    const Change changes[] = {
        {"a cell made solid", [&] { box(cells[9])->SetTrigger(false); }},
        {"and a trigger again", [&] { box(cells[9])->SetTrigger(true); }},
        {"an overlapping car made a trigger", [&] { box(cars[3])->SetTrigger(true); }},
        {"a cell on a layer the cars ignore", [&] { cells[1]->SetLayer(8); }},
        {"and back", [&] { cells[1]->SetLayer(0); }},
        {"the cars' layer made to ignore the cells'", [&] { Physics::IgnoreLayerCollision(0, 9); }},
        {"and to meet them again", [&] { Physics::IgnoreLayerCollision(0, 9, false); }},
        {"a car deactivated", [&] { cars[2]->SetActive(false); }},
        {"and active again", [&] { cars[2]->SetActive(true); }},
        {"the cars under the rigid body deactivated through it", [&] { fleet->SetActive(false); }},
        {"and active again", [&] { fleet->SetActive(true); }},
        {"a cell disabled", [&] { box(cells[13])->SetEnabled(false); }},
        {"and enabled", [&] { box(cells[13])->SetEnabled(true); }},
        {"a cell's logger disabled", [&] { logger(box(cells[0]))->SetEnabled(false); }},
        {"a car nudged", [&] { cars[4]->transform()->SetPosition(cars[4]->transform()->position() + Vector3(0.3f, 0, 0)); }},
        {"a car driven across the board", [&] { cars[5]->transform()->SetPosition({15, 0.05f, 17}); }},
        {"a car driven off the board", [&] { cars[6]->transform()->SetPosition({60, 0.05f, 3}); }},
        {"and back onto it", [&] { cars[6]->transform()->SetPosition({7, 0.05f, 7}); }},
        {"a car turned a quarter", [&] { cars[7]->transform()->SetEulerAngles({0, 90, 0}); }},
        {"a car lengthened", [&] { box(cars[8])->size = {1.4f, 1, 9}; }},
        {"a car's centre moved", [&] { box(cars[9])->center = {0, 0, -3}; }},
        {"the ground raised through the cells", [&] { ground->transform()->SetPosition({11, 0, 11}); }},
        {"the overlapping trigger car put under the rigid body", [&] {
             cars[3]->transform()->SetParent(fleet->transform());
             cars[2]->transform()->SetParent(fleet->transform());
         }},
        {"the rigid body moved", [&] { fleet->transform()->SetPosition({2, 0, 2}); }},
        {"a rigid body of its own for one of them", [&] { cars[2]->AddComponent<Rigidbody>()->isKinematic = true; }},
        // More box changes between two steps than the index keeps a record of: the first car's
        // move is let go of before the step.
        {"a car moved, then another thousands of times, a cast looking at each move", [&] {
             cars[5]->transform()->SetPosition({3, 0.05f, 19});
             Physics::Raycast(Vector3(-5, 0.5f, 1), Vector3(1, 0, 0));
             for (int k = 1; k <= 5000; ++k) {
                 cars[6]->transform()->SetPosition({7 + 0.001f * float(k), 0.05f, 7});
                 Physics::Raycast(Vector3(-5, 0.5f, 1), Vector3(1, 0, 0));
             }
         }},
        {"a car made", [&] { cars.push_back(add("Car", {9, 0.05f, 9}, {1.4f, 1, 3}, true)); }},
        {"a car destroyed", [&] {
             dying = box(cars[4]);
             SceneObject::Destroy(cars[4]);
         }},
        {"a cell made solid and a car moved within the step", [&] {
             mid->run = [&] {
                 box(cells[40])->SetTrigger(false);
                 cars[0]->transform()->SetPosition({13, 0.05f, 13});
             };
         }},
        {"a car made within the step", [&] {
             mid->run = [&] { cars.push_back(add("Car", {21, 0.05f, 21}, {1.4f, 1, 3}, false)); };
         }},
    };
    for (const auto& c : changes) {
        c.change();
        step(c.what);
        step(std::string(c.what) + ", the step after");
    }
    EXPECT_GT(seen, 5000u) << "enough events to mean something";
}

TEST_F(KeptValues, TheMainCameraIsTheFirstEnabledTaggedOneOfAnActiveObject) {
    EXPECT_EQ(Camera::main(), nullptr);
    SceneObject* a = SceneObject::Create("A");
    auto* ca = a->AddComponent<Camera>();
    SceneObject* b = SceneObject::Create("B");
    auto* cb = b->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), nullptr) << "neither is tagged";
    b->tag = "MainCamera";
    EXPECT_EQ(Camera::main(), cb);
    a->tag = "MainCamera";
    EXPECT_EQ(Camera::main(), ca) << "created first";
    ca->SetEnabled(false);
    EXPECT_EQ(Camera::main(), cb);
    ca->SetEnabled(true);
    a->SetActive(false);
    EXPECT_EQ(Camera::main(), cb);
    a->SetActive(true);
    SceneObject::Destroy(a);
    EXPECT_EQ(Camera::main(), cb) << "marked for destruction";
    World::Get().RunFrame(1.0f / 60.0f);
    EXPECT_EQ(Camera::main(), cb);
    SceneObject::Destroy(b);
    World::Get().RunFrame(1.0f / 60.0f);
    EXPECT_EQ(Camera::main(), nullptr);
}

// Routines that finish leave the list together; the others keep their order, and one whose
// frame, when released, stops another takes that one with it.
class Waiter : public Behaviour {
public:
    std::vector<std::string>* log = nullptr;
    RoutineId victim;
    struct StopsOnRelease {
        Waiter* owner;
        ~StopsOnRelease() {
            if (owner->victim) owner->StopRoutine(owner->victim);
        }
    };
    Routine Tick(std::string name, int frames) {
        for (int i = 0; i < frames; ++i) {
            co_await NextFrame();
            log->push_back(name);
        }
    }
    Routine Guarded() {
        StopsOnRelease guard{this};
        for (;;) co_await NextFrame();
    }
};

TEST_F(KeptValues, RoutinesThatFinishLeaveTogetherAndTheRestKeepTheirOrder) {
    std::vector<std::string> log;
    auto* w = SceneObject::Create("W")->AddComponent<Waiter>();
    w->log = &log;
    for (int i = 0; i < 6; ++i) w->StartRoutine(w->Tick(Name("r", i), i % 2 ? 3 : 1));
    w->victim = w->StartRoutine(w->Tick("victim", 100));
    const RoutineId guarded = w->StartRoutine(w->Guarded());
    EXPECT_EQ(World::Get().routineCount(), 8u);
    World::Get().RunFrame(1.0f / 60.0f);
    EXPECT_EQ(World::Get().routineCount(), 5u) << "r0, r2 and r4 ran once and ended";
    log.clear();
    World::Get().RunFrame(1.0f / 60.0f);
    EXPECT_EQ((std::vector<std::string>{"r1", "r3", "r5", "victim"}), log) << "the rest in the order they started";
    w->StopRoutine(guarded);
    EXPECT_EQ(World::Get().routineCount(), 3u) << "the guarded routine went and stopped the victim";
    log.clear();
    World::Get().RunFrame(1.0f / 60.0f);
    EXPECT_EQ((std::vector<std::string>{"r1", "r3", "r5"}), log);
    World::Get().RunFrame(1.0f / 60.0f);
    EXPECT_EQ(World::Get().routineCount(), 0u);
}

}  // namespace

// A routine that starts another while it runs may see the list pruned under it (the new one's
// start prunes those that ended): it is found again and goes on waiting like any other.
class Starter : public Behaviour {
public:
    std::vector<std::string>* log = nullptr;
    Routine Once(std::string name) {
        co_await NextFrame();
        log->push_back(name);
    }
    Routine Starts() {
        for (int i = 0; i < 3; ++i) {
            co_await NextFrame();
            log->push_back(Name("starter", i));
            StartRoutine(Once(Name("child", i)));
        }
    }
};

TEST_F(KeptValues, ARoutineMovedInTheListByAPruneGoesOn) {
    std::vector<std::string> log;
    auto* s = SceneObject::Create("S")->AddComponent<Starter>();
    s->log = &log;
    s->StartRoutine(s->Once("first"));
    s->StartRoutine(s->Starts());
    for (int f = 0; f < 5; ++f) World::Get().RunFrame(1.0f / 60.0f);
    // Each frame the starter, earlier in the list, runs before the child it started the frame before.
    EXPECT_EQ((std::vector<std::string>{"first", "starter0", "starter1", "child0", "starter2", "child1", "child2"}), log);
    EXPECT_EQ(World::Get().routineCount(), 0u);
}

// The routines waiting are filed by what they wait for, and a pass looks only at those that
// may be due. Forty routines on four objects wait, over and over, for a random one of every
// kind of wait (scaled seconds, zero and negative ones among them, real seconds, the next
// frame, the end of the frame, the next step, a condition), over frames of random lengths (none
// long, several steps long, and a stretch with the time scale at 0), with an object destroyed
// unrelated to them, a routine stopped and an owner destroyed on the way. Before each pass a
// behaviour works out, from what each routine last waited for, which of them the pass must
// resume, in the order they started; the routines must wake in just that order.
namespace {
struct Asleep {
    WaitKind kind = WaitKind::None;
    float until = 0;
    int64_t frame = 0;
    uint64_t step = 0;
    bool alive = true;
};
struct Schedule {
    std::vector<Asleep> asleep;
    std::vector<bool> flags;  // the conditions' answers
    std::vector<int> want, got;
    std::mt19937 rng{5};
    // Who the pass of `phase` resumes, as every routine was looked at in start order.
    void Expect(WaitKind phase, uint64_t steps) {
        for (size_t id = 0; id < asleep.size(); ++id) {
            const Asleep& a = asleep[id];
            const bool later = a.frame < Time::frameCount();
            bool ready = false;
            if (!a.alive) continue;
            if (phase == WaitKind::NextStep) ready = a.kind == WaitKind::NextStep && a.step < steps;
            if (phase == WaitKind::EndOfFrame) ready = a.kind == WaitKind::EndOfFrame;
            if (phase == WaitKind::NextFrame)
                ready = later && ((a.kind == WaitKind::NextFrame) || (a.kind == WaitKind::Seconds && Time::time() >= a.until) ||
                                  (a.kind == WaitKind::RealSeconds && Time::unscaledTime() >= a.until) ||
                                  (a.kind == WaitKind::Until && flags[id]));
            if (ready) want.push_back(int(id));
        }
    }
};
}  // namespace

class Sleeper : public Behaviour {
public:
    Schedule* s = nullptr;
    Routine Rounds(int id) {
        std::uniform_int_distribution<int> kind(0, 6);
        const float spans[] = {0.0f, -0.1f, 0.01f, 0.02f, 0.05f, 0.1f, 0.3f, 1.0f};
        for (int round = 0; round < 60; ++round) {
            Asleep& a = s->asleep[size_t(id)];
            a.frame = Time::frameCount();
            a.step = Time::stepCount();
            const float span = spans[s->rng() % 8];
            switch (kind(s->rng)) {
                case 0: a.kind = WaitKind::Seconds; a.until = Time::time() + span; co_await Wait(span); break;
                case 1: a.kind = WaitKind::RealSeconds; a.until = Time::unscaledTime() + span; co_await WaitRealtime(span); break;
                case 2: a.kind = WaitKind::NextFrame; co_await NextFrame(); break;
                case 3: a.kind = WaitKind::EndOfFrame; co_await EndOfFrame(); break;
                case 4: a.kind = WaitKind::NextStep; co_await NextStep(); break;
                case 5: {
                    a.kind = WaitKind::Until;
                    s->flags[size_t(id)] = false;  // so that it waits for a pass
                    Schedule* sc = s;
                    co_await WaitUntil([sc, id] { return bool(sc->flags[size_t(id)]); });
                    break;
                }
                default: a.kind = WaitKind::Seconds; a.until = Time::time() + 0.04f; co_await Wait(0.04f); break;
            }
            s->got.push_back(id);
        }
        s->asleep[size_t(id)].kind = WaitKind::None;
    }
};

// Works out each pass's routines just before it (its hooks run before the passes they precede).
class PassWatch : public Behaviour {
public:
    Schedule* s = nullptr;
    void FixedUpdate() override { s->Expect(WaitKind::NextStep, Time::stepCount() + 1); }
    void Update() override {
        for (size_t i = 0; i < s->flags.size(); ++i) s->flags[i] = s->rng() % 3 == 0;
        s->Expect(WaitKind::NextFrame, 0);
    }
    void OnGUI() override { s->Expect(WaitKind::EndOfFrame, 0); }
};

TEST_F(KeptValues, FiledRoutinesWakeWhenEveryRoutineLookedAtWouldInTheOrderTheyStarted) {
    Schedule s;
    s.asleep.resize(40);
    s.flags.assign(40, false);
    SceneObject::Create("Watch")->AddComponent<PassWatch>()->s = &s;
    std::vector<Sleeper*> owners;
    for (int k = 0; k < 4; ++k) {
        owners.push_back(SceneObject::Create(Name("Owner", k))->AddComponent<Sleeper>());
        owners.back()->s = &s;
    }
    SceneObject* bystander = SceneObject::Create("Bystander");
    std::vector<RoutineId> ids;
    for (int id = 0; id < 40; ++id) ids.push_back(owners[size_t(id % 4)]->StartRoutine(owners[size_t(id % 4)]->Rounds(id)));
    const float lengths[] = {0.0f, 1.0f / 120, 1.0f / 60, 1.0f / 60, 1.0f / 30, 0.07f};
    for (int frame = 0; frame < 600; ++frame) {
        if (frame == 200) Time::SetTimeScale(0);
        if (frame == 230) Time::SetTimeScale(1);
        World::Get().RunFrame(lengths[s.rng() % 6]);
        ASSERT_EQ(s.got, s.want) << "frame " << frame;
        if (frame == 100) SceneObject::Destroy(bystander);
        if (frame == 150) {
            owners[1]->StopRoutine(ids[5]);
            s.asleep[5].alive = false;
        }
        if (frame == 300) {
            // The owner goes at the end of the next frame, after its passes.
            SceneObject::Destroy(owners[2]->gameObject());
            World::Get().RunFrame(1.0f / 60);
            ASSERT_EQ(s.got, s.want) << "the frame its owner went";
            for (size_t id = 2; id < 40; id += 4) s.asleep[id].alive = false;
        }
    }
    EXPECT_GT(s.got.size(), 1500u) << "enough wakes to mean something";
}

// The component lookups remember, per dynamic type, whether it is a T and where the T sits in
// it; they must answer as dynamic_cast does, whatever order the types are asked in, for a
// base, a derived class, an unrelated one and an interface that is not a component (at
// another offset in its object).
struct Interface {
    virtual ~Interface() = default;
    int tagValue = 7;
};
class Base : public Behaviour {};
class Derived : public Base {};
class Unrelated : public Behaviour {};
class WithInterface : public Interface, public Base {};

TEST_F(KeptValues, ComponentLookupsAnswerAsDynamicCastDoes) {
    std::vector<SceneObject*> objects;
    for (int i = 0; i < 24; ++i) {
        SceneObject* o = SceneObject::Create(Name("C", i));
        if (i % 2) o->AddComponent<Unrelated>();
        if (i % 3 == 0) o->AddComponent<Derived>();
        if (i % 3 == 1) o->AddComponent<Base>();
        if (i % 4 == 2) o->AddComponent<WithInterface>();
        objects.push_back(o);
    }
    auto first = [](SceneObject* o, auto pick) -> const void* {
        for (const auto& c : o->components())
            if (auto* t = pick(c.get())) return t;
        return nullptr;
    };
    for (int round = 0; round < 3; ++round)
        for (SceneObject* o : objects) {
            SCOPED_TRACE(o->name);
            EXPECT_EQ(static_cast<const void*>(o->GetComponent<Base>()), first(o, [](Component* c) { return dynamic_cast<Base*>(c); }));
            EXPECT_EQ(static_cast<const void*>(o->GetComponent<Derived>()), first(o, [](Component* c) { return dynamic_cast<Derived*>(c); }));
            EXPECT_EQ(static_cast<const void*>(o->GetComponent<Unrelated>()), first(o, [](Component* c) { return dynamic_cast<Unrelated*>(c); }));
            Interface* in = o->GetComponent<Interface>();
            EXPECT_EQ(static_cast<const void*>(in), first(o, [](Component* c) { return dynamic_cast<Interface*>(c); }));
            if (in) {
                EXPECT_EQ(in->tagValue, 7);
            }
            EXPECT_EQ(o->GetComponents<Behaviour>().size(), o->components().size() - 1) << "all but the transform";
            EXPECT_EQ(static_cast<const void*>(o->GetComponent<Transform>()), o->transform());
        }
    // Walking a tree without making the list visits what the list holds, in its order.
    for (int i = 1; i < 24; ++i) objects[size_t(i)]->transform()->SetParent(objects[size_t(i / 3)]->transform());
    objects[4]->SetActive(false);
    for (bool inactiveToo : {false, true}) {
        std::vector<Base*> walked;
        objects[0]->ForEachComponentInChildren<Base>(inactiveToo, [&](Base* b) { walked.push_back(b); });
        EXPECT_EQ(walked, objects[0]->GetComponentsInChildren<Base>(inactiveToo));
        EXPECT_FALSE(walked.empty());
    }
}

// The hook passes leave out the behaviours whose class keeps a hook's empty default (noted per
// class when it first runs): every call of every pass, and its order, is what calling every
// behaviour gives, through objects created, enabled, disabled and destroyed in the middle of a
// pass, and for a subclass that brings an override its base lacks.
namespace hooks {
Journal* journal = nullptr;
struct Quiet : Behaviour {  // no pass hook
    std::string id;
    void Start() override { journal->Add(id + ":Start"); }
};
struct LateOnly : Quiet {
    void LateUpdate() override { journal->Add(id + ":LateUpdate"); }
};
struct UpdatesToo : LateOnly {  // an override its bases lack
    void Update() override { journal->Add(id + ":Update"); }
};
struct Stepper : Quiet {
    void FixedUpdate() override { journal->Add(id + ":FixedUpdate"); }
    void OnGUI() override { journal->Add(id + ":OnGUI"); }
};
// On its first Update it disables one behaviour, enables another that has not started, destroys
// a third object and makes a fourth; on its second it enables the first again: all of them later
// in the pass than itself.
struct Meddler : Quiet {
    Behaviour* disable = nullptr;
    Behaviour* enable = nullptr;
    SceneObject* destroy = nullptr;
    std::function<void()> make;
    int frames = 0;
    void Update() override {
        journal->Add(id + ":Update");
        if (frames++ == 1) disable->SetEnabled(true);
        if (frames != 1) return;
        disable->SetEnabled(false);
        enable->SetEnabled(true);
        SceneObject::Destroy(destroy);
        make();
    }
};
}  // namespace hooks

TEST_F(KeptValues, HookPassesCallWhatCallingEveryBehaviourCalls) {
    Journal j;
    hooks::journal = &j;
    auto make = [&]<class T>(T*, const std::string& id) {
        T* b = SceneObject::Create(id)->AddComponent<T>();
        b->id = id;
        return b;
    };
    make((hooks::Quiet*)nullptr, "q1");
    hooks::Meddler* m = make((hooks::Meddler*)nullptr, "m");
    make((hooks::LateOnly*)nullptr, "l1");
    hooks::UpdatesToo* u1 = make((hooks::UpdatesToo*)nullptr, "u1");
    hooks::Stepper* s1 = make((hooks::Stepper*)nullptr, "s1");
    hooks::UpdatesToo* u2 = make((hooks::UpdatesToo*)nullptr, "u2");
    hooks::Quiet* q2 = make((hooks::Quiet*)nullptr, "q2");
    u2->SetEnabled(false);
    m->disable = u1;
    m->enable = u2;
    m->destroy = s1->gameObject();
    m->make = [&] { make((hooks::UpdatesToo*)nullptr, "u3"); };
    (void)q2;
    (void)s1;
    World& w = World::Get();
    w.RunFrame(0.02f);  // one physics step a frame
    // u2 was enabled too late to start this frame; s1 goes at the frame's end, after its OnGUI.
    EXPECT_EQ(j.Joined(),
              "q1:Start m:Start l1:Start u1:Start s1:Start q2:Start "
              "s1:FixedUpdate m:Update l1:LateUpdate s1:OnGUI");
    j.Clear();
    w.RunFrame(0.02f);
    EXPECT_EQ(j.Joined(),
              "u2:Start u3:Start m:Update u1:Update u2:Update u3:Update "
              "l1:LateUpdate u1:LateUpdate u2:LateUpdate u3:LateUpdate");
    // Classes seen keeping the default stay left out; new objects of the others join in order.
    j.Clear();
    make((hooks::Stepper*)nullptr, "s2");
    make((hooks::Quiet*)nullptr, "q3");
    w.RunFrame(0.02f);
    EXPECT_EQ(j.Joined(),
              "s2:Start q3:Start s2:FixedUpdate m:Update u1:Update u2:Update u3:Update "
              "l1:LateUpdate u1:LateUpdate u2:LateUpdate u3:LateUpdate s2:OnGUI");
    hooks::journal = nullptr;
}

// The UI pass appends a graphic's kept geometry while what its drawing reads is unchanged, and
// rectangles keep their rect(): after each change, the frame's list must be what drawing every
// graphic afresh makes, and every rect what working it out through its parents gives.
namespace {

Rect WalkedRect(const RectTransform* rt) {
    const RectTransform* p = rt->parentRectTransform();
    const Rect P = p ? WalkedRect(p) : Rect{};
    const Vector2 size = P.size() * (rt->anchorMax() - rt->anchorMin()) + rt->sizeDelta();
    return {-rt->pivot().x * size.x, -rt->pivot().y * size.y, size.x, size.y};
}

UiDrawList FreshUi() {
    UiDrawList l;
    for (const Ui::Element& e : Ui::Collect(false)) {
        if (e.graphic)
            e.graphic->Draw(l, e.alpha);
        else if (e.caretOf)
            e.caretOf->PopulateCaret(l, e.alpha);
    }
    return l;
}

template <class T>
bool SameBits(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

void ExpectSameList(const UiDrawList& got, const UiDrawList& fresh, const char* what) {
    EXPECT_TRUE(SameBits(got.vertices, fresh.vertices)) << what << ": " << got.vertices.size() << " vertices against "
                                                        << fresh.vertices.size();
    EXPECT_TRUE(SameBits(got.indices, fresh.indices)) << what;
    ASSERT_EQ(got.commands.size(), fresh.commands.size()) << what;
    for (size_t i = 0; i < got.commands.size(); ++i) {
        const UiDrawCommand &a = got.commands[i], &b = fresh.commands[i];
        EXPECT_TRUE(a.texture == b.texture && a.alphaTexture == b.alphaTexture && a.clip == b.clip &&
                    a.firstIndex == b.firstIndex && a.indexCount == b.indexCount)
            << what << ": command " << i;
    }
}

}  // namespace

TEST_F(KeptValues, TheUiPassDrawsWhatDrawingEveryGraphicAfreshDraws) {
    test::SavedUiHooks savedHooks;
    Screen::SetSize(540, 960);
    Ui::Install();
    EventSystem::Reset();
    SceneObject* root = SceneObject::Create("Canvas");
    root->AddComponent<Canvas>();
    root->AddComponent<CanvasScaler>();
    auto element = [](const char* name, Transform* parent, Vector2 at, Vector2 size) {
        SceneObject* o = SceneObject::Create(name, parent);
        RectTransform* rt = RectTransform::Of(o);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(at);
        return o;
    };
    SceneObject* panel = element("Panel", root->transform(), {0, 200}, {800, 600});
    auto* group = panel->AddComponent<CanvasGroup>();
    auto* back = panel->AddComponent<Image>();
    back->type = Image::Type::Sliced;
    back->sprite = Sprite::Create(Texture2D::Solid(9, 9, Color::White()));
    back->sprite->border = {4, 4, 4, 4};
    SceneObject* icon = element("Icon", panel->transform(), {-200, 100}, {120, 80});
    auto* iconImage = icon->AddComponent<Image>();
    iconImage->sprite = Sprite::Create(Texture2D::Solid(16, 8, Color::White()));
    iconImage->preserveAspect = true;
    iconImage->raycastTarget = false;  // it ends over the button
    SceneObject* dial = element("Dial", panel->transform(), {200, 100}, {160, 160});
    auto* dialImage = dial->AddComponent<Image>();
    dialImage->type = Image::Type::Filled;
    dialImage->SetFillAmount(0.3f);
    SceneObject* label = element("Label", panel->transform(), {0, -100}, {600, 100});
    auto* text = label->AddComponent<Text>();
    text->text = "Moves <color=#ff0000>12</color>";
    text->fontSize = 40;
    auto* shadow = label->AddComponent<Shadow>();
    SceneObject* field = element("Field", root->transform(), {0, -300}, {300, 80});
    auto* scrolled = field->AddComponent<Text>();
    scrolled->text = "a long line that does not fit";
    scrolled->horizontalOverflow = Text::HorizontalWrapMode::Overflow;
    scrolled->fontSize = 40;
    SceneObject* press = element("Button", root->transform(), {0, -500}, {300, 120});
    press->AddComponent<Image>();
    auto* button = press->AddComponent<Button>();
    button->colors.fadeDuration = 0.05f;
    // An element stretched over a parent that has no rectangle yet.
    SceneObject* bare = SceneObject::Create("Bare", root->transform());
    SceneObject* inner = SceneObject::Create("Inner", bare->transform());
    RectTransform::Of(inner)->SetAnchors({0, 0}, {1, 1});
    inner->AddComponent<Image>()->raycastTarget = false;

    const std::vector<Change> changes = {
        {"nothing", [] {}},
        {"a colour", [&] { iconImage->color = Color(0.2f, 0.4f, 0.6f, 1); }},
        {"a sprite's border in place", [&] { back->sprite->border = {2, 3, 4, 1}; }},
        {"a sprite's rectangle in place", [&] { iconImage->sprite->rect = {0, 0, 8, 8}; }},
        {"another sprite", [&] { iconImage->sprite = Sprite::Create(Texture2D::Solid(4, 12, Color::White())); }},
        {"no aspect kept", [&] { iconImage->preserveAspect = false; }},
        {"an image's type", [&] { back->type = Image::Type::Simple; }},
        {"a fill amount", [&] { dialImage->SetFillAmount(0.8f); }},
        {"a fill origin and direction", [&] {
             dialImage->fillOrigin = Image::Origin360Left;
             dialImage->fillClockwise = false;
         }},
        {"a fill method", [&] { dialImage->fillMethod = Image::FillMethod::Vertical; }},
        {"a text", [&] { text->text = "Moves 11"; }},
        {"a font size", [&] { text->fontSize = 30; }},
        {"an alignment", [&] { text->alignment = TextAnchor::LowerRight; }},
        {"a shadow moved", [&] { shadow->effectDistance = {3, -5}; }},
        {"a shadow's colour", [&] { shadow->effectColor = Color(0, 0, 1, 0.25f); }},
        {"a shadow off", [&] { shadow->SetEnabled(false); }},
        {"a shadow on", [&] { shadow->SetEnabled(true); }},
        {"a scrolled text", [&] { scrolled->scrollX = 40; }},
        {"a group's alpha", [&] { group->alpha = 0.5f; }},
        {"a parent moved", [&] { panel->transform()->SetPosition({100, 300, 0}); }},
        {"a parent turned", [&] { panel->transform()->SetLocalEulerAngles({0, 0, 10}); }},
        {"a parent grown", [&] { RectTransform::Of(panel)->SetSizeDelta({900, 700}); }},
        {"a parent's pivot", [&] { RectTransform::Of(panel)->SetPivot({0, 1}); }},
        {"a child stretched over its parent", [&] { RectTransform::Of(label)->Stretch(); }},
        {"anchors", [&] { RectTransform::Of(icon)->SetAnchors({0, 0}, {0.5f, 1}); }},
        {"the screen", [] { Screen::SetSize(600, 1000); }},
        {"a child put under another parent", [&] { label->transform()->SetParent(field->transform(), false); }},
        {"a parent between given a rectangle", [&] {
             SceneObject* holder = SceneObject::Create("Holder", root->transform());
             icon->transform()->SetParent(holder->transform(), false);
             RectTransform::Of(holder)->SetSizeDelta({500, 500});
         }},
        {"a rectangle given to a parent", [&] { RectTransform::Of(bare); }},
        {"a parent's rectangle taken away", [&] { SceneObject::Destroy(bare->GetComponent<RectTransform>()); }},
        {"a parent hidden", [&] { panel->SetActive(false); }},
        {"a parent shown", [&] { panel->SetActive(true); }},
        {"a press (a tint that fades)", [&] {
             const Vector3 at = press->transform()->position();
             Input::SetPointer(true, {at.x, at.y});
         }},
        {"a release", [&] {
             const Vector3 at = press->transform()->position();
             Input::SetPointer(false, {at.x, at.y});
         }},
        {"an image destroyed", [&] { SceneObject::Destroy(dial); }},
    };
    // Checked inside the frame, right after the UI pass drew (a destruction comes at its end).
    const char* what = "";
    int checks = 0;
    World::Get().guiBegin = [&] {
        Ui::GuiBegin();
        ExpectSameList(UiDrawList::Frame(), FreshUi(), what);
        for (SceneObject* o : World::Get().objects())
            if (const RectTransform* rt = o->GetComponent<RectTransform>())
                EXPECT_EQ(rt->rect(), WalkedRect(rt)) << what << ": " << o->name;
        ++checks;
    };
    for (const Change& c : changes) {
        what = c.what;
        c.change();
        for (int frame = 0; frame < 3; ++frame) World::Get().RunFrame(1.0f / 60.0f);
    }
    EXPECT_EQ(checks, int(changes.size()) * 3);
    EventSystem::Reset();
}

// An animator's pose, worked out per channel with the last answer kept, must be what taking the
// last change off and putting the new one on with the transform's own setters gives, whatever
// the game does to the target between frames.
namespace {
struct TwoStepPose {
    AnimOffset applied;
    void Apply(Transform* t, AnimOffset n) {
        for (int i = 0; i < 3; ++i)
            if (std::abs(n.scale[i]) < 1e-4f) n.scale[i] = n.scale[i] < 0 ? -1e-4f : 1e-4f;
        const Vector3 s = t->localScale();
        Vector3 unscaled;
        for (int i = 0; i < 3; ++i) unscaled[i] = std::abs(applied.scale[i]) > 1e-6f ? s[i] / applied.scale[i] : s[i];
        t->SetLocalScale(unscaled);
        t->SetLocalRotation(t->localRotation() * glm::inverse(applied.rotation));
        t->SetLocalPosition(t->localPosition() - applied.position);
        t->SetLocalPosition(t->localPosition() + n.position);
        t->SetLocalRotation(t->localRotation() * n.rotation);
        t->SetLocalScale(t->localScale() * n.scale);
        applied = n;
    }
};

template <class T>
bool Bits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

TEST_F(KeptValues, AnAnimatorsPoseIsWhatTakingOffAndPuttingOnGives) {
    AnimatorController c;
    c.name = "KeptPose";
    c.defaultState = "Still";
    c.parameters = {{"Go", AnimParamType::Bool, 0}};
    c.states = {{"Still", AnimClips::Still(), "", 1}, {"Shake", AnimClips::Shake(0.2f, 0.3f), "", 1},
                {"Bob", AnimClips::Bob(), "", 1}, {"Zero", {1, true, [](float) {
                                                              AnimOffset o;
                                                              o.scale = {0, 1, -0.0f};
                                                              return o;
                                                          }}, "", 1}};
    c.transitions = {{"Still", "Shake", {{"Go", true}}, false}, {"Shake", "Still", {{"Go", false}}, false}};
    AnimatorController::Register(c);
    SceneObject* o = SceneObject::Create("Animated");
    Transform* t = o->transform();
    t->SetLocalPosition({1, 2, 3});
    t->SetLocalEulerAngles({10, 20, 30});
    auto* anim = o->AddComponent<Animator>("KeptPose");
    // The same clips sampled by hand and put on a twin the old way.
    SceneObject* twin = SceneObject::Create("Twin");
    twin->transform()->SetLocalPosition({1, 2, 3});
    twin->transform()->SetLocalEulerAngles({10, 20, 30});
    TwoStepPose ref;

    const std::vector<Change> changes = {
        {"nothing", [] {}},
        {"a shake", [&] { anim->SetBool("Go", true); }},
        {"the target moved", [&] {
             t->SetLocalPosition(t->localPosition() + Vector3(0.5f, 0, 0));
             twin->transform()->SetLocalPosition(twin->transform()->localPosition() + Vector3(0.5f, 0, 0));
         }},
        {"the target turned", [&] {
             t->SetLocalEulerAngles({0, 90, 0});
             twin->transform()->SetLocalEulerAngles({0, 90, 0});
         }},
        {"the target scaled", [&] {
             t->SetLocalScale({2, 3, 4});
             twin->transform()->SetLocalScale({2, 3, 4});
         }},
        {"still again", [&] { anim->SetBool("Go", false); }},
        {"a bob played by name", [&] { anim->Play("Bob"); }},
        {"the target turned during a bob", [&] {
             t->SetLocalRotation(Quaternion(0.5f, 0.5f, 0.5f, 0.5f));
             twin->transform()->SetLocalRotation(Quaternion(0.5f, 0.5f, 0.5f, 0.5f));
         }},
        {"a zero scale", [&] { anim->Play("Zero"); }},
        {"still", [&] { anim->Play("Still"); }},
    };
    for (const Change& ch : changes) {
        ch.change();
        for (int frame = 0; frame < 4; ++frame) {
            anim->Step(1.0f / 60.0f);
            // The animator's own state says which clip and time it sampled.
            const AnimState* st = c.FindState(anim->currentState());
            ASSERT_NE(st, nullptr);
            const AnimClip& clip = st->clip;
            const float time = anim->stateTime();
            const float at = clip.loop ? std::fmod(time, clip.length) : std::min(time, clip.length);
            ref.Apply(twin->transform(), clip.sample(at));
            EXPECT_TRUE(Bits(t->localPosition(), twin->transform()->localPosition())) << ch.what << " " << frame;
            EXPECT_TRUE(Bits(t->localRotation(), twin->transform()->localRotation())) << ch.what << " " << frame;
            EXPECT_TRUE(Bits(t->localScale(), twin->transform()->localScale())) << ch.what << " " << frame;
        }
    }
}
