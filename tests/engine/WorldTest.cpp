#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "tests/support/Recording.h"

using namespace pl;
using namespace pl::test;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class WorldTest : public ::testing::Test {
protected:
    Journal j;  // declared first: the fixture's reset still writes into it
    WorldFixture fixture;
    World& w = World::Get();

    // Built in a scope, as scene builders do, so the journal is wired before Awake.
    RecordingBehaviour* Make(const std::string& id, Transform* parent = nullptr) {
        w.BeginBuild();
        SceneObject* o = SceneObject::Create(id, parent);
        auto* b = o->AddComponent<RecordingBehaviour>();
        b->journal = &j;
        b->id = id;
        w.EndBuild();
        return b;
    }
};

// Awake and OnEnable come at once; Start waits for the frame; hooks run in creation order.
TEST_F(WorldTest, HooksRunInFrameOrderAndCreationOrder) {
    SceneObject* o = SceneObject::Create("a");
    auto* a = o->AddComponent<RecordingBehaviour>();
    // The journal is wired after Awake here, so build inside a scope to see the creation hooks.
    (void)a;
    j.Clear();
    w.BeginBuild();
    RecordingBehaviour* x = Make("x");
    RecordingBehaviour* y = Make("y");
    EXPECT_EQ(j.Joined(), "");  // creation hooks wait for the end of the build
    w.EndBuild();
    EXPECT_EQ(j.Joined(), "x:Awake x:OnEnable y:Awake y:OnEnable");
    j.Clear();
    w.RunFrame(0.02f);  // exactly one physics step
    EXPECT_EQ(j.Joined(), "x:Start y:Start x:FixedUpdate y:FixedUpdate x:Update y:Update x:LateUpdate y:LateUpdate");
    (void)x;
    (void)y;
}

class Spawner : public Behaviour {
public:
    Journal* journal = nullptr;
    bool spawned = false;
    void Update() override {
        if (spawned) return;
        spawned = true;
        auto* b = SceneObject::Create("late")->AddComponent<RecordingBehaviour>();
        b->journal = journal;
        b->id = "late";
    }
};

TEST_F(WorldTest, BehaviourCreatedDuringUpdateStartsNextFrameBeforeItsFirstUpdate) {
    SceneObject::Create("s")->AddComponent<Spawner>()->journal = &j;
    w.RunFrame(kFrame);
    EXPECT_EQ(j.Joined(), "");  // no hook of "late" in the frame it was made (its Awake had no journal yet)
    w.RunFrame(kFrame);
    EXPECT_EQ(j.lines.front(), "late:Start");
    EXPECT_NE(std::find(j.lines.begin(), j.lines.end(), "late:Update"), j.lines.end());
}

class StartSpawner : public Behaviour {
public:
    Journal* journal = nullptr;
    void Start() override {
        journal->Add("parent:Start");
        auto* b = SceneObject::Create("child")->AddComponent<RecordingBehaviour>();
        b->journal = journal;
        b->id = "child";
    }
};

TEST_F(WorldTest, BehaviourCreatedDuringStartStepStartsInTheSameStep) {
    SceneObject::Create("p")->AddComponent<StartSpawner>()->journal = &j;
    w.RunFrame(0.001f);  // no physics step this frame
    EXPECT_EQ(j.Joined(), "parent:Start child:Start child:Update child:LateUpdate");
}

TEST_F(WorldTest, DisabledBehaviourGetsNoFrameHooksAndToggleCallsEnableDisable) {
    RecordingBehaviour* b = Make("b");
    w.RunFrame(kFrame);
    j.Clear();
    b->SetEnabled(false);
    w.RunFrame(kFrame);
    b->SetEnabled(true);
    EXPECT_EQ(j.Joined(), "b:OnDisable b:OnEnable");
}

