/*
 * Checks that Crt builds scene objects from templates and primitives with the right pose, parent,
 * name and colour, places random ones, and destroys timed ones. Crate is the usual template; its
 * probe records the pose seen during Awake, which tells a pose set before the hook from one set
 * after it. Timed cases advance the world with Frame and watch the objects through Ref, which
 * turns false on destruction. The effect test also changes the template registry and the log
 * listeners, which it has to put back.
 */
#include "Scripts/Other/Crt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scripts/Main/A.h"
#include "Scripts/Main/GameController.h"
#include "Scripts/Other/Rnd.h"
#include "Scripts/Other/Tools/VectorColorQuaternion/Q.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Renderer.h"
#include "tests/support/Recording.h"

using namespace pl;
namespace es = pl::ExtensionSceneObject;

namespace {
// Remembers where its object stood when its creation hook ran.
class PoseProbe : public Behaviour {
public:
    // No test places an object at (-1, -1, -1), so this value would show that Awake did not run.
    Vector3 awakePosition{-1};
    Transform* awakeParent = nullptr;
    void Awake() override {
        awakePosition = transform()->position();
        awakeParent = transform()->parent();
    }
};

// A crate: a root with a probe, turned 30 degrees by its builder, and one child "Lid" with a
// renderer.
Template Crate() {
    return {"Crate", [] {
                SceneObject* root = SceneObject::Create("Crate");
                root->AddComponent<PoseProbe>();
                // The turn lets tests tell a template's own rotation from one that Crt gives: it
                // survives RotType::Def and is replaced under Rnd and Rot.
                root->transform()->SetRotation(Q::Euler(0, 30, 0));
                SceneObject* lid = SceneObject::Create("Lid", root->transform());
                MeshRenderer::Add(lid, nullptr, std::make_shared<Material>());
                return root;
            }};
}

bool Near(const Vector3& a, const Vector3& b, float tol = 1e-4f) { return glm::length(a - b) < tol; }
bool Near(const Quaternion& a, const Quaternion& b) { return Q::Ang(a, b) < 0.01f; }

class Creation : public ::testing::Test {
protected:
    test::WorldFixture world;
    static void Frame(float dt = 1.0f / 60) { World::Get().RunFrame(dt); }
};
}  // namespace

TEST_F(Creation, TemplatesArePlacedInWorldSpaceUnderTheirParent) {
    SceneObject* holder = SceneObject::Create("Holder");
    // The holder is moved and scaled so that the two readings of tf.t differ: taken as local, (1,
    // 2, 3) would end at (12, 4, 6). The scale does go in as local, so the box's world scale is 2
    // * 0.5 = 1.
    holder->transform()->SetPosition({10, 0, 0});
    holder->transform()->SetLocalScale({2, 2, 2});
    const Tf tf(Vector3(1, 2, 3), Vector3(0, 90, 0), Vector3(0.5f, 0.5f, 0.5f));

    PoseProbe* probe = Crt::Go<PoseProbe>(Crate(), tf, "Box", holder->transform());
    ASSERT_NE(probe, nullptr);
    Transform* t = probe->transform();
    EXPECT_EQ(t->parent(), holder->transform());
    EXPECT_TRUE(Near(t->position(), {1, 2, 3})) << "tf.t is a world position";
    EXPECT_TRUE(Near(t->rotation(), tf.q()));
    EXPECT_EQ(t->localScale(), Vector3(0.5f)) << "tf.s is the local scale";
    EXPECT_EQ(probe->gameObject()->name, "Box");
    EXPECT_TRUE(Near(probe->awakePosition, {1, 2, 3})) << "the creation hook sees the final pose";
    EXPECT_EQ(probe->awakeParent, holder->transform());

    EXPECT_EQ(Crt::Go<SceneObject>(Crate(), Tf())->name, "Crate") << "an empty name keeps the template's";
}

