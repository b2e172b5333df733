// Trigger pairs: enter / stay / exit over steps, who receives them, and what keeps two
// colliders from forming a pair.
#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/support/TestLayers.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "tests/support/Recording.h"

using namespace pl;
using namespace pl::test;

namespace {

// Writes "id:Enter(other)" and so on, naming the other collider's object.
class TriggerRecorder : public Behaviour {
public:
    Journal* journal = nullptr;
    std::string id;
    void OnTriggerEnter(Collider* o) override { Add("Enter", o); }
    void OnTriggerStay(Collider* o) override { Add("Stay", o); }
    void OnTriggerExit(Collider* o) override { Add("Exit", o); }
    void Add(const char* hook, Collider* o) {
        if (journal) journal->Add(id + ":" + hook + "(" + o->gameObject()->name + ")");
    }
};

class PhysicsTrigger : public ::testing::Test {
protected:
    Journal j;
    WorldFixture fixture;
    Function<void()> savedStep = World::Get().physicsStep;

    void SetUp() override { Physics::ResetToDefaults(); }
    void TearDown() override {
        World::Get().Reset();
        Physics::ResetToDefaults();
        World::Get().physicsStep = savedStep;
    }

    // A unit box at `pos` (a trigger unless told otherwise) with a recorder named after it.
    BoxCollider* Box(const std::string& name, const Vector3& pos, bool trigger = true, int layer = Layers::Default,
                     Transform* parent = nullptr) {
        SceneObject* o = SceneObject::Create(name, parent);
        o->transform()->SetPosition(pos);
        o->SetLayer(layer);
        auto* c = o->AddComponent<BoxCollider>();
        c->SetTrigger(trigger);
        Record(o, name);
        return c;
    }
    TriggerRecorder* Record(SceneObject* o, const std::string& id) {
        auto* r = o->AddComponent<TriggerRecorder>();
        r->journal = &j;
        r->id = id;
        return r;
    }
    std::string StepLog() {
        j.Clear();
        Physics::Step();
        return j.Joined();
    }
};

TEST_F(PhysicsTrigger, EnterOnFirstStepThenStayThenExitOnceApart) {
    Box("A", {0, 0, 0});
    BoxCollider* b = Box("B", {5, 0, 0}, false);

    EXPECT_EQ(StepLog(), "");
    b->transform()->SetPosition({0.5f, 0, 0});
    EXPECT_EQ(StepLog(), "A:Enter(B) B:Enter(A)");
    EXPECT_EQ(StepLog(), "A:Stay(B) B:Stay(A)");
    EXPECT_EQ(StepLog(), "A:Stay(B) B:Stay(A)");
    EXPECT_EQ(Physics::triggerPairCount(), 1u);
    b->transform()->SetPosition({5, 0, 0});
    EXPECT_EQ(StepLog(), "A:Exit(B) B:Exit(A)");
    EXPECT_EQ(StepLog(), "");
    EXPECT_EQ(Physics::triggerPairCount(), 0u);
}

// Only a trigger side makes a pair; touching faces are not an overlap (cells lie edge to edge).
TEST_F(PhysicsTrigger, PairNeedsATriggerAndRealOverlap) {
    Box("solid1", {0, 0, 0}, false);
    Box("solid2", {0.5f, 0, 0}, false);
    Box("cellA", {10, 0, 0});
    Box("cellB", {11, 0, 0});  // shares a face with cellA
    EXPECT_EQ(StepLog(), "");
    EXPECT_EQ(Physics::triggerPairCount(), 0u);
}

// Two triggers meet as well, and static colliders need no rigid body to meet.
TEST_F(PhysicsTrigger, TwoTriggersWithoutBodiesMeet) {
    Box("A", {0, 0, 0});
    Box("B", {0, 0.9f, 0});
    EXPECT_EQ(StepLog(), "A:Enter(B) B:Enter(A)");
}

// The event reaches the collider's own object and its rigid body's object, each behaviour once.
TEST_F(PhysicsTrigger, DeliveredToColliderObjectAndRigidbodyObject) {
    SceneObject* car = SceneObject::Create("car");
    car->AddComponent<Rigidbody>()->isKinematic = true;
    Record(car, "carRoot");
    SceneObject* holder = SceneObject::Create("holder", car->transform());
    SceneObject* sensor = SceneObject::Create("sensor", holder->transform());
    sensor->AddComponent<BoxCollider>()->SetTrigger(true);
    Record(sensor, "sensorObj");
    Box("wall", {0, 0, 0.5f}, false);

    EXPECT_EQ(StepLog(), "sensorObj:Enter(wall) carRoot:Enter(wall) wall:Enter(sensor)");

    // A collider on the rigid body's own object: its behaviours hear it once, not twice.
    World::Get().Reset();
    Physics::ResetToDefaults();
    SceneObject* body = SceneObject::Create("body");
    body->AddComponent<Rigidbody>()->isKinematic = true;
    body->AddComponent<BoxCollider>()->SetTrigger(true);
    Record(body, "body");
    Box("post", {0.5f, 0, 0}, false);
    EXPECT_EQ(StepLog(), "body:Enter(post) post:Enter(body)");
}

// A car's sensors never report its own body: colliders under one rigid body don't pair.
TEST_F(PhysicsTrigger, CollidersOfOneRigidbodyIgnoreEachOther) {
    SceneObject* car = SceneObject::Create("car");
    car->AddComponent<Rigidbody>()->isKinematic = true;
    car->AddComponent<BoxCollider>();  // body
    Record(car, "car");
    SceneObject* sensor = SceneObject::Create("front", car->transform());
    sensor->transform()->SetLocalPosition({0, 0, 0.6f});
    sensor->AddComponent<BoxCollider>()->SetTrigger(true);
    EXPECT_EQ(StepLog(), "");

    // Another car's body entering the same sensor does count.
    SceneObject* other = SceneObject::Create("other");
    other->transform()->SetPosition({0, 0, 1.2f});
    other->AddComponent<Rigidbody>()->isKinematic = true;
    other->AddComponent<BoxCollider>();
    Record(other, "other");
    EXPECT_EQ(StepLog(), "car:Enter(other) other:Enter(front)");
}

TEST_F(PhysicsTrigger, LayerMatrixKeepsIgnoredLayersApart) {
    // A layer kept apart from itself: its triggers never meet each other.
    Physics::IgnoreLayerCollision(kProbe, kProbe);
    Box("s1", {0, 0, 0}, true, kProbe);
    Box("s2", {0.5f, 0, 0}, true, kProbe);
    EXPECT_EQ(StepLog(), "");

    BoxCollider* car = Box("car", {10, 0, 0}, false, kPlayer);
    Box("cell", {10.5f, 0, 0}, true, kPickup);
    EXPECT_EQ(StepLog(), "car:Enter(cell) cell:Enter(car)");

    // Ignoring the layers mid-contact ends the pair with an exit; allowing them again re-enters.
    Physics::IgnoreLayerCollision(kPickup, kPlayer);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(kPlayer, kPickup));
    EXPECT_EQ(StepLog(), "car:Exit(cell) cell:Exit(car)");
    EXPECT_EQ(StepLog(), "");
    Physics::IgnoreLayerCollision(kPlayer, kPickup, false);
    EXPECT_EQ(StepLog(), "car:Enter(cell) cell:Enter(car)");

