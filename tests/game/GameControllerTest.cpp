// The game controller: start-up, the per-frame order, the two ends of a level, the quit rule,
// the state event and VarTimeSet.
#include <gtest/gtest.h>

#include "Scripts/Other/Extentions/ExtensionTypeCast.h"
#include "Scripts/Other/Rnd.h"
#include "content/Content.h"
#include "engine/input/Input.h"
#include "tests/game/GameTestSupport.h"

namespace pl {
namespace {

using namespace ExtensionTypeCast;

// Runs the game controller with its canvas and checks four results: the state, the raised events,
// the stored values and the panels the canvas was asked to show. Values go into the store before
// the first frame, because start-up copies them into static per-run values. A test then calls one
// of the controller's methods or runs frames, and reads the outcome. Static values and the store
// can outlast a world reset, so tests that loop over cases set them again.
struct GameControllerTest : ::testing::Test, test::GameFixture {
    std::vector<GameState> events;
    uint64_t sub = GameController::OnGameStateChange.Subscribe([this](GameState s) { events.push_back(s); });
    // The event is static and outlives the fixture, so the callback holding this pointer must be
    // removed.
    ~GameControllerTest() override { GameController::OnGameStateChange.Unsubscribe(sub); }

    // Start-up done and the level playing, with the given per-run values.
    test::Spine Playing(float score = 0, int level = 1) {
        ExtensionData::Set(Data::Score, score);
        ExtensionData::Set(Data::Level, level);
        test::Spine s;
        Frame();
        EXPECT_EQ(GameController::State(), GameState::Playing);
        // Start-up itself raises Starting and Playing; clearing them leaves just the events the
        // test causes.
        events.clear();
        return s;
    }
};

TEST_F(GameControllerTest, FirstStartOnAnEmptyStore) {
    content::RegisterAll();
    World::Get().LoadScene("Main");
    Frame();
    EXPECT_EQ(GameController::State(), GameState::Playing);
    EXPECT_EQ(events, (std::vector<GameState>{GameState::Starting, GameState::Playing}));
    EXPECT_EQ(GameController::Level, 1);
    EXPECT_EQ(GameController::Score, 0.0f);
    EXPECT_EQ(GameController::Coin, 0);
    EXPECT_TRUE(GameController::IsVibration);
    EXPECT_EQ(GameController::Kills, 0);
    EXPECT_EQ(GameController::Life, 1);
    EXPECT_EQ(GameController::GameTime, 120.0f);
    EXPECT_EQ(Time::targetFrameRate(), 60);

    CanvasController* cc = World::Get().FindObjectOfType<CanvasController>();
    ASSERT_NE(cc, nullptr);
    EXPECT_EQ(cc->hudValues.level, 1) << "the level bar shows level 1";
    EXPECT_EQ(cc->hudValues.stage, 1);
    EXPECT_EQ(cc->hudValues.life, 1);
    EXPECT_TRUE(cc->hud->activeSelf());
    EXPECT_TRUE(cc->menu->activeSelf()) << "the canvas runs first: menu and HUD are both up";
    // The move counter takes the level's budget at the end of the first frame.
    LevelSpawner* ls = World::Get().FindObjectOfType<LevelSpawner>();
    ASSERT_TRUE(ls && ls->currentLevel);
    // Compared with the spawned level's own budget, so a change to the level data does not break
    // the test.
    EXPECT_EQ(cc->turnCount, ls->currentLevel->turnC);
    EXPECT_EQ(World::Get().FindObjectsOfType<GameController>().size(), 1u);
}

TEST_F(GameControllerTest, StartUpCopiesTheStoreIntoThePerRunValues) {
    ExtensionData::Set(Data::Level, 7);
    ExtensionData::Set(Data::Score, 3.5f);
    ExtensionData::Set(Data::Best, 9.0f);
    ExtensionData::Set(Data::Coin, 12);
    ExtensionData::Set(Data::Diamond, 4);
    ExtensionData::Set(Data::IsVibration, false);
    ExtensionData::Set(Data::PlayerSkinIdx, 2);
    ExtensionData::Set(Data::IsSlower, true);
    // A leftover from an earlier run. Kills is not taken from the store, so start-up has to zero
    // it.
    GameController::Kills = 5;
    test::Spine s;
    // Must be set before the first frame, which copies it into the static GameTime.
    s.gc->gameTime = 30;
    Frame();
    EXPECT_EQ(GameController::Level, 7);
    EXPECT_EQ(GameController::Score, 3.5f);
    EXPECT_EQ(GameController::Coin, 12);
    EXPECT_EQ(GameController::Diamond, 4);
    EXPECT_FALSE(GameController::IsVibration);
    EXPECT_EQ(GameController::PlayerSkinIdx, 2);
    EXPECT_TRUE(GameController::IsSlower);
    EXPECT_EQ(GameController::Kills, 0);
    EXPECT_EQ(GameController::GameTime, 30.0f);
    EXPECT_EQ(s.cc->hudValues.best, 9.0f);
    EXPECT_EQ(s.cc->hudValues.coin, 12);
    EXPECT_EQ(s.cc->hudValues.level, 7);
    EXPECT_EQ(GameController::Best(), 9.0f);
}

TEST_F(GameControllerTest, GameOverAgainstTheBest) {
    struct Case {
        float score, best;
        bool isNewBest;
        const char* panel;
        float bestShown, bestStored;
    };
    const Case cases[] = {
        {5, 5, true, "GameOver", 5, 5},   // equal: no new best, the old best is shown
        {3, 5, true, "GameOver", 5, 5},
        {7, 5, true, "NewBest", 0, 7},    // above: stored, and the new-best panel only
        {7, 5, false, "GameOver", 7, 7},  // above without the new-best panel: the new best shown
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.score) + " vs " + std::to_string(c.best));
        World::Get().Reset();
        // IsWin reads true until a loss writes false. Without clearing the store, the false from
        // one case would satisfy the check in the next even if nothing were written.
        Prefs::DeleteAll();
        ExtensionData::Set(Data::Best, c.best);
        test::Spine s = Playing(c.score, 4);
        s.gc->isNewBest = c.isNewBest;
        s.gc->gameOverWaitTime = 1.5f;
        s.gc->GameOver(false);

