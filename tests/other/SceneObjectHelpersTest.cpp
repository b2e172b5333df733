/*
 * Checks the helpers that let a scene object, or something attached to one, be steered by short
 * calls: walking the hierarchy, switching objects on and off, finding components, editing
 * transforms, materials, UI colours and rigid bodies. Each test starts from the same small tree,
 * built anew in SetUp inside a fresh world. Helpers take a carrier, resolve it to its object and
 * act there; setters return the carrier so that calls chain. Destruction is checked after running
 * a frame.
 */
#include "Scripts/Other/Extentions/ExtensionSceneObject.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Graphic.h"
#include "tests/support/Recording.h"

using namespace pl;
namespace es = pl::ExtensionSceneObject;

namespace {
// root
//  ├─ 0 "A"
//  │   ├─ 0 "A0"
//  │   └─ 1 "A1"  (carries a BoxCollider and a RecordingBehaviour)
//  ├─ 1 "B"
//  │   └─ 0 "B0"
//  └─ 2 "C"
class SceneObjectHelpers : public ::testing::Test {
protected:
    // Creation order sets the child indices, and the paths in the tests rely on it: "1/0" is B0
    // only because B is made after A.
    void SetUp() override {
        root = SceneObject::Create("Root");
        a = SceneObject::Create("A", root->transform());
        a0 = SceneObject::Create("A0", a->transform());
        a1 = SceneObject::Create("A1", a->transform());
        b = SceneObject::Create("B", root->transform());
        b0 = SceneObject::Create("B0", b->transform());
        c = SceneObject::Create("C", root->transform());
        collider = a1->AddComponent<BoxCollider>();
        behaviour = a1->AddComponent<test::RecordingBehaviour>();
    }
    // The world is a member, so it exists before SetUp creates the objects. The pointers below do
    // not own anything, and the fixture never deletes through them.
    test::WorldFixture world;
    SceneObject *root{}, *a{}, *a0{}, *a1{}, *b{}, *b0{}, *c{};
    BoxCollider* collider{};
    test::RecordingBehaviour* behaviour{};
};
}  // namespace

TEST_F(SceneObjectHelpers, ChildPathsReadTextAndIntegersAlike) {
    struct Case {
        const char* what;
        ChildPath path;
        // Points at the fixture's member, which is read only when the case is compared.
        SceneObject** want;
    };
    const std::vector<Case> cases{
        {"text 1/0", "1/0", &b0},
        {"array {1, 0}", {1, 0}, &b0},
        {"spaces", "0 1", &a1},
        {"commas and runs of separators", ",0,,1,", &a1},
        {"a vector", std::vector<int>{2}, &c},
        {"a single index", {0}, &a},
        {"empty text: the object itself", "", &root},
        {"no path: the object itself", {}, &root},
    };
    // Each number in a path goes one level down. "0 1" takes root's child 0, which is A, then A's
    // child 1, which is A1.
    for (const Case& k : cases) EXPECT_EQ(es::ChildGo(root, k.path), *k.want) << k.what;
    EXPECT_EQ(ChildPath("10/02").steps(), (std::vector<int>{10, 2})) << "runs of digits, leading zeros read as numbers";
    // The root has children 0 to 2 and B has only child 0, so both paths run off the end. A wrong
    // path throws, whereas a missing component on a valid path gives null.
    EXPECT_THROW(es::ChildGo(root, "3"), std::out_of_range);
    EXPECT_THROW(es::ChildGo(root, "1/1"), std::out_of_range);
    EXPECT_EQ(es::Child<test::RecordingBehaviour>(root, "0/1"), behaviour);
    EXPECT_EQ(es::Child<test::RecordingBehaviour>(root, "0/0"), nullptr) << "no such component: none";
}

