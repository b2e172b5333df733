/*
 * Fits root canvases to the screen and lists them in drawing order. UpdateLayout takes its scale
 * from an enabled CanvasScaler on the same object, or else from the manual value, and writes size,
 * scale and place to the canvas's transform. Enabling a canvas, setting its manual scale, and
 * enabling or disabling its scaler all lead there. Awake enters each canvas in a shared registry
 * with a rising order number, and RootCanvases filters and sorts that registry on each call.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"

namespace pl {

namespace {
struct Registry {
    std::vector<Ref<Canvas>> all;  // creation order
    std::vector<Canvas*> roots;    // scratch for RootCanvases
    uint64_t nextOrder = 1;
};
Registry& Reg() {
    static Registry r;
    return r;
}
}  // namespace

Canvas::~Canvas() = default;

void Canvas::Attached() { RectTransform::Of(gameObject()); }

void Canvas::Awake() {
    Registry& r = Reg();
    order_ = r.nextOrder++;
    r.all.emplace_back(this);
}

void Canvas::OnEnable() { UpdateLayout(); }

void Canvas::SetScaleFactor(float f) {
    // An enabled scaler overrides this value, but it is kept for when there is none.
    manualScale_ = f;
    UpdateLayout();
}

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform()->parent(); t; t = t->parent())
        if (const Canvas* c = t->gameObject()->GetComponent<Canvas>())
            if (c->enabled()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    for (const Transform* t = transform()->parent(); t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>())
            if (c->enabled()) root = c;
    return root;
}

void Canvas::UpdateLayout() {
    // A nested canvas is left as it is, and its scaleFactor_ keeps the last value it had.
    if (!isRootCanvas()) return;
    const Vector2 screen{float(Screen::width()), float(Screen::height())};
    const CanvasScaler* scaler = gameObject()->GetComponent<CanvasScaler>();
    float s = scaler && scaler->enabled() ? scaler->ScaleFor(screen) : manualScale_;
    // Written as a negated test so that NaN is caught as well as zero and negatives; the scale
    // divides the screen size below.
    if (!(s > 1e-6f)) s = 1e-6f;
    RectTransform* rt = rectTransform();
    Transform* t = transform();
    const Vector2 size = screen / s;
    const Vector3 centre(screen.x * 0.5f, screen.y * 0.5f, 0);
    const Transform* parent = t->parent();
    const Vector3 ps = parent ? parent->lossyScale() : Vector3(1);
    // Dividing by the parent's scale makes the world scale come out as s. A 540 × 960 screen at s
    // = 0.5 gives a 1080 × 1920 canvas, and under a parent scaled by 2 the local scale is 0.25.
    const Vector3 localScale(s / ps.x, s / ps.y, 1 / ps.z);
    scaleFactor_ = s;
    // Writing only on a difference leaves the transform untouched while the screen and scale stay
    // the same.
    if (rt->sizeDelta_ != size || rt->anchorMin_ != Vector2(0) || rt->anchorMax_ != Vector2(0) ||
        rt->pivot_ != Vector2(0.5f) || t->localScale() != localScale) {
        rt->KeepingAnchoredPositions([&] {
            rt->anchorMin_ = rt->anchorMax_ = Vector2(0);
            rt->pivot_ = Vector2(0.5f);
            rt->sizeDelta_ = size;
            t->SetLocalScale(localScale);
        });
    }
    // The canvas's own place is not an anchored position to keep: it is the screen's centre.
    if (t->position() != centre) t->SetPosition(centre);
    if (t->rotation() != Quaternion(1, 0, 0, 0)) t->SetRotation(Quaternion(1, 0, 0, 0));
}

const std::vector<Canvas*>& Canvas::RootCanvases() {
    Registry& r = Reg();
    // Dead references go first, because the loop below uses each one without a null check.
    std::erase_if(r.all, [](const Ref<Canvas>& c) { return !c; });
    // The returned list is shared scratch, so the next call overwrites what an earlier caller
    // still holds.
    r.roots.clear();
    for (const Ref<Canvas>& ref : r.all) {
        Canvas* c = ref.Get();
        if (c->isActiveAndEnabled() && !c->gameObject()->destroyQueued() && c->isRootCanvas()) r.roots.push_back(c);
    }
    // Few canvases: an insertion sort keeps equal orders in creation order and needs no buffer.
    auto before = [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder : a->order_ < b->order_;
    };
    for (size_t i = 1; i < r.roots.size(); ++i)
        for (size_t j = i; j > 0 && before(r.roots[j], r.roots[j - 1]); --j) std::swap(r.roots[j], r.roots[j - 1]);
    return r.roots;
}

// ---------------------------------------------------------------------------------------------

float CanvasScaler::ScaleFor(Vector2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
    // A reference side of zero or less counts as 1, which keeps the division valid.
    const float rw = referenceResolution.x > 0 ? referenceResolution.x : 1;
    const float rh = referenceResolution.y > 0 ? referenceResolution.y : 1;
    const float kw = screen.x / rw, kh = screen.y / rh;
    switch (screenMatchMode) {
        // The smaller ratio keeps the canvas at least as large as the reference on both axes;
        // Shrink's larger ratio keeps it no larger.
        case ScreenMatchMode::Expand: return std::min(kw, kh);
        case ScreenMatchMode::Shrink: return std::max(kw, kh);
        case ScreenMatchMode::MatchWidthOrHeight:
        default: {
            const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
            // In log space opposite ratios cancel: 2 and 0.5 at an even blend give 2 ^ 0 = 1,
            // where a linear blend would give 1.25.
            const float lw = std::log2(kw), lh = std::log2(kh);
            return std::exp2(lw + (lh - lw) * m);
        }
    }
}

// Refits at once, so a scaler enabled after its canvas takes effect without waiting for another
// layout.
void CanvasScaler::OnEnable() {
    if (Canvas* c = gameObject()->GetComponent<Canvas>()) c->UpdateLayout();
}

void CanvasScaler::OnDisable() {
    if (Canvas* c = gameObject()->GetComponent<Canvas>()) c->UpdateLayout();
}

}  // namespace pl
