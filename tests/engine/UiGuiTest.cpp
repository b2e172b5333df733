// The GUI pass: top-left coordinates, the matrix (rotation about a pivot), colours, styles,
// measuring and layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Ui.h"
#include "tests/support/Recording.h"
#include "tests/support/WorldHooks.h"

using namespace pl;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Screen height, equal to the one the fixture sets. GUI y runs down from the top and screen y up
// from the bottom, so the expected values are written as kH - y.
constexpr float kH = 960;

class GuiProbe : public Behaviour {
public:
    std::function<void()> draw;
    void OnGUI() override {
        // A frame may run before a test has set a callback, and calling an empty std::function
        // throws.
        if (draw) draw();
    }
};

class UiGuiTest : public ::testing::Test {
protected:
    test::WorldFixture world;
    // Built before the constructor body runs, so it exists by the time Ui::Install is called.
    test::SavedUiHooks savedHooks;
    GuiProbe* probe = nullptr;
    std::shared_ptr<Texture2D> tex = Texture2D::Solid(4, 2, Color::White());

    UiGuiTest() {
        Screen::SetSize(540, 960);
        Ui::Install();
        probe = SceneObject::Create("Probe")->AddComponent<GuiProbe>();
    }
    ~UiGuiTest() override {
    }

    // Runs one whole frame with f as the GUI callback and returns that frame's draw list. The
    // callback stays set, so a later RunFrame calls it again. Finish reading one result before the
    // next Draw, as the tests here do.
    const UiDrawList& Draw(std::function<void()> f) {
        probe->draw = std::move(f);
        World::Get().RunFrame(kFrame);
        return UiDrawList::Frame();
    }
    // Bounds of the vertices of commands [first, end).
    static Rect Bounds(const UiDrawList& l, size_t firstVertex, size_t endVertex) {
        // Start values that any real vertex replaces. An empty range would leave the minimum above
        // the maximum, so pass at least one vertex. Both bounds index l.vertices, with the end
        // excluded.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (size_t i = firstVertex; i < endVertex; ++i) {
            x0 = std::min(x0, l.vertices[i].pos.x);
            y0 = std::min(y0, l.vertices[i].pos.y);
            x1 = std::max(x1, l.vertices[i].pos.x);
            y1 = std::max(y1, l.vertices[i].pos.y);
        }
        return Rect::MinMax(x0, y0, x1, y1);
    }
};

void ExpectNear(Vector2 a, Vector2 b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
}

TEST_F(UiGuiTest, GuiRectsAreTopLeftPixels) {
    const UiDrawList& l = Draw([&] { GUI::DrawTexture({10, 20, 40, 30}, tex); });
    ASSERT_EQ(l.vertices.size(), 4u);
    // Corners counter-clockwise from the bottom left, in bottom-left screen pixels.
    ExpectNear(l.vertices[0].pos, {10, kH - 50}, "bottom left");
    // The rect spans GUI y 20 to 50, so its top is at 960 - 20 = 940 and its bottom at 910. The 4
    // x 2 texture fills it although the proportions differ: the default mode stretches.
    ExpectNear(l.vertices[2].pos, {50, kH - 20}, "top right");
    EXPECT_EQ(l.vertices[0].uv, Vector2(0, 0));
    EXPECT_EQ(l.vertices[2].uv, Vector2(1, 1));
    EXPECT_EQ(l.commands[0].texture, tex);
    // Asked after the pass has ended, where the conversion is a plain flip of y: 20 becomes 940
    // and back.
    EXPECT_EQ(GUIUtility::GUIToScreenPoint({10, 20}), Vector2(10, kH - 20));
    EXPECT_EQ(GUIUtility::ScreenToGUIPoint({10, kH - 20}), Vector2(10, 20));
}

