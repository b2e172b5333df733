// The result panels' contents and way on, and the button behaviour that routes every button.
#include <gtest/gtest.h>

#include "Scripts/Other/Extentions/ExtensionTypeCast.h"
#include "Scripts/Tools/GameSettings.h"
#include "Scripts/UI/FormatTxt.h"
#include "Scripts/UI/LeaderBoard.h"
#include "Scripts/UI/ResultPanels.h"
#include "Scripts/UI/UIButton.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "tests/game/GameTestSupport.h"

namespace pl {
namespace {

using namespace ExtensionTypeCast;

// The helpers build labels, a board and its rows by hand, so the plain panel tests need no scene;
// the tests that watch a restart or the buttons load "Main" themselves.
struct PanelResultsTest : ::testing::Test, test::GameFixture {
    PanelResultsTest() {
        // What a replay loads: the spine's controllers again.
        World::Get().RegisterScene("Main", [] { test::Spine s; });
    }

    // The formatter and the text it writes to sit on one object. "(data)" in the format marks
    // where the value goes: "LEVEL (data)" given 7 reads "LEVEL 7".
    static FormatTxt* Label(const char* name, const char* format) {
        SceneObject* o = SceneObject::Create(name);
        auto* f = o->AddComponent<FormatTxt>();
        f->txt = o->AddComponent<Text>();
        f->format = format;
        return f;
    }

    // A leaderboard of three rows, each a background with a name label (path "0").
    static LeaderBoard* Board() {
        World::Get().BeginBuild();
        SceneObject* o = SceneObject::Create("LeaderBoard");
        RectTransform::Of(o)->SetSizeDelta({600, 300});
        for (int i = 0; i < 3; ++i) {
            SceneObject* row = SceneObject::Create("Row", o->transform());
            row->AddComponent<Image>();
            SceneObject::Create("Name", row->transform())->AddComponent<Text>();
        }
        auto* lb = o->AddComponent<LeaderBoard>();
        // Each row has a single child, so all three paths share it. The tests on this board count
        // visible rows and don't read their texts.
        lb->nameChild = lb->scoreChild = lb->score2Child = "0";
        World::Get().EndBuild();
        return lb;
    }

    // Entries differ by index: Rows(2) gives "Bot0" with 0 and "Bot1" with 1, and Rows(0) is
    // empty.
    static LeaderBoardDatas Rows(int n) {
        LeaderBoardDatas d;
        for (int i = 0; i < n; ++i)
            d.push_back(std::make_shared<LeaderBoardData>("Bot" + std::to_string(i), float(i), 0.0f, false, true,
                                                          Color(1, 1, 1, 1)));
        return d;
    }