TEST_F(SceneObjectHelpers, ParentsSiblingsAndAncestorPaths) {
    EXPECT_EQ(es::ParentGo(a1), a) << "Parent(0) is the direct parent";
    EXPECT_EQ(es::ParentGo(a1, 1), root) << "Parent(1) the grandparent";
    EXPECT_EQ(es::Parent(a1, 0), a->transform());
    // A1 has two ancestors, levels 0 and 1, so level 2 has nothing to refer to.
    EXPECT_THROW(es::Parent(a1, 2), MissingReference) << "above the root";
    // The index counts from the parent's first child and defaults to 0. It is not relative to the
    // caller, so asking from A0 would give A0 itself.
    EXPECT_EQ(es::SiblingGo(a1), a0);
    EXPECT_EQ(es::SiblingGo(b, 2), c);
    EXPECT_THROW(es::SiblingGo(b, 3), std::out_of_range);
    EXPECT_THROW(es::SiblingGo(root), MissingReference) << "a root has no siblings by index";
    // Goes up first and then down: level 1 above A0 is the root, and "1/0" from there is B0.
    EXPECT_EQ(es::ParentChildGo(a0, 1, "1/0"), b0);
    EXPECT_EQ(es::ParentChildGo(a0), a) << "no path: the ancestor itself";
}

TEST_F(SceneObjectHelpers, OneImplementationServesEveryCarrier) {
    // The same helper through a scene object, a transform, a collider, a behaviour, a Ref and
    // both collision records.
    const std::vector<SceneObject*> got{
        es::ParentGo(a1),
        es::ParentGo(a1->transform()),
        ExtensionComponent::ParentGo(collider),
        ExtensionComponent::ParentGo(behaviour),
        es::ParentGo(Ref<test::RecordingBehaviour>(behaviour)),
        ExtensionCollision::ParentGo(Collision(collider)),
        ExtensionCollision2D::ParentGo(Collision2D(collider)),
    };
    for (SceneObject* g : got) EXPECT_EQ(g, a);
    // Setters hand back what they were given, so they chain.
    EXPECT_EQ(es::TpX(es::Hide(collider), 4), collider);
    // Hiding through a collider switches off the whole object that carries it.
    EXPECT_FALSE(a1->activeSelf());
    EXPECT_FLOAT_EQ(a1->transform()->position().x, 4);
    // A destroyed carrier is a missing reference, except for Enabled, which tests for it.
    Ref<test::RecordingBehaviour> gone(behaviour);
    SceneObject::Destroy(a1);
    // Running a frame carries out the destruction. Afterwards the test goes only through the Ref,
    // which can tell that its target is gone; the raw pointers a1, collider and behaviour can not.
    World::Get().RunFrame(1.0f / 60);
    EXPECT_THROW(es::ParentGo(gone), MissingReference);
    EXPECT_FALSE(es::Enabled(gone));
    EXPECT_THROW(es::Show(static_cast<SceneObject*>(nullptr)), MissingReference);
}

TEST_F(SceneObjectHelpers, ActivationByRelation) {
    es::SiblingHide(a, 2);
    EXPECT_FALSE(c->activeSelf()) << "SiblingHide(2) hides the parent's child 2";
    // Without an index the target is the parent's child 0, here A, and not B itself.
    es::SiblingHide(b);
    EXPECT_FALSE(a->activeSelf());
    es::SiblingShow(c);
    EXPECT_TRUE(a->activeSelf()) << "SiblingShow() shows the parent's child 0";
    es::ChildHide(root, "1/0");
    EXPECT_FALSE(b0->activeSelf());
    // Level 1 above A0 is the root, and {1, 0} leads down to B0. The root is reached by position,
    // whatever is active.
    es::ParentChildShow(a0, 1, {1, 0});
    EXPECT_TRUE(b0->activeSelf());
    es::ParentHide(b0, 1);
    EXPECT_FALSE(root->activeSelf());
    // B0 was shown above and the root is now hidden, so this tells an object's own flag from its
    // state in the hierarchy.
    EXPECT_TRUE(es::Enabled(b0)) << "itself active, whatever its ancestors";
    es::ParentActive(b0, true, 1);
    EXPECT_TRUE(root->activeSelf());
    a1->tag = "Car";
    // The tag belongs to the object, so it can be read through a component on it.
    EXPECT_TRUE(es::Tag(collider, "Car"));
    EXPECT_FALSE(es::Tag(a1, "Cell"));
}

