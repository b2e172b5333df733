// The frame counter: a display once per second of game time with the frames counted, the
// 0.999 s threshold, the pause, an unset label, and its place in "Main"'s developer aids.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scripts/Tools/FpsCounter.h"
#include "content/scenes/DevTools.h"
#include "engine/input/Input.h"
#include "engine/platform/DevSwitch.h"
#include "engine/ui/Graphic.h"
#include "tests/game/SettingsUiFixture.h"

namespace pl {
namespace {

// Drives a frame counter with frames of a chosen length and reads what it writes to a text through
// its label. The counter adds up frames in n and game time in dt; when dt reaches the threshold it
// shows n and sets both back to zero. Tests therefore clear n and dt before a new measurement.
// Errors inside a frame arrive as log entries, so a listener collects them.
struct FrameCounterTest : ::testing::Test, test::SettingsUiFixture {
    Text* text = nullptr;
    FpsCounter* counter = nullptr;
    std::vector<std::string> exceptions;
    int logListener = Log::AddListener([this](LogKind k, const std::string& s) {
        if (k == LogKind::Exception) exceptions.push_back(s);
    });

    FrameCounterTest() {
        World::Get().BeginBuild();
        SceneObject* o = SceneObject::Create("FpsCounter");
        text = o->AddComponent<Text>();
        auto* label = o->AddComponent<FormatTxt>();
        label->txt = text;
        counter = o->AddComponent<FpsCounter>();
        counter->fps = label;
        World::Get().EndBuild();
    }
    // The listener captures this fixture, so leaving it registered would let a later log entry
    // reach a destroyed object.
    ~FrameCounterTest() override { Log::RemoveListener(logListener); }

    static void Frames(int n, float seconds) {
        for (int i = 0; i < n; ++i) World::Get().RunFrame(seconds);
    }
};

TEST_F(FrameCounterTest, ShowsTheFramesOfEachSecondOnTheFrameThatCompletesIt) {
    // Sixty frames of 1/60 s add up to a little less than 1 in floats; 0.999 still counts them.
    float sum = 0;
    for (int i = 0; i < 60; ++i) sum += 1.0f / 60.0f;
    ASSERT_LT(sum, 1.0f);

    struct Case {
        int fps;
    };
    for (const Case& c : {Case{60}, Case{30}, Case{50}, Case{24}}) {
        counter->n = 0;
        counter->dt = 0;
        text->text = "";
        const float frame = 1.0f / float(c.fps);
        // One frame short of a second stays under the threshold even at the highest rate: 59/60 is
        // about 0.983.
        Frames(c.fps - 1, frame);
        EXPECT_EQ(text->text, "") << c.fps << " fps: nothing before the second is full";
        Frames(1, frame);
        EXPECT_EQ(text->text, std::to_string(c.fps)) << c.fps << " fps";
        EXPECT_EQ(counter->n, 0);
        EXPECT_EQ(counter->dt, 0.0f);
        // The next display writes the same number, so only a cleared text shows when it happens.
        text->text = "";
        Frames(c.fps - 1, frame);
        EXPECT_EQ(text->text, "") << "once a second";
        Frames(1, frame);
        EXPECT_EQ(text->text, std::to_string(c.fps));
    }
}

TEST_F(FrameCounterTest, APauseCountsFramesWithoutShowingThemUntilTimeGoesOn) {
    // Half a second passes here. The 100 paused frames raise n to 130 but add nothing to dt, and
    // the last 30 complete the second at 160.
    Frames(30, 1.0f / 60.0f);
    Time::SetTimeScale(0);
    Frames(100, 1.0f / 60.0f);
    EXPECT_EQ(text->text, "");
    EXPECT_EQ(counter->n, 130);
    Time::SetTimeScale(1);
    Frames(30, 1.0f / 60.0f);
    EXPECT_EQ(text->text, "160") << "the first display after the pause includes its frames";
}

TEST_F(FrameCounterTest, AnUnsetLabelFailsAtEveryDueDisplay) {
    counter->fps = nullptr;
    Frames(59, 1.0f / 60.0f);
    EXPECT_TRUE(exceptions.empty());
    // Frames 60, 61 and 62 each fail before the reset, so dt stays over the threshold and the next
    // frame tries again.
    Frames(3, 1.0f / 60.0f);
    EXPECT_EQ(exceptions.size(), 3u) << "the count is never shown, so every later frame is due";
}

TEST_F(FrameCounterTest, MainShowsTheCounterOnlyWithTheDeveloperSwitch) {
    for (bool dev : {false, true}) {
        World::Get().Reset();
        DevSwitch::Set(dev);
        World::Get().BeginBuild();
        content::BuildDevTools();
        World::Get().EndBuild();
        // The switch matters while the tools are built. Turning it off before the assertions keeps
        // it from leaking into other tests if one of them returns early.
        DevSwitch::Set(false);
        const Transform* t = SceneObject::Find("DevCanvas")->transform()->Find("FpsCounter");
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->gameObject()->activeSelf(), dev);
        if (!dev) continue;
        Frames(60, 1.0f / 60.0f);
        EXPECT_EQ(t->gameObject()->GetComponentInChildren<Text>()->text, "60 FPS");
        // Beside the count, the render scale, which the web lowers while frames run long.
        const Text* scale = t->Find("Scale")->gameObject()->GetComponent<Text>();
        EXPECT_EQ(scale->text, "100%");
        Screen::SetRenderScale(0.7f);
        Frames(60, 1.0f / 60.0f);
        // The scale is global, so it goes back to 1 before the check; the text keeps the 70%
        // written during the frames.
        Screen::SetRenderScale(1);
        EXPECT_EQ(scale->text, "70%");
    }
}

}  // namespace
}  // namespace pl
