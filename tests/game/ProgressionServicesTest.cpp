// The service glue around the progression reports: the social SDK's initializer and the A/B
// test holder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scripts/Main/ABTestManager.h"
#include "Scripts/Main/SocialSDKInitializer.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/SocialSdk.h"
#include "tests/support/Recording.h"

namespace pl {
namespace {

// The fixture records log lines and starts each test with a reset social SDK. The log listener,
// the echo switch, the SDK and the time scale outlive a test object, so the destructor puts each
// of them back.
struct ProgressionServicesTest : ::testing::Test, test::WorldFixture {
    std::vector<std::string> logLines;
    int logListener = Log::AddListener([this](LogKind, const std::string& s) { logLines.push_back(s); });

    ProgressionServicesTest() {
        SocialSdk::Api().Reset();
        // This silences the echo only; the listener still receives the lines that Count looks
        // through.
        Log::SetEcho(false);
    }
    ~ProgressionServicesTest() override {
        Log::RemoveListener(logListener);
        Log::SetEcho(true);
        SocialSdk::Api().Reset();
        Time::SetTimeScale(1);
    }
    static SocialSDKInitializer* MakeInitializer() {
        // The tests look at the SDK straight after this call without running a frame, so the
        // component has to do its work while it is being added.
        return SceneObject::Create("SocialSDKInitializer")->AddComponent<SocialSDKInitializer>();
    }
    int Count(const std::string& line) const { return int(std::count(logLines.begin(), logLines.end(), line)); }
};

TEST_F(ProgressionServicesTest, TheSocialSdkIsInitialisedOnceAndEveryStartActivatesTheApp) {
    MakeInitializer();
    EXPECT_TRUE(SocialSdk::Api().IsInitialized());
    EXPECT_EQ(SocialSdk::Api().activations(), 1);
    MakeInitializer();  // a later start-up: already initialised
    // The activation count adds up over both start-ups, while the log shows a single
    // initialisation.
    EXPECT_EQ(SocialSdk::Api().activations(), 2);
    EXPECT_EQ(Count("Social SDK: initialise"), 1);
    EXPECT_EQ(Count("Social SDK: activate app"), 2);
}

TEST_F(ProgressionServicesTest, AFailedInitialisationIsLoggedAndNothingIsActivated) {
    // Set before the initializer exists, since adding the component already triggers the attempt.
    SocialSdk::Api().SetFailInit(true);
    MakeInitializer();
    EXPECT_FALSE(SocialSdk::Api().IsInitialized());
    EXPECT_EQ(SocialSdk::Api().activations(), 0);
    EXPECT_EQ(Count(SocialSDKInitializer::kInitFailed), 1);
}

TEST_F(ProgressionServicesTest, TheGameStandsStillWhileTheSocialSdkCoversIt) {
    SocialSDKInitializer* s = MakeInitializer();
    // The argument tells whether the game is shown: false stops time at scale 0, true sets it back
    // to 1.
    s->OnHideGame(false);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    s->OnHideGame(true);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(ProgressionServicesTest, TheFirstAbTestManagerIsKeptAndLaterOnesRemoveThemselves) {
    // The scene builds nothing, so a manager found after loading it must have been carried over
    // from before.
    World::Get().RegisterScene("ServicesTestEmpty", [] {});
    auto* first = SceneObject::Create("ABTestManager")->AddComponent<ABTestManager>();
    EXPECT_EQ(ABTestManager::Instance.Get(), first);
    EXPECT_TRUE(first->gameObject()->keptAcrossLoads());

    SceneObject* second = SceneObject::Create("ABTestManager");
    second->AddComponent<ABTestManager>();
    World::Get().LoadScene("ServicesTestEmpty");
    World::Get().RunFrame(1.0f / 60.0f);
    EXPECT_EQ(ABTestManager::Instance.Get(), first) << "survives the load";
    // Together with the check above, this shows that the one manager left is the first and that
    // the second did not take its place.
    EXPECT_EQ(World::Get().FindObjectsOfType<ABTestManager>().size(), 1u);

    // Once the first is destroyed, Instance must no longer count as taken, or the next manager
    // would give way to an object that is gone.
    SceneObject::Destroy(first->gameObject());
    World::Get().RunFrame(1.0f / 60.0f);
    auto* next = SceneObject::Create("ABTestManager")->AddComponent<ABTestManager>();
    EXPECT_EQ(ABTestManager::Instance.Get(), next) << "a destroyed manager counts as none";
}

}  // namespace
}  // namespace pl