TEST_F(SceneObjectHelpers, ComponentsAlongTheHierarchy) {
    // Together with the one on A1 the tree now holds three behaviours: two on A in this order, and
    // one below it.
    auto* own = a->AddComponent<test::RecordingBehaviour>();
    auto* own2 = a->AddComponent<test::RecordingBehaviour>();
    EXPECT_EQ(es::Gc<test::RecordingBehaviour>(a), own);
    // A0 carries none itself. The downward search therefore finds nothing, while the upward one
    // reaches A and returns the first added there.
    EXPECT_EQ(es::Gcic<test::RecordingBehaviour>(a0), nullptr);
    EXPECT_EQ(es::Gcip<test::RecordingBehaviour>(a0), own);
    EXPECT_EQ(es::Gcsic<test::RecordingBehaviour>(a).size(), 3u);
    // The upward search starts with the object's own component and then lists the parent's in the
    // order they were added.
    EXPECT_EQ(es::Gcsip<test::RecordingBehaviour>(a1), (std::vector<test::RecordingBehaviour*>{behaviour, own, own2}));
    // Gca: its own first, then all of it and its descendants, so its own appear twice.
    EXPECT_EQ(es::Gca<test::RecordingBehaviour>(a),
              (std::vector<test::RecordingBehaviour*>{own, own2, own, own2, behaviour}));
    // The root has no behaviour of its own, so nothing is listed twice here.
    EXPECT_EQ(es::Gca<test::RecordingBehaviour>(root), (std::vector<test::RecordingBehaviour*>{own, own2, behaviour}));
    // Switching off A1 takes its behaviour out of the downward search, leaving the two on A.
    a1->SetActive(false);
    EXPECT_EQ(es::Gcic<test::RecordingBehaviour>(root), own) << "inactive descendants are skipped";
    EXPECT_EQ(es::Gcsic<test::RecordingBehaviour>(root).size(), 2u);
    EXPECT_TRUE(es::Contains<BoxCollider>(a1));
    EXPECT_FALSE(es::Contains<BoxCollider>(a));
    // Merely asking for a rigid body returns null when there is none; the setters that need one
    // throw instead.
    EXPECT_EQ(es::Rb(a1), nullptr);
}

TEST_F(SceneObjectHelpers, ChildrenFindSiblingOrderAndDestruction) {
    EXPECT_EQ(es::ChildGos(root), (std::vector<SceneObject*>{a, b, c}));
    // Only A1 among A's children has a box, so A0 leaves no gap or null in the list.
    EXPECT_EQ(es::Childs<BoxCollider>(a), (std::vector<BoxCollider*>{collider}));
    EXPECT_EQ(es::FindGo(root, "A/A1"), a1);
    EXPECT_EQ(es::Find<BoxCollider>(root, "A/A1"), collider);
    EXPECT_EQ(es::FindGo(root, "A/Nope"), nullptr);

    es::SibLast(a);
    EXPECT_EQ(es::ChildGos(root), (std::vector<SceneObject*>{b, c, a}));
    // From b, c, a this gives b, a, c; putting c first then gives c, b, a. The same name without
    // an index reads the position.
    es::SibIdx(a, 1);
    EXPECT_EQ(es::SibIdx(a), 1);
    es::SibFirst(c);
    EXPECT_EQ(es::ChildGos(root), (std::vector<SceneObject*>{c, b, a}));
    // Given a transform, Parent moves the object under it; given a number, it looks up an
    // ancestor.
    es::Parent(b0, c->transform());
    EXPECT_EQ(es::ParentGo(b0), c);

    // root: c, b, a. Destroy list index 1 to the last.
    es::DestroyChilds(root, 1);
    World::Get().RunFrame(1.0f / 60);
    EXPECT_EQ(es::ChildGos(root), (std::vector<SceneObject*>{c}));
    // One child is left, so an end of 3 lies past the list and throws instead of being cut short.
    EXPECT_THROW(es::DestroyChilds(root, 0, 3), std::out_of_range);
}

