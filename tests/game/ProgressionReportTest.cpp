// What the publishing SDK hears of the game: level started, completed and failed, the
// once-per-installation level 0, and nothing while the SDK has not loaded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scripts/Main/ProgressionEventHandler.h"
#include "content/Content.h"
#include "engine/platform/PublishingSdk.h"
#include "tests/game/GameTestSupport.h"

namespace pl {
namespace {

using Reports = std::vector<std::pair<std::string, int64_t>>;

// The fixture gathers two records, the log lines and the publishing SDK's notifications. A test
// normally calls SdkReady, then Run, drives the game state, and compares Sent with the full list
// it expects. The SDK is reached through one shared Api(), so it is reset both before and after
// each test. SdkReady comes before Run wherever reports are expected, because a report made while
// the SDK is not loaded is dropped and not sent later.
struct ProgressionReportTest : ::testing::Test, test::GameFixture {
    std::vector<std::string> logLines;
    // The listener writes into logLines, so logLines is declared above it and is built first.
    int logListener = Log::AddListener([this](LogKind, const std::string& s) { logLines.push_back(s); });

    ProgressionReportTest() { PublishingSdk::Api().Reset(); }
    ~ProgressionReportTest() override {
        // The listener holds this fixture's address. Left registered, it would write into a
        // destroyed vector on the next log line.
        Log::RemoveListener(logListener);
        PublishingSdk::Api().Reset();
        Time::SetTimeScale(1);
    }

