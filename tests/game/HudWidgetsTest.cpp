// The HUD widgets: numbers in formats, the time label, and the level bar in both presentations
// with its stage markers.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/Animators.h"
#include "Scripts/UI/FormatTxt.h"
#include "Scripts/UI/LevelBar.h"
#include "engine/render/Animator.h"
#include "engine/ui/Graphic.h"
#include "tests/game/GameTestSupport.h"

namespace pl {
namespace {

struct HudWidgetsTest : ::testing::Test, test::GameFixture {
    // Without a parent the label stands at the top of the scene.
    static Text* MakeText(const char* name, Transform* parent = nullptr) {
        return SceneObject::Create(name, parent)->AddComponent<Text>();
    }
};

TEST_F(HudWidgetsTest, FormatTxtPutsTheNumberIntoItsFormat) {
    struct Case {
        const char* format;
        float data;
        const char* shown;
    };
    // The first three rows share one format and vary the number; the others vary the format. A
    // format without a placeholder gets the number at its end, so the empty one shows just the
    // number.
    const Case cases[] = {
        {"(data)", 5, "5"},                   // the default: the bare number
        {"(data)", 2.5f, "2.5"},              // a fraction with the decimals it needs
        {"(data)", -3, "-3"},                 // negative values keep their sign
        {"Moves: (data)", 12, "Moves: 12"},
        {"(data) of (data)", 4, "4 of 4"},    // every placeholder
        {"LEVEL ", 7, "LEVEL 7"},             // none: appended
        {"", 0.25f, "0.25"},
    };
    Text* t = MakeText("Label");
    auto* f = t->gameObject()->AddComponent<FormatTxt>();
    // The default has to be checked before the loop, which overwrites the format with each case.
    EXPECT_EQ(f->format, "(data)");
    f->txt = t;
    for (const Case& c : cases) {
        f->format = c.format;
        f->Data(c.data);
        EXPECT_EQ(t->text, c.shown) << "format '" << c.format << "'";
    }

    // The label still shows 0.25 from the last case, so a stray write of 9 would be noticed.
    f->txt.Reset();
    f->Data(9);  // unset: nothing to write, nothing breaks
    EXPECT_EQ(t->text, "0.25");
}

TEST_F(HudWidgetsTest, HudTimeShowsMinutesAndSeconds) {
    Text* t = MakeText("Time");
    auto* h = t->gameObject()->AddComponent<HudTime>();
    h->txt = t;
    // Seconds are cut, not rounded: 59.99 stays 00:59 and does not turn into a minute. Hours are
    // dropped: 3725 s is 62 min 5 s, and the label shows minute 2 of the second hour.
    const std::pair<float, const char*> cases[] = {{75.9f, "01:15"}, {0, "00:00"}, {59.99f, "00:59"}, {3725, "02:05"}};
    for (const auto& [seconds, shown] : cases) {
        h->Data(seconds);
        EXPECT_EQ(t->text, shown) << seconds;
    }
}

// A bar with every part of the bar presentation; the background is 400 wide.
struct Bar {
    // Plain pointers are enough here: the parts belong to the scene objects that Bar creates, and
    // a Bar lives no longer than its test.
    LevelBar* bar;
    Image *bg, *bst, *scr, *scrPtr, *bstPtr, *next;
    Text *cur, *nxt, *lvl, *data;