TEST_F(SceneObjectHelpers, DestroyChildsWithAComponentCountsOnlyThose) {
    b->AddComponent<BoxCollider>();
    c->AddComponent<BoxCollider>();
    // The range counts within the filtered list b, c, so 1 up to 2 removes C. Counted over all
    // children, index 1 would have been B. The box on A1 plays no part, as A1 is not a direct
    // child.
    es::DestroyChilds<BoxCollider>(root, 1, 2);  // the second of b, c
    World::Get().RunFrame(1.0f / 60);
    EXPECT_EQ(es::ChildGos(root), (std::vector<SceneObject*>{a, b}));
    es::Destroy(collider, 0.5f);  // the object, not only the component
    // After 0.3 of the 0.5 seconds both children are still there. The second frame brings the
    // total to 0.6 and A1 goes.
    World::Get().RunFrame(0.3f);
    EXPECT_EQ(es::ChildGos(a).size(), 2u);
    World::Get().RunFrame(0.3f);
    EXPECT_EQ(es::ChildGos(a), (std::vector<SceneObject*>{a0}));
}

TEST_F(SceneObjectHelpers, TransformPropertiesEditTheirComponents) {
    a->transform()->SetPosition({5, 6, 7});
    // Sets x and z and keeps y at 6. The names with a D add to the current value instead, so y
    // goes to 7 and then all three axes rise by 1.
    es::TpXz(a, 1, 2);
    EXPECT_EQ(es::Tp(a), Vector3(1, 6, 2));
    es::TpDy(a, 1);
    EXPECT_EQ(es::Tp(a), Vector3(1, 7, 2));
    es::TpD(a, 1, 1, 1);
    EXPECT_EQ(es::Tp(a), Vector3(2, 8, 3));

    root->transform()->SetPosition({10, 0, 0});
    // The value is a world position, so the local one is the difference to A: (11, 1, 1) less (12,
    // 8, 3).
    es::Tp(a0, 11, 1, 1);
    EXPECT_EQ(es::Tlp(a0), Vector3(-1, -7, -2)) << "a world position under moved parents (a is at (12, 8, 3))";
    // Local x stays at -1 while y and z become 0, which in the world is A's position moved by -1
    // along x.
    es::TlpYz(a0, 0, 0);
    EXPECT_EQ(es::Tp(a0), Vector3(11, 8, 3));

    es::Tls(b, Vector3(2, 2, 2));
    es::TlsDxz(b, 1, -1);
    EXPECT_EQ(es::Tls(b), Vector3(3, 2, 1));
    // B0's own scale is 1, so the overall scale is just what it inherits from B.
    EXPECT_EQ(es::Ts(b0), Vector3(3, 2, 1)) << "the overall scale";

    es::TleY(c, 90);
    EXPECT_NEAR(es::Tle(c).y, 90, 1e-3f);
    es::TeDy(c, 90);
    EXPECT_NEAR(es::Te(c).y, 180, 1e-3f);
    // The turn adds up to 180 + 270 = 450 degrees, which reads back as 90.
    es::TeD(c, Vector3(0, 270, 0));
    EXPECT_NEAR(es::Te(c).y, 90, 1e-3f) << "Euler angles read back in [0, 360)";
}