    // The SDK initialised and ready, as the start-up scene leaves it.
    static void SdkReady() {
        PublishingSdk::Api().Initialize(nullptr);
        // Loading takes frames. The loop stops at the first frame that finds the SDK loaded, and
        // the limit of 60 turns an SDK that never loads into a failed assertion instead of an
        // endless loop. The assertion leaves only this helper; the calling test runs on.
        for (int i = 0; i < 60 && !PublishingSdk::Api().IsLoaded(); ++i) Frame();
        ASSERT_TRUE(PublishingSdk::Api().IsLoaded());
    }
    // The reports come out in the order they were sent, so comparing with a literal list checks
    // order, count and levels at once.
    static Reports Sent() {
        Reports r;
        for (const auto& n : PublishingSdk::Api().notifications()) r.emplace_back(n.event, n.level);
        return r;
    }
    // "Main"'s controllers and the handler, through the controller's first frame.
    static test::Spine Run(int level) {
        // The level is stored before the controllers are created, and the handler is added before
        // the frame runs, so it is there to hear the run begin. When Run returns the game is
        // already Playing.
        ExtensionData::Set(Data::Level, level);
        test::Spine s;
        SceneObject::Create("ProgressionEventHandler")->AddComponent<ProgressionEventHandler>();
        Frame();
        return s;
    }
    // Counts whole lines only; a line that merely contains the text is not counted.
    int Count(const std::string& line) const { return int(std::count(logLines.begin(), logLines.end(), line)); }
};

TEST_F(ProgressionReportTest, AFreshInstallationSendsLevelZeroThenItsLevel) {
    SdkReady();
    Run(3);
    EXPECT_EQ(Sent(), (Reports{{"level_started", 0}, {"level_completed", 0}, {"level_started", 3}}));
    // The flag is what keeps the level 0 pair from being sent again on a later run.
    EXPECT_EQ(Prefs::GetInt("level_zero"), 1);
    EXPECT_EQ(GameController::State(), GameState::Playing);
}

TEST_F(ProgressionReportTest, LaterRunsSendOnlyTheirLevel) {
    // With the flag set beforehand the run counts as a later one, so only level 3 is expected.
    // Other tests set it for the same reason, to keep the level 0 pair out of their lists.
    Prefs::SetInt("level_zero", 1);
    SdkReady();
    Run(3);
    EXPECT_EQ(Sent(), (Reports{{"level_started", 3}}));
}

// Each attempt (one Starting) reports its start and then one outcome: the first end of the
// level. What writes the state again afterwards reports nothing.
TEST_F(ProgressionReportTest, EachAttemptReportsItsStartAndOneOutcome) {
    using S = GameState;
    struct Case {
        const char* what;
        std::vector<GameState> states;  // after Starting
        Reports sent;                   // after level_started
    };
    // In "won, the panel's replay", LevelCompleted sends level_completed 4 and the GameOver after
    // it adds nothing, so the attempt gives level_started 4 and level_completed 4. The first row
    // never ends the level and gives the start alone.
    const std::vector<Case> cases = {
        {"play, pause, settings", {S::Playing, S::Pause, S::Playing, S::Settings, S::Playing, S::Shifting}, {}},
        {"won", {S::Playing, S::LevelCompleted}, {{"level_completed", 4}}},
        {"lost", {S::Playing, S::GameOver}, {{"level_failed", 4}}},
        {"won, the panel's replay", {S::Playing, S::LevelCompleted, S::GameOver}, {{"level_completed", 4}}},
        {"lost, Try again", {S::Playing, S::GameOver, S::GameOver}, {{"level_failed", 4}}},
        {"won, settings opened and Done", {S::Playing, S::LevelCompleted, S::Settings, S::LevelCompleted},
         {{"level_completed", 4}}},
        {"lost, then a completion", {S::Playing, S::GameOver, S::LevelCompleted}, {{"level_failed", 4}}},
        {"paused, Restart level", {S::Playing, S::Pause, S::GameOver}, {{"level_failed", 4}}},
    };
    Prefs::SetInt("level_zero", 1);
    SdkReady();
    Run(4);
    for (const Case& c : cases) {
        // Notifications pile up across the cases, so each case looks only at what came after this
        // count. Run(4) leaves one entry and the first case adds one, so the second case starts at
        // 2 and compares entries 2 and 3.
        const size_t before = PublishingSdk::Api().notifications().size();
        GameController::SetState(S::Starting);  // a new attempt, as a replay's start-up begins one
        // No frame runs between these calls and the check, so the handler has to report from
        // within SetState.
        for (GameState s : c.states) GameController::SetState(s);
        const Reports all = Sent();
        Reports want = {{"level_started", 4}};
        want.insert(want.end(), c.sent.begin(), c.sent.end());
        EXPECT_EQ(Reports(all.begin() + long(before), all.end()), want) << c.what;
    }
}

TEST_F(ProgressionReportTest, APauseAndResumeReportNothing) {
    Prefs::SetInt("level_zero", 1);
    SdkReady();
    test::Spine s = Run(2);
    // Taken after Run, so the level_started of the run itself is left out of the comparison.
    const size_t before = PublishingSdk::Api().notifications().size();
    s.cc->Pause(0);
    Frame(3);
    // The two state checks prove that the pause and the resume took place. Without them an
    // unchanged count would also pass if the calls did nothing.
    ASSERT_EQ(GameController::State(), GameState::Pause);
    s.cc->Resume(0);
    Frame(3);
    ASSERT_EQ(GameController::State(), GameState::Playing);
    EXPECT_EQ(PublishingSdk::Api().notifications().size(), before);
}

TEST_F(ProgressionReportTest, TheEndsOfALevelAreReportedWithTheRunsLevelOnce) {
    Prefs::SetInt("level_zero", 1);
    SdkReady();
    Run(6);
    A::LevelCompleted();
    EXPECT_EQ(GameController::Level, 6) << "the run's level, not the stored next one";
    A::Replay(5);  // the level-completed panel restarting the scene
    // The list covers everything since the SDK was reset, so the replay may add neither a second
    // outcome nor another start.
    EXPECT_EQ(Sent(), (Reports{{"level_started", 6}, {"level_completed", 6}}));
}

TEST_F(ProgressionReportTest, AGameOverFollowedByReplayIsReportedOnce) {
    Prefs::SetInt("level_zero", 1);
    SdkReady();
    Run(2);
    A::GC()->GameOver(false);
    A::Replay(5);
    EXPECT_EQ(Sent(), (Reports{{"level_started", 2}, {"level_failed", 2}}));
}

// An outcome belongs to a start the SDK heard: a level that started before the SDK had loaded
// reports no outcome either.
TEST_F(ProgressionReportTest, NoOutcomeIsSentForAStartTheSdkDidNotHear) {
    Prefs::SetInt("level_zero", 1);
    // The order is turned round on purpose: the level starts while the SDK is not loaded, and its
    // start is dropped.
    Run(2);
    SdkReady();
    A::GC()->GameOver(false);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(ProgressionReportTest, NothingIsSentBeforeTheSdkHasLoadedAndLevelZeroWaitsForALaterRun) {
    Run(1);  // the SDK was never initialised
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Count("Quenly not ready"), 2) << "Starting and Playing, each dropped with the line";
    // The flag must stay unwritten when the level 0 pair could not be sent, or the later run below
    // would skip it.
    EXPECT_FALSE(Prefs::HasKey("level_zero"));

    World::Get().Reset();  // a later run, with a ready SDK
    SdkReady();
    Run(1);
    EXPECT_EQ(Sent(), (Reports{{"level_started", 0}, {"level_completed", 0}, {"level_started", 1}}));
}

TEST_F(ProgressionReportTest, ADestroyedHandlerStopsListening) {
    Prefs::SetInt("level_zero", 1);
    SdkReady();
    Run(2);
    for (ProgressionEventHandler* h : World::Get().FindObjectsOfType<ProgressionEventHandler>())
        SceneObject::Destroy(h->gameObject());
    // A frame passes so that the destruction is carried out before the state changes.
    Frame();
    const size_t before = PublishingSdk::Api().notifications().size();
    // Level 2's start was heard, so a handler still listening would answer this with level_failed.
    GameController::SetState(GameState::GameOver);
    EXPECT_EQ(PublishingSdk::Api().notifications().size(), before);
}

TEST_F(ProgressionReportTest, TwoRunsThroughTheStartupScene) {
    content::RegisterAll();
    // Each run resets the world and the SDK but leaves the stored preferences alone, so the second
    // call acts as a later run of the same installation. SdkReady is not used here: the start-up
    // scene has to bring up the SDK and reach "Main" within the 40 frames.
    auto runOnce = [&] {
        World::Get().Reset();
        PublishingSdk::Api().Reset();
        World::Get().LoadScene(content::FirstScene());
        for (int i = 0; i < 40; ++i) Frame();
        ASSERT_EQ(World::Get().activeScene(), "Main");
    };
    runOnce();
    EXPECT_EQ(Sent(), (Reports{{"level_started", 0}, {"level_completed", 0}, {"level_started", 1}}))
        << "a fresh installation, before any input";
    runOnce();
    EXPECT_EQ(Sent(), (Reports{{"level_started", 1}}));
}

}  // namespace
}  // namespace pl