        EXPECT_EQ(GameController::State(), GameState::GameOver);
        EXPECT_EQ(events, std::vector<GameState>{GameState::GameOver});
        ASSERT_EQ(s.cc->calls.size(), 1u);
        const auto& call = s.cc->calls[0];
        EXPECT_EQ(call.kind, c.panel);
        EXPECT_EQ(call.time, 1.5f);
        EXPECT_EQ(call.score, c.score);
        EXPECT_EQ(call.level, 4);
        // Only this panel is given a best score, so the 0 in the new-best row is a filler that is
        // not compared. In the last row the panel shows 7 and not 5, so the best is updated before
        // the panel is asked for.
        if (call.kind == "GameOver") {
            EXPECT_EQ(call.best, c.bestShown);
            EXPECT_FALSE(call.isComplete);
        }
        EXPECT_EQ(F(Data::Best), c.bestStored);
        EXPECT_FALSE(B(Data::IsWin));
        // The default of -1 tells a stored zero from a missing value.
        EXPECT_EQ(Prefs::GetFloat("Score", -1), 0.0f);
        EXPECT_EQ(I(Data::Level), 4) << "a lost level is played again";
        EXPECT_EQ(GameController::Level, 4);
    }
}

TEST_F(GameControllerTest, GameOverActsOnlyWhilePlaying) {
    ExtensionData::Set(Data::Best, 100.0f);
    test::Spine s = Playing(2, 3);
    // The pause takes effect in the frame that follows, even with a wait of 0.
    s.cc->Pause(0);
    Frame();
    ASSERT_EQ(GameController::State(), GameState::Pause);
    events.clear();
    s.gc->GameOver(false);
    EXPECT_EQ(GameController::State(), GameState::Pause);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(s.cc->calls.empty());
    EXPECT_TRUE(B(Data::IsWin)) << "nothing written";
    EXPECT_EQ(F(Data::Score), 2.0f);

    // Once over, a second trigger does nothing either.
    GameController::SetState(GameState::Playing);
    // The first call leaves Playing, so the second finds the state already changed. The differing
    // flags show which of the two reached the canvas.
    s.gc->GameOver(true);
    s.gc->GameOver(false);
    ASSERT_EQ(s.cc->calls.size(), 1u);
    EXPECT_EQ(s.cc->calls[0].kind, "GameOver");
    EXPECT_TRUE(s.cc->calls[0].isComplete);
}

