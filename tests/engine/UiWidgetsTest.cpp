// Widgets driven through the pointer and the keyboard, and what canvases put in the draw list.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiEvent.h"
#include "tests/support/PointerGestures.h"
#include "tests/support/Recording.h"
#include "tests/support/WorldHooks.h"

using namespace pl;
using pl::test::Move, pl::test::Press, pl::test::Release, pl::test::Tap;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class UiWidgetsTest : public ::testing::Test {
protected:
    test::WorldFixture world;
    test::SavedUiHooks savedHooks;
    Canvas* canvas = nullptr;

    UiWidgetsTest() {
        Screen::SetSize(540, 960);
        Ui::Install();
        EventSystem::Reset();
        SceneObject* o = SceneObject::Create("Canvas");
        canvas = o->AddComponent<Canvas>();
        o->AddComponent<CanvasScaler>();  // 1080 x 1920 reference: scale 0.5
    }
    ~UiWidgetsTest() override {
        EventSystem::Reset();
    }

    // An element centred at a screen point, `size` in reference pixels.
    SceneObject* Element(const std::string& name, Transform* parent, Vector2 screen, Vector2 size) {
        SceneObject* o = SceneObject::Create(name, parent ? parent : canvas->transform());
        RectTransform* rt = RectTransform::Of(o);
        rt->SetSizeDelta(size);
        o->transform()->SetPosition({screen.x, screen.y, 0});
        return o;
    }
    static SceneObject* Stretched(const std::string& name, Transform* parent) {
        SceneObject* o = SceneObject::Create(name, parent);
        RectTransform::Of(o)->Stretch();
        return o;
    }
    InputField* MakeField(Vector2 at) {
        SceneObject* o = Element("Field", nullptr, at, {400, 80});
        o->AddComponent<Image>();
        SceneObject* t = Stretched("Text", o->transform());
        auto* text = t->AddComponent<Text>();
        text->fontSize = 40;
        text->horizontalOverflow = Text::HorizontalWrapMode::Overflow;
        SceneObject* p = Stretched("Placeholder", o->transform());
        auto* ph = p->AddComponent<Text>();
        ph->text = "Enter name...";
        auto* f = o->AddComponent<InputField>();
        f->textComponent = text;
        f->placeholder = ph;
        return f;
    }

    static void Frame() { World::Get().RunFrame(kFrame); }
    static void Type(const std::string& s) {
        Input::TypeText(s);
        Frame();
    }
    static void Key(pl::Key k) {
        Input::PressKey(k);
        Frame();
    }
};

TEST_F(UiWidgetsTest, InputFieldTypesEditsAndEnds) {
    InputField* f = MakeField({270, 480});
    std::vector<std::string> changed, ended;
    f->onValueChanged.AddListener([&](const std::string& s) { changed.push_back(s); });
    f->onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });
    Graphic* placeholder = f->placeholder.Get();
    EXPECT_TRUE(placeholder->enabled());

    Type("ignored");  // not focused yet
    EXPECT_EQ(f->text(), "");
    Tap({270, 480});
    ASSERT_TRUE(f->isFocused());
    Type("Zoë");
    EXPECT_EQ(f->text(), "Zoë");
    EXPECT_EQ(f->textComponent->text, "Zoë");
    EXPECT_FALSE(placeholder->enabled());
    EXPECT_EQ(changed, (std::vector<std::string>{"Z", "Zo", "Zoë"}));
    Key(pl::Key::Backspace);
    EXPECT_EQ(f->text(), "Zo");
    Type("x\b\by");  // backspaces inside the typed text
    EXPECT_EQ(f->text(), "Zy");
    Key(pl::Key::Left);
    Type("a");
    EXPECT_EQ(f->text(), "Zay");
    EXPECT_EQ(f->caretPosition(), 2);
    Key(pl::Key::Home);
    Key(pl::Key::Delete);
    EXPECT_EQ(f->text(), "ay");
    EXPECT_TRUE(ended.empty());
    Key(pl::Key::Enter);
    EXPECT_FALSE(f->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"ay"}));
    Type("more");
    EXPECT_EQ(f->text(), "ay");
}