TEST_F(Creation, ChildComponentsAndTimedDestruction) {
    // "0" is the child's index as a path, and {0} below names the same first child as a list. The
    // name goes to the root, so the returned Lid keeps its own.
    MeshRenderer* lid = Crt::GoChild<MeshRenderer>(Crate(), Tf(Vector3(0, 1, 0)), "0", "Named");
    ASSERT_NE(lid, nullptr);
    EXPECT_EQ(lid->gameObject()->name, "Lid");
    EXPECT_EQ(es::ParentGo(lid)->name, "Named");

    // Ref is needed here: the objects die during the frames below, and raw pointers would then
    // dangle. Two frames of 0.3 s put the checks at 0.3 s and 0.6 s, either side of the 0.5 s
    // lifetime.
    Ref<MeshRenderer> timed(Crt::DstGoChild<MeshRenderer>(Crate(), Tf(), 0.5f, {0}));
    Ref<PoseProbe> timedRoot(Crt::DstGo<PoseProbe>(Crate(), Tf(), 0.5f));
    ASSERT_TRUE(timed);
    ASSERT_TRUE(timedRoot);
    Frame(0.3f);
    EXPECT_TRUE(timed);
    EXPECT_TRUE(timedRoot);
    Frame(0.3f);
    EXPECT_FALSE(timed) << "the whole object goes, with its children";
    EXPECT_FALSE(timedRoot);

    const Template empty{"Nothing", [] { return static_cast<SceneObject*>(nullptr); }};
    EXPECT_EQ(Crt::Go<PoseProbe>(empty, Tf()), nullptr);
}

TEST_F(Creation, PrimitivesAreWhiteUnlessColoured) {
    SceneObject* plain = Crt::Pri(PrimitiveType::Cube, Tf(Vector3(0, 1, 0)));
    EXPECT_EQ(es::RenMatCol(plain), Color::White()) << "the unset colour gives white";
    SceneObject* red = Crt::Pri(PrimitiveType::Sphere, Tf(), Color(1, 0, 0, 1), "Ball");
    EXPECT_EQ(es::RenMatCol(red), Color(1, 0, 0, 1));
    EXPECT_EQ(red->name, "Ball");
    EXPECT_EQ(plain->name, "Cube");

    struct Case {
        PrimitiveType type;
        Vector3 size;
    };
    // The box collider takes the size of the mesh's bounds whatever the shape, spheres and
    // capsules included. Capsule and cylinder are 2 high, and the plane is 10 by 10 with no
    // thickness.
    for (const Case& c : {Case{PrimitiveType::Sphere, {1, 1, 1}}, Case{PrimitiveType::Capsule, {1, 2, 1}},
                          Case{PrimitiveType::Cylinder, {1, 2, 1}}, Case{PrimitiveType::Cube, {1, 1, 1}},
                          Case{PrimitiveType::Plane, {10, 0, 10}}, Case{PrimitiveType::Quad, {1, 1, 0}}}) {
        SceneObject* o = Crt::Pri(c.type, Tf());
        const Mesh* mesh = es::Gc<MeshFilter>(o)->sharedMesh.get();
        ASSERT_NE(mesh, nullptr) << int(c.type);
        EXPECT_TRUE(Near(mesh->bounds().size, c.size, 1e-3f)) << int(c.type);
        const BoxCollider* box = es::Gc<BoxCollider>(o);
        ASSERT_NE(box, nullptr) << int(c.type);
        EXPECT_TRUE(Near(box->size, c.size, 1e-3f)) << int(c.type);
    }
    // The plane faces up and the quad faces -z.
    const Mesh* plane = es::Gc<MeshFilter>(Crt::Pri(PrimitiveType::Plane, Tf()))->sharedMesh.get();
    EXPECT_TRUE(Near(plane->normals()[0], {0, 1, 0}));
    const Mesh* quad = es::Gc<MeshFilter>(Crt::Pri(PrimitiveType::Quad, Tf()))->sharedMesh.get();
    EXPECT_TRUE(Near(quad->normals()[0], {0, 0, -1}));
}

TEST_F(Creation, RandomObjectsDrawPointThenTemplateThenTurn) {
    const std::vector<Template> pfs{Crate(), {"Other", [] { return SceneObject::Create("Other"); }}};
    const Vector3 a(0, 0, 0), b(10, 0, 10);
    // The three draws are made by hand in the order RndGo must use, then the same seed is set
    // again for the call. Reordering the draws inside RndGo, or adding one before the turn, would
    // shift the sequence and break the match.
    Rnd::Seed(11);
    const Vector3 p = Rnd::Pos(a, b);
    const int pick = Rnd::Idx(2);
    const float turn = Rnd::Ang();
    Rnd::Seed(11);
    SceneObject* o = Crt::RndGo(a, b, pfs, RotType::Rnd);
    EXPECT_TRUE(Near(o->transform()->position(), p));
    EXPECT_EQ(o->name, pick == 0 ? "Crate" : "Other");
    EXPECT_TRUE(Near(o->transform()->rotation(), Q::Euler(0, turn, 0)));

    // Def keeps the template's own rotation, Rot takes the one given.
    SceneObject* def = Crt::RndGo(Vector3(1, 0, 0), std::vector<Template>{Crate()}, RotType::Def);
    EXPECT_TRUE(Near(def->transform()->rotation(), Q::Euler(0, 30, 0)));
    SceneObject* rot = Crt::RndGo(Vector3(1, 0, 0), std::vector<Template>{Crate()}, RotType::Rot, Q::Euler(90, 0, 0));
    EXPECT_TRUE(Near(rot->transform()->rotation(), Q::Euler(90, 0, 0)));
    EXPECT_THROW(Crt::RndGo(Vector3(0), std::vector<Template>{}), std::out_of_range);

    EXPECT_EQ(Crt::RndGos(a, b, pfs, 4).size(), 4u);
}

