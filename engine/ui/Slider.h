// A value between minValue and maxValue, set by pressing or dragging along the slider.
//
// The track is the handle's parent rectangle (or the fill's parent, or the slider's own): the
// pointer's place along it gives the value, so a press anywhere on the track jumps there. A
// press on the handle itself keeps the handle where it is under the pointer and drags from there.
// The fill stretches from the start to the value (or, for a Filled image, its fill amount follows
// the value); the handle's anchors sit at the value.
#pragma once

#include "engine/ui/Selectable.h"

namespace pl {

class Slider : public Selectable, public IDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    UiEvent<float> onValueChanged;

    // Clamped to [min, max] (and rounded with wholeNumbers).
    float value() const { return Clamp(value_); }
    void SetValue(float v);  // raises onValueChanged when the value changes
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float n);

    // Moves the fill and the handle to the value (after changing min, max or the references).
    void UpdateVisuals();

    void Awake() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;

private:
    float Clamp(float v) const;
    RectTransform* Track() const;
    void UpdateDrag(Vector2 screenPoint);
    void Set(float v, bool notify);

    float value_ = 0;
    Vector2 offset_{0, 0};  // pointer minus handle centre, in screen pixels, for a press on the handle
};

}  // namespace pl
