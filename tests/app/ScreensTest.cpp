// The screens of the real "Main" scene, driven as a player drives them: taps on the buttons
// where they are drawn at 540 × 960, taps on cars and cells through the camera, and keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "Scripts/Main/Car.h"
#include "Scripts/Main/Coin.h"
#include "Scripts/Main/Grid.h"
#include "Scripts/Other/Extentions/ExtensionTypeCast.h"
#include "Scripts/UI/FormatTxt.h"
#include "Scripts/UI/HintButton.h"
#include "Scripts/UI/LeaderBoard.h"
#include "Scripts/UI/LevelBar.h"
#include "Scripts/UI/ResultPanels.h"
#include "Scripts/UI/StarRating.h"
#include "content/Content.h"
#include "engine/core/Camera.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Ui.h"
#include "tests/game/GameTestSupport.h"
#include "tests/support/WorldHooks.h"

namespace pl {
namespace {

using namespace ExtensionTypeCast;

struct ScreensTest : ::testing::Test, test::GameFixture {
    test::SavedUiHooks savedHooks;
    CanvasController* cc = nullptr;

    ScreensTest() {
        Screen::SetSize(540, 960);
        Physics::ResetToDefaults();
        content::RegisterAll();
        Ui::Install();
        EventSystem::Reset();
    }
    ~ScreensTest() override {
        EventSystem::Reset();
        Input::Reset();
        Time::SetTimeScale(1);
        Physics::ResetToDefaults();
    }

    // "Main" for the stored level, after its first frame and once its cars stand.
    void Start(int level = 1) {
        ExtensionData::Set(Data::Level, level);
        World::Get().LoadScene("Main");
        Frame();
        Wire();
        for (int i = 0; i < 60 && !A::LS()->isCarSet; ++i) Frame();
        ASSERT_TRUE(A::LS()->isCarSet);
    }
    void Wire() { cc = World::Get().FindObjectOfType<CanvasController>(); }

    static SceneObject* Named(const std::string& path) { return SceneObject::Find(path); }
    static Vector2 Centre(SceneObject* o) { return RectTransform::Of(o)->worldRect().center(); }