    Bar() {
        SceneObject* o = SceneObject::Create("LevelBar");
        bar = o->AddComponent<LevelBar>();
        auto image = [&](const char* name) {
            auto* i = SceneObject::Create(name, o->transform())->AddComponent<Image>();
            i->type = Image::Type::Filled;
            return i;
        };
        auto text = [&](const char* name) { return SceneObject::Create(name, o->transform())->AddComponent<Text>(); };
        bg = image("Bg");
        // This width is what the pointers are placed along, so 400 fixes the x values the tests
        // expect.
        RectTransform::Of(bg->gameObject())->SetSizeDelta({400, 30});
        bst = image("Best");
        scr = image("Score");
        scr->color = Color(0.1f, 0.8f, 0.2f, 1);
        scrPtr = image("ScorePointer");
        bstPtr = image("BestPointer");
        // Two different heights, neither of them 0, let a test see that moving a pointer changes
        // only its x.
        scrPtr->rectTransform()->SetAnchoredPosition({0, 17});
        bstPtr->rectTransform()->SetAnchoredPosition({0, -9});
        next = image("Next");
        next->color = Color(0.5f, 0.5f, 0.5f, 1);
        cur = text("Cur");
        nxt = text("Nxt");
        lvl = text("Lvl");
        data = text("Data");
        bar->bgImg = bg;
        bar->bstImg = bst;
        bar->scrImg = scr;
        bar->scrPtrImg = scrPtr;
        bar->bstPtrImg = bstPtr;
        bar->nxtLvlImg = next;
        bar->curLvlTxt = cur;
        bar->nxtLvlTxt = nxt;
        bar->lvlTxt = lvl;
        bar->dataTxt = data;
    }
};

TEST_F(HudWidgetsTest, TheBarShowsLevelsFillsAndPointers) {
    Bar b;
    // The arguments are the level, the score's fill, the best's fill, the data text and the number
    // of stages. A pointer's x is (fill - 0.5) × 400, so 0.75 gives 100 and 0.25 gives -100.
    b.bar->Data(7, 0.75f, 0.25f, "3 / 4", 1);
    EXPECT_EQ(b.cur->text, "7");
    EXPECT_EQ(b.nxt->text, "8");
    EXPECT_EQ(b.lvl->text, "LEVEL 7");
    EXPECT_EQ(b.data->text, "3 / 4");
    EXPECT_FLOAT_EQ(b.scr->fillAmount(), 0.75f);
    EXPECT_FLOAT_EQ(b.bst->fillAmount(), 0.25f);
    // Along the background's width from its middle; the height stays.
    EXPECT_FLOAT_EQ(b.scrPtr->rectTransform()->anchoredPosition().x, 100);
    EXPECT_FLOAT_EQ(b.scrPtr->rectTransform()->anchoredPosition().y, 17);
    EXPECT_FLOAT_EQ(b.bstPtr->rectTransform()->anchoredPosition().x, -100);
    EXPECT_FLOAT_EQ(b.bstPtr->rectTransform()->anchoredPosition().y, -9);
    EXPECT_EQ(b.next->color, Color(0.5f, 0.5f, 0.5f, 1)) << "not full yet";

    b.bar->Data(7, 0.998f, 0, "", 1);
    EXPECT_EQ(b.next->color, Color(0.5f, 0.5f, 0.5f, 1)) << "just below 0.999";
    // The limit itself counts as full, so a fill that falls slightly short of 1 through rounding
    // still colours the icon.
    b.bar->Data(7, 0.999f, 0, "", 1);
    EXPECT_EQ(b.next->color, b.scr->color) << "full: the icon takes the fill's colour";
}

TEST_F(HudWidgetsTest, TheBarSkipsPartsThatAreSwitchedOffOrUnset) {
    Bar b;
    b.cur->text = "old";
    b.cur->gameObject()->SetActive(false);
    b.bg->gameObject()->SetActive(false);  // no width: the pointers stay
    // The caption goes through a format of its own, and a placeholder in the middle keeps the text
    // on both sides of it.
    b.bar->format = "Stage (data)!";
    // Only the bar's reference is dropped. The label still exists, so its empty text shows that
    // the bar did not write to it.
    b.bar->nxtLvlTxt.Reset();
    b.bar->Data(3, 0.5f, 0.5f, "", 1);
    EXPECT_EQ(b.cur->text, "old");
    EXPECT_EQ(b.nxt->text, "");
    EXPECT_EQ(b.lvl->text, "Stage 3!");
    EXPECT_FLOAT_EQ(b.scrPtr->rectTransform()->anchoredPosition().x, 0);
    // A part that is off or unset must not stop the rest: the fill is still applied.
    EXPECT_FLOAT_EQ(b.scr->fillAmount(), 0.5f);
}

// Stage markers from templates that count how often their animator was asked to play.
struct StageBar {
    LevelBar* bar = nullptr;

    // Makes a template whose builder runs each time a marker is needed. The builder captures its
    // values by copy because it runs after Marker has returned. Only markers made with number set
    // get a levelTxt, which the level markers at both ends need.
    static Template Marker(const char* name, bool number) {
        return {name, [=] {
                    SceneObject* o = SceneObject::Create(name);
                    content::AddAnimator(o, "Stage");
                    auto* s = o->AddComponent<Stage>();
                    if (number) s->levelTxt = SceneObject::Create("Level", o->transform())->AddComponent<Text>();
                    return o;
                }};
    }

    explicit StageBar(bool curNxt = true) {
        bar = SceneObject::Create("StageBar")->AddComponent<LevelBar>();
        // isStage selects the marker presentation, and isCurNxtLvl adds a level marker at each
        // end.
        bar->isStage = true;
        bar->isCurNxtLvl = curNxt;
        bar->stgLvlPf = Marker("LevelMarker", true);
        bar->stgPf = Marker("StageMarker", false);
        // The caption is also a child of the bar, but it has no Stage, so Markers passes over it.
        bar->lvlTxt = SceneObject::Create("Caption", bar->transform())->AddComponent<Text>();
    }