TEST_F(GameControllerTest, TheLossRuleOfTheCanvasEndsTheGameOnce) {
    test::Spine s = Playing();
    // Running out of turns is the canvas's own loss condition. It stays true over the three
    // frames, yet one panel call is expected.
    s.cc->turnCount = 0;
    Frame(3);
    EXPECT_EQ(GameController::State(), GameState::GameOver);
    EXPECT_EQ(s.cc->calls.size(), 1u);
}

TEST_F(GameControllerTest, LevelCompletedWritesTheNextLevel) {
    test::Spine s = Playing(6.5f, 4);
    s.gc->levelCompletedWaitTime = 2;
    s.gc->LevelCompleted();
    EXPECT_EQ(GameController::State(), GameState::LevelCompleted);
    EXPECT_EQ(events, std::vector<GameState>{GameState::LevelCompleted});
    EXPECT_TRUE(B(Data::IsWin));
    EXPECT_EQ(F(Data::Score), 6.5f);
    // The store moves on to 5 while the static level stays at 4, which lets the panel still name
    // the level just finished.
    EXPECT_EQ(I(Data::Level), 5);
    EXPECT_EQ(GameController::Level, 4) << "the working level changes only at the next start-up";
    ASSERT_EQ(s.cc->calls.size(), 1u);
    EXPECT_EQ(s.cc->calls[0].kind, "LevelCompleted");
    EXPECT_EQ(s.cc->calls[0].time, 2.0f);
    EXPECT_EQ(s.cc->calls[0].level, 4);

    // Not guarded: after a game over it still switches and writes.
    World::Get().Reset();
    test::Spine t = Playing(1, 8);
    t.gc->GameOver(false);
    // Leaves the level at 8 with the state at GameOver; the call after it still stores 8 + 1 = 9.
    t.gc->LevelCompleted();
    EXPECT_EQ(GameController::State(), GameState::LevelCompleted);
    EXPECT_EQ(I(Data::Level), 9);
}

// A seed whose first draws of RngIn(8, 24) satisfy `want`.
template <class F>
uint32_t SeedWhere(F want) {
    // Tries each seed on its first draw. That draw is used up when the seed is returned, so the
    // caller has to seed again to replay it.
    for (uint32_t seed = 1; seed < 100000; ++seed) {
        Rnd::Seed(seed);
        if (want(Rnd::RngIn(8, 24))) return seed;
    }
    // A fatal assertion cannot be used in a function that returns a value, so the failure is
    // recorded and 0 returned.
    ADD_FAILURE() << "no seed found";
    return 0;
}

// The template index LevelCompleted stores for the level just completed, from a seed.
int DrawnIndex(int level, uint32_t seed) {
    test::Spine s;
    // Set directly after the spine exists, and no frame follows, so start-up does not replace it
    // with the stored level.
    GameController::Level = level;
    // Seeding comes last before the call, so random draws made while building the spine cannot
    // shift the sequence.
    Rnd::Seed(seed);
    s.gc->LevelCompleted();
    World::Get().Reset();
    // Read from the store, which survives the reset. The index also stays there for the next call,
    // where an equal first draw is drawn again.
    return I(Data::LvlRndIdx);
}

