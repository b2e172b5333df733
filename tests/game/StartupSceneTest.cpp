// The start-up scene: the publishing SDK's readiness, the Initializer that loads "Main" on it,
// and the pulsing loading text.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "Scripts/Main/Initializer.h"
#include "Scripts/Main/LoadingScreen.h"
#include "Scripts/Tools/ExceptionHandler.h"
#include "Scripts/Main/Car.h"
#include "content/Content.h"
#include "content/scenes/StartupScene.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/PublishingSdk.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/SocialSdk.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"
#include "tests/support/Recording.h"

namespace pl {
namespace {

namespace fs = std::filesystem;

// Steps the start-up path in frames of a sixtieth of a second: the SDK turns ready after a delay,
// the initializer answers by requesting "Main", and the loading text pulses meanwhile. The fixture
// keeps the store in memory, resets both SDKs and gathers the log lines, and its destructor resets
// the shared state again, because the SDKs, the log and the scene registry outlive a single test.
// Scene loads and destructions take effect in a following frame, so the tests step before they
// look.
constexpr float kFrame = 1.0f / 60.0f;

struct StartupSceneTest : ::testing::Test, test::WorldFixture {
    std::vector<std::string> logLines;
    // Declared after logLines, since members are initialised in order and the listener writes into
    // that vector. It captures this, so the destructor has to remove it before the fixture goes.
    int logListener = Log::AddListener([this](LogKind, const std::string& s) { logLines.push_back(s); });

    StartupSceneTest() {
        Prefs::UseMemory();
        PublishingSdk::Api().Reset();
        SocialSdk::Api().Reset();
        Log::SetEcho(false);
    }
    ~StartupSceneTest() override {
        Log::RemoveListener(logListener);
        Log::SetEcho(true);
        PublishingSdk::Api().Reset();
        SocialSdk::Api().Reset();
        // The switch is global and one test turns it on, so it is turned off for whatever runs
        // next.
        content::WarmUpDraws(false);
        content::RegisterAll();  // a test may have put a stand-in "Main" in its place
    }
    static void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) World::Get().RunFrame(kFrame);
    }
    // Counts lines equal to the whole text, not lines that merely contain it.
    int Count(const std::string& line) const { return int(std::count(logLines.begin(), logLines.end(), line)); }
};

