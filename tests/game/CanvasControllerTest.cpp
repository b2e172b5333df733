// The canvas controller: its first frame, the per-frame labels, the loss rule, the result
// routines and the restart of the scene, pause and resume, and Play.
#include "tests/game/CarTestFixture.h"

#include "Scripts/Other/Extentions/ExtensionTypeCast.h"
#include "engine/ui/InputField.h"

namespace pl {
namespace {

using namespace ExtensionTypeCast;

// Plays a small two-car level with three moves and checks how the canvas reacts to the counter, to
// results and to pausing. Each test starts with Play(kLot), then calls the canvas or controller
// directly or taps the board, and runs frames because waits, labels and the loss check advance
// with them. Results and replays load the scene again, which destroys the objects the fixture
// points to; Reloaded() waits for that and wires the fixture to the new ones.
constexpr const char* kLot = R"({
  "turnC": 3, "type": "I", "columns": 3, "rows": 4,
  "cars": [{"cell": 0}, {"cell": 9}],
  "spaces": [{"cell": 3, "side": "top", "car": 0}, {"cell": 11, "side": "top", "car": 1}]
})";

// Reads the move counter while the first frame runs, after every per-frame hook.
class CounterProbe : public Behaviour {
public:
    std::vector<int> seen;
    // Adds one entry per frame in which a canvas exists, so index 0 is the first frame and index 1
    // the second.
    void LateUpdate() override {
        if (CanvasController* c = World::Get().FindObjectOfType<CanvasController>()) seen.push_back(c->turnCount);
    }
};

struct CanvasControllerTest : ::testing::Test, test::PlayFixture {
    std::vector<GameState> events;
    // Declared after events, because the callback writes to that list and it has to exist first.
    // The destructor unsubscribes before the list is destroyed.
    uint64_t sub = GameController::OnGameStateChange.Subscribe([this](GameState s) { events.push_back(s); });
    ~CanvasControllerTest() override { GameController::OnGameStateChange.Unsubscribe(sub); }

    // The Ref turns empty when the old scene's spawner is destroyed, which is the sign of the
    // reload. One more frame lets the new scene start before Wire() looks up its objects. Returns
    // false, with nothing rewired, if the old spawner is still there after the given frames.
    bool Reloaded(const Ref<LevelSpawner>& old, int frames) {
        for (int i = 0; i < frames && old; ++i) Frame();
        if (old) return false;
        Frame();
        Wire();
        return true;
    }
};

TEST_F(CanvasControllerTest, TheFirstFrameShowsTheMenuHidesThePanelsAndSetsTheBudgetAtItsEnd) {
    ExtensionData::Set(Data::PlayerName, std::string("Ada"));
    scenePanels = true;
    CounterProbe* probe = nullptr;
    // The panels and the probe have to be requested before Play(), which builds the scene and runs
    // its first frame.
    extraBuild = [&] { probe = SceneObject::Create("Probe")->AddComponent<CounterProbe>(); };
    Play(kLot);
    ASSERT_GE(probe->seen.size(), 2u);
    // The value before the budget arrives must not be 0, since a counter at 0 with no car moving
    // ends the game.
    EXPECT_EQ(probe->seen[0], 1) << "1 while the first frame runs";
    EXPECT_EQ(probe->seen[1], 3) << "the level's budget from the end of the first frame";
    EXPECT_TRUE(cc->menu->activeSelf());
    EXPECT_TRUE(cc->hud->activeSelf()) << "the game controller's start-up runs after the canvas's";
    for (SceneObject* p : {cc->gameOverComplete.Get(), cc->gameOverUnCompleted.Get(), cc->newBest.Get(),
                           cc->levelCompleted.Get(), cc->pause.Get()})
        EXPECT_FALSE(p->activeSelf()) << p->name;
    ASSERT_TRUE(cc->playerNameInp);
    EXPECT_EQ(cc->playerNameInp->text(), "Ada");
    EXPECT_EQ(GameController::PlayerName, "Ada");
}

TEST_F(CanvasControllerTest, TheLabelsShowTheCoinsAndTheMovesLeftEveryFrame) {
    ExtensionData::Set(Data::Coin, 7);
    Play(kLot);
    EXPECT_EQ(coinTxt->text, "7");
    EXPECT_EQ(turnTxt->text, "3");
    GameController::Coin = 12;
    // The loss rule applies below zero too, so a car is marked as moving to keep the game going.
    // The label shows the number as it is, without stopping at 0.
    cc->turnCount = -2;
    CarAt(0)->movingState = CarMovingState::GoPath;  // holds off the loss
    Frame();
    EXPECT_EQ(coinTxt->text, "12");
    EXPECT_EQ(turnTxt->text, "-2");
}

TEST_F(CanvasControllerTest, MovesUsedUpWithNoCarMovingEndTheGameAndTheLevelIsPlayedAgain) {
    Play(kLot);
    cc->turnCount = 0;
    Frame();
    EXPECT_EQ(GameController::State(), GameState::GameOver);
    EXPECT_FALSE(B(Data::IsWin));
    EXPECT_EQ(I(Data::Level), 1) << "a lost level is not advanced";
    // Kept separately because Reloaded() points ls at the new spawner.
    const Ref<LevelSpawner> old = ls;
    ASSERT_TRUE(Reloaded(old, 120)) << "the scene restarts after the result";
    EXPECT_EQ(GameController::Level, 1);
    EXPECT_EQ(World::Get().activeScene(), "Main");
}