    // Moving an object onto an ignored layer works the same way.
    Physics::IgnoreLayerCollision(kWall, kPickup);
    car->gameObject()->SetLayer(kWall);
    EXPECT_EQ(StepLog(), "car:Exit(cell) cell:Exit(car)");
}

// A side deactivated while overlapping: the other side gets the exit at the next step; the
// deactivated side's behaviours, being inactive, hear nothing. Reactivation enters again.
TEST_F(PhysicsTrigger, DeactivatedSideSendsExitToTheOtherSide) {
    Box("cell", {0, 0, 0});
    BoxCollider* car = Box("car", {0.5f, 0, 0}, false);
    EXPECT_EQ(StepLog(), "cell:Enter(car) car:Enter(cell)");
    car->gameObject()->SetActive(false);
    EXPECT_EQ(StepLog(), "cell:Exit(car)");
    EXPECT_EQ(StepLog(), "");
    car->gameObject()->SetActive(true);
    EXPECT_EQ(StepLog(), "cell:Enter(car) car:Enter(cell)");

    // Deactivating a parent counts too.
    SceneObject* parent = SceneObject::Create("parent");
    Box("child", {0.2f, 0, 0}, false, Layers::Default, parent->transform());
    EXPECT_EQ(StepLog(), "cell:Stay(car) car:Stay(cell) cell:Enter(child) child:Enter(cell)");
    parent->SetActive(false);
    EXPECT_EQ(StepLog(), "cell:Exit(child) cell:Stay(car) car:Stay(cell)");
}