TEST_F(WorldTest, InactiveObjectIsAwokenOnFirstActivation) {
    SceneObject* parent = SceneObject::Create("parent");
    parent->SetActive(false);
    RecordingBehaviour* b = Make("b", parent->transform());
    EXPECT_EQ(j.Joined(), "");
    EXPECT_FALSE(b->awoken());
    w.RunFrame(kFrame);
    EXPECT_EQ(j.Joined(), "");
    parent->SetActive(true);
    EXPECT_EQ(j.Joined(), "b:Awake b:OnEnable");
    parent->SetActive(false);
    EXPECT_EQ(j.lines.back(), "b:OnDisable");
}

TEST_F(WorldTest, DestroyIsDeferredToTheEndOfTheFrameAndEmptiesHandles) {
    RecordingBehaviour* b = Make("b");
    RecordingBehaviour* child = Make("c", b->transform());
    Ref<RecordingBehaviour> rb(b), rc(child);
    Ref<SceneObject> ro(b->gameObject());
    w.RunFrame(kFrame);
    SceneObject::Destroy(b->gameObject());
    EXPECT_TRUE(rb);  // still there until the frame ends
    j.Clear();
    w.RunFrame(kFrame);
    EXPECT_FALSE(rb);
    EXPECT_FALSE(rc);
    EXPECT_FALSE(ro);
    EXPECT_TRUE(IsNull(rb));
    // It still ran this frame, then both were disabled before either was destroyed.
    const std::string s = j.Joined();
    EXPECT_NE(s.find("b:Update"), std::string::npos);
    EXPECT_NE(s.find("b:OnDisable c:OnDisable b:OnDestroy c:OnDestroy"), std::string::npos) << s;
    // A new object may reuse the slot; the old handle stays empty.
    SceneObject* fresh = SceneObject::Create("fresh");
    EXPECT_FALSE(ro);
    EXPECT_EQ(Ref<SceneObject>(fresh).Get(), fresh);
}

TEST_F(WorldTest, DelayedDestroyHonoursScaledTime) {
    SceneObject* o = SceneObject::Create("o");
    Ref<SceneObject> r(o);
    SceneObject::Destroy(o, 0.5f);
    for (int i = 0; i < 20; ++i) w.RunFrame(kFrame);
    EXPECT_TRUE(r);
    for (int i = 0; i < 12; ++i) w.RunFrame(kFrame);
    EXPECT_FALSE(r);
}

TEST_F(WorldTest, SceneLoadHappensNextFrameAndKeepsOnlyKeptObjects) {
    int built = 0;
    w.RegisterScene("Level", [&] {
        ++built;
        auto* b = SceneObject::Create("scene-b")->AddComponent<RecordingBehaviour>();
        b->journal = &j;
        b->id = "s";
    });
    SceneObject* kept = SceneObject::Create("kept");
    SceneObject* child = SceneObject::Create("keptChild", kept->transform());
    SceneObject::DontDestroyOnLoad(child);  // applies to the root
    Ref<SceneObject> plain(SceneObject::Create("plain")), rk(kept);
    w.LoadScene("Level");
    EXPECT_EQ(built, 0);
    w.RunFrame(kFrame);
    EXPECT_EQ(built, 1);
    EXPECT_FALSE(plain);
    EXPECT_TRUE(rk);
    EXPECT_EQ(w.activeScene(), "Level");
    // The scene's behaviours are created after the whole build and start in the same frame.
    EXPECT_EQ(j.Joined(), "s:Awake s:OnEnable s:Start s:Update s:LateUpdate");
}