TEST_F(Creation, SpacedRandomObjectsCountTheExistingOnes) {
    const std::vector<Template> pfs{{"Dot", [] { return SceneObject::Create("Dot"); }}};
    std::vector<SceneObject*> existing;
    // The old dots stand 30 apart, well over the 5 asked for, so the pair check below can include
    // them.
    for (int i = 0; i < 3; ++i) {
        existing.push_back(SceneObject::Create("Old"));
        existing.back()->transform()->SetPosition({float(i) * 30, 0, 0});
    }
    Rnd::Seed(3);
    const std::vector<SceneObject*> made = Crt::RndGos({0, 0, 0}, {100, 0, 100}, existing, pfs, 10, 5);
    EXPECT_EQ(made.size(), 7u) << "the three existing objects count toward n";
    std::vector<Vector3> all;
    for (SceneObject* o : existing) all.push_back(o->transform()->position());
    for (SceneObject* o : made) all.push_back(o->transform()->position());
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j) EXPECT_GE(glm::distance(all[i], all[j]), 5.0f) << i << "," << j;

    // A box with room for one: the draws run out and fewer come back.
    const std::vector<SceneObject*> crowded = Crt::RndGos({0, 0, 0}, {1, 0, 1}, pfs, 5, 3.0f);
    EXPECT_EQ(crowded.size(), 1u);
}

TEST_F(Creation, EffectNeedsItsResource) {
    World& w = World::Get();
    // The registry outlives the test, so the template is kept here and registered again at the end
    // for the suites that follow.
    const Template saved = w.LoadTemplate("Main/Effect");
    std::vector<std::string> lines;
    // The listener holds lines by reference, so it has to be removed before the test returns.
    const int id = Log::AddListener([&](LogKind, const std::string& t) { lines.push_back(t); });
    Log::SetEcho(false);

    // A null builder makes the resource count as absent: Effect must then log one line naming it
    // and return null.
    w.RegisterTemplate("Main/Effect", nullptr);
    EXPECT_EQ(Crt::Effect({0, 0, 0}, Color(1, 0, 0, 1)), nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Main/Effect"), std::string::npos);

    // With the resource: under the game controller, tinted, gone after a second.
    Prefs::UseMemory();
    GameController* gc = SceneObject::Create("GameController")->AddComponent<GameController>();
    gc->SetEnabled(false);  // only its transform is wanted here, not its start-up
    w.RegisterTemplate("Main/Effect", Crate().build);
    Ref<SceneObject> fx(Crt::Effect({1, 2, 3}, Color(0, 1, 0, 1)));
    ASSERT_TRUE(fx);
    EXPECT_EQ(fx->transform()->parent(), gc->transform());
    EXPECT_TRUE(Near(fx->transform()->position(), {1, 2, 3}));
    // Crate turns itself by 30 degrees, so the identity here shows that Effect sets the rotation.
    // The tint is read from child 0 because the renderer sits on Lid, not on the root.
    EXPECT_TRUE(Near(fx->transform()->rotation(), Quaternion(1, 0, 0, 0))) << "no rotation";
    EXPECT_EQ(es::RenMatCol(es::ChildGo(fx, "0")), Color(0, 1, 0, 1));
    for (int i = 0; i < 3; ++i) Frame(0.3f);
    EXPECT_TRUE(fx) << "0.9 s";
    Frame(0.3f);
    EXPECT_FALSE(fx) << "1.2 s";

    w.RegisterTemplate("Main/Effect", saved.build);
    Log::SetEcho(true);
    Log::RemoveListener(id);
}