TEST_F(UiGuiTest, RotateAroundPivotTurnsFollowingDrawsClockwise) {
    const UiDrawList& l = Draw([&] {
        // The matrix stays in force for later draws in the pass, so the caller saves it and puts
        // it back.
        const Matrix4 saved = GUI::matrix;
        GUIUtility::RotateAroundPivot(90, {100, 100});
        GUI::DrawTexture({100, 100, 40, 20}, tex);
        GUI::matrix = saved;
        GUI::DrawTexture({100, 100, 40, 20}, tex);  // restored: drawn straight
        GUIUtility::RotateAroundPivot(45, {0, 0});
        GUIUtility::RotateAroundPivot(45, {0, 0});  // rotations compose
        GUI::DrawTexture({10, 0, 10, 10}, tex);
    });
    // Three quads of four vertices each, in the order bottom left, bottom right, top right, top
    // left; the third quad starts at index 8.
    ASSERT_EQ(l.vertices.size(), 12u);
    // The rect that ran right from the pivot now runs down the screen (GUI y grows).
    ExpectNear(l.vertices[0].pos, {80, kH - 100}, "bottom left -> left of the pivot");
    // A clockwise quarter turn takes a GUI offset (x, y) from the pivot to (-y, x). This corner's
    // offset (40, 20) becomes (-20, 40), which is GUI (80, 140).
    ExpectNear(l.vertices[1].pos, {80, kH - 140}, "bottom right");
    ExpectNear(l.vertices[2].pos, {100, kH - 140}, "top right -> below the pivot");
    ExpectNear(l.vertices[3].pos, {100, kH - 100}, "top left stays on the pivot");
    ExpectNear(l.vertices[4].pos, {100, kH - 120}, "unrotated bottom left");
    ExpectNear(l.vertices[6].pos, {140, kH - 100}, "unrotated top right");
    ExpectNear(l.vertices[11].pos, {0, kH - 10}, "GUI (10, 0) turned 90 degrees about the origin");
}

TEST_F(UiGuiTest, StateIsResetEachPass) {
    // Leaves colour, matrix and layout cursor changed on purpose; the second pass must start from
    // the defaults again.
    Draw([&] {
        GUI::color = {1, 0, 0, 1};
        GUIUtility::RotateAroundPivot(30, {5, 5});
        GUILayout::Label("x");
    });
    const UiDrawList& l = Draw([&] {
        // Read inside the callback, because this is the state a pass begins with.
        EXPECT_EQ(GUI::matrix, Matrix4(1.0f));
        EXPECT_EQ(GUILayout::cursor(), Vector2(0, 0));
        GUI::DrawTexture({0, 0, 10, 10}, tex);
    });
    ASSERT_EQ(l.vertices.size(), 4u);
    EXPECT_EQ(l.vertices[0].color, Color::White());
    ExpectNear(l.vertices[3].pos, {0, kH}, "unrotated");
}

TEST_F(UiGuiTest, ColoursTintTexturesTextAndBackgrounds) {
    GUIStyle style;
    style.fontSize = 20;
    style.normal.textColor = {0, 1, 0, 1};
    style.normal.background = Texture2D::Solid(1, 1, Color::White());
    const UiDrawList& l = Draw([&] {
        GUI::color = {1, 1, 1, 0.5f};
        GUI::backgroundColor = {0, 0, 1, 1};
        GUI::Label({10, 10, 200, 50}, "Hi", style);
        GUI::DrawTexture({0, 0, 10, 10}, tex, ScaleMode::StretchToFill);
    });
    ASSERT_EQ(l.commands.size(), 3u);  // background, glyphs, texture
    // Backgrounds take backgroundColor times color, so only the alpha of 0.5 comes from
    // GUI::color. Text below takes the style's text colour times color and ignores
    // backgroundColor; the plain texture takes color alone.
    EXPECT_EQ(l.vertices[0].color, Color(0, 0, 1, 0.5f));
    EXPECT_EQ(l.commands[1].texture, Font::Default()->atlas());
    EXPECT_TRUE(l.commands[1].alphaTexture);
    // Vertices 0 to 3 belong to the background quad, so 4 is the first glyph's.
    EXPECT_EQ(l.vertices[4].color, Color(0, 1, 0, 0.5f));
    EXPECT_EQ(l.vertices.back().color, Color(1, 1, 1, 0.5f));
}