// A disabled collider ends its pairs; both sides hear the exit, since both objects are active.
TEST_F(PhysicsTrigger, DisabledColliderSendsExitToBothSides) {
    Box("cell", {0, 0, 0});
    BoxCollider* car = Box("car", {0.5f, 0, 0}, false);
    Physics::Step();
    car->SetEnabled(false);
    EXPECT_EQ(StepLog(), "cell:Exit(car) car:Exit(cell)");
    EXPECT_EQ(StepLog(), "");
    car->SetEnabled(true);
    EXPECT_EQ(StepLog(), "cell:Enter(car) car:Enter(cell)");
}

// A destroyed side leaves no collider to hand over: the pair is dropped without calls.
TEST_F(PhysicsTrigger, DestroyedSideIsDroppedWithoutCalls) {
    Box("cell", {0, 0, 0});
    BoxCollider* car = Box("car", {0.5f, 0, 0}, false);
    Box("car2", {-0.5f, 0, 0}, false);
    Physics::Step();
    ASSERT_EQ(Physics::triggerPairCount(), 2u);
    SceneObject::Destroy(car->gameObject());
    World::Get().RunFrame(0);  // destruction happens at the end of a frame; no step at dt 0
    EXPECT_EQ(StepLog(), "cell:Stay(car2) car2:Stay(cell)");
    EXPECT_EQ(Physics::triggerPairCount(), 1u);

    // Destroying just the collider component works the same way.
    SceneObject::Destroy(World::Get().objects().back()->GetComponent<BoxCollider>());
    World::Get().RunFrame(0);
    EXPECT_EQ(StepLog(), "");
    EXPECT_EQ(Physics::triggerPairCount(), 0u);
}

// Disabled behaviours hear nothing; their enabled neighbours on the same object still do.
TEST_F(PhysicsTrigger, OnlyEnabledBehavioursHear) {
    BoxCollider* a = Box("A", {0, 0, 0});
    TriggerRecorder* second = Record(a->gameObject(), "A2");
    a->gameObject()->GetComponent<TriggerRecorder>()->SetEnabled(false);
    Box("B", {0.5f, 0, 0}, false);
    EXPECT_EQ(StepLog(), "A2:Enter(B) B:Enter(A)");
    second->SetEnabled(false);
    a->gameObject()->GetComponent<TriggerRecorder>()->SetEnabled(true);
    EXPECT_EQ(StepLog(), "A:Stay(B) B:Stay(A)");
}

// Exits come first, then enters and stays in the colliders' creation order, whatever the
// objects' positions: a car moving from one cell into the next leaves before it arrives.
TEST_F(PhysicsTrigger, ExitsFirstThenPairsInCreationOrder) {
    Box("c1", {0, 0, 0});
    Box("c2", {2, 0, 0});
    Box("c3", {4, 0, 0});
    BoxCollider* car = Box("car", {2.1f, 0, 0}, false);
    Box("car0", {3.9f, 0, 0}, false);
    EXPECT_EQ(StepLog(), "c2:Enter(car) car:Enter(c2) c3:Enter(car0) car0:Enter(c3)");
    car->transform()->SetPosition({0.2f, 0, 0});
    EXPECT_EQ(StepLog(), "c2:Exit(car) car:Exit(c2) c1:Enter(car) car:Enter(c1) c3:Stay(car0) car0:Stay(c3)");
}

