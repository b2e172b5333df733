// The move counter on the HUD: a level whose budget is 0 is lost on the next frame in which no
// car drives, never during the first frame (the counter reads 1 until the budget is set).
#include "tests/game/CarTestFixture.h"

namespace pl {
namespace {

constexpr const char* kLot = R"({
  "turnC": 3, "type": "I", "columns": 3, "rows": 4,
  "cars": [{"cell": 0}, {"cell": 9}],
  "spaces": [{"cell": 3, "side": "top", "car": 0}, {"cell": 11, "side": "top", "car": 1}]
})";

// Zeroes the level's budget during the first frame, after the game controller has built the
// level and before the canvas controller applies the budget at the frame's end; it records the
// state and the counter after each frame's per-frame work.
class ZeroBudget : public Behaviour {
public:
    std::vector<std::pair<GameState, int>> seen;
    void Start() override {
        if (Level* l = World::Get().FindObjectOfType<LevelSpawner>()->currentLevel.Get()) l->turnC = 0;
    }
    void LateUpdate() override {
        seen.push_back({GameController::State(), World::Get().FindObjectOfType<CanvasController>()->turnCount});
    }
};

struct HudCounterTest : ::testing::Test, test::PlayFixture {};

TEST_F(HudCounterTest, ABudgetOfZeroEndsTheGameOnTheNextIdleFrame) {
    ZeroBudget* probe = nullptr;
    extraBuild = [&] { probe = SceneObject::Create("Probe")->AddComponent<ZeroBudget>(); };
    ExtensionData::Set(Data::Level, 1);
    World::Get().RegisterScene("Main", [this] {
        Build(std::make_shared<const content::LevelData>(*content::ParseLevel("level90.json", kLot).level));
    });
    World::Get().LoadScene("Main");
    Frame();
    ASSERT_EQ(probe->seen.size(), 1u);
    EXPECT_EQ(probe->seen[0], std::make_pair(GameState::Playing, 1)) << "the first frame plays on with the counter at 1";
    Frame();
    ASSERT_EQ(probe->seen.size(), 2u);
    EXPECT_EQ(probe->seen[1], std::make_pair(GameState::GameOver, 0)) << "the next frame, no car driving";
}

}  // namespace
}  // namespace pl
