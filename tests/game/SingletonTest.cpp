// Singleton<T>::Instance and the MB shortcuts.
#include <gtest/gtest.h>

#include "Scripts/Main/Singleton.h"
#include "engine/input/Input.h"
#include "tests/game/GameTestSupport.h"

namespace pl {
namespace {

// Asks for singletons when none exists, when the scene holds one and after one was destroyed, then
// reads the component shortcuts for the rigid body and the pointer. The probe counts its wakes and
// asks for itself while waking, which shows whether a nested request makes a second object.
// Destructions and scene loads are requested first and given a frame before their results are
// read.
struct Probe : Singleton<Probe> {
    static constexpr const char* kClassName = "Probe";
    static inline int awakes = 0;
    Probe* seenInAwake = nullptr;
    void Awake() override {
        ++awakes;
        seenInAwake = Instance();  // re-entrant: finds itself
    }
};

struct SingletonTest : ::testing::Test, test::GameFixture {
    static size_t ObjectsNamed(const std::string& name) {
        size_t n = 0;
        for (SceneObject* o : World::Get().objects()) n += o->name == name;
        return n;
    }
};

TEST_F(SingletonTest, CreatesOneKeptObjectNamedAfterTheClass) {
    // The count is static and other tests here make probes too, so it starts again from zero.
    Probe::awakes = 0;
    Probe* p = Probe::Instance();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Probe::Instance(), p);
    EXPECT_EQ(ObjectsNamed("Probe"), 1u);
    EXPECT_TRUE(p->gameObject()->keptAcrossLoads());
    // One wake in all: the request made inside Awake found the object being created instead of
    // making another.
    EXPECT_EQ(Probe::awakes, 1);
    EXPECT_EQ(p->seenInAwake, p);

    World::Get().RegisterScene("SingletonTest", [] {});
    World::Get().LoadScene("SingletonTest");
    Frame();
    EXPECT_EQ(Probe::Instance(), p) << "a created instance survives scene loads";
}

TEST_F(SingletonTest, ADestroyedInstanceIsReplaced) {
    Probe* p = Probe::Instance();
    // The id is copied because p dangles after the frame, and a new object may get the same
    // address, so comparing pointers would prove nothing.
    const uint64_t id = p->InstanceId();
    SceneObject::Destroy(p->gameObject());
    Frame();
    Probe* q = Probe::Instance();
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(ObjectsNamed("Probe"), 1u);
    EXPECT_NE(q->InstanceId(), id);
}

TEST_F(SingletonTest, OneInTheSceneIsFoundAndNotKept) {
    static int built = 0;
    // A static's initialiser runs once per process; this assignment zeroes the count when the test
    // is repeated.
    built = 0;
    World::Get().RegisterScene("WithProbe", [] {
        ++built;
        SceneObject::Create("Controllers")->AddComponent<Probe>();
    });
    World::Get().LoadScene("WithProbe");
    Frame();
    Probe* first = Probe::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->name, "Controllers");
    EXPECT_FALSE(first->gameObject()->keptAcrossLoads());
    const uint64_t firstId = first->InstanceId();

    World::Get().LoadScene("WithProbe");
    Frame();
    Probe* second = Probe::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->InstanceId(), firstId) << "the reloaded scene's controller, not a new kept one";
    // The component sits on "Controllers", so an object named "Probe" would mean that Instance had
    // made its own.
    EXPECT_EQ(ObjectsNamed("Probe"), 0u);
    EXPECT_EQ(built, 2);
}

struct Body : MB {};

TEST_F(SingletonTest, RbFollowsARecreatedRigidbody) {
    Body* b = SceneObject::Create("Body")->AddComponent<Body>();
    EXPECT_EQ(b->rb(), nullptr);
    Rigidbody* first = b->go()->AddComponent<Rigidbody>();
    EXPECT_EQ(b->rb(), first);
    SceneObject::Destroy(first);
    // The destruction is carried out by this frame; afterwards rb() must give null, not the old
    // pointer.
    Frame();
    EXPECT_EQ(b->rb(), nullptr);
    Rigidbody* second = b->go()->AddComponent<Rigidbody>();
    EXPECT_EQ(b->rb(), second);
    EXPECT_EQ(b->tf(), b->go()->transform());
}

TEST_F(SingletonTest, PointerShortcutsByFrame) {
    struct Sample {
        bool click, down, up;
    };
    std::vector<Sample> seen;
    auto frame = [&] {
        Frame();
        seen.push_back({MB::IsClick(), MB::IsDown(), MB::IsUp()});
    };
    // Pressed before frame 0 and released before frame 2: down shows in 0, held in 0 and 1, up in
    // 2, nothing in 3.
    Input::SetPointer(true, {30, 40});
    frame();
    frame();
    Input::SetPointer(false, {30, 40});
    frame();
    frame();
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_TRUE(seen[0].click && seen[0].down && !seen[0].up) << "the first frame is held and down";
    EXPECT_TRUE(seen[1].click && !seen[1].down && !seen[1].up);
    EXPECT_TRUE(!seen[2].click && !seen[2].down && seen[2].up);
    EXPECT_TRUE(!seen[3].click && !seen[3].down && !seen[3].up);
    EXPECT_EQ(MB::MP(), Vector3(30, 40, 0));
    EXPECT_FLOAT_EQ(MB::DT(), 1.0f / 60.0f);
}

}  // namespace
}  // namespace pl