// Overlap follows the world box: rotation, scale (own and inherited) and the centre offset.
TEST_F(PhysicsTrigger, OverlapUsesRotatedScaledWorldBoxes) {
    struct Case {
        const char* what;
        Vector3 probePos;
        Vector3 euler;
        Vector3 scale;
        Vector3 center;
        bool meets;
    };
    // The probe is a unit trigger; the target is a unit box at the origin.
    const Case cases[] = {
        {"apart", {1.2f, 0, 0}, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, false},
        // Turned 45 degrees its corner reaches 0.707 out: 1.25 away still misses, 1.1 meets.
        {"turned, just out of reach", {1.25f, 0, 0}, {0, 45, 0}, {1, 1, 1}, {0, 0, 0}, false},
        {"turned, corner reaches", {1.1f, 0, 0}, {0, 45, 0}, {1, 1, 1}, {0, 0, 0}, true},
        // Diagonal neighbour: the world-aligned bounds overlap but the turned boxes do not.
        {"bounds overlap, boxes don't", {0.95f, 0, 0.95f}, {0, 45, 0}, {1, 1, 1}, {0, 0, 0}, false},
        // Tilted on two axes: only an edge-against-edge axis separates these two.
        {"edges apart", {0, -1.08f, -1.02f}, {60, 0, 60}, {1, 1, 1}, {0, 0, 0}, false},
        {"edges cross", {0, -1.007f, -0.95f}, {60, 0, 60}, {1, 1, 1}, {0, 0, 0}, true},
        {"scaled up reaches", {1.2f, 0, 0}, {0, 0, 0}, {2, 1, 1}, {0, 0, 0}, true},
        {"scaled down misses", {0.8f, 0, 0}, {0, 0, 0}, {0.4f, 1, 1}, {0, 0, 0}, false},
        {"centre offset reaches", {1.2f, 0, 0}, {0, 0, 0}, {1, 1, 1}, {0.5f, 0, 0}, true},
        {"centre offset scaled with the box", {2.2f, 0, 0}, {0, 0, 0}, {2, 1, 1}, {0.5f, 0, 0}, true},
        {"centre offset turned away", {1.2f, 0, 0}, {0, 180, 0}, {1, 1, 1}, {0.5f, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World::Get().Reset();
        Physics::ResetToDefaults();
        BoxCollider* target = Box("target", {0, 0, 0}, false);
        target->transform()->SetEulerAngles(c.euler);
        target->transform()->SetLocalScale(c.scale);
        target->center = c.center;
        Box("probe", c.probePos);
        Physics::Step();
        EXPECT_EQ(Physics::triggerPairCount(), c.meets ? 1u : 0u);
    }

    // Scale inherited from a parent counts as well.
    World::Get().Reset();
    Physics::ResetToDefaults();
    SceneObject* parent = SceneObject::Create("parent");
    parent->transform()->SetLocalScale({3, 3, 3});
    Box("child", {0, 0, 0}, false, Layers::Default, parent->transform());
    Box("probe", {1.8f, 0, 0});
    Physics::Step();
    EXPECT_EQ(Physics::triggerPairCount(), 1u);
}

// A throwing handler is logged; the other deliveries of the step still happen.
TEST_F(PhysicsTrigger, ThrowingHandlerIsLoggedAndStepGoesOn) {
    class Thrower : public Behaviour {
    public:
        void OnTriggerEnter(Collider*) override { throw std::runtime_error("boom"); }
    };
    std::vector<std::string> logged;
    const int id = Log::AddListener([&](LogKind k, const std::string& t) {
        if (k == LogKind::Exception) logged.push_back(t);
    });
    Log::SetEcho(false);
    BoxCollider* a = Box("A", {0, 0, 0});
    a->gameObject()->AddComponent<Thrower>();
    Box("B", {0.5f, 0, 0}, false);
    EXPECT_EQ(StepLog(), "A:Enter(B) B:Enter(A)");
    Log::RemoveListener(id);
    Log::SetEcho(true);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0], "OnTriggerEnter of 'A': boom");
}

// Handlers may create and deactivate colliders during delivery; the step stays consistent.
TEST_F(PhysicsTrigger, HandlersMayChangeTheSceneDuringDelivery) {
    class Spawner : public Behaviour {
    public:
        void OnTriggerEnter(Collider* other) override {
            other->gameObject()->SetActive(false);
            SceneObject* o = SceneObject::Create("spawned");
            o->AddComponent<BoxCollider>()->SetTrigger(true);
        }
    };
    BoxCollider* a = Box("A", {0, 0, 0});
    a->gameObject()->AddComponent<Spawner>();
    Box("B", {0.5f, 0, 0}, false);
    // A's handler deactivated B before B's side was delivered, so B hears nothing.
    EXPECT_EQ(StepLog(), "A:Enter(B)");
    // Next step B's pair ends and the trigger spawned on top of A meets it.
    EXPECT_EQ(StepLog(), "A:Exit(B) A:Enter(spawned)");
}

// Installed into the world, the step runs after the per-step hooks of each fixed step.
TEST_F(PhysicsTrigger, InstalledStepRunsInsideTheFrameAfterFixedUpdate) {
    class StepMarker : public Behaviour {
    public:
        Journal* journal = nullptr;
        void FixedUpdate() override { journal->Add("FixedUpdate"); }
    };
    Physics::Install();
    Box("A", {0, 0, 0});
    Box("B", {0.5f, 0, 0}, false);
    SceneObject::Create("marker")->AddComponent<StepMarker>()->journal = &j;
    j.Clear();
    World::Get().RunFrame(0.04f);  // two steps
    EXPECT_EQ(j.Joined(), "FixedUpdate A:Enter(B) B:Enter(A) FixedUpdate A:Stay(B) B:Stay(A)");
}

}  // namespace