TEST_F(GameControllerTest, TheRandomTemplateDraws) {
    // 0 lies outside 8 to 24, so no draw can equal it and the repeat rule stays out of the way. It
    // is set again before later cases because each call stores its own result.
    ExtensionData::Set(Data::LvlRndIdx, 0);
    // Level 30: a first 24 stands, anything else is drawn again from 8 to 22.
    EXPECT_EQ(DrawnIndex(30, SeedWhere([](int r) { return r == 24; })), 24);
    const uint32_t s23 = SeedWhere([](int r) { return r == 23; });
    // Replays the expected draws: the first gives 23 and is thrown away, the second uses the
    // narrower range. The ranges and their order must match those in LevelCompleted, or the
    // sequences part.
    Rnd::Seed(s23);
    Rnd::RngIn(8, 24);
    const int redraw = Rnd::RngIn(8, 22);
    ExtensionData::Set(Data::LvlRndIdx, 0);
    EXPECT_EQ(DrawnIndex(30, s23), redraw);
    // Level 31: the first draw stands.
    ExtensionData::Set(Data::LvlRndIdx, 0);
    EXPECT_EQ(DrawnIndex(31, s23), 23);
    // A first draw equal to the stored index is drawn once more (and may repeat).
    ExtensionData::Set(Data::LvlRndIdx, 23);
    // Here the stored index equals the first draw, so the expected value is the second draw over
    // the full range.
    Rnd::Seed(s23);
    Rnd::RngIn(8, 24);
    const int second = Rnd::RngIn(8, 24);
    EXPECT_EQ(DrawnIndex(31, s23), second);

    // Over many seeds: always 8..24; never 23 up to level 30; 23 and 24 both occur after it.
    bool saw23 = false, saw24 = false;
    // The stored index is not cleared between calls, so repeats occur here too. With 17 possible
    // values and 300 seeds, an even spread gives each about 18 hits, enough to expect both 23 and
    // 24.
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        const int low = DrawnIndex(30, seed);
        EXPECT_TRUE(low >= 8 && low <= 24 && low != 23) << low;
        const int high = DrawnIndex(31, seed);
        EXPECT_TRUE(high >= 8 && high <= 24) << high;
        saw23 |= high == 23;
        saw24 |= high == 24;
    }
    EXPECT_TRUE(saw23 && saw24);
}

TEST_F(GameControllerTest, QuittingMidLevelStoresAScoreOfZero) {
    Playing(8, 2);
    // A paused game has a time scale of 0, and quitting has to bring it back to 1.
    Time::SetTimeScale(0);
    World::Get().Quit();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Prefs::GetFloat("Score", -1), 0.0f);
    EXPECT_EQ(I(Data::Level), 2);
}

TEST_F(GameControllerTest, ATapStartsOrResumesUnlessAButtonMustDoIt) {
    struct Case {
        GameState from;
        bool button;
        GameState expected;
    };
    const Case cases[] = {
        {GameState::Starting, false, GameState::Playing},
        {GameState::Starting, true, GameState::Starting},
        {GameState::Pause, false, GameState::Playing},
        {GameState::Pause, true, GameState::Pause},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ToString(c.from)) + (c.button ? " with button" : ""));
        World::Get().Reset();
        test::Spine s = Playing();
        // Both flags take the same value, so one table serves the starting and the paused cases.
        s.gc->isStartButton = s.gc->isPauseButton = c.button;
        if (c.from == GameState::Pause) {
            s.cc->Pause(0);
            Frame();
        } else {
            // Start-up has already gone on to Playing, so the starting state, the menu and the HUD
            // are put back by hand.
            GameController::SetState(GameState::Starting);
            s.cc->menu->SetActive(true);
            s.cc->hud->SetActive(false);
        }
        ASSERT_EQ(GameController::State(), c.from);
        // Press and release fall in separate frames, so the controller sees both edges of the tap.
        Input::SetPointer(true, {10, 10});
        Frame();
        Input::SetPointer(false, {10, 10});
        Frame();
        EXPECT_EQ(GameController::State(), c.expected);
        if (c.from == GameState::Starting && !c.button) {
            EXPECT_TRUE(s.cc->hud->activeSelf());
            EXPECT_FALSE(s.cc->menu->activeSelf());
        }
        if (c.from == GameState::Pause) {
            // Where a button is required the tap leaves the pause in place, so time must still
            // stand at 0.
            EXPECT_EQ(Time::timeScale(), c.button ? 0.0f : 1.0f);
        }
    }
}