TEST_F(UiWidgetsTest, InputFieldLimitsContentAndEscape) {
    InputField* f = MakeField({270, 480});
    f->characterLimit = 5;
    f->SetText("ab");
    Tap({270, 480});
    Type("cdefgh");
    EXPECT_EQ(f->text(), "abcde");
    f->SetText("0123456789");  // the limit holds for code too
    EXPECT_EQ(f->text(), "01234");
    Key(pl::Key::Escape);  // back to the text the edit began with
    EXPECT_EQ(f->text(), "ab");
    EXPECT_FALSE(f->isFocused());

    f->characterLimit = 0;
    f->SetText("");
    f->contentType = InputField::ContentType::IntegerNumber;
    Tap({270, 480});
    Type("-1a2-3.4");
    EXPECT_EQ(f->text(), "-1234");
    f->contentType = InputField::ContentType::DecimalNumber;
    f->SetText("");
    Type("-1.5.2x");
    EXPECT_EQ(f->text(), "-1.52");
}

// A focused field draws its caret (a quad of caretColor) where the next character goes.
TEST_F(UiWidgetsTest, InputFieldDrawsItsCaretWhileFocused) {
    InputField* f = MakeField({270, 480});
    f->caretColor = Color(1, 0, 1, 1);
    auto carets = [&] {
        UiDrawList list;
        Ui::DrawCanvases(list);
        int n = 0;
        for (const UiVertex& v : list.vertices) n += v.color == f->caretColor ? 1 : 0;
        return n / 4;
    };
    Frame();
    EXPECT_EQ(carets(), 0) << "no caret before the edit";
    Tap({270, 480});
    Type("ab");
    EXPECT_EQ(carets(), 1);
}

// Typing past the limit is refused with a shake that the player sees, and that ends where the
// field stood; a platform text box's edit is cut the same way.
TEST_F(UiWidgetsTest, InputFieldShakesWhenTheLimitRefusesTyping) {
    InputField* f = MakeField({270, 480});
    f->characterLimit = 5;
    RectTransform* rt = RectTransform::Of(f->gameObject());
    const Vector2 home = rt->anchoredPosition();
    Tap({270, 480});
    Type("abcde");
    EXPECT_FALSE(f->isShaking()) << "up to the limit nothing shakes";
    Type("f");
    EXPECT_EQ(f->text(), "abcde");
    EXPECT_TRUE(f->isShaking());
    float widest = 0;
    for (int i = 0; i < 30; ++i) {
        Frame();
        widest = std::max(widest, std::abs(rt->anchoredPosition().x - home.x));
    }
    EXPECT_GT(widest, InputField::kShakePixels * 0.3f) << "the shake moves the field";
    EXPECT_FALSE(f->isShaking()) << "a shake lasts " << InputField::kShakeSeconds << " s";
    EXPECT_EQ(rt->anchoredPosition(), home);

    // The page's text box under a phone keyboard: its text replaces the field's, cut and shown.
    EXPECT_EQ(f->ReplaceText("xy", 1), "xy");
    EXPECT_EQ(f->caretPosition(), 1);
    EXPECT_FALSE(f->isShaking());
    EXPECT_EQ(f->ReplaceText("0123456789", 10), "01234");
    EXPECT_EQ(f->caretPosition(), 5);
    EXPECT_TRUE(f->isShaking());
    // Ending the edit mid-shake puts the field back at once.
    Frame();
    Key(pl::Key::Enter);
    EXPECT_FALSE(f->isShaking());
    EXPECT_EQ(rt->anchoredPosition(), home);
}

