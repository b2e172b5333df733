/*
 * Edits a text held as UTF-32 in chars_, where one element is one caret step, with text_ as the
 * UTF-8 copy that the label and listeners get. ProcessTyping turns a frame's keys and typed text
 * into caret moves and into Insert, Backspace and Delete, which finish in Changed: it rebuilds
 * text_, refreshes the label and only then tells listeners. Focus is held both in focused_ and in
 * one slot shared by all fields, and the two must be set and cleared together. Listeners may
 * re-enter or destroy the field, so events are raised after its state is consistent.
 */
#include "engine/ui/InputField.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace pl {

namespace {
Ref<InputField>& FocusedSlot() {
    static Ref<InputField> f;
    return f;
}
}  // namespace

InputField* InputField::focusedField() { return FocusedSlot().Get(); }

void InputField::Awake() {
    Selectable::Awake();
    UpdateLabel();
}

void InputField::OnDisable() {
    // Going away (deactivation, destruction, a scene unload) drops the focus quietly: listeners
    // may point at objects that are being torn down in the same pass.
    if (shaking_) {
        // Without the move back, the field would stay at its mid-shake offset, and the next
        // ShowLimit would take that offset position as home.
        shaking_ = false;
        if (RectTransform* rt = RectTransform::Of(gameObject())) rt->SetAnchoredPosition(shakeHome_);
    }
    focused_ = false;
    // The slot may belong to another field, whose focus must survive this one being disabled.
    if (FocusedSlot().Get() == this) FocusedSlot().Reset();
    Selectable::OnDisable();
}

std::u32string InputField::Clean(std::u32string s) const {
    // Filtering comes before the cut, so dropped characters don't use up the limit: with a limit
    // of 3, "a\r\nb" becomes "a\nb" and fits whole.
    std::erase_if(s, [](char32_t c) { return c < 0x20 && c != U'\n' && c != U'\t'; });
    if (characterLimit > 0 && int(s.size()) > characterLimit) s.resize(size_t(characterLimit));
    return s;
}

void InputField::SetTextWithoutNotify(const std::string& s) {
    chars_ = Clean(Utf8ToU32(s));
    text_ = U32ToUtf8(chars_);
    // The caret stays where it was unless the new text is shorter: at 5, it drops to 3 for "abc".
    caret_ = std::min(caret_, int(chars_.size()));
    UpdateLabel();
}

void InputField::SetText(const std::string& s) {
    // A copy, because the next call overwrites text_. The comparison then sees the cleaned text,
    // so input that cleans to the same string raises no event.
    const std::string old = text_;
    SetTextWithoutNotify(s);
    if (text_ != old) onValueChanged.Invoke(text_);
}

void InputField::SetCaretPosition(int p) {
    caret_ = std::clamp(p, 0, int(chars_.size()));
    ResetBlink();
    ScrollToCaret();
}

void InputField::ResetBlink() { blinkStart_ = Time::unscaledTime(); }

void InputField::ScrollToCaret() {
    Text* t = textComponent.Get();
    if (!t || lineType != LineType::SingleLine || !t->rectTransform()) return;
    const Rect box = t->rectTransform()->rect();
    const TextLayout& L = t->layout();
    // The text as laid out, unscrolled; the view moves only as far as the caret needs.
    float left = box.xMin(), right = box.xMin();
    for (const LaidOutChar& c : L.chars) {
        left = std::min(left, c.x);
        right = std::max(right, c.x + c.advance);
    }
    float s = 0;
    // Text that fits, or a field without focus, falls through with s at 0 and shows its start.
    if (focused_ && right - left > box.width) {
        const float x = L.CaretPosition(std::min(caret_, int(L.chars.size()))).x;
        // The smallest move from the current scroll that brings the caret into the box. With a box
        // from -50 to 50, a caret 2 wide at x 70 and no scroll yet, the range is 22 to 120, so s
        // becomes 22.
        s = std::clamp(t->scrollX, x - box.xMax() + caretWidth, x - box.xMin());
        // Stops the view from running past either end, for example after a deletion shortens a
        // scrolled text. The low bound stays below the high one because the text is wider than the
        // box here.
        s = std::clamp(s, left - box.xMin(), right - box.xMax() + caretWidth);
    }
    t->scrollX = s;
}

void InputField::UpdateLabel() {
    if (Text* t = textComponent.Get()) {
        t->richText = false;
        if (lineType == LineType::SingleLine) t->horizontalOverflow = Text::HorizontalWrapMode::Overflow;
        // The text has to be set before ScrollToCaret, which measures the layout made from it.
        t->text = text_;
    }
    ScrollToCaret();
    if (Graphic* p = placeholder.Get()) p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
    if (focused_) return;
    // The other field ends its edit first, so its onEndEdit runs and its slot entry is cleared
    // before this field takes the slot.
    if (InputField* other = focusedField(); other && other != this) other->DeactivateInputField();
    focused_ = true;
    FocusedSlot() = this;
    original_ = text_;
    caret_ = int(chars_.size());
    ResetBlink();
    ScrollToCaret();
}

