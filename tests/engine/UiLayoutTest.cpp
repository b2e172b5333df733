// Rect layout: anchors, pivots, sizes and the canvas scaler; world positions as screen points.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Ui.h"
#include "tests/support/Recording.h"
#include "tests/support/WorldHooks.h"

using namespace pl;

namespace {

class UiLayoutTest : public ::testing::Test {
protected:
    test::WorldFixture world;
    test::SavedUiHooks savedHooks;
    UiLayoutTest() {
        Screen::SetSize(540, 960);
        Ui::Install();
    }
    ~UiLayoutTest() override {
        // The screen size is global, and several tests here change it; later tests would otherwise
        // inherit, say, 800 x 600.
        Screen::SetSize(540, 960);
    }

    Canvas* MakeCanvas(float match = 0) {
        SceneObject* o = SceneObject::Create("Canvas");
        auto* c = o->AddComponent<Canvas>();
        o->AddComponent<CanvasScaler>()->matchWidthOrHeight = match;
        // Lays the canvas out at once, after the match value is set, so tests can read positions
        // without running a frame.
        c->UpdateLayout();
        return c;
    }

    // Takes sizes and positions in reference pixels. The size is added to the span between the
    // anchors: with anchors 0 and 1 across a 1080 wide parent, -40 gives a width of 1040.
    static RectTransform* Element(Transform* parent, Vector2 amin, Vector2 amax, Vector2 pivot, Vector2 ap,
                                  Vector2 size) {
        RectTransform* rt = RectTransform::Of(SceneObject::Create("Element", parent));
        rt->SetAnchors(amin, amax);
        rt->SetPivot(pivot);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(ap);
        return rt;
    }
};

void ExpectNear(Vector2 a, Vector2 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
}

TEST_F(UiLayoutTest, ScalerFactorFollowsScreenAndMatch) {
    struct Case {
        int w, h;
        CanvasScaler::ScaleMode mode;
        CanvasScaler::ScreenMatchMode matchMode;
        float match;
        float expected;
    };
    using M = CanvasScaler::ScaleMode;
    using SM = CanvasScaler::ScreenMatchMode;
    // Width and height each give a factor against 1080 x 1920; 1080 x 2400 gives 1 and 1.25. A
    // match of 0 takes the width's, 1 the height's, and 0.5 their geometric mean, 1.118 rather
    // than 1.125. Expand takes the smaller factor and Shrink the larger, so 1920 x 1080 gives
    // 0.5625 or 1.778.
    const Case cases[] = {
        {540, 960, M::ScaleWithScreenSize, SM::MatchWidthOrHeight, 0, 0.5f},
        {1080, 1920, M::ScaleWithScreenSize, SM::MatchWidthOrHeight, 0.3f, 1},
        {1080, 2400, M::ScaleWithScreenSize, SM::MatchWidthOrHeight, 0, 1},
        {1080, 2400, M::ScaleWithScreenSize, SM::MatchWidthOrHeight, 1, 1.25f},
        {1080, 2400, M::ScaleWithScreenSize, SM::MatchWidthOrHeight, 0.5f, std::sqrt(1.25f)},  // log-space blend
        {1080, 2400, M::ScaleWithScreenSize, SM::MatchWidthOrHeight, 7, 1.25f},                // clamped to 1
        {1920, 1080, M::ScaleWithScreenSize, SM::Expand, 0, 0.5625f},
        {1920, 1080, M::ScaleWithScreenSize, SM::Shrink, 0, 1.7777778f},
        {800, 600, M::ConstantPixelSize, SM::MatchWidthOrHeight, 0, 2},
    };
    for (const Case& c : cases) {
        Screen::SetSize(c.w, c.h);
        SceneObject* o = SceneObject::Create("Canvas");
        auto* canvas = o->AddComponent<Canvas>();
        auto* s = o->AddComponent<CanvasScaler>();
        s->uiScaleMode = c.mode;
        s->screenMatchMode = c.matchMode;
        s->matchWidthOrHeight = c.match;
        // Set in every row, but only ConstantPixelSize uses it; the other rows show that it is
        // ignored there.
        s->scaleFactor = 2;
        canvas->UpdateLayout();
        EXPECT_NEAR(canvas->scaleFactor(), c.expected, 1e-4f) << c.w << "x" << c.h << " match " << c.match;
        // The canvas covers the screen: its rect in reference pixels times the factor.
        const Rect r = canvas->rectTransform()->worldRect();
        EXPECT_NEAR(r.x, 0, 1e-2f);
        EXPECT_NEAR(r.y, 0, 1e-2f);
        EXPECT_NEAR(r.width, float(c.w), 1e-2f);
        EXPECT_NEAR(r.height, float(c.h), 1e-2f);
        // Removes this row's canvas so that the next size is tested with a new one.
        SceneObject::Destroy(o);
    }
}

// On a 540 x 960 screen the 1080 x 1920 reference scales by 0.5.
TEST_F(UiLayoutTest, AnchorsPivotsAndSizesPlaceElementsInScreenPixels) {
    // World values are reference values times 0.5. In "centre, moved" the anchor is (540, 960);
    // adding (100, -200) gives (640, 760), or (320, 380) on screen. The size becomes 100 x 50,
    // which reaches from (270, 355) to (370, 405). Between split anchors the position counts from
    // the point at the pivot's fraction, so the top bar's pivot lies at x = 270.
    struct Case {
        const char* name;
        Vector2 amin, amax, pivot, ap, size;
        Vector2 worldPivot, worldMin, worldMax;
    };
    // clang-format off
    const Case cases[] = {
        {"centre",          {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},      {200, 100},
                            {270, 480}, {220, 455}, {320, 505}},
        {"centre, moved",   {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, -200}, {200, 100},
                            {320, 380}, {270, 355}, {370, 405}},
        {"bottom left",     {0, 0},       {0, 0},       {0, 0},       {10, 20},    {100, 50},
                            {5, 10}, {5, 10}, {55, 35}},
        {"top right",       {1, 1},       {1, 1},       {1, 1},       {-10, -20},  {100, 50},
                            {535, 950}, {485, 925}, {535, 950}},
        {"top right, centre pivot", {1, 1}, {1, 1},     {0.5f, 0.5f}, {0, 0},      {100, 50},
                            {540, 960}, {515, 947.5f}, {565, 972.5f}},
        {"stretch with margins", {0, 0},  {1, 1},       {0.5f, 0.5f}, {0, 0},      {-40, -20},
                            {270, 480}, {10, 5}, {530, 955}},
        {"top bar",         {0, 1},       {1, 1},       {0.5f, 1},    {0, 0},      {0, 100},
                            {270, 960}, {0, 910}, {540, 960}},
        {"left column",     {0, 0},       {0, 1},       {0, 0},       {20, 0},     {80, -100},
                            {10, 0}, {10, 0}, {50, 910}},
    };
    // clang-format on
    Canvas* canvas = MakeCanvas();
    for (const Case& c : cases) {
        RectTransform* rt = Element(canvas->transform(), c.amin, c.amax, c.pivot, c.ap, c.size);
        // The transform's position is the pivot's place on the screen, not the centre of the rect.
        const Vector3 p = rt->transform()->position();
        ExpectNear({p.x, p.y}, c.worldPivot, c.name);
        const Rect w = rt->worldRect();
        ExpectNear(w.min(), c.worldMin, c.name);
        ExpectNear(w.max(), c.worldMax, c.name);
        // Reading back must return what was set, although the element is placed through its world
        // position.
        ExpectNear(rt->anchoredPosition(), c.ap, c.name);
    }
}

TEST_F(UiLayoutTest, ChildrenLayOutAgainstTheirParentRect) {
    Canvas* canvas = MakeCanvas();
    // Parent: 200 x 200 reference pixels at (100, 100) from the bottom-left corner.
    RectTransform* parent = Element(canvas->transform(), {0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 200});
    // The parent covers (50, 50) to (150, 150) on screen, so its top right corner is at 150, not
    // at the 300 of reference pixels.
    RectTransform* corner = Element(parent->transform(), {1, 1}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {20, 20});
    // Anchored from the parent's bottom to half its height, with no size of its own, so it covers
    // exactly the lower half.
    RectTransform* fill = Element(parent->transform(), {0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    const Vector3 p = corner->transform()->position();
    ExpectNear({p.x, p.y}, {150, 150}, "child at the parent's top-right corner");
    const Rect f = fill->worldRect();
    ExpectNear(f.min(), {50, 50}, "lower half");
    ExpectNear(f.max(), {150, 100}, "lower half");

    // Growing the parent keeps the children's anchored positions: the corner child follows.
    parent->SetSizeDelta({400, 200});
    // Read without a frame or layout call in between: the new size must reach the children at
    // once. 400 reference pixels are 200 on screen, so the right edge moves to 50 + 200 = 250.
    const Vector3 q = corner->transform()->position();
    ExpectNear({q.x, q.y}, {250, 150}, "after the parent grew");
    ExpectNear(corner->anchoredPosition(), {0, 0}, "anchored position kept");
    EXPECT_NEAR(fill->worldRect().width, 200, 1e-3f);

    // Moving the parent's pivot keeps its own anchored position, so its rect moves.
    parent->SetPivot({0.5f, 0.5f});
    ExpectNear(parent->anchoredPosition(), {100, 100}, "pivot change keeps the anchored position");
    // The anchored point stays at screen (50, 50), but is now the centre of a 200 x 100 rect
    // instead of its corner, so the rect reaches from (-50, 0) to (150, 100).
    ExpectNear(parent->worldRect().min(), {-50, 0}, "rect moved about the kept pivot point");
    const Vector3 r = corner->transform()->position();
    ExpectNear({r.x, r.y}, {150, 100}, "child still at the corner");
}

// A scene builder places elements under a new canvas before the canvas wakes (its layout comes
// when the build closes): they must end up where they would under an awake canvas.
TEST_F(UiLayoutTest, ElementsPlacedBeforeTheCanvasWakesLandWhereTheyShould) {
    World::Get().BeginBuild();
    SceneObject* o = SceneObject::Create("Canvas");
    o->AddComponent<Canvas>();
    o->AddComponent<CanvasScaler>();
    // Needed before the canvas wakes, because the element below takes its parent rectangle from
    // it.
    EXPECT_NE(o->GetComponent<RectTransform>(), nullptr) << "the canvas brings its rectangle";
    // A title bar along the top edge, 100 reference pixels high.
    RectTransform* early = Element(o->transform(), {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 100});
    // Closing the build wakes the canvas and lays it out; no layout is asked for here, unlike in
    // MakeCanvas.
    World::Get().EndBuild();
    const Rect r = early->worldRect();
    EXPECT_NEAR(r.max().y, 960, 1e-3f) << "flush with the top of the screen";
    EXPECT_NEAR(r.height, 50, 1e-3f) << "100 reference pixels at half scale";
    EXPECT_NEAR(r.width, 540, 1e-3f);
}

// The design rule: an element's world position is a screen point, both ways.
TEST_F(UiLayoutTest, SettingAScreenPointMovesTheElement) {
    Canvas* canvas = MakeCanvas();
    RectTransform* parent = Element(canvas->transform(), {1, 0}, {1, 0}, {1, 0}, {-100, 50}, {300, 300});
    RectTransform* rt = Element(parent->transform(), {0, 1}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {50, 50});
    // Goes the opposite way from the other tests: the screen point is given and the anchored
    // position must be worked out from it.
    rt->transform()->SetPosition({123, 456, 0});
    const Vector3 p = rt->transform()->position();
    ExpectNear({p.x, p.y}, {123, 456}, "position reads the screen point");
    // Parent's top-left corner in the screen: x = 540 - 50 - 150 = 340, y = 25 + 150 = 175.
    ExpectNear(rt->anchoredPosition(), {(123 - 340) * 2.0f, (456 - 175) * 2.0f},
               "anchored position in reference pixels");
    const Rect w = rt->worldRect();
    // The pivot is in the middle, so the rect's centre is the point that was set.
    ExpectNear(w.center(), {123, 456}, "the rect follows");

    // Undoes the move through the other setter, to show that both change the same position.
    rt->SetAnchoredPosition({0, 0});
    const Vector3 q = rt->transform()->position();
    ExpectNear({q.x, q.y}, {340, 175}, "back on its anchor");
}

TEST_F(UiLayoutTest, ScreenResizeKeepsAnchoredPositions) {
    Canvas* canvas = MakeCanvas();
    RectTransform* topRight = Element(canvas->transform(), {1, 1}, {1, 1}, {0.5f, 0.5f}, {-100, -100}, {100, 100});
    RectTransform* bar = Element(canvas->transform(), {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 200});
    Screen::SetSize(1080, 2400);  // a taller phone, scale 1 (match width)
    // Applies the new size without running a frame.
    Ui::LayoutNow();
    EXPECT_NEAR(canvas->scaleFactor(), 1, 1e-5f);
    const Vector3 p = topRight->transform()->position();
    // At scale 1 the offset of -100 is 100 screen pixels: 1080 - 100 and 2400 - 100.
    ExpectNear({p.x, p.y}, {980, 2300}, "top-right element follows the corner");
    ExpectNear(topRight->anchoredPosition(), {-100, -100}, "anchored position kept");
    const Rect b = bar->worldRect();
    ExpectNear(b.min(), {0, 0}, "bottom bar");
    ExpectNear(b.max(), {1080, 200}, "bottom bar spans the new width");
    // The canvas re-fits at the start of each frame without being asked.
    Screen::SetSize(540, 960);
    World::Get().RunFrame(1 / 60.0f);
    const Vector3 q = topRight->transform()->position();
    // Back at scale 0.5 the same offset is 50 pixels, so the element sits at (540 - 50, 960 - 50).
    ExpectNear({q.x, q.y}, {490, 910}, "after the frame");
}

TEST_F(UiLayoutTest, OffsetsAndSizeHelpers) {
    Canvas* canvas = MakeCanvas();
    RectTransform* rt = Element(canvas->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    rt->SetOffsetMin({20, 40});
    rt->SetOffsetMax({-60, -80});
    ExpectNear(rt->offsetMin(), {20, 40}, "offsetMin");
    ExpectNear(rt->offsetMax(), {-60, -80}, "offsetMax");
    // The offsets are measured from the lower and upper anchors, and the size delta is their
    // difference: -60 - 20 = -80 and -80 - 40 = -120.
    ExpectNear(rt->sizeDelta(), {-80, -120}, "sizeDelta");
    const Rect w = rt->worldRect();
    ExpectNear(w.min(), {10, 20}, "inset rect");
    // The upper corner is (1080 - 60, 1920 - 80) in reference pixels, halved on screen.
    ExpectNear(w.max(), {510, 920}, "inset rect");

    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 300);
    EXPECT_NEAR(rt->rect().height, 300, 1e-3f);
    // Setting one axis leaves the other alone: the width is still 1080 - 80. rect() is in
    // reference pixels, unlike worldRect().
    EXPECT_NEAR(rt->rect().width, 1000, 1e-3f);

    RectTransform* docked = Element(canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    // Replaces the centre anchoring on this axis: the top edge lies 30 reference pixels (15 on
    // screen) below the parent's, whatever the anchors were before.
    docked->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 30, 100);
    const Rect d = docked->worldRect();
    EXPECT_NEAR(d.yMax(), 960 - 15, 1e-3f);
    EXPECT_NEAR(d.height, 50, 1e-3f);
}

TEST_F(UiLayoutTest, ScreenPointsInRotatedAndScaledElements) {
    Canvas* canvas = MakeCanvas();
    RectTransform* rt = Element(canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
    rt->transform()->SetLocalEulerAngles({0, 0, 90});  // now 50 wide, 100 high on screen
    // Inside only because of the turn: unturned, the element is 50 high and ends at y = 505, while
    // turned it reaches 530.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rt, {270, 520}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rt, {320, 480}));
    rt->transform()->SetLocalEulerAngles({0, 0, 0});
    rt->transform()->SetLocalScale({2, 2, 1});
    Vector2 local;
    // The local point is measured from the pivot, which sits at (270, 480). Without the scale of 2
    // the same 100 screen pixels would be 200 local units.
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {370, 480}, local));
    ExpectNear(local, {100, 0}, "100 screen pixels right = 100 local units at scale 2 x 0.5");
    // An element turned edge-on to the screen holds no screen point.
    rt->transform()->SetLocalEulerAngles({0, 90, 0});
    // Its plane is seen as a line, so the screen point has no single place on it. The call returns
    // false, and local must not be used.
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {270, 480}, local));
}

}  // namespace