TEST_F(WorldTest, TemplatesBuildInsideAScopeAndPlaceTheRoot) {
    w.RegisterTemplate("Main/Thing", [&] {
        SceneObject* root = SceneObject::Create("Thing");
        auto* b = root->AddComponent<RecordingBehaviour>();
        b->journal = &j;  // wired before Awake thanks to the build scope
        b->id = "t";
        SceneObject::Create("Part", root->transform());
        return root;
    });
    w.RegisterTemplate("WorldTestShop/A", [] { return SceneObject::Create("A"); });
    w.RegisterTemplate("WorldTestShop/B", [] { return SceneObject::Create("B"); });
    SceneObject* parent = SceneObject::Create("parent");
    parent->transform()->SetPosition({10, 0, 0});
    SceneObject* t = Instantiate(w.LoadTemplate("Main/Thing"), {1, 2, 3}, Quaternion(1, 0, 0, 0), parent->transform());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(j.Joined(), "t:Awake t:OnEnable");
    EXPECT_EQ(t->transform()->parent(), parent->transform());
    EXPECT_NEAR(t->transform()->position().x, 1, 1e-5);
    EXPECT_NE(t->transform()->Find("Part"), nullptr);
    EXPECT_EQ(w.LoadAllTemplates("WorldTestShop").size(), 2u);
    EXPECT_FALSE(w.LoadTemplate("Nope"));
    EXPECT_EQ(Instantiate(w.LoadTemplate("Nope")), nullptr);
}

TEST_F(WorldTest, FindByTypeNameAndTagSeeOnlyActiveObjects) {
    RecordingBehaviour* a = Make("a");
    RecordingBehaviour* b = Make("b");
    b->gameObject()->tag = "Car";
    EXPECT_EQ(w.FindObjectOfType<RecordingBehaviour>(), a);
    a->gameObject()->SetActive(false);
    EXPECT_EQ(w.FindObjectOfType<RecordingBehaviour>(), b);
    EXPECT_EQ(SceneObject::Find("a"), nullptr);
    EXPECT_EQ(SceneObject::Find("b"), b->gameObject());
    SceneObject::Create("wheel", b->transform());
    EXPECT_NE(SceneObject::Find("b/wheel"), nullptr);
    EXPECT_EQ(SceneObject::FindGameObjectsWithTag("Car").size(), 1u);
}

TEST_F(WorldTest, ExceptionInAHookIsLoggedAndTheFrameGoesOn) {
    struct Thrower : Behaviour {
        void Update() override { throw std::runtime_error("boom"); }
    };
    std::vector<std::string> logged;
    const int id = Log::AddListener([&](LogKind k, const std::string& s) {
        if (k == LogKind::Exception) logged.push_back(s);
    });
    Log::SetEcho(false);
    SceneObject::Create("t")->AddComponent<Thrower>();
    RecordingBehaviour* after = Make("after");
    w.RunFrame(kFrame);
    Log::SetEcho(true);
    Log::RemoveListener(id);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("boom"), std::string::npos);
    EXPECT_NE(j.Joined().find("after:Update"), std::string::npos);
    (void)after;
}

TEST_F(WorldTest, QuitCallsEveryActiveBehaviourOnce) {
    Make("a");
    w.Quit();
    w.Quit();
    EXPECT_EQ(j.Joined(), "a:Awake a:OnEnable a:Quit");
}

TEST_F(WorldTest, ReparentingKeepsOrResetsTheWorldPose) {
    SceneObject* p = SceneObject::Create("p");
    p->transform()->SetPosition({5, 0, 0});
    p->transform()->SetEulerAngles({0, 90, 0});
    p->transform()->SetLocalScale({2, 2, 2});
    SceneObject* c = SceneObject::Create("c");
    c->transform()->SetPosition({1, 1, 1});
    c->transform()->SetParent(p->transform(), true);
    EXPECT_NEAR(glm::distance(c->transform()->position(), Vector3(1, 1, 1)), 0, 1e-4);
    EXPECT_NEAR(c->transform()->lossyScale().x, 1, 1e-4);
    SceneObject* d = SceneObject::Create("d");
    d->transform()->SetPosition({1, 0, 0});
    d->transform()->SetParent(p->transform(), false);
    // Local (1,0,0) under a parent at x=5, turned 90 degrees about y and scaled 2: (5, 0, -2).
    EXPECT_NEAR(glm::distance(d->transform()->position(), Vector3(5, 0, -2)), 0, 1e-4);
    EXPECT_NEAR(glm::distance(d->transform()->forward(), Vector3(1, 0, 0)), 0, 1e-4);
    EXPECT_EQ(p->transform()->GetChild(0), c->transform());
    EXPECT_EQ(d->transform()->GetSiblingIndex(), 1);
    d->transform()->SetSiblingIndex(0);
    EXPECT_EQ(p->transform()->GetChild(0), d->transform());
    // A cycle is refused.
    Log::SetEcho(false);
    p->transform()->SetParent(c->transform());
    Log::SetEcho(true);
    EXPECT_EQ(p->transform()->parent(), nullptr);
}

