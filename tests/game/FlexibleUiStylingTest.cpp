// The UI styling helpers: skins by index, the group alpha and its bulk operations, the blinking
// text.
#include <gtest/gtest.h>

#include "Scripts/UI/BlinkText.h"
#include "Scripts/UI/FlexibleUI.h"
#include "Scripts/UI/UIChange.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Graphic.h"
#include "tests/game/TemplateTestSupport.h"

namespace pl {
namespace {

// Builds small UI objects in a test world and reads their colours, fonts and alphas after
// creation, after a direct call or after some frames. The skin tests share one skin with two
// colours and two fonts; a test changes it before building an object, because the skin is applied
// by the time the build ends. The group tests start from MakeGroup and record or assign values
// before they act on the group. The blink test counts in frames of 1/60 s.
struct FlexibleUiStylingTest : ::testing::Test, test::TemplateFixture {
    std::shared_ptr<FlexibleUIData> skin = std::make_shared<FlexibleUIData>();
    std::shared_ptr<Font> fontA = Font::Default(), fontB = Font::FromFile(PARKLINE_CONTENT_DIR "/fonts/DejaVuSans.ttf");

    // The two colours differ in alpha as well as in hue, so a check can tell which index was used
    // and whether the alpha came from the skin or from the component.
    FlexibleUiStylingTest() {
        skin->colors = {{1, 0, 0, 0.5f}, {0, 1, 0, 0.25f}};
        skin->fonts = {fontA, fontB};
    }