TEST_F(UiWidgetsTest, InputFieldFocusMovesWithPresses) {
    InputField* a = MakeField({270, 700});
    InputField* b = MakeField({270, 300});
    std::vector<std::string> ended;
    a->onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });
    Tap({270, 700});
    Type("abc");
    Tap({270, 300});
    EXPECT_FALSE(a->isFocused());
    EXPECT_TRUE(b->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"abc"}));
    EXPECT_EQ(InputField::focusedField(), b);
    Tap({20, 20});  // nothing there: deselects
    EXPECT_FALSE(b->isFocused());
    EXPECT_EQ(InputField::focusedField(), nullptr);
    // Pressing inside the text puts the caret at the pressed character.
    Tap({270, 700});
    const TextLayout& L = a->textComponent->layout();
    const Vector3 at = a->textComponent->transform()->TransformPoint({L.chars[1].x + 1, L.lines[0].baseline, 0});
    Tap({at.x, at.y});
    EXPECT_EQ(a->caretPosition(), 1);
    // Destroyed while focused: the focus goes quietly (listeners may point at what goes too).
    SceneObject::Destroy(a->gameObject());
    Frame();
    EXPECT_EQ(ended.size(), 1u);
    EXPECT_EQ(InputField::focusedField(), nullptr);
}

TEST_F(UiWidgetsTest, CaretIsDrawnAfterTheTextWhileFocused) {
    InputField* f = MakeField({270, 480});
    f->caretBlinkRate = 0;  // steady
    f->SetText("ab");
    Frame();
    const size_t unfocused = UiDrawList::Frame().vertices.size();
    Tap({270, 480});
    const UiDrawList& list = UiDrawList::Frame();
    ASSERT_EQ(list.vertices.size(), unfocused + 4);
    const UiDrawCommand& last = list.commands.back();
    EXPECT_EQ(last.texture, nullptr);
    EXPECT_EQ(list.vertices.back().color, f->caretColor);
    // At the end of "ab", the caret's x is the text's right end.
    const TextLayout& L = f->textComponent->layout();
    const Vector3 end = f->textComponent->transform()->TransformPoint({L.endCaret.x, 0, 0});
    EXPECT_NEAR((list.vertices[list.vertices.size() - 4].pos.x + list.vertices[list.vertices.size() - 3].pos.x) / 2,
                end.x, 1e-3f);
}

// A text longer than its box: the view follows the caret, the glyphs are cut at the box, and
// a press lands on the character shown under it.
TEST_F(UiWidgetsTest, ALongTextScrollsToTheCaretAndIsCutAtTheBox) {
    InputField* f = MakeField({270, 480});  // 200 screen pixels wide, x from 170 to 370
    f->caretBlinkRate = 0;
    Text* t = f->textComponent.Get();
    auto caretX = [&] {
        const UiDrawList& list = UiDrawList::Frame();
        return (list.vertices[list.vertices.size() - 4].pos.x + list.vertices[list.vertices.size() - 3].pos.x) / 2;
    };
    Tap({270, 480});
    Type("abcdefghijklmnopqrstuvwxyz");
    Frame();
    EXPECT_GT(t->scrollX, 0) << "the end of the text is in view";
    EXPECT_GE(caretX(), 170.0f);
    EXPECT_LE(caretX(), 370.0f);
    const UiDrawList& list = UiDrawList::Frame();
    bool textCut = false;
    for (const UiDrawCommand& c : list.commands) textCut |= c.alphaTexture && c.clip.z > 0;
    EXPECT_TRUE(textCut) << "glyphs outside the box are cut";

    Key(pl::Key::Home);
    Frame();
    EXPECT_EQ(t->scrollX, 0) << "back at the start";
    Key(pl::Key::End);
    const float atEnd = t->scrollX;
    Key(pl::Key::Left);
    EXPECT_EQ(t->scrollX, atEnd) << "a caret still in view moves no text";
    Key(pl::Key::Enter);
    EXPECT_EQ(t->scrollX, 0) << "an ended edit shows the start";

    // The press lands on the character under it in the view shown: the first ones.
    const TextLayout& L = t->layout();
    const Vector3 at = t->transform()->TransformPoint({L.chars[2].x + 1, L.lines[0].baseline, 0});
    Tap({at.x, at.y});
    EXPECT_EQ(f->caretPosition(), 2);
    EXPECT_EQ(t->scrollX, 0);
}