TEST_F(GameControllerTest, TheStateEventFiresOnEveryWrite) {
    GameController::SetState(GameState::Playing);
    GameController::SetState(GameState::Playing);
    EXPECT_EQ(events, (std::vector<GameState>{GameState::Playing, GameState::Playing}));
    EXPECT_TRUE(MB::IsPlaying());
    EXPECT_EQ(World::Get().FindObjectOfType<GameController>(), nullptr) << "queries create nothing";
}

TEST_F(GameControllerTest, SubscribersMayChangeWhileTheEventRuns) {
    GameStateEvent ev;
    std::vector<std::string> seen;
    uint64_t second = 0;
    // The callback captures the variable by reference and reads it during Raise, when Subscribe
    // has already returned and filled it in.
    uint64_t first = ev.Subscribe([&](GameState) {
        seen.push_back("first");
        ev.Unsubscribe(first);
        second = ev.Subscribe([&](GameState) { seen.push_back("second"); });
    });
    ev.Subscribe([&](GameState) { seen.push_back("third"); });
    ev.Raise(GameState::Pause);
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "third"})) << "the running raise keeps its list";
    seen.clear();
    // The first callback is gone and the one added during the last raise now takes part, placed at
    // the end of the list.
    ev.Raise(GameState::Pause);
    EXPECT_EQ(seen, (std::vector<std::string>{"third", "second"}));
    ev.Unsubscribe(second);
    // Ids that match no subscriber are ignored, so the third callback is the one left in the
    // count.
    ev.Unsubscribe(0);
    ev.Unsubscribe(12345);
    EXPECT_EQ(ev.count(), 1u);
}

// A behaviour with a time-stamped field, registered by name.
struct Stamped : Behaviour {
    VarTime<float> speed{1.0f, 0.0f};
};
// The comma expression runs the field registration during static initialisation, before any test
// looks up "speed" by name.
const bool kStampedFields = (PL_FIELD(Stamped, speed), true);

TEST_F(GameControllerTest, VarTimeSetSetsAfterItsTimeUnlessStampedAgain) {
    ASSERT_TRUE(kStampedFields);
    test::Spine s = Playing();
    Stamped* obj = SceneObject::Create("Stamped")->AddComponent<Stamped>();
    s.gc->VarTimeSet(obj, "speed", 5.0f, 0.5f);
    EXPECT_EQ(obj->speed.value, 1.0f);
    EXPECT_EQ(obj->speed.time, Time::time()) << "re-stamped at once";
    // 20 frames are about 0.33 s, short of the 0.5 s delay; the 15 after them bring it to about
    // 0.58 s.
    Frame(20);
    EXPECT_EQ(obj->speed.value, 1.0f);
    Frame(15);
    EXPECT_EQ(obj->speed.value, 5.0f);

    // A second call re-stamps the field: the first one's change is dropped, the second stands.
    s.gc->VarTimeSet(obj, "speed", 7.0f, 0.5f);
    // The change to 7 is due at 0.5 s, but the field is stamped again at 0.33 s. At 0.58 s the
    // value is therefore still 5, and 20 frames later, about 0.58 s after the second call, it
    // becomes 9.
    Frame(20);
    VarTime<float>::Set(obj, "speed", 9.0f, 0.5f);
    Frame(15);
    EXPECT_EQ(obj->speed.value, 5.0f);
    Frame(20);
    EXPECT_EQ(obj->speed.value, 9.0f);

    // A wrong name or value type is rejected in the call itself, not when the delayed change falls
    // due.
    EXPECT_THROW(s.gc->VarTimeSet(obj, "nope", 1.0f, 0.1f), std::invalid_argument);
    EXPECT_THROW(s.gc->VarTimeSet(obj, "speed", 1, 0.1f), std::invalid_argument) << "an int is no float";
    s.gc->VarTimeSet(obj, "speed", 3.0f, 0.1f);
    // The change is still pending. The 20 frames pass its 0.1 s delay, so it falls due after the
    // owner is gone.
    SceneObject::Destroy(obj->gameObject());
    EXPECT_NO_THROW(Frame(20)) << "a destroyed owner is left alone";
}

}  // namespace
}  // namespace pl
