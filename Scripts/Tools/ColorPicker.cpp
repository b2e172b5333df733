/*
 * Lets the user pick a colour by dragging on a hue bar, a saturation/value square and an alpha
 * bar. Setup finds the child widgets, paints their gradients and places the knobs from a starting
 * colour. After that the member pointer `update` acts as a small state machine: Idle waits for a
 * press and hands over to one of the drag methods, which runs each frame until release. The drags
 * change h_, s_, v_ and alpha_, from which the result image and `color` are refreshed.
 */
#include "Scripts/Tools/ColorPicker.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "Scripts/Other/M.h"
#include "engine/core/World.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/RectTransform.h"

namespace pl {

namespace {

pl::Color Lerp(const pl::Color& a, const pl::Color& b, float t) { return a + (b - a) * t; }

// The rect selects, in pixels, the part of the texture to show; half-pixel edges start and end it
// at pixel centres.
std::shared_ptr<Sprite> SpriteOf(std::shared_ptr<Texture2D> tex, Vector4 rect, const char* name) {
    auto sp = Sprite::Create(std::move(tex), name);
    sp->rect = rect;
    sp->pivot = {0.5f, 0.5f};
    return sp;
}

void ShowTexture(SceneObject* widget, const std::shared_ptr<Texture2D>& tex, Vector4 rect, const char* name) {
    Image* img = widget->GetComponent<Image>();
    if (!img) img = widget->AddComponent<Image>();
    img->sprite = SpriteOf(tex, rect, name);
    // A white tint leaves the texture's own colours unchanged.
    img->color = {1, 1, 1, 1};
}

}  // namespace

SceneObject* ColorPicker::Go(std::string_view name) const {
    Transform* t = transform()->Find(name);
    return t ? t->gameObject() : nullptr;
}

// Throws instead of returning null, so Setup can use each widget without a check and stops at the
// first one absent.
SceneObject* ColorPicker::Need(std::string_view name) const {
    SceneObject* o = Go(name);
    if (!o) throw std::invalid_argument("ColorPicker '" + gameObject()->name + "' has no child '" + std::string(name) + "'");
    return o;
}

void ColorPicker::Awake() { Setup({1, 0, 0, 1}); }

void ColorPicker::Update() {
    if (update) (this->*update)();
}

// The order matters: the corners must be set before the square is written, the sizes measured
// before the knobs are placed, and `update` is set last, once everything a drag needs exists.
void ColorPicker::Setup(const pl::Color& c) {
    svGo_ = Need("SaturationValue");
    svKnob_ = Need("SaturationValue/Knob");
    hueGo_ = Need("Hue");
    hueKnob_ = Need("Hue/Knob");
    alphaGo_ = Need("Alpha");
    alphaKnob_ = Need("Alpha/Knob");
    SceneObject* res = Need("Result/Result");
    result_ = res->GetComponent<Image>();
    if (!result_) result_ = res->AddComponent<Image>();

    // Hue bar: seven rows, the last red again, shown from the centre of the first pixel to
    // the centre of the last so the gradient covers the bar exactly.
    hueTex_ = std::make_shared<Texture2D>();
    hueTex_->name = "ColorPicker/Hue";
    hueTex_->width = 1;
    hueTex_->height = 7;
    hueTex_->pixels.resize(7 * 4);
    for (int i = 0; i < 7; ++i) hueTex_->SetPixel(0, i, kHueColors[size_t(i % 6)]);
    ShowTexture(hueGo_.Get(), hueTex_, {0, 0.5f, 1, 6}, "Hue");

    alphaTex_ = std::make_shared<Texture2D>();
    alphaTex_->name = "ColorPicker/Alpha";
    alphaTex_->width = 2;
    alphaTex_->height = 1;
    alphaTex_->pixels.resize(2 * 4);
    // Two white pixels, clear on the left and opaque on the right, shown from centre to centre,
    // make the ramp from alpha 0 to 1.
    alphaTex_->SetPixel(0, 0, {1, 1, 1, 0});
    alphaTex_->SetPixel(1, 0, {1, 1, 1, 1});
    ShowTexture(alphaGo_.Get(), alphaTex_, {0.5f, 0, 1, 1}, "Alpha");

    // The order is bottom left, bottom right, top left, top right. Black, black and white stay
    // fixed; only the last follows the hue.
    corners_ = {pl::Color{0, 0, 0, 1}, pl::Color{0, 0, 0, 1}, pl::Color{1, 1, 1, 1}, kHueColors[0]};
    svTex_ = std::make_shared<Texture2D>();
    svTex_->name = "ColorPicker/SaturationValue";
    svTex_->width = 2;
    svTex_->height = 2;
    svTex_->pixels.resize(2 * 2 * 4);
    RewriteSquare();
    ShowTexture(svGo_.Get(), svTex_, {0.5f, 0.5f, 1, 1}, "SaturationValue");

    // The drags divide by these sizes to turn a position into a fraction.
    hueSize_ = GetWidgetSize(hueGo_.Get());
    alphaSize_ = GetWidgetSize(alphaGo_.Get());
    svSize_ = GetWidgetSize(svGo_.Get());

    alpha_ = c.a;
    RGBToHSV(c, h_, s_, v_);
    ApplyHue();
    ApplySaturationValue();

    PlaceKnob(svGo_.Get(), svKnob_.Get(), s_ * svSize_.x, v_ * svSize_.y);
    // The bar is vertical, so the knob keeps its x. A hue of 2 on a bar 180 high puts it at y =
    // 60.
    PlaceKnob(hueGo_.Get(), hueKnob_.Get(), KnobPoint(hueGo_.Get(), hueKnob_.Get()).x, h_ / 6.0f * hueSize_.y);
    PlaceKnob(alphaGo_.Get(), alphaKnob_.Get(), alpha_ * alphaSize_.x, KnobPoint(alphaGo_.Get(), alphaKnob_.Get()).y);
    update = &ColorPicker::Idle;
}

// Hue runs from 0 to 6, one unit per step of kHueColors, not in degrees. Orange (1, 0.5, 0) gives
// h 0.5, s 1, v 1; (1, 0, 0.5) gives -0.5, wrapped to 5.5. Greys have no hue and get 0.
void ColorPicker::RGBToHSV(const pl::Color& c, float& h, float& s, float& v) {
    const float mx = std::max({c.r, c.g, c.b});
    const float mn = std::min({c.r, c.g, c.b});
    const float d = mx - mn;
    if (d == 0)
        h = 0;
    else if (mx == c.r)
        h = M::Rep((c.g - c.b) / d, 6.0f);
    else if (mx == c.g)
        h = (c.b - c.r) / d + 2;
    else
        h = (c.r - c.g) / d + 4;
    // Black would divide by zero; its saturation is 0.
    s = mx == 0 ? 0 : d / mx;
    v = mx;
}

void ColorPicker::ApplyHue() {
    // The top of the bar gives h_ = 6: the index is held at 5 and the blend reaches 1, which lands
    // on colour 0 again, closing the circle.
    const int i = std::clamp(int(h_), 0, 5);
    corners_[3] = Lerp(kHueColors[size_t(i)], kHueColors[size_t((i + 1) % 6)], std::clamp(h_ - float(i), 0.0f, 1.0f));
    RewriteSquare();
}

void ColorPicker::ApplySaturationValue() {
    const pl::Color& c00 = corners_[0];
    const pl::Color& c10 = corners_[1];
    const pl::Color& c01 = corners_[2];
    const pl::Color& c11 = corners_[3];
    // Bilinear mix of the corners, the same blend the square shows. With a red hue and s_ = v_ =
    // 0.5 it gives (0.5, 0.25, 0.25). The mixed alpha is then replaced by alpha_.
    pl::Color rgb = c00 * ((1 - s_) * (1 - v_)) + c10 * (s_ * (1 - v_)) + c01 * ((1 - s_) * v_) + c11 * (s_ * v_);
    rgb.a = alpha_;
    if (Image* img = result_.Get()) img->color = rgb;
    color = rgb;
}

void ColorPicker::RewriteSquare() {
    if (!svTex_) return;
    svTex_->SetPixel(0, 0, corners_[0]);
    svTex_->SetPixel(1, 0, corners_[1]);
    svTex_->SetPixel(0, 1, corners_[2]);
    svTex_->SetPixel(1, 1, corners_[3]);
    // The version changes with the pixels, so a holder of the texture can tell that they are new.
    ++svTex_->version;
}

Vector2 ColorPicker::GetWidgetSize(const SceneObject* widget) {
    const Rect r = RectTransform::Of(const_cast<SceneObject*>(widget))->rect();
    return {r.width, r.height};
}

// Gives the pointer's position from the widget's lower left corner, clamped to the widget, and
// returns whether it was really inside. On a bar 200 wide, a pointer 30 past the right edge gives
// x = 200 and false. Idle relies on the result; the drags ignore it, so a drag continues at the
// edge when the pointer leaves.
bool ColorPicker::GetLocalMouse(const SceneObject* widget, Vector2& point) {
    RectTransform* rt = RectTransform::Of(const_cast<SceneObject*>(widget));
    const Rect r = rt->rect();
    Vector2 local{0, 0};
    const Vector3 mp = MP();
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {mp.x, mp.y}, local)) {
        point = {0, 0};
        return false;
    }
    const Vector2 p = local - r.min();
    const bool inside = Rect(0, 0, r.width, r.height).Contains(p);
    point = {std::clamp(p.x, 0.0f, r.width), std::clamp(p.y, 0.0f, r.height)};
    return inside;
}