TEST_F(CanvasControllerTest, WhatHoldsOffTheLossWithTheCounterAtZero) {
    struct HoldCase {
        const char* what;
        CarMovingState state;
        bool canGo;
        bool holds;
    };
    // A car on a road, one entering a space and one with canGo set each hold off the loss, canGo
    // even when the state is Idle. GoOut doesn't count as moving.
    const HoldCase cases[] = {
        {"driving a road", CarMovingState::GoPath, false, true},
        {"driving into a space", CarMovingState::GoIn, false, true},
        {"on the final approach", CarMovingState::Idle, true, true},
        {"GoOut", CarMovingState::GoOut, false, false},
        {"standing", CarMovingState::Idle, false, false},
    };
    for (const HoldCase& c : cases) {
        SCOPED_TRACE(c.what);
        Play(kLot);
        Car* car = CarAt(0);
        // A disabled car runs no update that would change the state set here, yet
        // CheckIfCarMoving() still counts it.
        car->SetEnabled(false);  // its state stays as set
        car->movingState = c.state;
        car->canGo = c.canGo;
        cc->turnCount = 0;
        Frame();
        EXPECT_EQ(cc->CheckIfCarMoving(), c.holds);
        EXPECT_EQ(GameController::State() == GameState::Playing, c.holds);
    }
}

TEST_F(CanvasControllerTest, WithTheCounterAtZeroAnOrderIsRefusedAndTheGameEndsWhenTheCarsStand) {
    Play(kLot);
    // An order is a tap on a car and then on a cell, and its move is spent at once, not on
    // arrival. Three orders take the counter from 3 to 0 while cars are still driving, which keeps
    // the game in Playing.
    TapCar(0);
    TapCell(1, 1);
    TapCar(1);
    TapCell(1, 2);
    TapCar(0);
    TapCell(0, 1);
    ASSERT_EQ(cc->turnCount, 0);
    ASSERT_TRUE(AnyMoving());
    EXPECT_EQ(GameController::State(), GameState::Playing);
    // The fourth order finds no move left: the counter stays at 0 and doesn't become -1.
    TapCar(1);
    TapCell(2, 1);
    EXPECT_EQ(cc->turnCount, 0);
    Frame();
    EXPECT_EQ(turnTxt->text, "0") << "the budget is a limit";
    // The loss is checked per frame, so one more frame is needed once the cars stand.
    UntilIdle();
    Frame();
    EXPECT_EQ(GameController::State(), GameState::GameOver);
}

TEST_F(CanvasControllerTest, ResultsHideTheHudShowTheirPanelAndRestartTheScene) {
    struct ResultCase {
        const char* what;
        std::function<void(CanvasController*)> call;
        std::function<SceneObject*(CanvasController*)> panel;
    };
    const LeaderBoardDatas none;
    // Each case builds a new scene, so call and panel take the canvas as an argument and don't
    // hold on to one from an earlier case.
    const ResultCase cases[] = {
        {"game over, out of moves", [&](CanvasController* c) { c->GameOver(0.5f, 0, 0, 1, none, false); },
         [](CanvasController* c) { return c->gameOverUnCompleted.Get(); }},
        {"game over, complete", [&](CanvasController* c) { c->GameOver(0.5f, 0, 0, 1, none, true); },
         [](CanvasController* c) { return c->gameOverComplete.Get(); }},
        {"new best", [&](CanvasController* c) { c->NewBest(0.5f, 3, 1, none); },
         [](CanvasController* c) { return c->newBest.Get(); }},
        {"level completed", [&](CanvasController* c) { c->LevelCompleted(0.5f, 1, none); },
         [](CanvasController* c) { return c->levelCompleted.Get(); }},
    };
    for (const ResultCase& c : cases) {
        SCOPED_TRACE(c.what);
        scenePanels = true;
        Play(kLot);
        c.call(cc);
        // The wait of 0.5 s is 30 frames: at 27 nothing has changed, at 32 the panel is up.
        Frame(27);
        EXPECT_TRUE(cc->hud->activeSelf()) << "nothing before the wait is over";
        Frame(5);
        EXPECT_FALSE(cc->hud->activeSelf());
        EXPECT_TRUE(c.panel(cc)->activeSelf());
        const Ref<LevelSpawner> old = ls;
        // Two frames of the panel's wait have already passed. With a wait of 1 s this runs 55
        // more, 57 of 60, so the old scene must still be there and the reload follows within 20.
        Frame(int(cc->resultReplayTime * 60) - 5);
        EXPECT_TRUE(old) << "the panel stays up for its wait";
        EXPECT_TRUE(Reloaded(old, 20));
    }
}

