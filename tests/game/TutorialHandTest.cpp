// The tutorial hand: which levels show it, where it goes once the cars stand, the tutorial
// flag of level 3, the moves the game asks of it, the pulsing and looping hands, and the hint.
#include "tests/game/CarTestFixture.h"

#include "Scripts/Other/Extentions/ExtensionTypeCast.h"
#include "Scripts/UI/ScreenLabel.h"

namespace pl {
namespace {

// 4 × 4 with four cars and their spaces on the top row; the entry (3, 0) is free.
constexpr const char* kLesson = R"({
  "turnC": 10, "type": "I", "columns": 4, "rows": 4,
  "cars": [{"cell": 0}, {"cell": 5}, {"cell": 10}, {"cell": 13}],
  "spaces": [{"cell": 3, "side": "top", "car": 0}, {"cell": 7, "side": "top", "car": 1},
             {"cell": 11, "side": "top", "car": 2}, {"cell": 15, "side": "top", "car": 3}]
})";

struct TutorialHandTest : ::testing::Test, test::PlayFixture {
    Vector3 ScreenOf(const Car* c) const { return cam->WorldToScreenPoint(c->tf()->position()); }
    // Measures x and y only: a projected screen point may carry a depth in z, which the hand's
    // position need not share.
    static float Dist(const Vector3& a, const Vector3& b) { return glm::distance(Vector2(a), Vector2(b)); }
};

TEST_F(TutorialHandTest, LevelOneShowsTheHandOverTheLastCar) {
    Play(kLesson, 1);
    EXPECT_TRUE(handImg->enabled());
    // doOnce starts true and falls when the placement step runs, so false here means the hand has
    // had its one move.
    EXPECT_FALSE(hand->doOnce);
    EXPECT_LT(Dist(hand->tf()->position(), ScreenOf(ls->cars.back().Get())), 0.01f);
    EXPECT_FALSE(cc->isTuto);
}

TEST_F(TutorialHandTest, OtherLevelsKeepThePictureOffAndThePlacementDoesNothing) {
    for (int level : {2, 4}) {
        SCOPED_TRACE(level);
        Play(kLesson, level);
        EXPECT_FALSE(handImg->enabled());
        EXPECT_FALSE(hand->doOnce) << "the placement step has run";
        EXPECT_EQ(hand->tf()->localPosition(), Vector3(0, 0, 0)) << "and moved nothing";
        EXPECT_FALSE(cc->isTuto);
    }
}

TEST_F(TutorialHandTest, LevelThreeRaisesTheFlagOnlyOnceTheCarsAreSet) {
    // Play returns with the placement already done, so the scene is loaded by hand to watch the
    // frames before the cars stand. The level number is stored before the load.
    ExtensionData::Set(Data::Level, 3);
    World::Get().RegisterScene("Main", [this] {
        content::LevelParse parse = content::ParseLevel("level90.json", kLesson);
        Build(std::make_shared<const content::LevelData>(*parse.level));
    });
    World::Get().LoadScene("Main");
    Frame();
    Wire();
    // These are the cells of kLesson's cars in level order, so the two have to agree.
    ls->LvlCarPos[3] = {0, 5, 10, 13};
    EXPECT_TRUE(handImg->enabled()) << "on from the first frame";
    EXPECT_FALSE(cc->isTuto) << "not before the cars stand";
    EXPECT_TRUE(hand->doOnce);
    // The bound of 30 frames turns cars that do not settle into a failure at the ASSERT below. The
    // flag is read before the frame runs, so the frame that sets isCarSet is not checked.
    for (int i = 0; i < 30 && !ls->isCarSet; ++i) {
        EXPECT_FALSE(cc->isTuto);
        Frame();
    }
    ASSERT_TRUE(ls->isCarSet);
    // One more frame lets the placement step see isCarSet, whichever of the two objects updates
    // first.
    Frame();
    EXPECT_TRUE(cc->isTuto);
    EXPECT_LT(Dist(hand->tf()->position(), ScreenOf(ls->cars[3].Get())), 0.01f) << "over the fourth car";

    // Once only: moved elsewhere, it stays there.
    hand->HandToDirection({10, 20, 0});
    Frame(5);
    EXPECT_EQ(hand->tf()->position(), Vector3(10, 20, 0));
}

TEST_F(TutorialHandTest, ChangeCarHandSwitchesAHiddenPictureOnAndStopsTheTapping) {
    // The picture is created after the controller, yet the controller must find it. Holding
    // creation back until EndBuild lets the controller look at the finished tree.
    World::Get().BeginBuild();
    SceneObject* o = SceneObject::Create("Hand");
    auto* anim = o->AddComponent<Animator>("TutorialHand");
    auto* thc = o->AddComponent<TutorialHandController>();
    auto* img = SceneObject::Create("Picture", o->transform())->AddComponent<Image>();
    World::Get().EndBuild();
    EXPECT_EQ(thc->handImage.Get(), img) << "the first image below, taken at creation";
    EXPECT_EQ(thc->animator.Get(), anim);
    // Both states begin opposite to what ChangeCarHand must leave, so neither check can pass on a
    // default value.
    img->SetEnabled(false);
    anim->SetBool("isClick", true);
    thc->ChangeCarHand({120, 340, 0});
    EXPECT_TRUE(img->enabled());
    EXPECT_FALSE(anim->GetBool("isClick"));
    EXPECT_EQ(o->transform()->position(), Vector3(120, 340, 0));
    thc->HandToDirection({5, 6, 0});
    EXPECT_EQ(o->transform()->position(), Vector3(5, 6, 0));
}