TEST_F(SceneObjectHelpers, TransformMath) {
    Transform* t = b->transform();
    // Position, scale and yaw all differ from their defaults so that each helper shows which of
    // them it applies. The root stays at the origin, so local and world values of B agree.
    t->SetPosition({1, 0, 0});
    t->SetLocalScale({2, 2, 2});
    es::TfRot(b, 0, 90, 0);
    auto near = [](const Vector3& x, const Vector3& y) { return glm::length(x - y) < 1e-4f; };
    // A direction is only turned, a vector is turned and scaled, and a point is also moved: (0, 0,
    // 1) becomes (1, 0, 0), (2, 0, 0) and (3, 0, 0) in turn. The inverse helpers undo the same
    // steps.
    EXPECT_TRUE(near(es::TfDir(b, 0, 0, 1), {1, 0, 0}));
    EXPECT_TRUE(near(es::TfInvDir(b, 1, 0, 0), {0, 0, 1}));
    EXPECT_TRUE(near(es::TfVec(b, 0, 0, 1), {2, 0, 0}));
    EXPECT_TRUE(near(es::TfInvVec(b, 2, 0, 0), {0, 0, 1}));
    EXPECT_TRUE(near(es::TfPnt(b, 0, 0, 1), {3, 0, 0}));
    EXPECT_TRUE(near(es::TfInvPnt(b, 3, 0, 0), {0, 0, 1}));

    // B moves by 1 and not by 2, so its scale does not stretch the step.
    es::TfTra(b, 0, 0, 1);  // local: along its forward, now +x
    EXPECT_TRUE(near(es::Tp(b), {2, 0, 0}));
    es::TfTra(b, Vector3(0, 0, 1), Space::World);
    EXPECT_TRUE(near(es::Tp(b), {2, 0, 1}));
    es::TfTra(b, Vector3(0, 0, 1), a->transform());  // a is unturned
    EXPECT_TRUE(near(es::Tp(b), {2, 0, 2}));

    es::TfLookAt(c, Vector3(0, 0, -5));
    EXPECT_TRUE(near(c->transform()->forward(), {0, 0, -1}));
    // B now stands at (2, 0, 2) and C at the origin, so C ends up facing the diagonal between +x
    // and +z.
    es::TfLookAt(c, b->transform());
    EXPECT_TRUE(near(c->transform()->forward(), glm::normalize(Vector3(2, 0, 2))));

    // Resets A to no rotation, so the turns that follow start from a known forward of +z.
    es::Tr(a, Quaternion(1, 0, 0, 0));
    es::TfRot(a, Vector3(0, 1, 0), 90.0f);
    EXPECT_TRUE(near(a->transform()->forward(), {1, 0, 0}));
    es::TfRot(a, Vector3(1, 0, 0), 90.0f, Space::World);
    EXPECT_TRUE(near(a->transform()->forward(), {1, 0, 0})) << "a turn about world x keeps +x";
    a->transform()->SetPosition({1, 0, 0});
    // Unlike a plain turn this also moves the object: (1, 0, 0) swung by 90 degrees about the y
    // axis through the origin lands on (0, 0, -1).
    es::TfRotAround(a, Vector3(0, 0, 0), Vector3(0, 1, 0), 90);
    EXPECT_TRUE(near(es::Tp(a), {0, 0, -1}));
}