TEST_F(CanvasControllerTest, WithoutItsPanelAResultLeavesTheHudUpAndStillRestarts) {
    Play(kLot);
    // This scene has no result panel, and the HUD is hidden only when a panel takes its place. The
    // restart doesn't depend on the panel.
    cc->LevelCompleted(0, 1, {});
    Frame(2);
    EXPECT_TRUE(cc->hud->activeSelf());
    EXPECT_TRUE(Reloaded(ls, 90));
}

TEST_F(CanvasControllerTest, PauseStopsTimeATapResumesAndReplayRestoresTheTimeScale) {
    Play(kLot);
    cc->Pause(0);
    // Pause only starts a routine, so its effects show after a frame. tmpGs holds the state that
    // resuming goes back to.
    Frame();
    EXPECT_TRUE(cc->pause->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(GameController::State(), GameState::Pause);
    EXPECT_EQ(cc->tmpGs, GameState::Playing);
    TapCell(1, 1);  // a tap anywhere
    Frame();
    EXPECT_FALSE(cc->pause->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(GameController::State(), GameState::Playing);

    cc->Pause(0);
    Frame();
    ASSERT_EQ(Time::timeScale(), 0.0f);
    // Called with time stopped: the reload must still come, and the scale must return to 1 or the
    // new scene would stand still.
    A::Replay(0);
    const Ref<LevelSpawner> old = ls;
    EXPECT_TRUE(Reloaded(old, 5));
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

// The pause button and Esc in one frame start two pause routines: one resume still brings
// the playing game back.
TEST_F(CanvasControllerTest, TwoPausesInOneFrameResumeToThePlayingGame) {
    Play(kLot);
    cc->Pause(0);
    cc->Pause(0);
    Frame();
    EXPECT_EQ(GameController::State(), GameState::Pause);
    // The second routine finds the game already paused. If it stored that state, tmpGs would be
    // Pause and resuming would lead back into the pause.
    EXPECT_EQ(cc->tmpGs, GameState::Playing);
    cc->Resume(0);
    Frame();
    EXPECT_EQ(GameController::State(), GameState::Playing);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

// Once a level is won or lost its panel leads on: the pause button does nothing (a pause
// there used to let "Restart level" start the next level and report it failed).
TEST_F(CanvasControllerTest, ThePauseButtonDoesNothingOnceTheLevelIsWonOrLost) {
    struct EndCase {
        const char* what;
        GameState end;
    };
    for (const EndCase& c : {EndCase{"won", GameState::LevelCompleted}, EndCase{"lost", GameState::GameOver}}) {
        SCOPED_TRACE(c.what);
        Play(kLot);
        // Five seconds are far longer than the single frame run below, so neither the result panel
        // nor the reload can interfere.
        gc->levelCompletedWaitTime = gc->gameOverWaitTime = 5;  // the HUD, pause button too, stays meanwhile
        if (c.end == GameState::LevelCompleted) gc->LevelCompleted();
        else gc->GameOver(false);
        ASSERT_EQ(GameController::State(), c.end);
        cc->Pause(0);  // what the pause button and Esc ask for
        Frame();
        EXPECT_FALSE(cc->pause->activeSelf());
        EXPECT_EQ(Time::timeScale(), 1.0f);
        EXPECT_EQ(GameController::State(), c.end);
    }
}

// While paused the board takes no taps: a tap on a car selects nothing (no ring) and a tap on a
// cell orders nothing (the move label keeps its count, the car stands).
TEST_F(CanvasControllerTest, TapsOnTheBoardWhilePausedSelectNothingAndSpendNoMove) {
    Play(kLot);
    gc->isPauseButton = true;  // only the resume button resumes: the taps reach the board
    Car* car = CarAt(0);
    const Vector3 at = car->tf()->position();
    cc->Pause(0);
    Frame();
    ASSERT_EQ(GameController::State(), GameState::Pause);
    TapCar(0);
    EXPECT_FALSE(car->chooseCircle->activeSelf());
    EXPECT_FALSE(gc->hoveringCar);
    TapCell(1, 1);
    // Time stood still during the pause, so an order wrongly taken then would show only now. Half
    // a second of play gives the car time to leave its place if it had one.
    cc->Resume(0);
    Frame(30);
    EXPECT_EQ(GameController::State(), GameState::Playing);
    EXPECT_EQ(turnTxt->text, "3");
    EXPECT_EQ(car->movingState, CarMovingState::Idle);
    EXPECT_EQ(car->tf()->position(), at);
    EXPECT_FALSE(gc->hoveringCar);
}

TEST_F(CanvasControllerTest, PlayStoresTheNameFromTheInputAndStartsTheRun) {
    Play(kLot);
    cc->playerNameInp->SetText("Grace");
    // Starting the scene has already raised events; clearing them leaves only what Play() raises.
    // That is Playing once, even though the game is in that state already.
    events.clear();
    cc->Play();
    EXPECT_EQ(GameController::PlayerName, "Grace");
    EXPECT_EQ(Str(Data::PlayerName), "Grace");
    EXPECT_EQ(events, std::vector<GameState>{GameState::Playing});
    EXPECT_FALSE(cc->menu->activeSelf());
    EXPECT_TRUE(cc->hud->activeSelf());
}

}  // namespace
}  // namespace pl