TEST_F(UiWidgetsTest, SliderTakesItsValueFromThePointer) {
    // Track: 400 reference pixels wide = 200 screen pixels, x from 170 to 370.
    SceneObject* o = Element("Slider", nullptr, {270, 480}, {400, 40});
    auto* s = o->AddComponent<Slider>();
    Stretched("Background", o->transform())->AddComponent<Image>();  // what the pointer hits
    SceneObject* fillArea = Stretched("Fill Area", o->transform());
    SceneObject* fill = Stretched("Fill", fillArea->transform());
    fill->AddComponent<Image>();
    SceneObject* handleArea = Stretched("Handle Area", o->transform());
    SceneObject* handle = SceneObject::Create("Handle", handleArea->transform());
    RectTransform::Of(handle)->SetSizeDelta({40, 40});
    handle->AddComponent<Image>();
    s->fillRect = RectTransform::Of(fill);
    s->handleRect = RectTransform::Of(handle);
    s->minValue = 10;
    s->maxValue = 20;
    std::vector<float> values;
    s->onValueChanged.AddListener([&](float v) { values.push_back(v); });
    s->SetValue(10);

    Press({220, 480});  // a quarter along
    EXPECT_NEAR(s->value(), 12.5f, 1e-4f);
    Move({320, 480});  // drag to three quarters
    EXPECT_NEAR(s->value(), 17.5f, 1e-4f);
    Move({1000, 480});  // beyond the end: clamped
    EXPECT_NEAR(s->value(), 20, 1e-4f);
    Release({1000, 480});
    EXPECT_EQ(values, (std::vector<float>{12.5f, 17.5f, 20}));
    // The fill reaches the value and the handle sits on it.
    s->SetValue(15);
    EXPECT_NEAR(s->fillRect->anchorMax().x, 0.5f, 1e-5f);
    EXPECT_NEAR(s->handleRect->transform()->position().x, 270, 1e-3f);

    s->wholeNumbers = true;
    Tap({256, 480});  // beside the handle (260..280): 14.3 rounds to 14
    EXPECT_EQ(s->value(), 14);
    s->direction = Slider::Direction::RightToLeft;
    Tap({220, 480});
    EXPECT_NEAR(s->value(), 18, 1e-4f);  // 17.5 rounded; the track runs from the right
    s->SetValue(100);
    EXPECT_EQ(s->value(), 20);
}

TEST_F(UiWidgetsTest, PressOnTheSliderHandleKeepsItUnderThePointer) {
    SceneObject* o = Element("Slider", nullptr, {270, 480}, {400, 40});
    auto* s = o->AddComponent<Slider>();
    SceneObject* area = Stretched("Handle Area", o->transform());
    SceneObject* handle = SceneObject::Create("Handle", area->transform());
    RectTransform::Of(handle)->SetSizeDelta({40, 40});
    handle->AddComponent<Image>();
    s->handleRect = RectTransform::Of(handle);
    s->SetValue(0.5f);
    Press({275, 480});  // 5 pixels right of the handle's centre
    EXPECT_NEAR(s->value(), 0.5f, 1e-4f);
    Move({295, 480});
    EXPECT_NEAR(s->value(), 0.6f, 1e-4f);
    Release({295, 480});
}