void ColorPicker::PlaceKnob(SceneObject* widget, SceneObject* knob, float x, float y) {
    const Rect r = RectTransform::Of(widget)->rect();
    // The rect's corner is relative to the pivot: with r.x = -100, an x of 50 becomes local -50.
    knob->transform()->SetLocalPosition({r.x + x, r.y + y, 0});
}

// The inverse of PlaceKnob, used to keep the coordinate that a bar's drag doesn't change.
Vector2 ColorPicker::KnobPoint(SceneObject* widget, SceneObject* knob) {
    const Rect r = RectTransform::Of(widget)->rect();
    const Vector3 p = knob->transform()->localPosition();
    return {p.x - r.x, p.y - r.y};
}

void ColorPicker::Idle() {
    // A set-up that failed leaves nothing to drag.
    if (!IsDown() || !hueGo_ || !svGo_ || !alphaGo_) return;
    // An open drop-down list draws over the picker: a press there is the list's.
    for (const Dropdown* d : World::Get().FindObjectsOfType<Dropdown>())
        if (d->IsExpanded()) return;
    Vector2 p;
    // Only the state changes here; the first value is taken by the drag method on the next Update.
    if (GetLocalMouse(hueGo_.Get(), p))
        update = &ColorPicker::DragHue;
    else if (GetLocalMouse(svGo_.Get(), p))
        update = &ColorPicker::DragSaturationValue;
    else if (GetLocalMouse(alphaGo_.Get(), p))
        update = &ColorPicker::DragAlpha;
}