void InputField::ShowLimit() {
    // Home is recorded only when no shake is running; during one, the current position includes
    // the offset. A repeated call therefore just restarts the clock.
    if (!shaking_) {
        RectTransform* rt = RectTransform::Of(gameObject());
        if (!rt) return;
        shakeHome_ = rt->anchoredPosition();
        shaking_ = true;
    }
    shakeStart_ = Time::unscaledTime();
    Shake();
}

void InputField::Shake() {
    if (!shaking_) return;
    RectTransform* rt = RectTransform::Of(gameObject());
    const float t = Time::unscaledTime() - shakeStart_;
    if (!rt || t >= kShakeSeconds) {
        shaking_ = false;
        if (rt) rt->SetAnchoredPosition(shakeHome_);
        return;
    }
    // Five swings a shake, dying away.
    const float u = t / kShakeSeconds;
    // The factor 1 - u fades the swing to nothing at the end. At t = 0.015, u is 0.05, the sine is
    // at its peak of 1, and dx is 12 * 0.95 = 11.4.
    const float dx = std::sin(u * 5.0f * 2.0f * 3.14159265f) * kShakePixels * (1.0f - u);
    rt->SetAnchoredPosition(shakeHome_ + Vector2(dx, 0));
}

const std::string& InputField::ReplaceText(const std::string& s, int caret) {
    std::u32string next = Utf8ToU32(s);
    std::erase_if(next, [](char32_t c) { return c < 0x20 && c != U'\t'; });
    const bool cut = characterLimit > 0 && int(next.size()) > characterLimit;
    if (cut) next.resize(size_t(characterLimit));
    const bool changed = next != chars_;
    chars_ = std::move(next);
    // Clamped against the text after the cut: with a limit of 5, "abcdefg" and caret 7 give
    // "abcde" and caret 5.
    caret_ = std::clamp(caret, 0, int(chars_.size()));
    if (changed) {
        Changed();
    } else {
        ResetBlink();
        ScrollToCaret();  // the caret alone may have moved
    }
    // Tested apart from changed, because typing into a full field can cut back to the same text,
    // and the limit still has to be shown.
    if (cut) ShowLimit();
    return text_;
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    if (shaking_) {
        shaking_ = false;
        if (RectTransform* rt = RectTransform::Of(gameObject())) rt->SetAnchoredPosition(shakeHome_);
    }
    // Focus is cleared before the event, so a listener that calls back in returns at the top and
    // onEndEdit is raised once per edit. It also makes ScrollToCaret return the view to the start.
    focused_ = false;
    if (FocusedSlot().Get() == this) FocusedSlot().Reset();
    ScrollToCaret();
    onEndEdit.Invoke(text_);
}

void InputField::OnSelect() {
    Selectable::OnSelect();
    if (IsInteractable()) ActivateInputField();
}

void InputField::OnDeselect() {
    Selectable::OnDeselect();
    DeactivateInputField();
}

void InputField::OnPointerDown(PointerEventData& e) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    // The caret goes where the player pressed in the text as it was shown before the press.
    Text* t = textComponent.Get();
    // Must be read before the press is passed on, since focusing puts the caret at the end and may
    // scroll there.
    const float seen = t ? t->scrollX : 0;
    Selectable::OnPointerDown(e);  // selects, which focuses
    // Enter and Escape end the edit without touching the selection, so a press may land on a field
    // that is selected but not focused.
    if (!focused_) ActivateInputField();
    if (!t) return;
    Vector2 local;
    if (RectTransformUtility::ScreenPointToLocalPointInRectangle(t->rectTransform(), e.position, local)) {
        t->scrollX = seen;
        // Layout positions are unscrolled, so the scroll is added back: a press at x 10 in a view
        // scrolled by 30 looks up x 40. Restoring scrollX first keeps the view still if the caret
        // is already visible.
        SetCaretPosition(t->layout().CharIndexAt(local + Vector2(seen, 0)));
    }
}

// Judges one character at position `at` against the current text, not whether the result is a
// finished number: a lone "-" or "." is accepted while typing.
bool InputField::Accepts(char32_t c, int at) const {
    if (characterLimit > 0 && int(chars_.size()) >= characterLimit) return false;
    if (c == U'\n') return lineType == LineType::MultiLineNewline && contentType == ContentType::Standard;
    if (c < 0x20 && c != U'\t') return false;
    const bool digit = c >= U'0' && c <= U'9';
    switch (contentType) {
        case ContentType::Standard: return true;
        case ContentType::IntegerNumber:
            // Nothing may go before a leading minus: typing 3 at the start of "-5" would give
            // "3-5".
            if (digit) return !(at == 0 && !chars_.empty() && chars_[0] == U'-');
            return c == U'-' && at == 0 && (chars_.empty() || chars_[0] != U'-');
        case ContentType::DecimalNumber:
            if (digit) return !(at == 0 && !chars_.empty() && chars_[0] == U'-');
            if (c == U'-') return at == 0 && (chars_.empty() || chars_[0] != U'-');
            if (c == U'.')
                return chars_.find(U'.') == std::u32string::npos && !(at == 0 && !chars_.empty() && chars_[0] == U'-');
            return false;
        case ContentType::Alphanumeric: return digit || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
    }
    return false;
}