TEST_F(StartupSceneTest, TheSdkReportsReadyOnceAboutAFifthOfASecondAfterInitialising) {
    PublishingSdk& sdk = PublishingSdk::Api();
    int calls = 0, removedCalls = 0;
    sdk.AddReadyListener([&] { ++calls; });
    const int removed = sdk.AddReadyListener([&] { ++removedCalls; });
    sdk.RemoveReadyListener(removed);
    EXPECT_FALSE(sdk.IsLoaded());

    Frame();  // the clock starts with the first frame
    const float start = Time::unscaledTime();
    sdk.Initialize(nullptr);
    // A negative value means not ready yet and keeps the loop going. The limit of 60 frames lets
    // an SDK that stays silent fail the check below instead of hanging the test.
    float readyAt = -1;
    for (int i = 0; i < 60 && readyAt < 0; ++i) {
        Frame();
        if (sdk.IsLoaded()) readyAt = Time::unscaledTime() - start;
    }
    // Readiness is seen only between frames, so it can be noticed up to one frame late; the extra
    // 1e-4 covers float rounding.
    EXPECT_NEAR(readyAt, PublishingSdk::kReadyDelay, kFrame + 1e-4f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(removedCalls, 0) << "a removed listener is not called";

    sdk.Initialize(nullptr);
    // 60 frames are a second, about five times the delay, so a second report would have come by
    // now.
    Frame(60);
    EXPECT_EQ(calls, 1) << "ready is reported once";
    EXPECT_TRUE(sdk.IsLoaded());
}

TEST_F(StartupSceneTest, NeverReadyKeepsTheSdkWaiting) {
    PublishingSdk& sdk = PublishingSdk::Api();
    sdk.SetNeverReady(true);
    int calls = 0;
    sdk.AddReadyListener([&] { ++calls; });
    sdk.Initialize(nullptr);
    Frame(600);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(sdk.IsLoaded());
}

TEST_F(StartupSceneTest, TwoReadinessCallbacksLoadMainOnce) {
    static int mainBuilt = 0;
    // The scene's builder captures nothing and counts in a static, which keeps its value if the
    // test is repeated in one process.
    mainBuilt = 0;
    World::Get().RegisterScene("Main", [] { ++mainBuilt; });
    // Kept across loads, so it is still there when a late callback comes.
    SceneObject* o = SceneObject::Create("Initializer");
    SceneObject::DontDestroyOnLoad(o);
    auto* init = o->AddComponent<Initializer>();

    // The callback is called by hand. Only two frames run in this test, about 0.03 s, well short
    // of the SDK's own delay, so the three log lines counted at the end come from these calls
    // alone.
    init->OnVelmoraQuenlyReady();
    EXPECT_TRUE(init->mainSceneLoaded);
    // Being disabled does not stop a direct call: the later callbacks still enter the method and
    // write their line, but must not request another load.
    EXPECT_FALSE(init->enabled());
    init->OnVelmoraQuenlyReady();
    Frame();
    EXPECT_EQ(mainBuilt, 1);
    EXPECT_EQ(World::Get().activeScene(), "Main");

    init->OnVelmoraQuenlyReady();
    EXPECT_FALSE(World::Get().sceneLoadPending()) << "a callback after the request loads nothing";
    Frame();
    EXPECT_EQ(mainBuilt, 1);
    EXPECT_EQ(Count("-------------- Quenly ready. --------------"), 3) << "each callback writes its line";
}

TEST_F(StartupSceneTest, AnInitializerDestroyedBeforeReadinessLoadsNothing) {
    static int mainBuilt = 0;
    mainBuilt = 0;
    World::Get().RegisterScene("Main", [] { ++mainBuilt; });
    SceneObject* o = SceneObject::Create("Initializer");
    o->AddComponent<Initializer>();
    Frame();
    SceneObject::Destroy(o);
    Frame(30);
    // Readiness did come within those 30 frames, half a second. Without this check the two zero
    // counts below could just mean that the SDK was still waiting.
    EXPECT_TRUE(PublishingSdk::Api().IsLoaded());
    EXPECT_EQ(mainBuilt, 0);
    EXPECT_EQ(Count("-------------- Quenly ready. --------------"), 0);
}

TEST_F(StartupSceneTest, EveryRunStartsInStartupAndReachesMainOnceTheSdkIsReady) {
    content::RegisterAll();
    EXPECT_EQ(content::FirstScene(), "Startup");
    World::Get().LoadScene(content::FirstScene());
    Frame();
    ASSERT_EQ(World::Get().activeScene(), "Startup");
    const SceneObject* text = SceneObject::Find("Canvas/LoadingScreen/LoadingText");
    ASSERT_NE(text, nullptr);
    ASSERT_NE(text->GetComponent<Text>(), nullptr);
    EXPECT_EQ(text->GetComponent<Text>()->text, "Loading...");

    // Starts at 1 for the frame that built the start-up scene.
    int frames = 1;
    while (World::Get().activeScene() != "Main" && frames < 120) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(World::Get().activeScene(), "Main");
    // 0.2 s is 12 frames of a sixtieth; with the first frame and the load that makes about 14, and
    // the limit leaves a little over for rounding.
    EXPECT_LE(frames, 16) << "0.2 s of readiness, then the load in the next frame";
    // Another half second shows that "Main" stays and that no second readiness line is written.
    Frame(30);
    EXPECT_EQ(World::Get().activeScene(), "Main");
    EXPECT_EQ(Count("-------------- Quenly ready. --------------"), 1);
    EXPECT_EQ(SceneObject::Find("Canvas/LoadingScreen"), nullptr) << "the start-up scene is gone";
}

// The web build on a renderer that runs on the CPU draws "Main"'s kinds of pieces behind the
// backdrop in the first frame: renderers only, nothing of the pieces' game wakes, and the set is
// gone before the second frame draws; the run reaches "Main" as without it.
TEST_F(StartupSceneTest, TheWarmUpDrawsAreRenderersOnlyAndGoneByTheSecondFrame) {
    // Set before the scenes are registered and loaded, so that the start-up scene is built with
    // the warm-up on.
    content::WarmUpDraws(true);
    content::RegisterAll();
    World::Get().LoadScene(content::FirstScene());
    Frame();
    const SceneObject* warm = SceneObject::Find("WarmUp");
    ASSERT_NE(warm, nullptr);
    EXPECT_TRUE(warm->activeInHierarchy());
    EXPECT_GE(warm->GetComponentsInChildren<MeshRenderer>().size(), 10u) << "a car's, a coin's and the board's meshes";
    // The set needs one behaviour to remove itself; a second would mean that a game script came
    // along with the meshes.
    EXPECT_EQ(warm->GetComponentsInChildren<Behaviour>(true).size(), 1u) << "only what puts the set away";
    EXPECT_TRUE(warm->GetComponentsInChildren<Collider>(true).empty());
    EXPECT_TRUE(World::Get().FindObjectsOfType<Car>().empty()) << "no piece's game woke";
    EXPECT_EQ(SceneObject::Find("WarmUpPieces"), nullptr) << "the pieces themselves went at the end of the frame";
    // The checks above look at the objects; this one asks the physics world, where a collider left
    // behind by the removed pieces would still be found.
    EXPECT_TRUE(Physics::OverlapSphere({0, -2, 20}, 30).empty());

    Frame();
    EXPECT_EQ(SceneObject::Find("WarmUp"), nullptr);
    // Two frames have run already. Counting them holds this run to the same limit of 16 as the run
    // without the warm-up.
    int frames = 2;
    while (World::Get().activeScene() != "Main" && frames < 120) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(World::Get().activeScene(), "Main");
    EXPECT_LE(frames, 16);
}

TEST_F(StartupSceneTest, AStartUpErrorShowsFromTheFirstFrameAndGoesOnIntoMain) {
    // The store is read before any scene exists: a pipe in its place is refused with an error.
    const fs::path dir = fs::temp_directory_path() / ("parkline-startup-" + std::to_string(::getpid()));
    // The process id in the name keeps parallel runs apart, and anything left under it is removed
    // first because mkfifo fails on a path that exists.
    fs::remove_all(dir);
    fs::create_directories(dir);
    ASSERT_EQ(::mkfifo((dir / "prefs.json").c_str(), 0644), 0);
    Prefs::UseFile((dir / "prefs.json").string());
    // The refused read has logged its error by now; going back to memory keeps the rest of the
    // test off the pipe, which is deleted next.
    Prefs::UseMemory();
    fs::remove_all(dir);

    content::RegisterAll();
    World::Get().LoadScene(content::FirstScene());
    Frame();
    ASSERT_EQ(World::Get().activeScene(), "Startup");
    ExceptionHandler* overlay = World::Get().FindObjectOfType<ExceptionHandler>();
    ASSERT_NE(overlay, nullptr);
    // rfind from position 0 can match only at the start, so this tests the prefix and leaves the
    // rest of the message open.
    EXPECT_EQ(overlay->error.rfind("Error: Prefs: cannot read " + (dir / "prefs.json").string() + ": it is a named pipe", 0), 0u)
        << overlay->error;
    EXPECT_GT(overlay->t, 0.99f) << "at full visibility in the first frame";

    // The same overlay goes on fading in "Main", which builds none of its own.
    while (World::Get().activeScene() != "Main" && Time::frameCount() < 120) Frame();
    Frame();
    ASSERT_EQ(World::Get().activeScene(), "Main");
    ASSERT_EQ(World::Get().FindObjectsOfType<ExceptionHandler>().size(), 1u);
    EXPECT_EQ(World::Get().FindObjectOfType<ExceptionHandler>(), overlay);
    EXPECT_NE(overlay->error.find("it is a named pipe"), std::string::npos);
    EXPECT_GT(overlay->dt, 0.2f) << "the fade was not restarted by the load";
    EXPECT_LT(overlay->t, 0.99f);
    Log::Error("later");
    // A new error replaces the text instead of being added to it: the pipe message is gone and
    // only this line is left.
    EXPECT_EQ(overlay->error, "Error: later\n");

    // Shown once: a later overlay is not handed what this one showed.
    SceneObject::Destroy(overlay->gameObject());
    // The destruction has to be carried out before the next two messages, or the old overlay would
    // still take them.
    Frame();
    Log::Error("while none listens");
    Log::Exception("and another");
    auto* next = SceneObject::Create("ExceptionHandler")->AddComponent<ExceptionHandler>();
    // Both messages were held until an overlay existed and arrive together under one heading,
    // "Exception", although the first was logged as an error. "later" is missing because it was
    // already shown.
    EXPECT_EQ(next->error, "Exception: while none listens\nand another\n");
}

TEST_F(StartupSceneTest, ASdkThatNeverGetsReadyKeepsTheLoadingTextPulsing) {
    content::RegisterAll();
    // Set before the scene loads, because the initializer in it starts the SDK.
    PublishingSdk::Api().SetNeverReady(true);
    World::Get().LoadScene("Startup");
    Frame();
    const Text* text = SceneObject::Find("Canvas/LoadingScreen/LoadingText")->GetComponent<Text>();
    // Each bound starts at the opposite end, so the samples have to move it. 600 frames are ten
    // seconds, or five pulses, and alpha changes by about 1/60 a frame, so both limits below are
    // passed in every pulse.
    float lowest = 1, highest = 0;
    for (int i = 0; i < 600; ++i) {
        Frame();
        lowest = std::min(lowest, text->color.a);
        highest = std::max(highest, text->color.a);
    }
    EXPECT_EQ(World::Get().activeScene(), "Startup");
    EXPECT_LT(lowest, 0.05f);
    EXPECT_GT(highest, 0.95f);
}

TEST_F(StartupSceneTest, LoadingTextAlphaPulsesEveryTwoSeconds) {
    struct Case {
        float t, alpha;
    };
    // Alpha rises evenly from 0 to 1 in one second and falls back in the next. For 5.25, two whole
    // pulses take away 4, leaving 1.25, which is 0.25 past the peak: 1 - 0.25 = 0.75.
    for (const Case& c : {Case{0, 0}, Case{0.5f, 0.5f}, Case{1, 1}, Case{1.5f, 0.5f}, Case{2, 0}, Case{3, 1}, Case{5.25f, 0.75f}})
        EXPECT_NEAR(LoadingScreen::Alpha(c.t), c.alpha, 1e-5f) << "t = " << c.t;

    // Through frames: the first text below the object, its rgb untouched.
    World::Get().BeginBuild();
    SceneObject* o = SceneObject::Create("LoadingScreen");
    SceneObject* label = SceneObject::Create("Label", o->transform());
    auto* text = label->AddComponent<Text>();
    text->color = Color(0.2f, 0.4f, 0.6f, 1);
    auto* ls = o->AddComponent<LoadingScreen>();
    World::Get().EndBuild();
    // Nothing here assigned loadingText, so the component found the text among its children by
    // itself.
    ASSERT_EQ(ls->loadingText.Get(), text);
    // Frames of a third of a second (the longest a frame counts) land on whole seconds.
    World::Get().RunFrame(1.0f / 3.0f);
    EXPECT_NEAR(text->color.a, 1.0f / 3.0f, 1e-4f);
    World::Get().RunFrame(1.0f / 3.0f);
    World::Get().RunFrame(1.0f / 3.0f);
    EXPECT_NEAR(Time::time(), 1.0f, 1e-5f);
    EXPECT_NEAR(text->color.a, 1.0f, 1e-4f);
    // Three more thirds bring the time to 2 s, the end of the falling half, where alpha is 0
    // again.
    for (int i = 0; i < 3; ++i) World::Get().RunFrame(1.0f / 3.0f);
    EXPECT_NEAR(Time::time(), 2.0f, 1e-5f);
    EXPECT_NEAR(text->color.a, 0.0f, 1e-4f);
    // Compared exactly, unlike alpha: these channels must be carried over as they were, with no
    // arithmetic on them.
    EXPECT_EQ(text->color.r, 0.2f);
    EXPECT_EQ(text->color.g, 0.4f);
    EXPECT_EQ(text->color.b, 0.6f);
}

}  // namespace
}  // namespace pl