TEST_F(UiWidgetsTest, ToggleFlipsOnClick) {
    SceneObject* o = Element("Toggle", nullptr, {270, 480}, {80, 80});
    o->AddComponent<Image>();
    SceneObject* check = Stretched("Checkmark", o->transform());
    auto* mark = check->AddComponent<Image>();
    auto* t = o->AddComponent<Toggle>();
    t->graphic = mark;
    std::vector<bool> seen;
    t->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    EXPECT_TRUE(t->isOn());
    Tap({270, 480});
    EXPECT_FALSE(t->isOn());
    EXPECT_FALSE(mark->enabled());
    Tap({270, 480});
    EXPECT_TRUE(t->isOn());
    EXPECT_TRUE(mark->enabled());
    t->SetIsOnWithoutNotify(false);
    t->SetIsOn(false);
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    Press({270, 480});
    Release({500, 900});  // released elsewhere: no flip
    EXPECT_FALSE(t->isOn());
}

TEST_F(UiWidgetsTest, DropdownOpensAListAndPicks) {
    SceneObject* o = Element("Dropdown", nullptr, {270, 700}, {400, 60});
    o->AddComponent<Image>();
    SceneObject* label = Stretched("Label", o->transform());
    auto* caption = label->AddComponent<Text>();
    auto* d = o->AddComponent<Dropdown>();
    d->captionText = caption;
    d->AddOptions({"Low", "Medium", "High"});
    std::vector<int> picked;
    d->onValueChanged.AddListener([&](int v) { picked.push_back(v); });
    EXPECT_EQ(caption->text, "Low");

    Tap({270, 700});
    ASSERT_TRUE(d->IsExpanded());
    SceneObject* list = d->listObject();
    ASSERT_NE(list, nullptr);
    EXPECT_GT(list->GetComponent<Canvas>()->sortingOrder, canvas->sortingOrder);
    // Rows of 30 screen pixels below the dropdown's bottom edge (685): "High" is the third.
    Tap({270, 685 - 75});
    EXPECT_FALSE(d->IsExpanded());
    EXPECT_EQ(d->value(), 2);
    EXPECT_EQ(caption->text, "High");
    EXPECT_EQ(picked, (std::vector<int>{2}));

    Tap({270, 700});
    ASSERT_TRUE(d->IsExpanded());
    Tap({20, 20});  // beside the list: closes, keeps the value
    EXPECT_FALSE(d->IsExpanded());
    EXPECT_EQ(d->value(), 2);
    Frame();  // the list object is gone at the end of the frame
    EXPECT_EQ(SceneObject::Find("Dropdown List"), nullptr);

    d->SetValue(9);
    EXPECT_EQ(d->value(), 2);
    d->ClearOptions();
    EXPECT_EQ(caption->text, "");
}

TEST_F(UiWidgetsTest, CanvasesFillTheDrawListBackToFront) {
    SceneObject* back = Element("Back", nullptr, {270, 480}, {200, 200});
    auto* img = back->AddComponent<Image>();
    img->color = {1, 0, 0, 1};
    SceneObject* label = Stretched("Label", back->transform());
    auto* text = label->AddComponent<Text>();
    text->text = "Hi";
    text->fontSize = 40;
    text->color = {0, 0, 1, 1};
    SceneObject* group = Element("Faded", nullptr, {100, 100}, {20, 20});
    group->AddComponent<CanvasGroup>()->alpha = 0.5f;
    group->AddComponent<Image>();
    Frame();
    const UiDrawList& list = UiDrawList::Frame();
    ASSERT_EQ(list.commands.size(), 3u);  // image, text (font atlas), faded image
    EXPECT_EQ(list.commands[0].texture, nullptr);
    EXPECT_EQ(list.commands[1].texture, Font::Default()->atlas());
    EXPECT_TRUE(list.commands[1].alphaTexture);
    EXPECT_EQ(list.commands[1].indexCount, 12u);  // two glyphs
    EXPECT_EQ(list.vertices[0].color, Color(1, 0, 0, 1));
    EXPECT_EQ(list.vertices[0].pos, Vector2(220, 430));
    EXPECT_EQ(list.vertices[2].pos, Vector2(320, 530));
    EXPECT_EQ(list.vertices.back().color, Color(1, 1, 1, 0.5f));
    // A shadow draws the graphic once more underneath, moved in the graphic's local units.
    auto* shadow = back->AddComponent<Shadow>();
    shadow->effectDistance = {10, -10};
    shadow->effectColor = {0, 0, 0, 0.5f};
    Frame();
    const UiDrawList& shadowed = UiDrawList::Frame();
    ASSERT_GE(shadowed.vertices.size(), 8u);
    EXPECT_EQ(shadowed.vertices[0].color, Color(0, 0, 0, 0.5f));
    EXPECT_EQ(shadowed.vertices[0].pos, Vector2(225, 425));  // half of (10, -10) at scale 0.5
    EXPECT_EQ(shadowed.vertices[4].pos, Vector2(220, 430));
    EXPECT_EQ(shadowed.vertices[4].color, Color(1, 0, 0, 1));
    // Hidden things draw nothing.
    back->SetActive(false);
    group->GetComponent<CanvasGroup>()->alpha = 0;
    Frame();
    EXPECT_TRUE(UiDrawList::Frame().vertices.empty());
}