TEST_F(TutorialHandTest, HandBlinkSwingsBetweenOneAndOnePointTwo) {
    auto* b = SceneObject::Create("Blink")->AddComponent<HandBlink>();
    EXPECT_FLOAT_EQ(b->scaleSpeed, 0.1f);
    b->scaleSpeed = 1.5f;  // 0.025 a frame
    float lo = 10, hi = 0;
    int flips = 0;
    bool up = b->isScalingUp;
    for (int i = 0; i < 120; ++i) {
        Frame();
        const Vector3 s = b->transform()->localScale();
        EXPECT_FLOAT_EQ(s.x, s.y);
        EXPECT_FLOAT_EQ(s.x, s.z);
        lo = std::min(lo, s.x);
        hi = std::max(hi, s.x);
        if (b->isScalingUp != up) ++flips;
        up = b->isScalingUp;
    }
    // A pass from 1 to 1.2 takes 8 steps of 0.025, so 120 frames hold about 15 turns; asking for 4
    // leaves ample room.
    EXPECT_GE(flips, 4);
    EXPECT_GE(lo, 1.0f - 0.026f) << "each bound overshot by at most one step";
    EXPECT_LE(hi, 1.2f + 0.026f);
    // These two need both bounds to be reached, so a scale that stands still fails.
    EXPECT_LE(lo, 1.0f);
    EXPECT_GE(hi, 1.2f);
}

TEST_F(TutorialHandTest, TutorialHandRunsRoundItsLoopWithoutEnd) {
    SceneObject* o = SceneObject::Create("Gesture");
    o->transform()->SetPosition({100, 200, 0});
    auto* th = o->AddComponent<TutorialHand>();
    SceneObject* h = SceneObject::Create("Hand");
    th->handTf = h->transform();
    th->points = {{0, 0, 0}, {40, 0, 0}, {40, 40, 0}, {0, 40, 0}};
    th->spacing = 5;
    th->speed = 60;
    EXPECT_EQ(th->GetPoint(3), Vector3(0, 0, 0)) << "no loop yet: the origin";
    Frame();
    ASSERT_GE(th->lis.size(), 4u);
    const size_t n = th->lis.size();
    // Past the last resampled point it heads for the first one again.
    const float lap = th->spacing * float(n);
    // The closing stretch from the last point to the first counts as one more spacing, so a lap is
    // n spacings, not n - 1. Half a spacing past point n - 1 is thus the middle of those two, and
    // three laps plus two spacings come back to point 2.
    EXPECT_EQ(th->GetPoint(lap), th->lis[0]);
    const Vector3 between = th->GetPoint(th->spacing * float(n - 1) + th->spacing * 0.5f);
    EXPECT_LT(glm::distance(between, (th->lis[n - 1] + th->lis[0]) * 0.5f), 1e-3f);
    EXPECT_EQ(th->GetPoint(lap * 3 + 2 * th->spacing), th->lis[2]);

    // The hand follows, in the gesture object's space.
    const float d = th->dis;
    // The hand is placed at the distance held before the frame and dis grows afterwards, which is
    // why d is read first and compared with the point.
    Frame();
    EXPECT_EQ(h->transform()->position(), o->transform()->TransformPoint(th->GetPoint(d)));
    EXPECT_GT(th->dis, d);
}

TEST_F(TutorialHandTest, TheHintShowsOnTheLevelsThatHaveOne) {
    for (int level : {1, 2, 3}) {
        SCOPED_TRACE(level);
        ExtensionData::Set(Data::Level, level);
        World::Get().BeginBuild();
        SceneObject* root = SceneObject::Create("TutorialHint");
        auto* label = SceneObject::Create("HintText", root->transform())->AddComponent<TextMesh>();
        auto* hint = root->AddComponent<TutorialHint>();
        // Label and texts are set before EndBuild, so the hint is complete when the build closes.
        // Level 2 has no entry, so its root must go inactive with an empty label.
        hint->label = label;
        hint->texts = {{1, "Tap a car"}, {3, "Make way"}};
        World::Get().EndBuild();
        Frame();
        EXPECT_EQ(root->activeSelf(), level != 2);
        const char* want = level == 1 ? "Tap a car" : level == 3 ? "Make way" : "";
        EXPECT_EQ(label->text, want);
        World::Get().Reset();
    }
}

}  // namespace
}  // namespace pl
