/*
 * Builds small UI widgets out of scene objects and returns the component or root object the caller
 * goes on to wire up. The widget builders start from Element, which fixes the root's place and
 * size, and then add backing images and stretched children before the behaviour that uses them.
 * Text and marks inside a widget turn raycasts off, leaving the pointer to the backing image.
 * Nothing is kept between calls, and inner sizes are worked out from the height in the given
 * Place.
 */
#include "content/scenes/DevUi.h"

#include "Scripts/Tools/ColorPicker.h"
#include "engine/ui/RectTransform.h"

namespace pl::content::devui {

// Both anchors are the same point, so the size delta is the element's full size whatever the
// parent measures. With the pivot there too, anchor {1, 0}, pos {-30, 10} puts the right edge 30
// left of the parent's right edge and the bottom 10 above its bottom.
SceneObject* Element(std::string_view name, Transform* parent, const Place& at) {
    SceneObject* o = SceneObject::Create(std::string(name), parent);
    RectTransform* rt = RectTransform::Of(o);
    rt->SetAnchors(at.anchor, at.anchor);
    rt->SetPivot(at.anchor);
    rt->SetSizeDelta(at.size);
    rt->SetAnchoredPosition(at.pos);
    return o;
}

SceneObject* Stretched(std::string_view name, Transform* parent) {
    SceneObject* o = SceneObject::Create(std::string(name), parent);
    RectTransform::Of(o)->Stretch();
    return o;
}

Text* Label(std::string_view name, Transform* parent, const Place& at, std::string_view text, int fontSize,
            TextAnchor align, Color color) {
    auto* t = Element(name, parent, at)->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->alignment = align;
    t->color = color;
    t->raycastTarget = false;
    return t;
}

namespace {
// A text filling its parent less a margin.
Text* Inner(std::string_view name, Transform* parent, float margin, std::string_view text, int fontSize,
            TextAnchor align, Color color) {
    SceneObject* o = Stretched(name, parent);
    RectTransform* rt = RectTransform::Of(o);
    rt->SetOffsetMin({margin, 0});
    // The max offset runs from the parent's upper right corner, so an inset there is negative.
    rt->SetOffsetMax({-margin, 0});
    auto* t = o->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->alignment = align;
    t->color = color;
    t->raycastTarget = false;
    // A long line runs past the margin instead of wrapping onto a second line.
    t->horizontalOverflow = Text::HorizontalWrapMode::Overflow;
    return t;
}
}  // namespace

Button* MakeButton(std::string_view name, Transform* parent, const Place& at, std::string_view caption, Color color) {
    SceneObject* o = Element(name, parent, at);
    o->AddComponent<Image>()->color = color;
    // The caption scales with the button: a height of 120 gives a font size of 54.
    Inner("Text", o->transform(), 8, caption, int(at.size.y * 0.45f), TextAnchor::MiddleCenter, Color(1, 1, 1, 1));
    return o->AddComponent<Button>();
}

InputField* MakeInputField(std::string_view name, Transform* parent, const Place& at, InputField::ContentType type) {
    SceneObject* o = Element(name, parent, at);
    o->AddComponent<Image>()->color = kField;
    const int size = int(at.size.y * 0.5f);
    Text* text = Inner("Text", o->transform(), 16, "", size, TextAnchor::MiddleLeft, kInk);
    Text* ph = Inner("Placeholder", o->transform(), 16, "...", size, TextAnchor::MiddleLeft, Color(0.5f, 0.5f, 0.55f, 1));
    auto* f = o->AddComponent<InputField>();
    f->textComponent = text;
    f->placeholder = ph;
    f->contentType = type;
    return f;
}

Toggle* MakeToggle(std::string_view name, Transform* parent, const Place& at) {
    SceneObject* o = Element(name, parent, at);
    o->AddComponent<Image>()->color = kField;
    SceneObject* mark = Stretched("Checkmark", o->transform());
    RectTransform* rt = RectTransform::Of(mark);
    // A fifth of the height on each side: a 96 box has an inset of 19.2 and a mark 57.6 across.
    const float inset = at.size.y * 0.2f;
    rt->SetOffsetMin({inset, inset});
    rt->SetOffsetMax({-inset, -inset});
    auto* markImg = mark->AddComponent<Image>();
    markImg->color = Color(0.2f, 0.75f, 0.35f, 1);
    markImg->raycastTarget = false;
    auto* t = o->AddComponent<Toggle>();
    t->graphic = markImg;
    return t;
}

Dropdown* MakeDropdown(std::string_view name, Transform* parent, const Place& at, const std::vector<std::string>& options) {
    SceneObject* o = Element(name, parent, at);
    o->AddComponent<Image>()->color = kField;
    Text* caption = Inner("Label", o->transform(), 16, "", int(at.size.y * 0.5f), TextAnchor::MiddleLeft, kInk);
    auto* d = o->AddComponent<Dropdown>();
    d->captionText = caption;
    d->AddOptions(options);
    // Follows the caption and the options because it shows one in the other; the caption was made
    // empty.
    d->RefreshShownValue();
    return d;
}

SceneObject* MakeColorPicker(std::string_view name, Transform* parent, const Place& at) {
    SceneObject* root = Element(name, parent, at);
    const float h = at.size.y;
    // A height of 340 gives a square of 270: the 50-high alpha bar, a gap of 20, then the square
    // up to the top edge. The height must exceed 70 to leave any square.
    const float square = h - 70;  // the alpha bar goes below the square
    // Widgets measure from their lower-left corner: pivots at (0, 0).
    auto widget = [&](const char* n, Vector2 pos, Vector2 size) {
        SceneObject* w = Element(n, root->transform(), {{0, 0}, pos, size});
        auto* img = w->AddComponent<Image>();
        img->raycastTarget = false;
        SceneObject* knob = Element("Knob", w->transform(), {{0, 0}, {0, 0}, {0, 0}});
        RectTransform* kr = RectTransform::Of(knob);
        // A centred pivot makes the knob's position its middle, measured from the widget's lower
        // left corner.
        kr->SetPivot({0.5f, 0.5f});
        return std::make_pair(w, knob);
    };
    auto knobLook = [](SceneObject* knob, Vector2 size) {
        RectTransform::Of(knob)->SetSizeDelta(size);
        auto* img = knob->AddComponent<Image>();
        img->color = Color(1, 1, 1, 0.9f);
        img->raycastTarget = false;
    };
    auto [sv, svKnob] = widget("SaturationValue", {0, 70}, {square, square});
    knobLook(svKnob, {24, 24});
    auto [hue, hueKnob] = widget("Hue", {square + 20, 70}, {50, square});
    knobLook(hueKnob, {66, 12});
    // Half the bar's width of 50, so the 66-wide knob stands out 8 on either side.
    hueKnob->transform()->SetLocalPosition({25, 0, 0});
    auto [alpha, alphaKnob] = widget("Alpha", {0, 0}, {square, 50});
    knobLook(alphaKnob, {12, 66});
    alphaKnob->transform()->SetLocalPosition({0, 25, 0});
    // Top edges line up: for a square of 270 the frame starts at y 210 and ends at 340.
    SceneObject* frame = Element("Result", root->transform(), {{0, 0}, {square + 90, 70 + square - 130}, {130, 130}});
    frame->AddComponent<Image>()->color = Color(1, 1, 1, 1);
    SceneObject* swatch = Stretched("Result", frame->transform());
    RectTransform::Of(swatch)->SetOffsetMin({6, 6});
    RectTransform::Of(swatch)->SetOffsetMax({-6, -6});
    swatch->AddComponent<Image>()->raycastTarget = false;
    // No widget is handed over here, so check ColorPicker before renaming or regrouping these
    // children.
    root->AddComponent<ColorPicker>();
    return root;
}

}  // namespace pl::content::devui