    // Counts the rows whose own active flag is set, whatever their parents' state. The board has
    // three rows, so a result of 2 means the spare one was hidden.
    static int RowsShown(const LeaderBoard* lb) {
        int n = 0;
        for (const LeaderBoardUIData& p : lb->places) n += p.bgImg->gameObject()->activeSelf() ? 1 : 0;
        return n;
    }
};

TEST_F(PanelResultsTest, GameOverShowsScoreBestAndTheBoardButNotTheLevel) {
    auto* p = SceneObject::Create("GameOver")->AddComponent<GameOver>();
    p->score = Label("Score", "SCORE (data)");
    p->best = Label("Best", "BEST (data)");
    p->leaderBoard = Board();
    // The three numbers differ so that a mix-up shows in the texts: 3 is the score, 9.5 the best,
    // and 12 must appear in neither label.
    p->Data(3, 9.5f, 12, Rows(2));
    EXPECT_EQ(p->score->txt->text, "SCORE 3");
    EXPECT_EQ(p->best->txt->text, "BEST 9.5");
    EXPECT_EQ(RowsShown(p->leaderBoard), 2);

    // Whatever the panel lacks is skipped; the rest is shown.
    p->score.Reset();
    p->leaderBoard.Reset();
    p->Data(1, 2, 3, Rows(1));
    EXPECT_EQ(p->best->txt->text, "BEST 2");
}

TEST_F(PanelResultsTest, NewBestShowsTheScore) {
    auto* p = SceneObject::Create("NewBest")->AddComponent<NewBest>();
    p->Data(4, 2, Rows(3));  // no score label: nothing to show
    p->score = Label("Score", "(data)");
    p->Data(42, 2, Rows(3));
    EXPECT_EQ(p->score->txt->text, "42");
}

// The state changes as soon as Data is called, but the scene is loaded only after the panel's
// wait. At 60 frames a second, 0.5 s is 30 frames: after 25 the old controller still exists, after
// 35 it is gone.
TEST_F(PanelResultsTest, LevelCompletedRestartsAfterItsOwnWait) {
    World::Get().LoadScene("Main");
    Frame();
    GameController::SetState(GameState::LevelCompleted);
    auto* p = SceneObject::Create("LevelCompleted")->AddComponent<LevelCompleted>();
    EXPECT_FLOAT_EQ(p->time, 1);
    p->level = Label("Level", "LEVEL (data)");
    p->leaderBoard = Board();
    p->time = 0.5f;
    // A Ref turns false once its object is destroyed, which is how the reload is noticed; a raw
    // pointer would dangle.
    const Ref<GameController> before = World::Get().FindObjectOfType<GameController>();
    p->Data(7, Rows(1));
    EXPECT_EQ(p->level->txt->text, "LEVEL 7");
    EXPECT_EQ(RowsShown(p->leaderBoard), 1);
    EXPECT_EQ(GameController::State(), GameState::GameOver) << "the restart goes through A::Replay";
    Frame(25);
    EXPECT_TRUE(before) << "still up during its wait";
    Frame(10);
    EXPECT_FALSE(before) << "the scene was loaded again";
}

TEST_F(PanelResultsTest, LevelCompletedWithoutAWaitStaysUp) {
    World::Get().LoadScene("Main");
    Frame();
    GameController::SetState(GameState::LevelCompleted);
    auto* p = SceneObject::Create("LevelCompleted")->AddComponent<LevelCompleted>();
    // Zero means no restart at all, not an immediate one. The 120 frames below are two seconds,
    // twice the default wait, so a fallback to that default would be caught. The level label and
    // the board are left unset and must be skipped.
    p->time = 0;
    const Ref<GameController> before = World::Get().FindObjectOfType<GameController>();
    p->Data(7, {});
    Frame(120);
    EXPECT_TRUE(before);
    EXPECT_EQ(GameController::State(), GameState::LevelCompleted);
}

TEST_F(PanelResultsTest, EveryButtonTypeRunsItsAction) {
    World::Get().LoadScene("Main");
    Frame();
    auto* cc = World::Get().FindObjectOfType<CanvasController>();
    ASSERT_EQ(GameController::State(), GameState::Playing);
    SceneObject* b = SceneObject::Create("Button");
    auto* button = b->AddComponent<Button>();
    // Unbinds and destroys the behaviour after each press, so that one button can serve every type
    // and the next press runs a single action.
    auto press = [&](UIButtonType t) {
        UIButton* ub = UIButton::Bind(button, t);
        button->onClick.Invoke();
        Frame();
        button->onClick.RemoveAllListeners();
        SceneObject::Destroy(ub);
    };

    press(UIButtonType::Pause);
    EXPECT_TRUE(cc->pause->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(GameController::State(), GameState::Pause);
    press(UIButtonType::Resume);
    EXPECT_FALSE(cc->pause->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(GameController::State(), GameState::Playing);

    press(UIButtonType::Settings);
    EXPECT_EQ(GameController::State(), GameState::Settings);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    press(UIButtonType::Save);  // a panel without rows saves nothing
    press(UIButtonType::Done);
    EXPECT_EQ(GameController::State(), GameState::Playing);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    // A nonzero amount first, so that reading 0 afterwards proves the clear.
    ExtensionData::Set(Data::Coin, 5);
    press(UIButtonType::Clear);
    EXPECT_EQ(I(Data::Coin), 0) << "the store was cleared";

    // Out of range: nothing.
    press(static_cast<UIButtonType>(42));
    EXPECT_EQ(GameController::State(), GameState::Playing);

    // The game is already Playing here, so the state is moved away first; otherwise the check
    // after Play would pass without any effect.
    GameController::SetState(GameState::Starting);
    press(UIButtonType::Play);
    EXPECT_EQ(GameController::State(), GameState::Playing);
    EXPECT_FALSE(cc->menu->activeSelf());
    EXPECT_TRUE(cc->hud->activeSelf());

    const Ref<CanvasController> old = cc;
    // Replay comes last because it destroys the scene that cc points into. It is bound by hand
    // because press would run a frame before the state could be checked.
    UIButton::Bind(button, UIButtonType::Replay);
    button->onClick.Invoke();
    EXPECT_EQ(GameController::State(), GameState::GameOver);
    Frame(2);
    EXPECT_FALSE(old) << "Replay loads the scene again";
}

TEST_F(PanelResultsTest, ABoundButtonForgetsItsBehaviourOnceThatIsGone) {
    SceneObject* b = SceneObject::Create("Button");
    auto* button = b->AddComponent<Button>();
    UIButton* ub = UIButton::Bind(button, UIButtonType::Replay);
    ASSERT_EQ(ub->type, UIButtonType::Replay);
    // Only the behaviour goes; the listener is not removed from the button. Invoking it must then
    // do nothing: a live Replay would have changed Playing to GameOver.
    SceneObject::Destroy(ub);
    Frame();
    GameController::SetState(GameState::Playing);
    button->onClick.Invoke();
    EXPECT_EQ(GameController::State(), GameState::Playing);
    EXPECT_EQ(UIButton::Bind(nullptr, UIButtonType::Play), nullptr);
}

}  // namespace
}  // namespace pl