// Callers must update chars_ and caret_ first, since the label scrolls to the caret. The event
// comes last because a listener may set the text again or destroy the field.
void InputField::Changed() {
    text_ = U32ToUtf8(chars_);
    UpdateLabel();
    ResetBlink();
    onValueChanged.Invoke(text_);
}

void InputField::Insert(char32_t c) {
    // Accepts would refuse a full field too, but silently; testing here first gives the player the
    // shake.
    if (characterLimit > 0 && int(chars_.size()) >= characterLimit) {
        ShowLimit();
        return;
    }
    if (!Accepts(c, caret_)) return;
    chars_.insert(chars_.begin() + caret_, c);
    ++caret_;
    Changed();
}

void InputField::Backspace() {
    if (caret_ == 0) return;
    // Removes one code point, so a letter followed by a combining accent takes two presses.
    chars_.erase(chars_.begin() + (caret_ - 1));
    --caret_;
    Changed();
}

void InputField::Delete() {
    if (caret_ >= int(chars_.size())) return;
    chars_.erase(chars_.begin() + caret_);
    Changed();
}

void InputField::ProcessTyping() {
    // Runs before the checks, so a shake still finishes if the field stops being interactable
    // midway.
    Shake();
    if (!focused_ || !isActiveAndEnabled() || !IsInteractable()) return;
    // Goes empty if a listener destroys the field, which lets the loops below stop before touching
    // members.
    const Ref<InputField> self(this);
    auto enter = [&] {
        if (lineType == LineType::MultiLineNewline)
            Insert(U'\n');
        else
            DeactivateInputField();
    };
    // Keys first; a listener may end the edit or destroy the field, so check after each step.
    static constexpr Key kKeys[] = {Key::Backspace, Key::Delete, Key::Left,  Key::Right,
                                    Key::Home,      Key::End,    Key::Enter, Key::Escape};
    for (Key k : kKeys) {
        if (!self || !focused_) return;
        if (!Input::GetKeyDown(k)) continue;
        switch (k) {
            case Key::Backspace: Backspace(); break;
            case Key::Delete: Delete(); break;
            case Key::Left: SetCaretPosition(caret_ - 1); break;
            case Key::Right: SetCaretPosition(caret_ + 1); break;
            case Key::Home: SetCaretPosition(0); break;
            case Key::End: SetCaretPosition(int(chars_.size())); break;
            case Key::Enter: enter(); break;
            case Key::Escape:
                // onEndEdit then carries the restored text. Restoring may raise onValueChanged,
                // hence the check of self before going on.
                SetText(original_);
                if (!self) return;
                DeactivateInputField();
                break;
            default: break;
        }
    }
    const std::string& typed = Input::inputString();
    for (size_t i = 0; i < typed.size();) {
        if (!self || !focused_) return;
        // DecodeUtf8 moves i past the character, which is why the loop header has no step.
        const char32_t c = DecodeUtf8(typed, i);
        if (c == U'\b')
            Backspace();
        else if (c == U'\n' || c == U'\r')
            enter();
        else
            Insert(c);
    }
}

bool InputField::caretShown() const {
    if (!focused_) return false;
    if (caretBlinkRate <= 0) return true;
    const float period = 1.0f / caretBlinkRate;
    // Counted from the last edit or caret move, so the caret is visible right after either. At the
    // default 0.85 the period is about 1.18 seconds, shown for the first 0.59.
    return std::fmod(Time::unscaledTime() - blinkStart_, period) <= period * 0.5f;
}

void InputField::PopulateCaret(UiDrawList& list, float alpha) {
    if (!caretShown()) return;
    Text* t = textComponent.Get();
    if (!t || !t->gameObject()->activeInHierarchy()) return;
    const TextLayout& L = t->layout();
    // Takes the scroll off again, the reverse of the lookup in OnPointerDown.
    const Vector2 at = L.CaretPosition(std::min(caret_, int(L.chars.size()))) - Vector2(t->scrollX, 0);
    const float top = at.y + L.ascent;
    const float bottom = top - (L.lineHeight > 0 ? L.lineHeight : float(t->fontSizeUsed()));
    const Matrix4 m = t->transform()->localToWorldMatrix();
    const float x0 = at.x - caretWidth * 0.5f, x1 = at.x + caretWidth * 0.5f;
    const Vector2 local[4] = {{x0, bottom}, {x1, bottom}, {x1, top}, {x0, top}};
    Vector2 p[4];
    for (int i = 0; i < 4; ++i) {
        // Going through the text's own matrix makes the caret follow its position, scale and
        // rotation.
        const Vector4 w = m * Vector4(local[i], 0, 1);
        p[i] = {w.x, w.y};
    }
    const Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    Color c = caretColor;
    c.a *= alpha;
    list.AddQuad(p, uv, c, nullptr);
}

}  // namespace pl