void ColorPicker::DragHue() {
    Vector2 p;
    GetLocalMouse(hueGo_.Get(), p);
    h_ = p.y / hueSize_.y * 6;
    // A new hue changes the square's corner, which the result is mixed from, so this comes before
    // ApplySaturationValue.
    ApplyHue();
    ApplySaturationValue();
    PlaceKnob(hueGo_.Get(), hueKnob_.Get(), KnobPoint(hueGo_.Get(), hueKnob_.Get()).x, p.y);
    // Release is tested last, so the final pointer position still counts.
    if (IsUp()) update = &ColorPicker::Idle;
}

void ColorPicker::DragSaturationValue() {
    Vector2 p;
    GetLocalMouse(svGo_.Get(), p);
    s_ = p.x / svSize_.x;
    v_ = p.y / svSize_.y;
    // The hue is unchanged, so the square needs no rewrite.
    ApplySaturationValue();
    PlaceKnob(svGo_.Get(), svKnob_.Get(), p.x, p.y);
    if (IsUp()) update = &ColorPicker::Idle;
}

void ColorPicker::DragAlpha() {
    Vector2 p;
    GetLocalMouse(alphaGo_.Get(), p);
    alpha_ = p.x / alphaSize_.x;
    if (Image* img = result_.Get()) {
        // Only alpha changes, so the mixed red, green and blue are kept as they are.
        img->color.a = alpha_;
        color = img->color;
    }
    PlaceKnob(alphaGo_.Get(), alphaKnob_.Get(), p.x, KnobPoint(alphaGo_.Get(), alphaKnob_.Get()).y);
    if (IsUp()) update = &ColorPicker::Idle;
}

}  // namespace pl
