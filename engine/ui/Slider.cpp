/*
 * Keeps one number and maps it both ways: value to anchors for the fill and handle, and pointer
 * position back to value. Pointer input goes through UpdateDrag to SetNormalizedValue and then
 * Set, where the value is limited, the visuals move and listeners hear of a change. Both
 * directions use a 0 to 1 fraction along the slider, flipped for the reversed directions, so the
 * two mappings must stay mirror images.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace pl {

void Slider::Awake() {
    Selectable::Awake();
    UpdateVisuals();
}

float Slider::Clamp(float v) const {
    // std::clamp is undefined when its low bound exceeds its high one, so the limits are ordered
    // first; minValue may be the larger.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

float Slider::normalizedValue() const {
    // Equal limits would divide by zero. A descending range works: with min 10, max 0 and value 4,
    // -6 / -10 gives 0.6.
    if (std::abs(maxValue - minValue) < 1e-12f) return 0;
    return std::clamp((value() - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) { SetValue(minValue + (maxValue - minValue) * std::clamp(n, 0.0f, 1.0f)); }

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
    // Read through value(), so the old value is limited by the current range: a stored 8 with
    // maxValue lowered to 5 counts as 5, and setting 7 raises no event.
    const float old = value();
    value_ = Clamp(v);
    UpdateVisuals();
    if (notify && value_ != old) onValueChanged.Invoke(value_);
}

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const int axis = vertical ? 1 : 0;
    if (RectTransform* fill = fillRect.Get()) {
        Vector2 amin(0, 0), amax(1, 1);
        auto* img = fill->gameObject()->GetComponent<Image>();
        if (img && img->type == Image::Type::Filled) {
            img->SetFillAmount(n);
        } else if (reversed) {
            // At 0.3 a reversed fill spans 0.7 to 1, a forward one 0 to 0.3. A Filled image keeps
            // the full span.
            amin[axis] = 1 - n;
        } else {
            amax[axis] = n;
        }
        fill->SetAnchors(amin, amax);
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vector2 amin = handle->anchorMin(), amax = handle->anchorMax();
        // Equal anchors pin the handle to a point on the sliding axis; the other axis keeps its
        // own anchors.
        amin[axis] = amax[axis] = reversed ? 1 - n : n;
        handle->SetAnchors(amin, amax);
    }
}

RectTransform* Slider::Track() const {
    if (RectTransform* h = handleRect.Get())
        if (RectTransform* p = h->parentRectTransform()) return p;
    if (RectTransform* f = fillRect.Get())
        if (RectTransform* p = f->parentRectTransform()) return p;
    return RectTransform::Of(gameObject());
}

void Slider::UpdateDrag(Vector2 screen) {
    RectTransform* track = Track();
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(track, screen - offset_, local)) return;
    const Rect r = track->rect();
    const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const float len = vertical ? r.height : r.width;
    if (len <= 0) return;
    // Subtracting the rectangle's origin measures from its edge: with r.x -100, width 200 and
    // local.x 50, n is 0.75, or 0.25 once reversed.
    float n = std::clamp(((vertical ? local.y - r.y : local.x - r.x)) / len, 0.0f, 1.0f);
    if (reversed) n = 1 - n;
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& e) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    Selectable::OnPointerDown(e);
    // Cleared on each accepted press, so a grab offset from an earlier handle press can't shift a
    // press on the track.
    offset_ = {0, 0};
    RectTransform* handle = handleRect.Get();
    if (handle && handle->gameObject()->activeInHierarchy() &&
        RectTransformUtility::RectangleContainsScreenPoint(handle, e.position)) {
        const Rect r = handle->rect();
        const Vector3 c = handle->transform()->TransformPoint({r.center().x, r.center().y, 0});
        // With the handle centre at 300 and the press at 306 the offset is 6, so dragging to 326
        // aims for 320. Returning here leaves the value alone until a drag arrives.
        offset_ = e.position - Vector2(c.x, c.y);
        return;
    }
    UpdateDrag(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    UpdateDrag(e.position);
}

}  // namespace pl
