// The error overlay: which log entries it takes, the text it shows, its fade, and where the
// GUI pass puts it.
#include <gtest/gtest.h>

#include <algorithm>

#include "Scripts/Tools/ExceptionHandler.h"
#include "engine/ui/DrawList.h"
#include "tests/game/SettingsUiFixture.h"

namespace pl {
namespace {

// A log entry enters through the overlay's log listener, which replaces the shown text and sets dt
// back to 0. Each frame then advances dt towards time, evaluates the curve at that fraction and
// scales the alpha of the text colour and the background texture by the result, and the GUI pass
// draws both. The tests write to the log, step frames and read the style or the draw list. Since
// the alphas change only in a frame, a Frame call must come between logging and checking them.
struct ErrorOverlayTest : ::testing::Test, test::SettingsUiFixture {
    // Base classes are constructed before members, so the fixture is already set up when this
    // object is created.
    ExceptionHandler* eh = SceneObject::Create("ExceptionHandler")->AddComponent<ExceptionHandler>();

    // Turns seconds into whole frames at 60 a second; rounding keeps a float product just under a
    // whole number from losing a frame.
    static void Seconds(float s) { Frame(int(std::lround(s * 60.0f))); }
    float TextAlpha() const { return eh->style.normal.textColor.a; }
    // The background is one solid colour, so a single pixel speaks for all of it. Its checks allow
    // 1/255, one step of an 8-bit channel.
    float BackAlpha() const { return eh->style.normal.background->GetPixel(0, 0).a; }
};

TEST_F(ErrorOverlayTest, StartsFadedWithWordWrap) {
    // Starting with dt at its end value means the fade is already over, so nothing shows until the
    // first error.
    EXPECT_EQ(eh->dt, eh->time);
    EXPECT_TRUE(eh->style.wordWrap);
    Frame();
    EXPECT_EQ(eh->t, 0.0f);
    EXPECT_EQ(TextAlpha(), 0.0f);
    EXPECT_EQ(eh->style.fontSize, 30);
    EXPECT_TRUE(eh->error.empty());
}

TEST_F(ErrorOverlayTest, TakesErrorsAndExceptionsOnly) {
    struct Case {
        LogKind kind;
        const char* shown;  // null: not taken
    };
    const Case cases[] = {
        {LogKind::Warning, nullptr}, {LogKind::Log, nullptr},     {LogKind::Assert, nullptr},
        {LogKind::Debug, nullptr},   {LogKind::Error, "Error: boom\n"}, {LogKind::Exception, "Exception: boom\n"},
    };
    for (const Case& c : cases) {
        // Both are reset for each case, otherwise an entry that is ignored would look the same as
        // one that repeats the previous result.
        eh->error = "before";
        eh->dt = eh->time;
        Log::Write(c.kind, "boom");
        if (c.shown) {
            EXPECT_EQ(eh->error, c.shown) << LogKindName(c.kind);
            EXPECT_EQ(eh->dt, 0.0f);
        } else {
            EXPECT_EQ(eh->error, "before") << LogKindName(c.kind);
            EXPECT_EQ(eh->dt, eh->time) << "a warning or plain line does not restart the fade";
        }
    }
    // Called directly to supply a stack text, which goes on the line after the message. Entries
    // written through Log above have none, hence their bare trailing newline.
    eh->HandleLog("bad cast", "at Frame()", LogKind::Exception);
    EXPECT_EQ(eh->error, "Exception: bad cast\nat Frame()");
}

TEST_F(ErrorOverlayTest, FadesAlongTheCurveAndASecondErrorRestartsIt) {
    Log::Error("first");
    Frame();
    EXPECT_NEAR(eh->t, 1.0f, 1e-3f);
    // One frame has already run, so 89 more make 90 frames, or 1.5 s. That is half of the 3 s
    // fade, where the curve gives 0.5.
    Seconds(1.5f - 1.0f / 60.0f);
    EXPECT_NEAR(eh->dt, 1.5f, 1e-3f);
    EXPECT_NEAR(TextAlpha(), 0.5f, 1e-3f) << "half way: half the alpha";
    EXPECT_NEAR(BackAlpha(), 0.5f, 1.0f / 255.0f);

    Log::Error("second");
    // The newer message replaces the older one; they don't pile up.
    EXPECT_EQ(eh->error, "Error: second\n");
    Frame();
    EXPECT_NEAR(TextAlpha(), 1.0f, 1e-3f) << "full visibility again";
    Seconds(3.0f);
    // 181 frames have run since the second error, slightly more than 3 s, so the exact match shows
    // that dt is capped at time.
    EXPECT_EQ(eh->dt, 3.0f);
    EXPECT_EQ(TextAlpha(), 0.0f);
    EXPECT_EQ(BackAlpha(), 0.0f);
    Seconds(2.0f);
    EXPECT_EQ(TextAlpha(), 0.0f) << "and stays so";
    EXPECT_EQ(eh->error, "Error: second\n") << "the text stays, only its visibility goes";
    // At rest the background is not refilled: each refill is a new upload for the renderer.
    const uint64_t atRest = eh->style.normal.background->version;
    Seconds(1.0f);
    EXPECT_EQ(eh->style.normal.background->version, atRest);
    Log::Error("third");
    Seconds(0.5f);
    EXPECT_GT(eh->style.normal.background->version, atRest) << "a fade refills it";
    EXPECT_LT(BackAlpha(), 1.0f);
}

TEST_F(ErrorOverlayTest, ColoursKeepTheirRgbAndScaleTheirOwnAlpha) {
    eh->foregroundColor = {0, 1, 0, 0.8f};
    eh->backgroundColor = {0, 0, 0, 0.5f};
    Log::Error("x");
    // Half way the curve gives 0.5, so the text's 0.8 becomes 0.4 and the background's 0.5 becomes
    // 0.25. Treating the curve value as the alpha itself would give 0.5 for both.
    Seconds(1.5f);
    const Color fg = eh->style.normal.textColor;
    EXPECT_EQ(fg.g, 1.0f);
    EXPECT_NEAR(fg.a, 0.4f, 2e-3f);
    EXPECT_NEAR(BackAlpha(), 0.25f, 1.0f / 255.0f);
}

TEST_F(ErrorOverlayTest, WhilePausedItKeepsItsVisibility) {
    Log::Error("x");
    Seconds(1.0f);
    const float t = eh->t;
    // The fade runs on scaled time, so at scale 0 the frames go by without advancing it.
    Time::SetTimeScale(0);
    Seconds(5.0f);
    EXPECT_EQ(eh->t, t);
    Time::SetTimeScale(1);
    Frame();
    EXPECT_LT(eh->t, t);
}

TEST_F(ErrorOverlayTest, ADisabledOverlayStopsListening) {
    eh->SetEnabled(false);
    Log::Error("while off");
    EXPECT_TRUE(eh->error.empty());
    eh->SetEnabled(true);
    Log::Error("back on");
    // The entry logged while disabled is not delivered late: only the new one appears.
    EXPECT_EQ(eh->error, "Error: back on\n");
    SceneObject::Destroy(eh->gameObject());
    // Lets the destruction finish before the next log call, which would otherwise still find a
    // live listener.
    Frame();
    Log::Error("after destroy");  // must not reach the destroyed overlay
}

TEST_F(ErrorOverlayTest, TheTextBlockSitsInTheTopLeftCornerAsWideAsTheScreen) {
    Log::Error("something went wrong");
    Frame();
    const UiDrawList& list = UiDrawList::Frame();
    // Other UI may share the list, so the overlay's command is recognised by its background
    // texture.
    const auto cmd = std::find_if(list.commands.begin(), list.commands.end(),
                                  [&](const UiDrawCommand& c) { return c.texture == eh->style.normal.background; });
    ASSERT_NE(cmd, list.commands.end()) << "the background is drawn";
    float minX = 1e9f, maxX = -1e9f, maxY = -1e9f;
    // A command covers a range of indices, and each index leads to a vertex. Taking the extremes
    // avoids relying on vertex order.
    for (uint32_t i = cmd->firstIndex; i < cmd->firstIndex + cmd->indexCount; ++i) {
        const Vector2 p = list.vertices[list.indices[i]].pos;
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    EXPECT_NEAR(minX, 0, 1e-3f);
    EXPECT_NEAR(maxX, float(Screen::width()), 1e-3f);
    // The top edge is at the screen's height because y grows upwards here.
    EXPECT_NEAR(maxY, float(Screen::height()), 1e-3f);
}

TEST_F(ErrorOverlayTest, TheDefaultCurveEasesFromOneToZeroFlatAtBothEnds) {
    struct Case {
        float u, visibility;
    };
    // The curve equals 1 - (3u² - 2u³): at 0.25 that is 1 - (0.1875 - 0.03125) = 0.84375. Inputs
    // below 0 or above 1 hold the end values.
    for (const Case& c : {Case{-1, 1}, Case{0, 1}, Case{0.25f, 0.84375f}, Case{0.5f, 0.5f}, Case{0.75f, 0.15625f},
                          Case{1, 0}, Case{2, 0}})
        EXPECT_NEAR(eh->curve.Evaluate(c.u), c.visibility, 1e-5f) << "u = " << c.u;
    // Keys with slopes follow their Hermite segment: a straight line stays straight.
    const AnimationCurve line = AnimationCurve::Linear(0, 2, 4, 10);
    // The line goes from 2 at 0 to 10 at 4, a slope of 2, so 1 gives 4 and 3 gives 8.
    EXPECT_NEAR(line.Evaluate(1), 4, 1e-5f);
    EXPECT_NEAR(line.Evaluate(3), 8, 1e-5f);
    // A curve without keys yields 0 instead of failing.
    EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
}

TEST_F(ErrorOverlayTest, FillTextureMakesANewSolidTexture) {
    const auto a = ExceptionHandler::FillTexture(3, 2, {0.2f, 0.4f, 0.6f, 1});
    const auto b = ExceptionHandler::FillTexture(3, 2, {0.2f, 0.4f, 0.6f, 1});
    // Compares the pointers: equal arguments still give separate textures, so changing one can't
    // alter the other.
    EXPECT_NE(a, b);
    ASSERT_EQ(a->width, 3);
    ASSERT_EQ(a->height, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            const Color c = a->GetPixel(x, y);
            EXPECT_NEAR(c.r, 0.2f, 1.0f / 255.0f);
            EXPECT_NEAR(c.b, 0.6f, 1.0f / 255.0f);
            EXPECT_EQ(c.a, 1.0f);
        }
}

}  // namespace
}  // namespace pl