TEST_F(SceneObjectHelpers, MaterialsAreTheObjectsOwnCopies) {
    auto shared = std::make_shared<Material>();
    shared->color = Color(0.5f, 0.5f, 0.5f, 1);
    // All three renderers start with the same material, so an edit that reached the shared one
    // would show on the others.
    auto* r1 = MeshRenderer::Add(a, nullptr, shared);
    auto* r2 = MeshRenderer::Add(b, nullptr, shared);
    auto* r3 = MeshRenderer::Add(a0, nullptr, shared);

    es::RenMatCol(a, Color(1, 0, 0, 1));
    EXPECT_EQ(es::RenMatCol(a), Color(1, 0, 0, 1));
    // This has to be checked before the next call, which edits B's material as well.
    EXPECT_EQ(r2->sharedMaterial()->color, Color(0.5f, 0.5f, 0.5f, 1)) << "the shared material is untouched";
    es::RenMatCol(b, "_OutlineColor", Color(0, 1, 0, 1));
    EXPECT_EQ(es::RenMatCol(b, "_OutlineColor"), Color(0, 1, 0, 1));
    // Asking again returns the instance the renderer already holds and does not make a further
    // copy.
    EXPECT_EQ(es::RenMat(b), r2->materials.front());
    EXPECT_EQ(es::RenMats(a).size(), 1u);
    EXPECT_THROW(es::RenMat(c), MissingReference);

    // MatLis: Gca of renderers, so a's own appears twice, then its child's.
    const auto mats = es::MatLisTransparent(a);
    ASSERT_EQ(mats.size(), 3u);
    EXPECT_EQ(mats[0], r1->materials.front());
    // The same material is listed twice, so its queue is set twice to the same value, with no
    // further effect.
    EXPECT_EQ(mats[1], r1->materials.front());
    EXPECT_EQ(mats[2], r3->materials.front());
    for (const auto& m : mats) EXPECT_EQ(m->renderQueue, 3000);
    EXPECT_EQ(shared->renderQueue, -1) << "only the objects' own copies switch";
}

TEST_F(SceneObjectHelpers, UiColourOfTheFirstWidget) {
    EXPECT_EQ(es::UiCol(c, Color(0, 0, 1, 1)), Color(0, 0, 1, 1)) << "none: the fallback";
    EXPECT_EQ(es::UiCol(c), Color()) << "the default fallback is unset";
    // Widgets are added from the lowest priority to the highest. Each new one must win over those
    // already present, which shows that the order of adding does not decide.
    c->AddComponent<TextMesh>()->color = Color(0, 1, 0, 1);
    EXPECT_EQ(es::UiCol(c), Color(0, 1, 0, 1));
    c->AddComponent<Text>()->color = Color(1, 1, 0, 1);
    EXPECT_EQ(es::UiCol(c), Color(1, 1, 0, 1)) << "a UI text before a text mesh";
    c->AddComponent<Image>()->color = Color(1, 0, 0, 1);
    EXPECT_EQ(es::UiCol(c), Color(1, 0, 0, 1)) << "an image first";
}

TEST_F(SceneObjectHelpers, RigidBodySettings) {
    auto* rb = a1->AddComponent<Rigidbody>();
    // The flags name x, y and z of the position, worth 2, 4 and 8, so x and z make 10.
    es::RbConstraints(collider, true, false, true);
    EXPECT_EQ(int(rb->constraints), 10);
    // The last three flags are the rotation axes, 16 + 32 + 64 = 112. The position bits set before
    // are gone, because the call replaces the whole value.
    es::RbConstraints(a1, false, false, false, true, true, true);
    EXPECT_EQ(int(rb->constraints), 112);
    struct Case {
        // The signature picks the form of each helper that takes a SceneObject pointer, so they
        // can be run from one table.
        SceneObject* (*apply)(SceneObject* const&);
        int flags;
    };
    // Freezing everything joins both groups: 14 for position and 112 for rotation make 126. Each
    // call overwrites the result of the one before.
    for (const Case& k : {Case{es::RbFreezeAll, 126}, Case{es::RbFreezePos, 14}, Case{es::RbFreezeRot, 112},
                          Case{es::RbNone, 0}}) {
        k.apply(a1);
        EXPECT_EQ(int(rb->constraints), k.flags);
    }
    // The velocity starts nonzero so that clearing it can be seen.
    rb->velocity = {1, 2, 3};
    es::RbNoG(es::RbV0(a1));
    EXPECT_EQ(rb->velocity, Vector3(0));
    EXPECT_FALSE(rb->useGravity);
    es::RbUseG(a1);
    EXPECT_TRUE(rb->useGravity);
    EXPECT_THROW(es::RbFreezeAll(b), MissingReference);
}