TEST_F(UiWidgetsTest, ImageFillsCutTheRectangle) {
    SceneObject* o = Element("Fill", nullptr, {270, 480}, {200, 200});  // 100 x 100 on screen
    auto* img = o->AddComponent<Image>();
    img->type = Image::Type::Filled;
    img->fillMethod = Image::FillMethod::Horizontal;
    img->SetFillAmount(0.25f);
    UiDrawList list;
    img->Populate(list, 1);
    ASSERT_EQ(list.vertices.size(), 4u);
    EXPECT_EQ(list.vertices[0].pos, Vector2(220, 430));
    EXPECT_EQ(list.vertices[2].pos, Vector2(245, 530));
    EXPECT_EQ(list.vertices[2].uv, Vector2(0.25f, 1));
    img->fillOrigin = Image::Right;
    list.Clear();
    img->Populate(list, 1);
    EXPECT_EQ(list.vertices[0].pos, Vector2(295, 430));

    // A quarter of a radial fill from the top, clockwise: centre, top middle, top-right corner,
    // right middle.
    img->fillMethod = Image::FillMethod::Radial360;
    img->fillOrigin = Image::Origin360Top;
    list.Clear();
    img->Populate(list, 1);
    ASSERT_EQ(list.vertices.size(), 4u);
    const Vector2 expected[4] = {{270, 480}, {270, 530}, {320, 530}, {320, 480}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(list.vertices[size_t(i)].pos.x, expected[i].x, 1e-3f) << i;
        EXPECT_NEAR(list.vertices[size_t(i)].pos.y, expected[i].y, 1e-3f) << i;
    }
    EXPECT_EQ(list.indices.size(), 6u);
    // Three quarters counter-clockwise from the bottom pass three corners.
    img->fillOrigin = Image::Origin360Bottom;
    img->fillClockwise = false;
    img->SetFillAmount(0.75f);
    list.Clear();
    img->Populate(list, 1);
    ASSERT_EQ(list.vertices.size(), 6u);  // centre, bottom middle, 3 corners, left middle
    EXPECT_NEAR(list.vertices[2].pos.x, 320, 1e-3f);
    EXPECT_NEAR(list.vertices[2].pos.y, 430, 1e-3f);
    EXPECT_NEAR(list.vertices[5].pos.x, 220, 1e-3f);
    EXPECT_NEAR(list.vertices[5].pos.y, 480, 1e-3f);
    img->SetFillAmount(-1);
    EXPECT_EQ(img->fillAmount(), 0);
    list.Clear();
    img->Populate(list, 1);
    EXPECT_TRUE(list.vertices.empty());
}