    // An object with the given parts, then the skin behaviour (its creation applies the skin).
    template <class... Parts>
    FlexibleUIType* Skinned(FlexibleUIType::UIType type, int colorIdx, int fontIdx, bool isAplha) {
        // The open build holds back the behaviour's creation hook until EndBuild, so the fields
        // assigned below are in place when the skin is applied.
        World::Get().BeginBuild();
        SceneObject* o = SceneObject::Create("Ui");
        (o->AddComponent<Parts>(), ...);
        auto* f = o->AddComponent<FlexibleUIType>();
        f->skinData = skin;
        f->type = type;
        f->colorIdx = colorIdx;
        f->fontIdx = fontIdx;
        f->isAplha = isAplha;
        World::Get().EndBuild();
        return f;
    }
};

TEST_F(FlexibleUiStylingTest, TheSkinGoesOnTheMatchingComponent) {
    using T = FlexibleUIType::UIType;
    // Shares no channel value with either skin colour, so a channel the skin left alone can be
    // recognised.
    const Color keep{0.2f, 0.3f, 0.4f, 0.9f};
    {
        FlexibleUIType* f = Skinned<Image>(T::Image, 1, 0, true);
        EXPECT_EQ(f->GetComponent<Image>()->color, Color(0, 1, 0, 0.25f)) << "isAplha does not apply to images";
    }
    {
        FlexibleUIType* f = Skinned<Image>(T::Image, 2, 0, false);
        EXPECT_EQ(f->GetComponent<Image>()->color, Color(1, 0, 0, 0.5f)) << "an index past the end: the first";
    }
    struct TextCase {
        T type;
        bool isAplha;
        Color colour;
        bool fontB;
    };
    const TextCase texts[] = {
        {T::Text, false, {0, 1, 0, 0.25f}, true},
        {T::Text, true, {0, 1, 0, 0.9f}, true},  // keeps the text's own alpha
        {T::TextColor, true, {0, 1, 0, 0.9f}, false},
        {T::TextColor, false, {0, 1, 0, 0.25f}, false},
        {T::TextFont, false, keep, true},
    };
    // Built by hand instead of through Skinned, because the text must already have its own colour
    // when EndBuild applies the skin; the rows that keep alpha 0.9 depend on it.
    for (const TextCase& c : texts) {
        World::Get().BeginBuild();
        SceneObject* o = SceneObject::Create("Label");
        Text* t = o->AddComponent<Text>();
        t->color = keep;
        auto* f = o->AddComponent<FlexibleUIType>();
        f->skinData = skin;
        f->type = c.type;
        f->colorIdx = 1;
        f->fontIdx = 1;
        f->isAplha = c.isAplha;
        World::Get().EndBuild();
        EXPECT_EQ(t->color, c.colour) << int(c.type) << " " << c.isAplha;
        EXPECT_EQ(t->font == fontB, c.fontB) << int(c.type);
    }
    {
        FlexibleUIType* f = Skinned<Image, Shadow>(T::Shadow, 0, 0, false);
        EXPECT_EQ(f->GetComponent<Shadow>()->effectColor, Color(1, 0, 0, 0.5f));
        EXPECT_EQ(f->GetComponent<Image>()->color, Color::White()) << "only the shadow";
    }
    {
        FlexibleUIType* f = Skinned<Image>(T::Text, 0, 0, false);
        EXPECT_EQ(f->GetComponent<Image>()->color, Color::White()) << "no text there: unchanged";
    }
    // The skin is shared, so the flag affects each object built until it is set back below. With
    // it on, index 0 would turn this image red.
    skin->isUpdate = false;
    {
        FlexibleUIType* f = Skinned<Image>(T::Image, 0, 0, false);
        EXPECT_EQ(f->GetComponent<Image>()->color, Color::White()) << "a skin that is not updating";
    }
    skin->isUpdate = true;
    FlexibleUIType* f = Skinned<Image>(T::Image, 0, 0, false);
    // Overwrites the applied red. If the behaviour applied its skin every frame, the next frame
    // would bring the red back.
    f->GetComponent<Image>()->color = keep;
    Frame();
    EXPECT_EQ(f->GetComponent<Image>()->color, keep) << "applied once, at creation";
}

TEST_F(FlexibleUiStylingTest, AnEmptyPaletteIsReported) {
    // An image needs no font, yet the empty font list still logs an exception, so the lists are
    // read whatever the type. Index 0 has no first entry to fall back on.
    skin->fonts.clear();
    Skinned<Image>(FlexibleUIType::UIType::Image, 0, 0, false);
    EXPECT_EQ(Count(LogKind::Exception), 1);
}

struct Group {
    UIChange* change;
    Image* image;
    Text* text;
    TextMesh* label;
};

// Builds a chain of root, text and label, so the label is found only by a search deeper than
// direct children. The alphas 0.8, 0.5 and 1 differ, which shows whether each member is scaled
// from its own value.
Group MakeGroup() {
    SceneObject* root = SceneObject::Create("Group");
    Group g{};
    g.change = root->AddComponent<UIChange>();
    g.image = root->AddComponent<Image>();
    g.image->color = {1, 1, 1, 0.8f};
    SceneObject* t = SceneObject::Create("Text", root->transform());
    g.text = t->AddComponent<Text>();
    g.text->color = {1, 0, 0, 0.5f};
    SceneObject* l = SceneObject::Create("Label", t->transform());
    g.label = l->AddComponent<TextMesh>();
    g.label->color = {0, 0, 1, 1};
    return g;
}

TEST_F(FlexibleUiStylingTest, UIChangeFadesTheRecordedGroup) {
    Group g = MakeGroup();
    // Has to run before the fades: it stores the members and their present alphas, and later
    // frames set each alpha to the stored one times the group's.
    g.change->Alpha();
    // The group's own image comes first and again among its children's (as Gca lists them).
    ASSERT_EQ(g.change->imgLis.size(), 2u);
    EXPECT_EQ(g.change->txtLis.size(), 1u);
    EXPECT_EQ(g.change->tmpLis.size(), 1u);
    EXPECT_TRUE(g.change->tmLis.empty());
    EXPECT_EQ(g.change->imgALis, (std::vector<float>{0.8f, 0.8f}));

    // Without the clamp the image would end at 0.8 * 1.5 = 1.2.
    g.change->alpha = 1.5f;
    Frame();
    EXPECT_FLOAT_EQ(g.change->alpha, 1.0f) << "clamped and stored back";
    EXPECT_FLOAT_EQ(g.image->color.a, 0.8f);

    g.change->alpha = 0;
    Frame();
    EXPECT_FLOAT_EQ(g.image->color.a, 0);
    EXPECT_FLOAT_EQ(g.text->color.a, 0);
    EXPECT_FLOAT_EQ(g.label->color.a, 0);
    EXPECT_EQ(g.text->color, Color(1, 0, 0, 0)) << "red, green and blue kept";

    // The colours now hold alpha 0, so the old values can come only from the recorded lists.
    g.change->alpha = 1;
    Frame();
    EXPECT_FLOAT_EQ(g.image->color.a, 0.8f) << "back to the recorded alpha";
    EXPECT_FLOAT_EQ(g.text->color.a, 0.5f);
    EXPECT_FLOAT_EQ(g.label->color.a, 1.0f);

    g.change->alpha = 0.5f;
    Frame();
    EXPECT_FLOAT_EQ(g.text->color.a, 0.25f);
    g.change->Alpha();  // recording again appends: the first recording still decides
    EXPECT_EQ(g.change->txtALis, (std::vector<float>{0.5f, 0.25f}));
    // The text is listed twice, with 0.5 and with the faded 0.25. The result is 0.5 * 0.5 = 0.25;
    // scaling from the second entry would give 0.125.
    Frame();
    EXPECT_FLOAT_EQ(g.text->color.a, 0.25f);

    // The lists still hold the destroyed text, and the image after it must still get 0.8 * 0.5 =
    // 0.4.
    SceneObject::Destroy(g.text->gameObject());
    Frame(2);  // a member that is gone is skipped
    EXPECT_FLOAT_EQ(g.image->color.a, 0.4f);
}

TEST_F(FlexibleUiStylingTest, UIChangeSwapsAColourAndSetsFonts) {
    Group g = MakeGroup();
    SceneObject* other = SceneObject::Create("Other");
    Image* near = other->AddComponent<Image>();
    g.image->color = {0.5f, 0.5f, 0.5f, 1};
    near->color = {0.5f, 0.5f, 0.503f, 1};  // differs in the third decimal
    g.text->color = {0.5f, 0.5f, 0.5f, 1};
    g.change->color = {0.5f, 0.5f, 0.5f, 1};
    g.change->color2 = {0, 0, 0, 1};
    g.change->Color();
    EXPECT_EQ(g.image->color, Color(0, 0, 0, 1));
    EXPECT_EQ(g.text->color, Color(0, 0, 0, 1));
    EXPECT_EQ(near->color, Color(0.5f, 0.5f, 0.503f, 1));
    EXPECT_EQ(g.label->color, Color(0, 0, 1, 1));

    g.change->font = fontB;
    g.change->tmpFont = fontA;
    g.change->Font();
    EXPECT_EQ(g.text->font, fontB);
    EXPECT_EQ(g.label->font, fontA) << "world labels take the text-mesh font";
}

TEST_F(FlexibleUiStylingTest, BlinkTextFadesOutAndBack) {
    SceneObject* o = SceneObject::Create("Blink");
    Text* text = o->AddComponent<Text>();
    auto* blink = o->AddComponent<BlinkText>();
    Frame();
    EXPECT_EQ(blink->text.Get(), text);
    EXPECT_NEAR(text->color.a, 59.0f / 60.0f, 1e-4f) << "about 0.98 after the first frame";
    // With the first frame this makes 60 steps of 1/60, which brings the alpha from 1 to 0. The
    // tolerance of 0.02 leaves room for one step.
    Frame(59);
    EXPECT_NEAR(text->color.a, 0.0f, 0.02f) << "transparent after one second";
    Frame(60);
    EXPECT_NEAR(text->color.a, 1.0f, 0.04f) << "opaque again after two";
    // Each bound starts at the opposite end so that the samples move it. The 240 frames last four
    // seconds, two full cycles.
    float lowest = 1, highest = 0;
    for (int i = 0; i < 240; ++i) {
        Frame();
        lowest = std::min(lowest, text->color.a);
        highest = std::max(highest, text->color.a);
    }
    EXPECT_GE(lowest, -1.0f / 60.0f - 1e-4f) << "overshoots by at most one step";
    EXPECT_LE(highest, 1 + 1.0f / 60.0f + 1e-4f);

    SceneObject* bare = SceneObject::Create("Bare");
    bare->AddComponent<BlinkText>();
    Frame();
    EXPECT_EQ(Count(LogKind::Exception), 0) << "no text on the object: nothing to blink";
}

}  // namespace
}  // namespace pl