TEST_F(UiGuiTest, LabelsLayOutTextInTheirRect) {
    GUIStyle style;
    style.fontSize = 20;
    const float lh = Font::Default()->LineHeight(20);
    const UiDrawList& plain = Draw([&] { GUI::Label({10, 10, 300, 100}, "Hello", style); });
    const Rect a = Bounds(plain, 0, plain.vertices.size());
    EXPECT_GE(a.x, 10);
    EXPECT_LE(a.yMax(), kH - 10 + 0.01f);
    // Within one line height of the rect's top edge: the text starts at the top and does not sit
    // lower in the 100 pixel rect.
    EXPECT_GE(a.y, kH - 10 - lh - 0.01f);

    style.contentOffset = {5, 7};
    const UiDrawList& shifted = Draw([&] { GUI::Label({10, 10, 300, 100}, "Hello", style); });
    const Rect b = Bounds(shifted, 0, shifted.vertices.size());
    // Comparing with the unshifted label cancels out the glyphs' own shape. The offset is in GUI
    // directions, so 7 down is -7 in screen y.
    ExpectNear(b.min(), a.min() + Vector2(5, -7), "content offset: right and down");

    style.contentOffset = {0, 0};
    style.alignment = TextAnchor::MiddleCenter;
    const UiDrawList& centred = Draw([&] { GUI::Label({10, 10, 300, 100}, "Hello", style); });
    const Rect c = Bounds(centred, 0, centred.vertices.size());
    // The rect's centre is GUI (160, 60). The bounds are those of the glyph quads, not of the line
    // box, hence the loose tolerances.
    EXPECT_NEAR(c.center().x, 160, 2.0f);
    EXPECT_NEAR(c.center().y, kH - 60, lh / 2);

    style.alignment = TextAnchor::UpperLeft;
    style.wordWrap = true;
    // One pixel holds neither word, so the text must break at the space.
    const UiDrawList& wrapped = Draw([&] { GUI::Label({0, 0, 1, 100}, "aa bb", style); });
    const Rect w = Bounds(wrapped, 0, wrapped.vertices.size());
    EXPECT_GT(w.height, lh);  // two lines

    style.wordWrap = false;
    style.clipping = TextClipping::Clip;
    style.padding = {2, 2, 2, 2};
    const UiDrawList& clipped = Draw([&] { GUI::Label({10, 10, 30, 40}, "Hello", style); });
    ASSERT_FALSE(clipped.commands.empty());
    // Padding of 2 on each side leaves 26 x 36. The clip is x, y, width, height from the bottom
    // left: the inner bottom is GUI y 48, hence kH - 48.
    EXPECT_EQ(clipped.commands[0].clip, Vector4(12, kH - 48, 26, 36));
}

TEST_F(UiGuiTest, CalcSizeMeasuresContentWithPadding) {
    GUIStyle style;
    style.fontSize = 30;
    // Four different values, so that a mixed-up side shows in the sums: 3 + 5 = 8 across and 7 +
    // 11 = 18 down.
    style.padding = {3, 5, 7, 11};
    const std::shared_ptr<Font> f = Font::Default();
    TextSettings s;
    s.pixelSize = 30;
    const Vector2 text = f->Measure("Parkline\nlevel 2", s);
    EXPECT_EQ(style.CalcSize("Parkline\nlevel 2"), text + Vector2(8, 18));
    // Empty text still takes the height of one line, plus the padding.
    EXPECT_NEAR(style.CalcSize("").y, f->LineHeight(30) + 18, 1e-3f);
    EXPECT_NEAR(style.CalcSize("").x, 8, 1e-3f);
    // Height for a width: wraps only when the style does.
    const float w = f->Measure("aaa", s).x + 8 + 1;
    // The width fits one "aaa" with the padding and a spare pixel, but not two. Without wrapping
    // the three words stay on one line; with it they take three.
    EXPECT_NEAR(style.CalcHeight("aaa aaa aaa", w), style.CalcSize("aaa").y, 1e-3f);
    style.wordWrap = true;
    EXPECT_NEAR(style.CalcHeight("aaa aaa aaa", w), 3 * f->LineHeight(30) + 18, 1e-3f);
    // The default font size.
    EXPECT_EQ(GUIStyle().usedFontSize(), GUIStyle::kDefaultFontSize);
}