    static void Tap(Vector2 p) {
        Input::SetPointer(true, p);
        Frame();
        Input::SetPointer(false, p);
        Frame();
    }
    // A click lands on the release; what it asks for runs in the frame after.
    static void TapButton(const std::string& path) {
        SceneObject* b = Named(path);
        ASSERT_NE(b, nullptr) << path;
        Tap(Centre(b));
        Frame();
    }
    static void TapWorld(const Vector3& w) {
        const Vector3 s = Camera::main()->WorldToScreenPoint(w);
        Tap({s.x, s.y});
    }
    static void TapCar(size_t i) { TapWorld(A::LS()->cars[i]->child->transform()->position()); }
    static void TapCell(int x, int z) { TapWorld(Grid::Instance()->CellAt(x, z)->tf()->position()); }
    // A key press, then a frame for what it asked for to take effect (pauses and resumes are
    // routines that resume in the next frame).
    static void Key(pl::Key k) {
        Input::PressKey(k);
        Frame(2);
    }
    static void UntilIdle() {
        for (int i = 0; i < 3600 && A::CC()->CheckIfCarMoving(); ++i) Frame();
    }
    // Frames until the condition holds (at most `seconds` of game time); whether it did.
    static bool Within(float seconds, const std::function<bool()>& done) {
        for (int i = 0; i < int(seconds * 60) + 1; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    // Level 1 of the shipped levels: car 1 into its space at (2, 3), then car 0 at (0, 3).
    void PlayLevelOne() {
        TapCar(1);
        TapCell(2, 3);
        UntilIdle();
        TapCar(0);
        TapCell(0, 3);
        UntilIdle();
    }
};

TEST_F(ScreensTest, ALevelOpensOnTheStartMenuOverALiveHud) {
    ExtensionData::Set(Data::PlayerName, std::string("Ada"));
    Start();
    EXPECT_TRUE(cc->menu->activeSelf());
    EXPECT_TRUE(cc->hud->activeSelf()) << "the canvas runs first; the game controller shows the HUD";
    EXPECT_GT(cc->menu->transform()->GetSiblingIndex(), cc->hud->transform()->GetSiblingIndex()) << "the menu on top";
    for (SceneObject* p : {cc->pause.Get(), cc->gameOverComplete.Get(), cc->gameOverUnCompleted.Get(), cc->newBest.Get(),
                           cc->levelCompleted.Get()}) {
        ASSERT_NE(p, nullptr);
        EXPECT_FALSE(p->activeSelf()) << p->name;
    }
    EXPECT_EQ(cc->playerNameInp->text(), "Ada");
    EXPECT_TRUE(cc->handImageGo->transform()->IsChildOf(cc->hud->transform())) << "the hand shows in play only";
    EXPECT_EQ(cc->turnTxt->text, std::to_string(A::LS()->currentLevel->turnC));
    EXPECT_EQ(cc->coinTxt->text, "0");

    // The level bar: this level done, one stage to go, the next level.
    std::vector<Stage*> markers;
    for (Transform* t : cc->hudLevelBar->transform()->children())
        if (Stage* s = t->gameObject()->GetComponent<Stage>()) markers.push_back(s);
    std::sort(markers.begin(), markers.end(), [](Stage* a, Stage* b) {
        return a->transform()->localPosition().x < b->transform()->localPosition().x;
    });
    ASSERT_EQ(markers.size(), 3u);
    ASSERT_TRUE(markers[0]->levelTxt && markers[2]->levelTxt);
    EXPECT_EQ(markers[1]->state, StageState::Selected);
    EXPECT_EQ(markers[0]->state, StageState::Done);
    EXPECT_EQ(markers[0]->levelTxt->text, "1");
    EXPECT_EQ(markers[2]->levelTxt->text, "2");
}

TEST_F(ScreensTest, PlayStoresTheTypedNameAndTakesTheMenuAway) {
    Start();
    cc->playerNameInp->SetText("Zoe");
    TapButton("Canvas/Menu/Card/Play");
    EXPECT_EQ(Str(Data::PlayerName), "Zoe");
    EXPECT_EQ(GameController::PlayerName, "Zoe");
    EXPECT_FALSE(cc->menu->activeSelf());
    EXPECT_TRUE(cc->hud->activeSelf());
    EXPECT_EQ(GameController::State(), GameState::Playing);
}

TEST_F(ScreensTest, EnterPlaysAndEscapePausesAndResumes) {
    Start();
    Key(Key::Escape);  // under the start menu: no pause
    EXPECT_FALSE(cc->pause->activeSelf());
    Key(Key::Enter);
    EXPECT_FALSE(cc->menu->activeSelf()) << "Enter pressed Play";

    Key(Key::Escape);
    EXPECT_TRUE(cc->pause->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(GameController::State(), GameState::Pause);
    Key(Key::Escape);
    EXPECT_FALSE(cc->pause->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(GameController::State(), GameState::Playing);

    Key(Key::Escape);
    Key(Key::Enter);  // the pause panel's main button: Resume
    EXPECT_FALSE(cc->pause->activeSelf());
    EXPECT_EQ(GameController::State(), GameState::Playing);

    // A repeated Escape in the frame before the pause takes effect does not pause twice.
    Input::PressKey(Key::Escape);
    Frame();
    Input::PressKey(Key::Escape);
    Frame(2);
    EXPECT_EQ(GameController::State(), GameState::Pause);
    Key(Key::Escape);
    EXPECT_EQ(GameController::State(), GameState::Playing) << "the resume goes back to play";
}

TEST_F(ScreensTest, ThePausePanelsButtonsResumeAndRestartWithTimeBackToOne) {
    Start();
    TapButton("Canvas/Menu/Card/Play");
    TapButton("Canvas/Hud/PauseButton");
    EXPECT_TRUE(cc->pause->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(GameController::State(), GameState::Pause);
    // The panel's buttons take the taps: a tap beside them leaves the game paused.
    Tap({270, 900});
    EXPECT_TRUE(cc->pause->activeSelf());
    TapButton("Canvas/Pause/Card/Resume");
    EXPECT_FALSE(cc->pause->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(GameController::State(), GameState::Playing);

    TapButton("Canvas/Hud/PauseButton");
    ASSERT_EQ(Time::timeScale(), 0.0f);
    const Ref<CanvasController> old = cc;
    TapButton("Canvas/Pause/Card/Replay");
    ASSERT_TRUE(Within(1, [&] { return !old; })) << "the level starts again";
    EXPECT_EQ(Time::timeScale(), 1.0f);
    Frame();
    EXPECT_EQ(GameController::Level, 1);
    EXPECT_EQ(GameController::State(), GameState::Playing);
}

TEST_F(ScreensTest, LevelOneThroughTapsShowsTheCompletedPanelUntilNext) {
    Start();
    TapButton("Canvas/Menu/Card/Play");
    PlayLevelOne();
    SceneObject* panel = cc->levelCompleted.Get();
    ASSERT_TRUE(Within(0.5f + 0.2f, [&] { return panel->activeSelf(); })) << "within half a second of the last parking";
    EXPECT_FALSE(cc->hud->activeSelf());
    auto* lc = panel->GetComponent<LevelCompleted>();
    EXPECT_EQ(lc->level->txt->text, "LEVEL 1");
    EXPECT_EQ(lc->leaderBoard.Get(), nullptr) << "no characters to rank";
    EXPECT_EQ(lc->rating->movesTxt->text, "2 MOVES · FEWEST 2");
    EXPECT_EQ(lc->rating->shownStars(), 3);
    EXPECT_TRUE(World::Get().FindObjectsOfType<Coin>().empty()) << "the flying coins are gone before the dim";
    EXPECT_GT(lc->confetti->liveCount(), 0u);
    EXPECT_EQ(I(Data::Level), 2);
    EXPECT_EQ(Str(Data::Stars), "3");
    const Ref<CanvasController> old = cc;
    Frame(600);
    EXPECT_TRUE(old) << "the panel stays up until Next";
    EXPECT_EQ(lc->confetti->liveCount(), 0u) << "the celebration is short";
    TapButton("Canvas/LevelCompleted/Card/Next");
    ASSERT_TRUE(Within(0.1f, [&] { return !old; }));
    Frame();
    Wire();
    EXPECT_EQ(GameController::Level, 2);
    // The start menu greets a run once: the next level opens straight in play.
    EXPECT_FALSE(cc->menu->activeSelf()) << "the next level opens in play";
    EXPECT_TRUE(cc->hud->activeSelf());
    EXPECT_EQ(GameController::State(), GameState::Playing);
}

// The level bar's dot stands at the share of cars parked: level 1 has two, so one parked puts
// it half way, after an easing.
TEST_F(ScreensTest, TheLevelBarsDotFollowsTheCarsParked) {
    Start();
    TapButton("Canvas/Menu/Card/Play");
    auto* progress = Named("Canvas/Hud/LevelBar")->GetComponent<LevelProgress>();
    ASSERT_NE(progress, nullptr);
    EXPECT_FLOAT_EQ(progress->shown(), 0);
    TapCar(1);
    TapCell(2, 3);
    UntilIdle();
    EXPECT_FLOAT_EQ(LevelProgress::Share(), 0.5f);
    Frame(60);
    EXPECT_NEAR(progress->shown(), 0.5f, 0.02f);
    float dotX = -1000;
    for (Transform* c : progress->transform()->children())
        if (const Stage* st = c->gameObject()->GetComponent<Stage>(); st && !st->levelTxt) dotX = c->localPosition().x;
    EXPECT_NEAR(dotX, (progress->from + progress->to) * 0.5f, 2.0f) << "half way between the two levels";
}

// The first hint of a level is free and shows the planned car pulsing with its path; the next
// costs a coin, and with no coin the button greys out.
TEST_F(ScreensTest, TheHintIsFreeOnceThenCostsACoin) {
    Start(25);
    TapButton("Canvas/Menu/Card/Play");
    auto* hint = Named("Canvas/Hud/HintButton")->GetComponent<HintButton>();
    ASSERT_NE(hint, nullptr);
    GameController::Coin = 1;
    EXPECT_EQ(hint->priceTxt->text, "FREE");
    TapButton("Canvas/Hud/HintButton");
    ASSERT_NE(hint->shownCar(), nullptr);
    EXPECT_EQ(GameController::Coin, 1) << "the first one is free";
    EXPECT_EQ(hint->priceTxt->text, "1 COIN");
    const Ref<SceneObject> path = hint->shownPath();
    ASSERT_TRUE(path) << "its path is drawn";
    EXPECT_NE(path->GetComponent<LineRenderer>(), nullptr);
    EXPECT_EQ(hint->shownCar()->moveLine.Get(), nullptr) << "the car keeps no line of an order";
    EXPECT_EQ(cc->turnCount, A::LS()->currentLevel->turnC) << "a hint gives no order";

    TapButton("Canvas/Hud/HintButton");
    EXPECT_EQ(GameController::Coin, 0);
    EXPECT_EQ(I(Data::Coin), 0);
    EXPECT_FALSE(hint->button->interactable) << "no coin left to pay";
    TapButton("Canvas/Hud/HintButton");
    EXPECT_EQ(GameController::Coin, 0);

    // It shows for a while, then the car stops pulsing and its line goes.
    Frame(int(hint->showSeconds * 60) + 2);
    EXPECT_EQ(hint->shownCar(), nullptr);
    EXPECT_FALSE(path);
}

// Taps reach the lot through the start menu, so a level can end under it: its result shows
// above the menu and takes the taps and the Enter key.
TEST_F(ScreensTest, ALevelEndedUnderTheMenuShowsItsResultAboveIt) {
    Start();
    PlayLevelOne();
    ASSERT_TRUE(Within(3, [&] { return cc->levelCompleted->activeSelf(); }));
    EXPECT_TRUE(cc->menu->activeSelf());
    EXPECT_GT(cc->levelCompleted->transform()->GetSiblingIndex(), cc->menu->transform()->GetSiblingIndex());
    const Ref<CanvasController> old = cc;
    Key(Key::Enter);  // the panel's Next, not the menu's Play
    ASSERT_TRUE(Within(0.1f, [&] { return !old; }));
    Frame();
    Wire();
    EXPECT_EQ(GameController::Level, 2);
}

TEST_F(ScreensTest, OutOfMovesTheGameOverPanelWaitsForTryAgain) {
    Start();
    TapButton("Canvas/Menu/Card/Play");
    cc->turnCount = 0;
    SceneObject* panel = cc->gameOverUnCompleted.Get();
    ASSERT_TRUE(Within(2, [&] { return panel->activeSelf(); }));
    EXPECT_FALSE(cc->hud->activeSelf());
    auto* go = panel->GetComponent<GameOver>();
    EXPECT_EQ(go->level->txt->text, "LEVEL 1");
    EXPECT_EQ(go->score.Get(), nullptr) << "the game keeps no score";
    EXPECT_EQ(go->best.Get(), nullptr);
    EXPECT_EQ(go->leaderBoard.Get(), nullptr);
    const Ref<CanvasController> old = cc;
    Frame(300);
    EXPECT_TRUE(old) << "no restart until the player asks";
    TapButton("Canvas/GameOverUnCompleted/Card/TryAgain");
    ASSERT_TRUE(Within(0.1f, [&] { return !old; }));
    Frame();
    Wire();
    EXPECT_EQ(GameController::Level, 1) << "the same level again";
    EXPECT_FALSE(cc->menu->activeSelf()) << "a retry opens in play";
    EXPECT_TRUE(cc->hud->activeSelf());
    EXPECT_EQ(GameController::State(), GameState::Playing);
    // The first tap plays: it selects a car, as after Play.
    for (int i = 0; i < 60 && !A::LS()->isCarSet; ++i) Frame();
    TapCar(0);
    EXPECT_EQ(A::GC()->hoveringCar.Get(), A::LS()->cars[0].Get());
}

// Every text of the screens reads at 540 × 960 (at least 16 pixels high), and every card,
// button and label lies on the screen of an upright phone, a tall one and a tablet.
TEST_F(ScreensTest, TheScreensFitAndReadOnUprightScreens) {
    for (Vector2 size : {Vector2(540, 960), Vector2(1080, 1920), Vector2(1080, 2340), Vector2(1536, 2048)}) {
        SCOPED_TRACE(std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)));
        Screen::SetSize(int(size.x), int(size.y));
        Start();
        Ui::LayoutNow();
        const Canvas* canvas = cc->GetComponent<Canvas>();
        ASSERT_NE(canvas, nullptr);
        for (Graphic* g : cc->gameObject()->GetComponentsInChildren<Graphic>(true)) {
            if (g->transform()->IsChildOf(cc->handImageGo->transform())) continue;  // goes where it points
            const Rect r = RectTransform::Of(g->gameObject())->worldRect();
            const std::string what = g->gameObject()->name + " under " + g->transform()->parent()->gameObject()->name;
            EXPECT_GE(r.xMin(), -0.5f) << what;
            EXPECT_GE(r.yMin(), -0.5f) << what;
            EXPECT_LE(r.xMax(), size.x + 0.5f) << what;
            EXPECT_LE(r.yMax(), size.y + 0.5f) << what;
            if (const Text* t = dynamic_cast<Text*>(g); t && size.x == 540) {
                EXPECT_GE(float(t->fontSize) * canvas->scaleFactor(), 16.0f) << what;
            }
        }
        World::Get().Reset();
    }
}

}  // namespace
}  // namespace pl