// A sliced image keeps the sprite's borders at their size and stretches the middle; borders that
// would overlap shrink alike; a sprite without borders draws as one quad.
TEST_F(UiWidgetsTest, SlicedImagesKeepTheirBorders) {
    SceneObject* o = Element("Sliced", nullptr, {270, 480}, {200, 100});  // 100 x 50 on screen
    auto* img = o->AddComponent<Image>();
    img->type = Image::Type::Sliced;
    img->sprite = Sprite::Create(Texture2D::Solid(9, 9, Color::White()));
    img->sprite->pixelsPerUnit = 50;   // a texel is two canvas units
    img->sprite->border = {4, 4, 4, 4};  // 8 units: 4 screen pixels
    UiDrawList list;
    img->Populate(list, 1);
    ASSERT_EQ(list.vertices.size(), 36u);
    // Columns at 220, 224, 316, 320 and rows at 455, 459, 501, 505; texels at 0, 4/9, 5/9, 1.
    const float xs[4] = {220, 224, 316, 320}, ys[4] = {455, 459, 501, 505}, ts[4] = {0, 4 / 9.0f, 5 / 9.0f, 1};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            const size_t q = size_t(j * 3 + i) * 4;
            EXPECT_NEAR(list.vertices[q].pos.x, xs[i], 1e-3f) << i << j;
            EXPECT_NEAR(list.vertices[q].pos.y, ys[j], 1e-3f) << i << j;
            EXPECT_NEAR(list.vertices[q + 2].pos.x, xs[i + 1], 1e-3f) << i << j;
            EXPECT_NEAR(list.vertices[q + 2].pos.y, ys[j + 1], 1e-3f) << i << j;
            EXPECT_NEAR(list.vertices[q].uv.x, ts[i], 1e-6f) << i << j;
            EXPECT_NEAR(list.vertices[q + 2].uv.y, ts[j + 1], 1e-6f) << i << j;
        }
    // Borders of 60 units each on a rectangle 100 high: 50 each, so the middle row is gone.
    img->sprite = Sprite::Create(Texture2D::Solid(9, 61, Color::White()));
    img->sprite->pixelsPerUnit = 50;
    img->sprite->border = {4, 30, 4, 30};
    list.Clear();
    img->Populate(list, 1);
    ASSERT_EQ(list.vertices.size(), 24u);
    EXPECT_NEAR(list.vertices[0].pos.y, 455, 1e-3f);
    EXPECT_NEAR(list.vertices[2].pos.y, 480, 1e-3f);
    EXPECT_NEAR(list.vertices.back().pos.y, 505, 1e-3f);
    // No borders: one quad over the whole texture, as a simple image.
    img->sprite->border = {0, 0, 0, 0};
    list.Clear();
    img->Populate(list, 1);
    ASSERT_EQ(list.vertices.size(), 4u);
    EXPECT_EQ(list.vertices[0].pos, Vector2(220, 455));
    EXPECT_EQ(list.vertices[2].pos, Vector2(320, 505));
    EXPECT_EQ(list.vertices[2].uv, Vector2(1, 1));
}

}  // namespace

TEST(UiEventTest, AListenerKeepsItsStateAndChangesDuringARunApplyFromTheNext) {
    UiEvent<int> event;
    std::vector<std::string> seen;
    // A counter kept in the listener itself, as the demo's button counts its clicks.
    event.AddListener([&seen, n = 0](int v) mutable { seen.push_back("count " + std::to_string(++n) + " of " + std::to_string(v)); });
    int second = 0;
    second = event.AddListener([&](int v) {
        seen.push_back("second " + std::to_string(v));
        event.RemoveListener(second);  // still runs in this Invoke, not in the next
        event.AddListener([&](int w) { seen.push_back("added " + std::to_string(w)); });
    });
    event.Invoke(1);
    event.Invoke(2);
    event.Invoke(3);
    EXPECT_EQ(seen, (std::vector<std::string>{"count 1 of 1", "second 1", "count 2 of 2", "added 2", "count 3 of 3",
                                              "added 3"}));
    EXPECT_EQ(event.listenerCount(), 2);
}
