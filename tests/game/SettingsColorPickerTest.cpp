// The settings panel's colour picker: taking a colour apart into hue, saturation and value,
// the widgets' textures, and the three drags.
#include <gtest/gtest.h>

#include "Scripts/Tools/ColorPicker.h"
#include "content/scenes/DevUi.h"
#include "tests/game/SettingsUiFixture.h"

namespace pl {
namespace {

using test::Move, test::Press, test::Release, test::Tap;

namespace ui = content::devui;

// Channels are compared one by one, so a failure names the channel that differs. The default
// tolerance suits computed colours; the drag tests pass a wider one where the colour comes from a
// pointer position, and 0 asks for an exact match.
void ExpectColor(const Color& got, const Color& want, float tol = 1e-5f) {
    EXPECT_NEAR(got.r, want.r, tol);
    EXPECT_NEAR(got.g, want.g, tol);
    EXPECT_NEAR(got.b, want.b, tol);
    EXPECT_NEAR(got.a, want.a, tol);
}

// Holds one picker, built at 560 by 380 in the middle of the canvas. Tests reach its widgets by
// their path below the picker and drive it either through Setup and Color or with simulated
// pointer input.
struct SettingsColorPickerTest : ::testing::Test, test::SettingsUiFixture {
    ColorPicker* picker = nullptr;
    SettingsColorPickerTest() {
        World::Get().BeginBuild();
        SceneObject* o = ui::MakeColorPicker("ColorPicker", canvas->transform(), {{0.5f, 0.5f}, {0, 0}, {560, 380}});
        World::Get().EndBuild();
        picker = o->GetComponent<ColorPicker>();
        Frame();  // laid out
    }
    SceneObject* W(const char* path) const { return picker->Go(path); }
    // The rect's x and y are its lower left corner as seen from the pivot, so subtracting them
    // makes the knob's position count from that corner. In a bar 100 wide with a centred pivot,
    // rect.x is -50 and a knob at local x 50 gives 100, the full width.
    Vector2 Knob(const char* widget) const {
        const Rect r = RectTransform::Of(W(widget))->rect();
        const Vector3 p = W((std::string(widget) + "/Knob").c_str())->transform()->localPosition();
        return {p.x - r.x, p.y - r.y};
    }
};

TEST_F(SettingsColorPickerTest, RgbToHsvPutsHueOnSixSextants) {
    struct Case {
        Color c;
        float h, s, v;
    };
    // Hue counts sextants from 0 for red to 5 for magenta, without scaling to degrees. Greys and
    // black have no hue and must give 0, and black must also give saturation 0 although its
    // largest channel is zero. The last case has maximum 1 and minimum 0.5, so its saturation is
    // (1 - 0.5) / 1 = 0.5.
    const Case cases[] = {
        {{1, 0, 0, 1}, 0, 1, 1},        {{1, 1, 0, 1}, 1, 1, 1},     {{0, 1, 0, 1}, 2, 1, 1},
        {{0, 1, 1, 1}, 3, 1, 1},        {{0, 0, 1, 1}, 4, 1, 1},     {{1, 0, 1, 1}, 5, 1, 1},
        {{0.5f, 0.5f, 0.5f, 1}, 0, 0, 0.5f}, {{0, 0, 0, 1}, 0, 0, 0},  {{1, 0.5f, 0.5f, 1}, 0, 0.5f, 1},
    };
    for (const Case& c : cases) {
        // No case expects -1, so an output that the call leaves unset fails the test.
        float h = -1, s = -1, v = -1;
        ColorPicker::RGBToHSV(c.c, h, s, v);
        EXPECT_NEAR(h, c.h, 1e-5f) << c.c.r << " " << c.c.g << " " << c.c.b;
        EXPECT_NEAR(s, c.s, 1e-5f);
        EXPECT_NEAR(v, c.v, 1e-5f);
    }
}

TEST_F(SettingsColorPickerTest, CreatedWithOpaqueRedAndItsTextures) {
    ExpectColor(picker->color, {1, 0, 0, 1});
    // Corner 3 is the upper right of the square: the current hue at full saturation and value.
    ExpectColor(picker->corner(3), {1, 0, 0, 1});
    EXPECT_EQ(picker->update, &ColorPicker::Idle);
    const auto& hue = picker->hueTexture();
    ASSERT_EQ(hue->width, 1);
    // Six sextants need seven stops, since red stands at both ends. The row number equals the hue,
    // so row 4 is blue.
    ASSERT_EQ(hue->height, 7);
    ExpectColor(hue->GetPixel(0, 0), {1, 0, 0, 1});
    ExpectColor(hue->GetPixel(0, 4), {0, 0, 1, 1});
    ExpectColor(hue->GetPixel(0, 6), {1, 0, 0, 1}, 0.0f);  // red again on top
    const auto& alpha = picker->alphaTexture();
    ExpectColor(alpha->GetPixel(0, 0), {1, 1, 1, 0});
    ExpectColor(alpha->GetPixel(1, 0), {1, 1, 1, 1});
    const Image* hueImg = W("Hue")->GetComponent<Image>();
    ASSERT_TRUE(hueImg->sprite);
    // The sprite runs from 0.5 to 6.5, from the centre of the first pixel to the centre of the
    // last. The bar's ends are therefore exactly hue 0 and hue 6, with no flat half pixel. The
    // alpha and square sprites are inset by half a pixel in the same way.
    EXPECT_EQ(hueImg->sprite->rect, Vector4(0, 0.5f, 1, 6));
    EXPECT_EQ(hueImg->sprite->pivot, Vector2(0.5f, 0.5f));
    EXPECT_EQ(W("Alpha")->GetComponent<Image>()->sprite->rect, Vector4(0.5f, 0, 1, 1));
    EXPECT_EQ(W("SaturationValue")->GetComponent<Image>()->sprite->rect, Vector4(0.5f, 0.5f, 1, 1));
    ExpectColor(W("Result/Result")->GetComponent<Image>()->color, {1, 0, 0, 1});
}

TEST_F(SettingsColorPickerTest, SetUpWithBlueAndWithGrey) {
    picker->Setup({0, 0, 1, 1});
    EXPECT_FLOAT_EQ(picker->hue(), 4);
    EXPECT_FLOAT_EQ(picker->saturation(), 1);
    EXPECT_FLOAT_EQ(picker->value(), 1);
    ExpectColor(picker->corner(3), {0, 0, 1, 1});
    ExpectColor(picker->color, {0, 0, 1, 1});
    ExpectColor(picker->squareTexture()->GetPixel(1, 1), {0, 0, 1, 1});
    const Vector2 sv = ColorPicker::GetWidgetSize(W("SaturationValue"));
    EXPECT_NEAR(Knob("SaturationValue").x, sv.x, 1e-3f);
    EXPECT_NEAR(Knob("SaturationValue").y, sv.y, 1e-3f);
    // Blue is hue 4 of 6, so the knob stands two thirds of the way up.
    EXPECT_NEAR(Knob("Hue").y, 4.0f / 6.0f * ColorPicker::GetWidgetSize(W("Hue")).y, 1e-3f);

    // A grey has no hue of its own, so the blue hue set before must fall back to 0 and not linger.
    picker->Color({0.5f, 0.5f, 0.5f, 0.25f});
    EXPECT_FLOAT_EQ(picker->hue(), 0);
    EXPECT_FLOAT_EQ(picker->saturation(), 0);
    EXPECT_FLOAT_EQ(picker->value(), 0.5f);
    ExpectColor(picker->Color(), {0.5f, 0.5f, 0.5f, 0.25f});
    EXPECT_NEAR(Knob("Alpha").x, 0.25f * ColorPicker::GetWidgetSize(W("Alpha")).x, 1e-3f);
}

TEST_F(SettingsColorPickerTest, DraggingTheHueKnobToTheTopGivesRedAgain) {
    picker->Setup({0, 0, 1, 1});
    SceneObject* hue = W("Hue");
    Press(At(hue, 0.5f, 0.5f));
    EXPECT_EQ(picker->update, &ColorPicker::DragHue);
    Move(At(hue, 0.5f, 1.5f));  // above the bar: limited to its top
    // The top stays 6 and does not wrap to 0. Both give red, but a wrapped hue would throw the
    // knob down to the bottom of the bar.
    EXPECT_FLOAT_EQ(picker->hue(), 6);
    ExpectColor(picker->corner(3), {1, 0, 0, 1});
    ExpectColor(picker->color, {1, 0, 0, 1});
    EXPECT_NEAR(Knob("Hue").y, ColorPicker::GetWidgetSize(hue).y, 1e-3f);
    Release(At(hue, 0.5f, 1.5f));
    EXPECT_EQ(picker->update, &ColorPicker::Idle);

    // Half way up: cyan, between green and blue.
    Press(At(hue, 0.5f, 0.5f));
    Move(At(hue, 0.5f, 0.5f));
    EXPECT_NEAR(picker->hue(), 3, 0.02f);
    ExpectColor(picker->color, {0, 1, 1, 1}, 0.02f);
    Release(At(hue, 0.5f, 0.5f));
}

TEST_F(SettingsColorPickerTest, DraggingTheSquareAndTheAlphaBar) {
    SceneObject* sv = W("SaturationValue");
    Press(At(sv, 0.5f, 0.5f));
    EXPECT_EQ(picker->update, &ColorPicker::DragSaturationValue);
    Move(At(sv, 0.25f, 0.75f));
    EXPECT_NEAR(picker->saturation(), 0.25f, 0.01f);
    EXPECT_NEAR(picker->value(), 0.75f, 0.01f);
    // Black below, white upper left, red upper right: r = v, g = b = (1 - s) v.
    ExpectColor(picker->color, {0.75f, 0.5625f, 0.5625f, 1}, 0.01f);
    Release(At(sv, 0.25f, 0.75f));
    EXPECT_EQ(picker->update, &ColorPicker::Idle);

    // Kept to show that the alpha drag leaves red, green and blue as the square's drag set them.
    const Color rgb = picker->color;
    SceneObject* alpha = W("Alpha");
    Press(At(alpha, 0.25f, 0.5f));
    EXPECT_EQ(picker->update, &ColorPicker::DragAlpha);
    Move(At(alpha, 0.25f, 0.5f));
    EXPECT_NEAR(picker->alpha(), 0.25f, 0.01f);
    ExpectColor(picker->color, {rgb.r, rgb.g, rgb.b, 0.25f}, 0.01f);
    // Alpha goes from 0.25 to 0 with no move in between, so the position at release still counts
    // before the picker goes idle.
    Release(At(alpha, -1.0f, 0.5f));  // released left of the bar: alpha 0
    EXPECT_NEAR(picker->alpha(), 0.0f, 1e-5f);
    EXPECT_EQ(picker->update, &ColorPicker::Idle);

    // A press outside every widget starts nothing.
    Press(At(W("Result/Result"), 0.5f, 0.5f));
    EXPECT_EQ(picker->update, &ColorPicker::Idle);
    Release(At(W("Result/Result"), 0.5f, 0.5f));
}

TEST_F(SettingsColorPickerTest, LocalPointsCountFromTheLowerLeftCornerWithTheTopAndRightEdgesOutside) {
    SceneObject* sv = W("SaturationValue");
    const Vector2 size = ColorPicker::GetWidgetSize(sv);
    struct Case {
        float fx, fy;
        bool inside;
        Vector2 point;
    };
    // The edges are half open: 0 is inside, 1 is outside. The point is filled in even when the
    // result is false, limited to the widget, so (-0.5, 2) gives the upper left corner (0,
    // size.y).
    const Case cases[] = {
        {0, 0, true, {0, 0}},
        {0.5f, 0.5f, true, {size.x / 2, size.y / 2}},
        {1, 0.5f, false, {size.x, size.y / 2}},
        {0.5f, 1, false, {size.x / 2, size.y}},
        {-0.5f, 2, false, {0, size.y}},
    };
    for (const Case& c : cases) {
        Input::MovePointer(At(sv, c.fx, c.fy));
        Frame();
        Vector2 p;
        EXPECT_EQ(ColorPicker::GetLocalMouse(sv, p), c.inside) << c.fx << " " << c.fy;
        EXPECT_NEAR(p.x, c.point.x, 1e-2f);
        EXPECT_NEAR(p.y, c.point.y, 1e-2f);
    }
}

}  // namespace
}  // namespace pl