TEST_F(UiGuiTest, LayoutLabelsStackFromTheTopLeftAndWrapAtTheScreen) {
    GUIStyle style;
    style.fontSize = 30;
    style.wordWrap = true;
    style.normal.background = Texture2D::Solid(1, 1, Color::White());
    std::string longText;
    for (int i = 0; i < 40; ++i) longText += "word ";
    float firstHeight = 0;
    const UiDrawList& l = Draw([&] {
        // The layout label is given the full screen width of 540, so its height can be predicted
        // with that width.
        firstHeight = style.CalcHeight(longText, 540);
        GUILayout::Label(longText, style);
        GUILayout::Label("next", style);
    });
    // Makes sure the text really wrapped; otherwise the stacking checks would only cover a single
    // line.
    EXPECT_GT(firstHeight, 3 * Font::Default()->LineHeight(30));
    // First background: the whole screen width, as high as the wrapped text.
    ExpectNear(l.vertices[0].pos, {0, kH - firstHeight}, "first label's bottom left");
    ExpectNear(l.vertices[2].pos, {540, kH}, "first label's top right");
    // The second label starts where the first ends.
    size_t secondBg = 0;
    // Starts at command 1 to pass over the first label's background, so a result of 0 means that
    // no second one was found.
    for (size_t c = 1; c < l.commands.size(); ++c)
        if (l.commands[c].texture == style.normal.background) secondBg = l.commands[c].firstIndex;
    ASSERT_GT(secondBg, 0u);
    // firstIndex points into the index list, not the vertices. The third index of a quad's first
    // triangle is its top right corner.
    const UiVertex& topRight = l.vertices[l.indices[secondBg + 2]];
    EXPECT_NEAR(topRight.pos.y, kH - firstHeight, 1e-3f);
}

TEST_F(UiGuiTest, ButtonReportsAReleaseInsideAfterAPressInside) {
    std::vector<bool> results;
    probe->draw = [&] { results.push_back(GUI::Button({100, 100, 100, 50}, "OK")); };
    // The pointer is set before the frame runs, so that frame's button sees it. The point is given
    // in GUI pixels and converted, as Input takes screen pixels.
    auto frame = [](bool down, Vector2 gui) {
        Input::SetPointer(down, GUIUtility::GUIToScreenPoint(gui));
        World::Get().RunFrame(kFrame);
    };
    frame(true, {150, 120});
    frame(true, {150, 125});
    frame(false, {150, 125});
    frame(false, {150, 125});
    // One entry per frame: only the frame of the release reports a click, and the pointer staying
    // up adds no second one.
    EXPECT_EQ(results, (std::vector<bool>{false, false, true, false}));
    results.clear();
    frame(true, {10, 10});  // pressed outside
    frame(false, {150, 125});
    frame(true, {150, 125});
    frame(false, {400, 400});  // released outside
    // Both the press and the release must fall inside: neither half alone counts as a click.
    EXPECT_EQ(results, (std::vector<bool>{false, false, false, false}));
}

TEST_F(UiGuiTest, DrawingOutsideThePassLogsOnceAndDrawsNothing) {
    World::Get().RunFrame(kFrame);
    const size_t before = UiDrawList::Frame().vertices.size();
    std::vector<std::string> errors;
    const int id = Log::AddListener([&](LogKind k, const std::string& t) {
        if (k == LogKind::Error) errors.push_back(t);
    });
    // The error is expected, so it is kept off the output while the listener still collects it.
    Log::SetEcho(false);
    GUI::Label({0, 0, 100, 20}, "x");
    GUI::DrawTexture({0, 0, 10, 10}, tex);
    Log::SetEcho(true);
    // The listener holds a reference to the local errors vector and must be gone before the test
    // returns.
    Log::RemoveListener(id);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(UiDrawList::Frame().vertices.size(), before);
    EXPECT_FALSE(GUI::inPass());
}

}  // namespace