    // The markers now under the bar, left to right, leaving out those going at the frame's end.
    std::vector<Stage*> Markers() const {
        std::vector<Stage*> out;
        // Data makes new markers while the replaced ones are still children until the frame ends.
        // Without the destroyQueued check both sets would be counted.
        for (Transform* c : bar->transform()->children())
            if (Stage* s = c->gameObject()->GetComponent<Stage>(); s && !c->gameObject()->destroyQueued()) out.push_back(s);
        // Sorted by position, so the tests depend on where the markers stand and not on the order
        // in which they were made.
        std::sort(out.begin(), out.end(), [](Stage* a, Stage* b) {
            return a->transform()->localPosition().x < b->transform()->localPosition().x;
        });
        return out;
    }
};

std::vector<StageState> States(const std::vector<Stage*>& ms) {
    std::vector<StageState> out;
    for (Stage* m : ms) out.push_back(m->state);
    return out;
}

TEST_F(HudWidgetsTest, StageMarkersReadTheProgress) {
    using S = StageState;
    struct Case {
        float progress;
        std::vector<S> states;  // current-level marker, three stages, next-level marker
    };
    // With three stages the number done is progress × 3 rounded down, and the one after them is
    // selected: 0.5 gives 1.5, so one is done and the second selected; 0.99 gives 2.97, so the
    // third is still only selected. The next level's marker is done only at 1.
    const Case cases[] = {
        {0, {S::Done, S::Selected, S::None, S::None, S::None}},
        {0.5f, {S::Done, S::Done, S::Selected, S::None, S::None}},
        {0.99f, {S::Done, S::Done, S::Done, S::Selected, S::None}},
        {1, {S::Done, S::Done, S::Done, S::Done, S::Done}},
    };
    StageBar b;
    for (const Case& c : cases) {
        b.bar->Data(4, c.progress, 0, "", 3);
        const std::vector<Stage*> ms = b.Markers();
        ASSERT_EQ(ms.size(), 5u) << "the old markers are gone";
        EXPECT_EQ(States(ms), c.states) << "progress " << c.progress;
        EXPECT_EQ(ms.front()->levelTxt->text, "4");
        EXPECT_EQ(ms.back()->levelTxt->text, "5");
        Frame();  // the replaced markers go at the end of the frame
    }
}

TEST_F(HudWidgetsTest, StageMarkersAreCentredOnTheBar) {
    StageBar b;
    // spc separates the stages and dSpc separates an outer stage from its level marker. Three
    // stages stand at -80, 0 and 80, and the ends at 80 + 95 = 175 on either side.
    b.bar->spc = 80;
    b.bar->dSpc = 95;
    b.bar->Data(1, 0, 0, "", 3);
    std::vector<float> xs;
    for (Stage* m : b.Markers()) xs.push_back(m->transform()->localPosition().x);
    EXPECT_EQ(xs, (std::vector<float>{-175, -80, 0, 80, 175}));

    // The game's own call at a run's start: the current level done, one stage selected.
    Frame();
    b.bar->Data(9, 0, 0, "", 1);
    const std::vector<Stage*> ms = b.Markers();
    ASSERT_EQ(ms.size(), 3u);
    EXPECT_EQ(States(ms), (std::vector<StageState>{StageState::Done, StageState::Selected, StageState::None}));
    EXPECT_FLOAT_EQ(ms[1]->transform()->localPosition().x, 0);
    EXPECT_EQ(ms[0]->levelTxt->text, "9");
    EXPECT_EQ(ms[2]->levelTxt->text, "10");
}

TEST_F(HudWidgetsTest, WithoutLevelMarkersTheCaptionIsWritten) {
    // No level markers, so only the two stages are left; progress 0.5 × 2 = 1 means the first is
    // done and the second selected.
    StageBar b(false);
    b.bar->Data(6, 0.5f, 0, "", 2);
    EXPECT_EQ(b.bar->lvlTxt->text, "LEVEL 6");
    EXPECT_EQ(States(b.Markers()), (std::vector<StageState>{StageState::Done, StageState::Selected}));
}

TEST_F(HudWidgetsTest, AStagePlaysEachNewStateOnce) {
    SceneObject* o = SceneObject::Create("Marker");
    auto* anim = content::AddAnimator(o, "Stage");
    auto* img = o->AddComponent<Image>();
    auto* s = o->AddComponent<Stage>();
    s->img = img;
    // Colours are indexed by state in the order None, Selected, Done, which is why Done shows the
    // third colour and Selected the second.
    s->stateCols = {Color(1, 0, 0, 1), Color(0, 1, 0, 1), Color(0, 0, 1, 1)};
    img->color = s->stateCols[0];

    s->SetState(StageState::None);  // already None: nothing plays
    EXPECT_EQ(anim->currentState(), "StageNone");
    EXPECT_EQ(img->color, Color(1, 0, 0, 1));

    s->SetState(StageState::Done);
    EXPECT_EQ(anim->currentState(), "StageDone");
    EXPECT_EQ(img->color, Color(0, 0, 1, 1));
    // Moves the animation off its start, since a restart would put the time back to 0 and could
    // not be seen otherwise.
    anim->Step(0.1f);
    s->SetState(StageState::Done);  // the same again: not restarted
    EXPECT_FLOAT_EQ(anim->stateTime(), 0.1f);

    s->SetState(StageState::Selected);
    EXPECT_EQ(anim->currentState(), "StageSelected");
    // A different state does start its animation from the beginning.
    EXPECT_FLOAT_EQ(anim->stateTime(), 0);
    EXPECT_EQ(img->color, Color(0, 1, 0, 1));
}

}  // namespace
}  // namespace pl
