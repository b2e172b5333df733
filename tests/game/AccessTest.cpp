// The global access point A: haptic feedback, replay, the cached player and waits.
#include <gtest/gtest.h>

#include "Scripts/Other/AHelpers.h"
#include "Scripts/Template/Character.h"
#include "Scripts/Template/TemplateGameController.h"
#include "content/Content.h"
#include "tests/game/GameTestSupport.h"

namespace pl {
namespace {

// Exercises the access point A from the outside: a test calls it, then reads what reached the
// vibrator, the log or the scene. The recording backend turns each vibration into one string, so a
// test compares a whole list and an extra or missing call shows up. The fixture installs it before
// a test body runs and hands it the address of its own list. The vibration option, time scale and
// gravity are global, so a test sets the ones it depends on first.
struct RecordingVibrator : Vibrator::Backend {
    std::vector<std::string>* out;
    explicit RecordingVibrator(std::vector<std::string>* o) : out(o) {}
    void Vibrate(int64_t ms) override { out->push_back(std::to_string(ms)); }
    // A comma follows each number, the last one too, so {20, 20} with repeat -1 is recorded as
    // "[20,20,] -1".
    void Pattern(const std::vector<int64_t>& p, int repeat) override {
        std::string s = "[";
        for (int64_t v : p) s += std::to_string(v) + ",";
        out->push_back(s + "] " + std::to_string(repeat));
    }
};

struct AccessTest : ::testing::Test, test::GameFixture {
    std::vector<std::string> played;
    AccessTest() { Vibrator::SetBackend(std::make_unique<RecordingVibrator>(&played)); }
};

TEST_F(AccessTest, VibrateByKindFollowsTheOption) {
    const std::pair<Vib, const char*> cases[] = {
        {Vib::Success, "[20,20,] -1"}, {Vib::Warning, "[10,10,] -1"}, {Vib::Error, "[20,20,20,] -1"},
        {Vib::Light, "10"},           {Vib::Medium, "15"},           {Vib::Heavy, "20"},
    };
    GameController::IsVibration = true;
    for (const auto& [v, expected] : cases) {
        played.clear();
        A::Vibrate(v);
        EXPECT_EQ(played, std::vector<std::string>{expected}) << ToString(v);
    }
    played.clear();
    // Each kind in the table vibrates, so an empty list shows that 9 matches none of them and
    // falls back to none.
    A::Vibrate(Vib(9));
    EXPECT_TRUE(played.empty());

    GameController::IsVibration = false;
    A::Vibrate(Vib::Light);
    EXPECT_TRUE(played.empty());
    A::Vibrate(int64_t(40));
    EXPECT_EQ(played, std::vector<std::string>{"40"}) << "milliseconds vibrate regardless";
}

TEST_F(AccessTest, TheDesktopVibratorLogsAtDebugLevel) {
    Vibrator::SetBackend(nullptr);
    std::vector<std::string> lines;
    // Only debug lines are kept, so lines of other kinds can't upset the exact comparison below.
    const int id = Log::AddListener([&](LogKind k, const std::string& t) {
        if (k == LogKind::Debug) lines.push_back(t);
    });
    GameController::IsVibration = true;
    A::Vibrate(Vib::Error);
    A::Vibrate(Vib::Light);
    Log::RemoveListener(id);
    EXPECT_EQ(lines, (std::vector<std::string>{"Vibrate pattern 20, 20, 20 repeat -1", "Vibrate 10 ms"}));
}

TEST_F(AccessTest, ReplayRaisesGameOverThenReloadsAfterItsTime) {
    content::RegisterAll();
    World::Get().LoadScene("Main");
    Frame();
    GameController::SetState(GameState::LevelCompleted);
    std::vector<std::string> seen;
    // Subscribed after LevelCompleted is set, so that change isn't recorded. The suffix would
    // appear if the scene load had been asked for before the event was raised.
    const uint64_t sub = GameController::OnGameStateChange.Subscribe([&](GameState s) {
        seen.push_back(std::string(ToString(s)) + (World::Get().sceneLoadPending() ? " pending" : ""));
    });
    const uint64_t firstGc = World::Get().FindObjectOfType<GameController>()->InstanceId();
    Time::SetTimeScale(0.5f);
    A::Replay(0.2f);
    EXPECT_EQ(seen, std::vector<std::string>{"GameOver"}) << "raised before the replay is under way";
    // At 60 frames a second, 10 frames are 0.17 s, or 0.08 s at half speed: both short of 0.2 s.
    // After 30 frames it is 0.5 s or 0.25 s, both past it.
    Frame(10);
    EXPECT_EQ(World::Get().FindObjectOfType<GameController>()->InstanceId(), firstGc) << "still waiting";
    Frame(20);
    GameController::OnGameStateChange.Unsubscribe(sub);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_NE(World::Get().FindObjectOfType<GameController>()->InstanceId(), firstGc) << "\"Main\" loaded again";
    EXPECT_EQ(GameController::State(), GameState::Playing) << "and started up again";
}

TEST_F(AccessTest, ThePlayerIsKeptOnceFound) {
    EXPECT_EQ(A::Player(), nullptr);
    Player* p = SceneObject::Create("Hero")->AddComponent<Player>();
    EXPECT_EQ(A::Player(), p) << "searched again while none was found";
    // The frame after Destroy lets the object go before a second player is made.
    SceneObject::Destroy(p->gameObject());
    Frame();
    SceneObject::Create("Other")->AddComponent<Player>();
    EXPECT_EQ(A::Player(), nullptr) << "the first one is kept, and it is gone";
}

TEST_F(AccessTest, AccessorsAndWaits) {
    EXPECT_FLOAT_EQ(A::Wfs01.seconds, 0.1f);
    EXPECT_FLOAT_EQ(A::Wfs02.seconds, 0.2f);
    EXPECT_FLOAT_EQ(A::Wfs05.seconds, 0.25f);
    EXPECT_FLOAT_EQ(A::Wfs025.seconds, 0.5f);
    EXPECT_FLOAT_EQ(A::Wfs1.seconds, 1.0f);
    // Gravity is shared by the whole process, so the old value is put back.
    const Vector3 g = A::G();
    A::SetG({0, -1, 0});
    EXPECT_EQ(A::G(), Vector3(0, -1, 0));
    A::SetG(g);
    EXPECT_EQ(A::Cam(), nullptr);
    EXPECT_EQ(A::FollowType(), FollowType::None);
    EXPECT_EQ(A::GC()->gameObject()->name, "GameController");
    EXPECT_TRUE(A::Characters().empty());
}

// Tools reach the game controller's working values by name on a template mode's controller too.
TEST_F(AccessTest, TheControllersFieldsAreFoundOnATemplateController) {
    auto* gc = SceneObject::Create("GameController")->AddComponent<TemplateGameController>();
    // The lookup is given a plain Behaviour pointer, so it has to go by the object's real type to
    // find gameTime.
    const FieldInfo* f = A::Field(static_cast<Behaviour*>(gc), "gameTime");
    ASSERT_NE(f, nullptr);
    f->SetValue(gc, 42.0f);
    EXPECT_EQ(gc->gameTime, 42.0f);
}

}  // namespace
}  // namespace pl