// Per frame, the pointer changes reported before its sample ("d" press, "u" release, in order)
// and what the frame saw: D went down, H held, U went up, . nothing.
TEST(InputTest, EveryPressAndReleaseCountsInOrderOneChangeAFrame) {
    struct Case {
        const char* name;
        std::vector<std::string> rawPerFrame;
        const char* expect;
    };
    const Case cases[] = {
        {"hold", {"d", "", "", "u", ""}, "DHHU."},
        {"tap", {"d", "u", ""}, "DU."},
        {"quick tap between samples", {"du", "", ""}, "DU."},
        // A new press within a frame of the release used to be dropped.
        {"press right after a release", {"d", "ud", "u", "", ""}, "DUDU."},
        {"a whole tap right after a release", {"d", "udu", "", "", ""}, "DUDU."},
        {"three taps in one frame", {"dududu", "", "", "", "", "", ""}, "DUDUDU."},
        {"reported while the queue drains", {"du", "du", "", "", ""}, "DUDU."},
        {"a repeat of the same state is no change", {"d", "d", "u", "u", ""}, "DHU.."},
    };
    for (const Case& c : cases) {
        Input::Reset();
        std::string got;
        for (const std::string& raw : c.rawPerFrame) {
            for (char e : raw) Input::SetPointer(e == 'd', {5, 5});
            Input::SampleFrame();
            const bool d = Input::GetMouseButtonDown(0), h = Input::GetMouseButton(0), u = Input::GetMouseButtonUp(0);
            got += d ? (h && !u ? 'D' : '?') : u ? (h ? '?' : 'U') : h ? 'H' : '.';
        }
        EXPECT_EQ(got, c.expect) << c.name;
    }
    Input::Reset();
}

// Each frame sits where its own change happened while later ones wait; a frame with nothing
// waiting follows the pointer.
TEST(InputTest, AQueuedChangeKeepsItsOwnPositionAndAFloodStaysBalanced) {
    Input::Reset();
    Input::SetPointer(true, {10, 10});
    Input::SetPointer(false, {20, 20});
    Input::SetPointer(true, {30, 30});
    Input::MovePointer({40, 40});
    std::vector<float> xs;
    for (int i = 0; i < 4; ++i) {
        Input::SampleFrame();
        xs.push_back(Input::mousePosition().x);
    }
    EXPECT_EQ(xs, (std::vector<float>{10, 20, 40, 40}));
    EXPECT_TRUE(Input::GetMouseButton(0)) << "still held at the last press";

    // Thousands of taps in one frame: the queue is bounded, what it keeps alternates, and the
    // pointer ends up where it was last reported (released).
    Input::Reset();
    for (int i = 0; i < 5000; ++i) {
        Input::SetPointer(true, {1, 1});
        Input::SetPointer(false, {1, 1});
    }
    std::string got;
    for (int i = 0; i < 200; ++i) {
        Input::SampleFrame();
        got += Input::GetMouseButtonDown(0) ? 'D' : Input::GetMouseButtonUp(0) ? 'U' : Input::GetMouseButton(0) ? 'H' : '.';
    }
    const size_t last = got.find_last_not_of('.');
    ASSERT_NE(last, std::string::npos);
    EXPECT_EQ(got[last], 'U');
    for (size_t i = 0; i <= last; ++i) EXPECT_EQ(got[i], i % 2 ? 'U' : 'D') << i;
    Input::Reset();
}

}  // namespace
