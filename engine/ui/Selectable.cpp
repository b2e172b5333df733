/*
 * Turns pointer and selection events into flags, and the flags into one of five states that picks
 * a tint. The event handlers don't recolour anything themselves: the new colour appears when
 * UpdateVisualState next runs. Buttons and toggles build on this with a click action, gated by the
 * same IsInteractable walk that yields the Disabled state.
 */
#include "engine/ui/Selectable.h"

#include "engine/ui/Canvas.h"

namespace pl {

// ---------------------------------------------------------------------------------------------
// Selectable

void Selectable::Awake() {
    RectTransform::Of(gameObject());
    if (!targetGraphic) targetGraphic = gameObject()->GetComponent<Graphic>();
}

void Selectable::OnDisable() {
    pointerInside_ = pointerDown_ = false;
    if (EventSystem::currentSelectedGameObject() == gameObject()) EventSystem::SetSelectedGameObject(nullptr);
    // Makes the tint below apply with zero duration instead of fading; the pointer flags are
    // already cleared, so it can't come out Pressed or Highlighted.
    visualSet_ = false;
    UpdateVisualState();
}

bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    for (const Transform* t = transform(); t; t = t->parent())
        for (const auto& c : t->gameObject()->components())
            if (c->Is(ComponentFamily::CanvasGroup)) {
                const auto* g = static_cast<const CanvasGroup*>(c.get());
                if (!g->enabled()) continue;
                if (!g->interactable) return false;
                // Tested after the group's own interactable flag, so a group that ignores its
                // parents can still block its subtree, but a blocking group further up no longer
                // counts.
                if (g->ignoreParentGroups) return true;
            }
    return true;
}

// The order of the tests is the priority: a selected widget under the pointer shows Selected, not
// Highlighted, and a press dragged off it falls back to Selected while it keeps the selection.
Selectable::SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_ && pointerInside_) return SelectionState::Pressed;
    if (hasSelection_) return SelectionState::Selected;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::UpdateVisualState() {
    if (transition != Transition::ColorTint) return;
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    Color c = colors.normalColor;
    switch (currentSelectionState()) {
        case SelectionState::Normal: c = colors.normalColor; break;
        case SelectionState::Highlighted: c = colors.highlightedColor; break;
        case SelectionState::Pressed: c = colors.pressedColor; break;
        case SelectionState::Selected: c = colors.selectedColor; break;
        case SelectionState::Disabled: c = colors.disabledColor; break;
    }
    // The first tint is applied at once: a widget shown disabled must not fade in from white.
    g->CrossFadeColor(c * colors.colorMultiplier, visualSet_ ? colors.fadeDuration : 0, true);
    visualSet_ = true;
}

void Selectable::Select() { EventSystem::SetSelectedGameObject(gameObject()); }

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pointerDown_ = true;
    Select();
}

// Not gated by IsInteractable, so a widget disabled in mid-press still drops its pressed flag.
void Selectable::OnPointerUp(PointerEventData&) { pointerDown_ = false; }
void Selectable::OnPointerEnter(PointerEventData&) { pointerInside_ = true; }
void Selectable::OnPointerExit(PointerEventData&) { pointerInside_ = false; }
void Selectable::OnSelect() { hasSelection_ = true; }
void Selectable::OnDeselect() { hasSelection_ = false; }

// ---------------------------------------------------------------------------------------------
// Button

void Button::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

// ---------------------------------------------------------------------------------------------
// Toggle

void Toggle::Awake() {
    Selectable::Awake();
    // isOn_ starts true, so the graphic is brought in line before any click.
    UpdateGraphic();
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    // State and graphic change before the listeners run, so a listener that reads isOn() gets the
    // new value, and one that sets the same value again returns at once.
    UpdateGraphic();
    onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    UpdateGraphic();
}

void Toggle::UpdateGraphic() {
    if (Graphic* g = graphic.Get()) g->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

}  // namespace pl
