// World-space HUD pointers: the icon's size rule, the screen helpers, the alpha pulse, what the
// GUI pass draws on and off screen, and the manager's list.
#include <gtest/gtest.h>

#include <cmath>

#include "Scripts/Template/BotSpawner.h"
#include "Scripts/Template/Character.h"
#include "Scripts/UI/HWP.h"
#include "Scripts/UI/HWPManager.h"
#include "Scripts/UI/HWPRayHelper.h"
#include "Scripts/UI/HWPUtility.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Font.h"
#include "tests/game/TemplateTestSupport.h"

namespace pl {
namespace {

struct HwpPointerTest : ::testing::Test, test::TemplateFixture {
    // The icon and the arrow have textures of their own, so a test can count and measure the quads
    // of each separately.
    std::shared_ptr<Texture2D> icon = Texture2D::Solid(10, 10, Color::White());
    std::shared_ptr<Texture2D> arrowTex = Texture2D::Solid(8, 8, Color::White());
    TemplateGameController* gc = nullptr;
    HWPManager* manager = nullptr;
    SceneObject* player = nullptr;

    // Camera and local player at the origin, both looking along +z.
    void Scene(FollowType followType = FollowType::FollowPointer) {
        // Everything is made anew on each call. After World::Reset the pointers kept by the
        // fixture refer to objects that are gone, so a test that resets must call Scene again
        // before using them.
        gc = Controller(followType);
        MainCamera();
        player = SceneObject::Create("LocalPlayer");
        manager = SceneObject::Create("HudManager")->AddComponent<HWPManager>();
        // Without a local player the manager draws nothing, so each drawing test depends on this
        // line.
        manager->LocalPlayer = player->transform();
    }
    // Puts a mark on an object of its own and leaves m_Target unset, so that the first frame makes
    // that object the target. The info is filled in before any frame runs.
    HWP* MarkAt(const Vector3& at, const char* name = "Target") {
        SceneObject* o = SceneObject::Create(name);
        o->transform()->SetPosition(at);
        HWP* h = o->AddComponent<HWP>();
        h->info->m_Icon = icon;
        h->info->arrow.ArrowIcon = arrowTex;
        return h;
    }
};

TEST_F(HwpPointerTest, TheIconSizeFollowsTheDistance) {
    struct Case {
        HWPType type;
        float maxSize, distance;
        int texSize;
        float expected;  // drawn side in pixels
    };
    // The Decreasing rows fit a scale of 1.9 + 0.036 × distance, with the distance limited to
    // m_MaxSize: 10 gives 2.26, 50 gives 3.7 and 60 gives 4.06. The 64-pixel texture would come to
    // about 145 pixels and is cut to 50.
    const Case cases[] = {
        {HWPType::Decreasing, 50, 10, 10, 22.6f},   // scale 2.26
        {HWPType::Decreasing, 50, 60, 10, 37.0f},   // beyond m_MaxSize the rule uses 50: scale 3.7
        {HWPType::Decreasing, 50, 10, 64, 50.0f},   // capped at m_MaxSize
        {HWPType::Decreasing, 100, 60, 10, 40.6f},  // m_MaxSize is also the distance threshold
        {HWPType::Increasing, 50, 10, 10, 15.4f},   // (50 - 10) / 25 * 0.9 + 0.1
        {HWPType::None, 50, 10, 10, 20.0f},         // IconSize (set to 2 here)
    };
    for (const Case& c : cases) {
        World::Get().Reset();
        Scene();
        // Has to follow Scene, which has just made a new manager with its own IconSize.
        manager->IconSize = 2;
        HWP* h = MarkAt({0, 0, c.distance});
        h->info->m_Icon = Texture2D::Solid(c.texSize, c.texSize, Color::White());
        h->info->m_TypeHud = c.type;
        h->info->m_MaxSize = c.maxSize;
        Frame();
        // Searches by the texture set for this case, since the fixture's icon is no longer on the
        // mark.
        const std::vector<Rect> quads = test::QuadsOf(h->info->m_Icon);
        ASSERT_EQ(quads.size(), 1u) << int(c.type) << " at " << c.distance;
        EXPECT_NEAR(quads[0].width, c.expected, 0.01f) << int(c.type) << " at " << c.distance;
        EXPECT_NEAR(quads[0].height, c.expected, 0.01f);
        EXPECT_NEAR(quads[0].center().x, 270, 0.01f) << "centred on the target's screen point";
        EXPECT_NEAR(quads[0].center().y, 480, 0.01f);
    }
}

TEST_F(HwpPointerTest, GetPivotMeetsTheBorder) {
    struct Case {
        Vector2 point, expected;
    };
    // The screen is 540 × 960 and the arrow 30, so its centre stays within 15 to 525 across and 15
    // to 945 down. The point (370, 880) is (100, 400) off the centre; scaled to reach 465 down, it
    // lies 116.25 across, which gives 386.25. The point (570, 380) is (300, -100) off; scaled to
    // 255 across, it lies 85 up, at 395.
    const Case cases[] = {
        {{270, -500}, {270, 15}},      // straight up: the top edge
        {{1000, 480}, {525, 480}},     // straight right
        {{-1000, 480}, {15, 480}},     // straight left
        {{370, 880}, {386.25f, 945}},  // steeper than the screen's diagonal: the bottom edge
        {{570, 380}, {525, 395}},      // flatter: the right edge
        {{270, 480}, {270, 945}},      // the centre itself: the bottom centre, not NaN
    };
    for (const Case& c : cases) {
        const Vector2 p = HWPUtility::GetPivot(c.point.x, c.point.y, 30);
        EXPECT_NEAR(p.x, c.expected.x, 1e-3f) << c.point.x << ", " << c.point.y;
        EXPECT_NEAR(p.y, c.expected.y, 1e-3f) << c.point.x << ", " << c.point.y;
    }
}

TEST_F(HwpPointerTest, OnScreenMeansInsideAndInFront) {
    Scene();
    struct Case {
        Vector3 at;
        bool onScreen;
    };
    // The camera is at the origin looking along +z, so a negative z lies behind it.
    const Case cases[] = {
        {{0, 0, 10}, true},
        {{0, 0, -10}, false},  // exactly behind: projects onto the centre, but is not in view
        {{100, 0, 10}, false},
        {{0, -100, 10}, false},
    };
    for (const Case& c : cases) {
        SceneObject* o = SceneObject::Create("Probe");
        o->transform()->SetPosition(c.at);
        const Vector3 pos = HWPUtility::ScreenPosition(o->transform());
        EXPECT_FLOAT_EQ(pos.z, c.at.z) << "the third value is the target's world z";
        // The transform is passed along with the position because the point alone cannot tell the
        // first two cases apart: both project onto the centre.
        EXPECT_EQ(HWPUtility::isOnScreen(pos, o->transform()), c.onScreen) << c.at.x << " " << c.at.z;
    }
    // The reset also removes the camera, and without one the helper gives a fixed value instead of
    // failing.
    World::Get().Reset();
    SceneObject* o = SceneObject::Create("NoCamera");
    EXPECT_EQ(HWPUtility::ScreenPosition(o->transform()), Vector3(0.5f));
}

TEST_F(HwpPointerTest, RetineAspectAndAutoScale) {
    // The width ratio is 1080 / 800 = 1.35 and the height ratio 1920 / 600 = 3.2. A match of 0
    // takes the first and 1 the second. Halfway between them is the geometric mean, about 2.08,
    // not the plain average of 2.275.
    EXPECT_NEAR(HWPUtility::RetineAspect({1080, 1920}, {800, 600}, 0), 1.35f, 1e-5f);
    EXPECT_NEAR(HWPUtility::RetineAspect({1080, 1920}, {800, 600}, 1), 3.2f, 1e-5f);
    EXPECT_NEAR(HWPUtility::RetineAspect({1080, 1920}, {800, 600}, 0.5f), std::sqrt(1.35f * 3.2f), 1e-5f);
    EXPECT_NEAR(HWPUtility::RetineAspect({1080, 1920}, {800, 600}, 7), 3.2f, 1e-5f) << "the match is clamped";

    Scene();
    manager->m_MatchWidthOrHeight = 0.3f;
    for (Vector2 size : {Vector2(540, 960), Vector2(1080, 1920), Vector2(2000, 900)}) {
        Screen::SetSize(int(size.x), int(size.y));
        Frame();
        // With AutoScale on, the reference follows the screen, so both ratios are 1 whatever the
        // size and the match.
        EXPECT_FLOAT_EQ(HWPUtility::RetineAspect(), 1.0f) << size.x << "x" << size.y;
    }
    manager->AutoScale = false;
    // Now the reference is fixed and must be respected. 1600 / 800 and 1200 / 600 are both 2, so
    // the match of 0.3 has no influence on the result.
    manager->m_ReferenceResolution = {800, 600};
    Screen::SetSize(1600, 1200);
    Frame();
    EXPECT_NEAR(HWPUtility::RetineAspect(), 2.0f, 1e-5f);
}

TEST_F(HwpPointerTest, PalpatingSwingsTheAlpha) {
    Scene();
    Frame();  // a frame of 1/60 s: the step is 1/120
    const float step = 1.0f / 120.0f;
    struct Case {
        float alpha;
        bool tip;
        float expected;
        bool expectedTip;
    };
    // A set tip means the alpha is falling. At or beyond either end the direction is turned before
    // the step is taken, so 1.3 comes down and -0.2 goes up instead of running further out.
    const Case cases[] = {
        {0.5f, false, 0.5f + step, false}, {0.5f, true, 0.5f - step, true}, {0.0f, true, step, false},
        {-0.2f, true, -0.2f + step, false}, {1.0f, false, 1 - step, true}, {1.3f, false, 1.3f - step, true},
    };
    for (const Case& c : cases) {
        HWPInfo info;
        info.color.a = c.alpha;
        info.tip = c.tip;
        manager->Palpating(info);
        EXPECT_NEAR(info.color.a, c.expected, 1e-6f) << c.alpha << " " << c.tip;
        EXPECT_EQ(info.tip, c.expectedTip) << c.alpha << " " << c.tip;
    }
    HWPInfo info;  // opaque white: fades out for two seconds, then back in
    // One full fade takes 120 calls of 1/120. After 240 the alpha has gone down and come back up
    // to 1, and another 120 bring it down to 0 again. The tolerance of 0.02 allows for the turn at
    // each end falling a step early or late.
    for (int i = 0; i < 240; ++i) manager->Palpating(info);
    EXPECT_NEAR(info.color.a, 1.0f, 0.02f);
    for (int i = 0; i < 120; ++i) manager->Palpating(info);
    EXPECT_NEAR(info.color.a, 0.0f, 0.02f);
}

TEST_F(HwpPointerTest, FollowTypeNoneDrawsNothing) {
    Scene(FollowType::None);
    // One mark in view and one outside it, so both the icon path and the arrow path are covered.
    MarkAt({0, 0, 10});
    MarkAt({100, 0, 10}, "OffScreen");
    Frame(2);
    EXPECT_TRUE(test::QuadsOf(icon).empty());
    EXPECT_TRUE(test::QuadsOf(arrowTex).empty());
    EXPECT_EQ(manager->Huds.size(), 2u) << "still registered";
}

TEST_F(HwpPointerTest, NothingIsDrawnWithoutPlayOrLocalPlayer) {
    Scene();
    MarkAt({0, 0, 10});
    Frame();
    // Shows first that the mark is drawn at all; otherwise the empty results below would prove
    // nothing.
    EXPECT_EQ(test::QuadsOf(icon).size(), 1u);
    GameController::SetState(GameState::Pause);
    Frame();
    EXPECT_TRUE(test::QuadsOf(icon).empty()) << "a mark without a character shows only in play";
    // Play is restored first, so that the missing local player is the only reason left for drawing
    // nothing.
    GameController::SetState(GameState::Playing);
    manager->LocalPlayer = nullptr;
    Frame();
    EXPECT_TRUE(test::QuadsOf(icon).empty());
}

TEST_F(HwpPointerTest, HideDistancesAndTheHideFlag) {
    struct Case {
        float close, large;
        bool hide, drawn;
    };
    // The mark is 10 away, and a limit of 0 is switched off. A close limit of 15 hides it because
    // 10 is nearer, and a large limit of 5 hides it because 10 is farther.
    const Case cases[] = {{0, 0, false, true}, {15, 0, false, false}, {5, 0, false, true},
                          {0, 5, false, false}, {0, 15, false, true}, {0, 0, true, false}};
    for (const Case& c : cases) {
        World::Get().Reset();
        Scene();
        HWP* h = MarkAt({0, 0, 10});
        h->info->HideOnCloseDistance = c.close;
        h->info->HideOnLargeDistance = c.large;
        h->info->Hide = c.hide;
        Frame();
        EXPECT_EQ(test::QuadsOf(icon).size(), c.drawn ? 1u : 0u) << c.close << " " << c.large << " " << c.hide;
    }
}

TEST_F(HwpPointerTest, OffScreenArrowAtTheBorder) {
    Scene();
    HWP* right = MarkAt({100, 0, 10}, "Right");
    // Leaves the distance text out, so that only the icon and the arrow are drawn for the mark.
    right->info->ShowDistance = false;
    Frame();
    std::vector<Rect> arrows = test::QuadsOf(arrowTex);
    ASSERT_EQ(arrows.size(), 1u);
    EXPECT_NEAR(arrows[0].center().x, 525, 0.01f) << "at the right edge, inset by half its size";
    EXPECT_NEAR(arrows[0].center().y, 480, 0.01f);
    EXPECT_NEAR(arrows[0].width, 30, 0.01f);
    const std::vector<Rect> icons = test::QuadsOf(icon);
    ASSERT_EQ(icons.size(), 1u);
    // 540 - 25 - 20 = 495 is the icon's left edge, so its right edge ends 20 pixels before the
    // screen's.
    EXPECT_NEAR(icons[0].x, 495, 0.01f) << "clamped to W - OffScreenIconSize - 20";
    EXPECT_NEAR(icons[0].width, 25, 0.01f);

    // Exactly behind the camera: the arrow goes to the bottom centre and points down.
    SceneObject::Destroy(right->gameObject());
    MarkAt({0, 0, -10}, "Behind")->info->ShowDistance = false;
    // The destroyed mark goes at the end of the first frame, so the second one draws only the mark
    // behind the camera.
    Frame(2);
    arrows = test::QuadsOf(arrowTex);
    ASSERT_EQ(arrows.size(), 1u);
    EXPECT_NEAR(arrows[0].center().x, 270, 0.01f);
    EXPECT_NEAR(arrows[0].center().y, 945, 0.01f);
    EXPECT_TRUE(std::isfinite(arrows[0].x) && std::isfinite(arrows[0].y));
    EXPECT_EQ(manager->Huds.size(), 1u) << "the destroyed target's mark left the list";
}

TEST_F(HwpPointerTest, CharactersGetArrowsWhileFewAreLeft) {
    struct Case {
        int kills, showFollowLive;
        bool arrow;
    };
    // Four characters: arrows once kills + showFollowLive reach four.
    const Case cases[] = {{0, 3, false}, {1, 3, true}, {0, 4, true}};
    for (const Case& c : cases) {
        World::Get().Reset();
        Scene();
        gc->showFollowLive = c.showFollowLive;
        // Kills is static and outlives the world's reset, so each case sets it, and it is put back
        // to 0 after the loop for the tests that follow.
        GameController::Kills = c.kills;
        std::vector<Bot*> bots;
        for (int i = 0; i < 4; ++i) bots.push_back(SceneObject::Create("Bot")->AddComponent<Bot>());
        // Only the first bot gets a mark, and it stands out of view to the right. The other three
        // are there to make up the count of four.
        bots[0]->tf()->SetPosition({100, 0, 10});
        HWP* h = bots[0]->gameObject()->AddComponent<HWP>();
        h->info->m_Icon = icon;
        h->info->character = bots[0];
        bots[0]->data = std::make_shared<LeaderBoardData>("Ann", 0.0f, 0.0f, false, true, Color::White());
        GameController::SetState(GameState::Pause);  // a character's arrow does not need play
        Frame();
        // Set once more so that the frame which is checked runs in Pause whatever the first frame
        // did to the state.
        GameController::SetState(GameState::Pause);
        Frame();
        EXPECT_EQ(test::QuadsOf(icon).size(), c.arrow ? 1u : 0u) << c.kills << " " << c.showFollowLive;
    }
    GameController::Kills = 0;
}

TEST_F(HwpPointerTest, TheMarkText) {
    HWPInfo info;
    info.text = "Ann";
    // The distance is rounded to whole metres, with 1234.5 going up to 1,235, and thousands are
    // grouped with commas. The last argument decides whether a space follows the line break.
    EXPECT_EQ(HWPManager::MarkText(info, 1234.5f, false), "Ann\n<color=white>[1,235m]</color>");
    EXPECT_EQ(HWPManager::MarkText(info, 12.4f, true), "Ann\n <color=white>[12m]</color>");
    EXPECT_EQ(HWPManager::MarkText(info, 1234567.0f, false), "Ann\n<color=white>[1,234,567m]</color>");
    info.text = "";
    // With no name there is no line to break, so both the break and the space are left out even
    // though the flag is set.
    EXPECT_EQ(HWPManager::MarkText(info, 7, true), "<color=white>[7m]</color>");
    info.ShowDistance = false;
    info.text = "Bo";
    EXPECT_EQ(HWPManager::MarkText(info, 7, false), "Bo");

    // The colour tag is one the rich text knows: no markup shows on screen.
    info.ShowDistance = true;
    TextSettings s;
    // Tags are read only with rich text on. A colour name the layout did not know would leave the
    // tag among the laid out characters, and the comparison below would fail.
    s.richText = true;
    const TextLayout layout = Font::Default()->Layout(HWPManager::MarkText(info, 42, false), s);
    std::u32string shown;
    for (const LaidOutChar& ch : layout.chars) shown += ch.codepoint;
    EXPECT_EQ(U32ToUtf8(shown), "Bo\n[42m]");
}

TEST_F(HwpPointerTest, TheManagerList) {
    Scene();
    HWP* a = MarkAt({0, 0, 10}, "A");
    HWP* b = MarkAt({0, 0, 20}, "B");
    Frame();
    ASSERT_EQ(manager->Huds.size(), 2u);
    EXPECT_EQ(manager->Huds[0], a->info) << "registered at the first frame, in creation order";
    EXPECT_EQ(a->info->m_Target.Get(), a->tf()) << "an unset target is the HWP's own object";

    // Has the right type but was never registered, so the manager must look a mark up by identity
    // before it changes or removes it.
    auto stranger = std::make_shared<HWPInfo>();
    manager->HideStateHud(stranger, true);
    EXPECT_FALSE(a->info->Hide || b->info->Hide) << "an unregistered mark changes nothing";
    // Marks can also be addressed by their place in the list; index 1 is b.
    manager->HideStateHud(1, true);
    EXPECT_TRUE(b->info->Hide);
    manager->HideStateHud(7, true);  // outside the list: nothing
    // The mark's own Hide and Show have to end in the same flag that the manager's calls set.
    a->Hide();
    EXPECT_TRUE(a->info->Hide);
    a->Show();
    EXPECT_FALSE(a->info->Hide);
    EXPECT_FLOAT_EQ(manager->GetHudDistance(1), 20);

    manager->RemoveHud(stranger);
    EXPECT_TRUE(Logged(LogKind::Log, "Huds list don't contain this hud!"));
    manager->RemoveHud(a->info);
    // An index past the end is ignored, so only the removal of a counts and b moves to place 0.
    manager->RemoveHud(5);
    ASSERT_EQ(manager->Huds.size(), 1u);
    EXPECT_EQ(manager->Huds[0], b->info);

    SceneObject::Destroy(b->gameObject());
    Frame();
    // b's object is gone after the frame, so the call has to give 0 without following the target,
    // and the list must be empty afterwards.
    EXPECT_FLOAT_EQ(manager->GetHudDistance(0), 0) << "a gone target: removed, 0";
    EXPECT_TRUE(manager->Huds.empty());
}

TEST_F(HwpPointerTest, WithoutAManager) {
    // Only the controller is made and Scene is not called, so there is no manager to register
    // with.
    Controller(FollowType::FollowPointer);
    HWP* h = MarkAt({0, 0, 10});
    Frame();
    EXPECT_TRUE(Logged(LogKind::Error, "Need have a Hud Manager in scene"));
    EXPECT_FALSE(h->info->m_Target) << "stopped before anything was set";
    h->Show();
    h->Hide();
    // One warning each from Show and Hide; the frame itself logged an error but no warning.
    EXPECT_EQ(Count(LogKind::Warning), 2);
    EXPECT_TRUE(Logged(LogKind::Warning, "the instance of bl_HudManager in scene wasn't found."));
    // Without a manager there is no reference resolution, and the scale falls back to 1.
    EXPECT_EQ(HWPUtility::RetineAspect(), 1.0f);
}

TEST_F(HwpPointerTest, TheManagerIsFoundOnceAndForgottenWhenGone) {
    Scene();
    EXPECT_EQ(HWPManager::Instance(), manager);
    SceneObject::Destroy(manager->gameObject());
    Frame();
    // The remembered manager must not be handed out once it is destroyed. After that a new one has
    // to be found on the next call, even before a frame has run.
    EXPECT_EQ(HWPManager::Instance(), nullptr);
    auto* next = SceneObject::Create("Next")->AddComponent<HWPManager>();
    EXPECT_EQ(HWPManager::Instance(), next);
}

TEST_F(HwpPointerTest, TheRayShowsDynamicMarks) {
    Scene();
    SceneObject* eye = SceneObject::Create("Eye");
    auto* ray = eye->AddComponent<HWPRayHelper>();
    ray->DistanceCheck = 30;
    HWP* dynamic = MarkAt({0, 0, 10}, "Dynamic");
    dynamic->info->ShowDynamically = true;
    // The ray finds marks by hitting colliders, so both targets need one.
    dynamic->gameObject()->AddComponent<BoxCollider>();
    HWP* plain = MarkAt({5, 0, 10}, "Plain");
    plain->gameObject()->AddComponent<BoxCollider>();
    Frame();
    EXPECT_FALSE(dynamic->info->Hide) << "hidden at its first frame, shown by the ray in the same frame";
    EXPECT_EQ(ray->cacheHud.Get(), dynamic);

    // The plain mark is 5 to the side and 10 ahead, and atan(5 / 10) is 26.565 degrees. It is
    // about 11.2 away, well within the reach of 30.
    eye->transform()->SetEulerAngles({0, 26.565f, 0});  // towards the plain mark
    Frame();
    EXPECT_FALSE(dynamic->info->Hide) << "a hit on a mark that is always shown changes nothing";
    EXPECT_EQ(ray->cacheHud.Get(), dynamic);

    eye->transform()->SetEulerAngles({0, 180, 0});
    Frame();
    // Hiding happens when the ray hits nothing, not when it moves to another mark, and the
    // remembered mark is dropped at the same time.
    EXPECT_TRUE(dynamic->info->Hide) << "the ray hits nothing: hidden again";
    EXPECT_FALSE(ray->cacheHud);

    eye->transform()->SetEulerAngles({0, 0, 0});
    // The ray points at the dynamic mark again, but a reach of 5 ends before the target at 10, so
    // the mark has to stay hidden.
    ray->DistanceCheck = 5;
    Frame();
    EXPECT_TRUE(dynamic->info->Hide) << "out of the ray's reach";
}

}  // namespace
}  // namespace pl
