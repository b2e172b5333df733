// A one-line (or multi-line) text entry.
//
// Pressing the field selects and focuses it and puts the caret at the pressed character.
// While focused it takes the frame's typing (Input::inputString and Input::GetKeyDown):
//   text      inserted at the caret, within characterLimit (0: none) and the content type;
//             "\b" in the text is a backspace, "\n" or "\r" is Enter;
//   keys      Backspace, Delete, Left, Right, Home, End; Enter ends the edit of a single-line
//             field (a multi-line field takes a new line); Escape restores the text the edit
//             began with and ends the edit.
// Key presses are taken before the typed text of the same frame. Each change raises
// onValueChanged; ending the edit (Enter, Escape, or deselection by a press elsewhere)
// raises onEndEdit; a field disabled or destroyed while focused just loses the focus. The
// text component shows the text (rich text off); the placeholder is shown while the text is
// empty. A blinking caret is drawn over the text while focused. Typing past characterLimit
// is refused with a short shake of the field (isShaking), so the limit is seen.
// A single-line field keeps its text on one line; a text longer than the box scrolls so the
// caret stays in view while focused, and shows its start, cut at the box, otherwise.
#pragma once

#include <string>

#include "engine/ui/Selectable.h"

namespace pl {

class InputField : public Selectable {
public:
    InputField() { JoinFamily(ComponentFamily::InputField); }
    enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric };
    enum class LineType { SingleLine, MultiLineNewline };

    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    int characterLimit = 0;  // characters, 0: no limit
    ContentType contentType = ContentType::Standard;
    LineType lineType = LineType::SingleLine;
    Color caretColor{0.2f, 0.2f, 0.2f, 1};
    float caretWidth = 2;          // in the canvas's reference pixels
    float caretBlinkRate = 0.85f;  // blinks per second
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    // Sets the text (cut to characterLimit, control characters other than "\n" and tab
    // dropped; the content type is not applied) and raises onValueChanged when it changed.
    void SetText(const std::string& s);
    void SetTextWithoutNotify(const std::string& s);

    bool isFocused() const { return focused_; }
    // The one field that takes typing now (focusing one ends the edit of the other), or nullptr.
    static InputField* focusedField();
    // In characters, 0 .. length.
    int caretPosition() const { return caret_; }
    void SetCaretPosition(int p);

    // The limit shown: the field shakes sideways for kShakeSeconds (again from the start if
    // it already shakes).
    void ShowLimit();
    bool isShaking() const { return shaking_; }
    static constexpr float kShakeSeconds = 0.3f;
    static constexpr float kShakePixels = 12;  // the largest offset, in the canvas's pixels
    // The platform's own text box (the web page's input under a phone keyboard) holds the edit:
    // its text and caret replace the field's, cut to characterLimit (shaking when cut), with
    // onValueChanged. Returns the text kept.
    const std::string& ReplaceText(const std::string& s, int caret);

    void ActivateInputField();
    void DeactivateInputField();
    // Takes this frame's typing (the event system calls it for the focused field).
    void ProcessTyping();

    // Focused and in the shown half of the blink.
    bool caretShown() const;
    // Appends the caret quad if it is shown now.
    void PopulateCaret(UiDrawList& list, float alpha);

    void Awake() override;
    void OnDisable() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;

private:
    std::u32string Clean(std::u32string s) const;
    bool Accepts(char32_t c, int at) const;
    void Insert(char32_t c);
    void Backspace();
    void Delete();
    void Changed();
    void UpdateLabel();
    void ResetBlink();
    void Shake();  // moves the field by the shake's offset now; ends the shake after its time
    void ScrollToCaret();

    std::string text_;
    std::u32string chars_;
    std::string original_;  // the text when the edit began, for Escape
    int caret_ = 0;
    bool focused_ = false;
    float blinkStart_ = 0;
    bool shaking_ = false;
    float shakeStart_ = 0;
    Vector2 shakeHome_{0, 0};  // the field's anchored position before the shake
};

}  // namespace pl
