// The phone keyboard for the game's text fields: a real <input> of the page, invisible but
// there for the browser and its accessibility tools, lies over the field being edited.
//
// A phone opens its keyboard only for a focused text box of the page, and iOS only when the
// focus comes inside the touch's own event: so the page keeps the rectangles of the fields on
// screen, and a press inside one focuses the <input> at once, in the pointerdown handler. The
// game's field (engine/ui/InputField) takes the press as always and begins its edit; from then
// on the <input> holds the text and the caret, and each change goes to the field
// (InputField::ReplaceText: cut to the field's limit with its shake, the caret drawn by the
// field). Enter, Escape and Tab still go to the game; the field's edit ending (Enter, a tap
// elsewhere) blurs the <input>, and the <input> losing the focus (the keyboard put away) ends
// the edit.
#if defined(__EMSCRIPTEN__)

#include "engine/platform/web/WebPlatform.h"

#include <cmath>
#include <string>

#include <emscripten.h>

#include "engine/core/World.h"
#include "engine/io/Json.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"

EM_JS(void, pl_web_text_install, (), {
    var canvas = document.getElementById("canvas");
    var p = window.parkline = window.parkline || {};
    var input = document.createElement("input");
    input.id = "text-input";
    input.type = "text";
    input.autocomplete = "off";
    input.spellcheck = false;
    input.setAttribute("autocapitalize", "words");
    input.setAttribute("enterkeyhint", "done");
    // 16 px: smaller text makes iOS zoom the page when the box takes the focus.
    input.style.cssText = "position:fixed;left:0;top:0;width:1px;height:1px;margin:0;padding:0;border:0;" +
        "outline:none;opacity:0;font-size:16px;color:transparent;background:transparent;" +
        "caret-color:transparent;pointer-events:none;";
    document.body.appendChild(input);
    p.textFields = [];  // [{x, y, w, h, label}] in client pixels: the fields on screen
    p.textEdit = null;  // {text, caret, shaking, caretShown} of the field being edited
    var ours = false;   // the focus or blur comes from the game itself

    function place(r) {
        input.style.left = r.x + "px";
        input.style.top = r.y + "px";
        input.style.width = Math.max(1, r.w) + "px";
        input.style.height = Math.max(1, r.h) + "px";
        input.setAttribute("aria-label", r.label || "Text");
    }
    function codePoints(s, units) { return Array.from(s.slice(0, units)).length; }
    p.textInputFocus = function(r, text, limit) {
        place(r);
        input.maxLength = limit > 0 ? limit : 524288;
        if (text !== null) input.value = text;
        if (document.activeElement !== input) {
            ours = true;
            input.focus({ preventScroll: true });
            ours = false;
            input.setSelectionRange(input.value.length, input.value.length);
        }
    };
    p.textInputBlur = function() {
        if (document.activeElement !== input) return;
        ours = true;
        input.blur();
        ours = false;
    };
    // Inside the touch's own event, for the keyboards that open only then.
    canvas.addEventListener("pointerdown", function(e) {
        for (var i = 0; i < p.textFields.length; ++i) {
            var r = p.textFields[i];
            if (e.clientX >= r.x && e.clientX <= r.x + r.w && e.clientY >= r.y && e.clientY <= r.y + r.h) {
                p.textInputFocus(r, null, 0);
                return;
            }
        }
    }, true);
    function send() {
        var n = lengthBytesUTF8(input.value) + 1;
        var s = _malloc(n);
        stringToUTF8(input.value, s, n);
        _parkline_web_text_changed(s, codePoints(input.value, input.selectionStart || 0));
        _free(s);
    }
    input.addEventListener("input", send);
    input.addEventListener("beforeinput", function(e) {
        // A full box refuses what is typed without an input event: the field shows it.
        var insert = e.inputType && e.inputType.indexOf("insert") === 0 && e.inputType !== "insertLineBreak" &&
                     e.inputType !== "insertParagraph";
        if (insert && input.maxLength > 0 && input.value.length >= input.maxLength &&
            input.selectionStart === input.selectionEnd)
            _parkline_web_text_full();
    });
    document.addEventListener("selectionchange", function() {
        if (document.activeElement === input) _parkline_web_text_caret(codePoints(input.value, input.selectionStart || 0));
    });
    input.addEventListener("blur", function() { if (!ours) _parkline_web_text_blur(); });
});

// Screen rectangles (drawing-buffer pixels from the bottom left) as client rectangles.
EM_JS(void, pl_web_text_fields, (const char* json), {
    var p = window.parkline;
    p.textFields = JSON.parse(UTF8ToString(json)).map(function(f) {
        var a = p.toClient(f.x, f.y + f.h), b = p.toClient(f.x + f.w, f.y);
        return {x: a.x, y: a.y, w: b.x - a.x, h: b.y - a.y, label: f.label};
    });
});

EM_JS(void, pl_web_text_focus, (float x, float y, float w, float h, const char* label, const char* text, int limit), {
    var a = window.parkline.toClient(x, y + h), b = window.parkline.toClient(x + w, y);
    window.parkline.textInputFocus({x: a.x, y: a.y, w: b.x - a.x, h: b.y - a.y, label: UTF8ToString(label)},
                                   UTF8ToString(text), limit);
});

EM_JS(void, pl_web_text_set, (const char* text), {
    var input = document.getElementById("text-input");
    var t = UTF8ToString(text);
    if (input.value !== t) input.value = t;
});

EM_JS(void, pl_web_text_blur, (), { window.parkline.textInputBlur(); });

EM_JS(void, pl_web_text_state, (const char* json), { window.parkline.textEdit = json ? JSON.parse(UTF8ToString(json)) : null; });

namespace pl {

namespace {

struct TextInputSync {
    Ref<InputField> editing;
    std::string fields, state;
};
TextInputSync g_text;

// What a screen reader calls the field: its placeholder's text ("Your name"), else "Text".
std::string Label(const InputField& f) {
    const auto* t = dynamic_cast<const Text*>(f.placeholder.Get());
    return t && !t->text.empty() ? t->text : "Text";
}

// To a tenth of a pixel, so that the list stays the same text while the fields stand still.
double Tenth(float v) { return std::round(double(v) * 10.0) / 10.0; }

}  // namespace

void InstallWebTextInput() { pl_web_text_install(); }

void SyncWebTextInput() {
    // The fields on screen, for the press that must focus the page's box at once.
    JsonWriter list;
    list.BeginArray();
    for (InputField* f : World::Get().FindObjectsOfType<InputField>()) {
        if (!f->isActiveAndEnabled() || !f->IsInteractable()) continue;
        const RectTransform* rt = RectTransform::Of(f->gameObject());
        if (!rt) continue;
        const Rect r = rt->worldRect();
        list.BeginObject().Member("x", Tenth(r.x)).Member("y", Tenth(r.y)).Member("w", Tenth(r.width));
        list.Member("h", Tenth(r.height)).Member("label", Label(*f)).EndObject();
    }
    const std::string fields = list.EndArray().Take();
    if (fields != g_text.fields) {
        g_text.fields = fields;
        pl_web_text_fields(fields.c_str());
    }

    InputField* f = InputField::focusedField();
    if (f != g_text.editing.Get()) {
        if (f) {
            const Rect r = RectTransform::Of(f->gameObject())->worldRect();
            pl_web_text_focus(r.x, r.y, r.width, r.height, Label(*f).c_str(), f->text().c_str(), f->characterLimit);
        } else {
            pl_web_text_blur();
        }
        g_text.editing = f;
    }
    std::string state;
    if (f) {
        JsonWriter j;
        j.BeginObject().Member("text", f->text()).Member("caret", f->caretPosition());
        state = j.Member("shaking", f->isShaking()).Member("caretShown", f->caretShown()).EndObject().Take();
    }
    if (state != g_text.state) {
        g_text.state = state;
        pl_web_text_state(f ? state.c_str() : nullptr);
    }
}

}  // namespace pl

extern "C" {

EMSCRIPTEN_KEEPALIVE void parkline_web_text_changed(const char* text, int caret) {
    pl::InputField* f = pl::InputField::focusedField();
    if (!f) return;
    const std::string typed = text ? text : "";
    const std::string& kept = f->ReplaceText(typed, caret);
    if (kept != typed) pl_web_text_set(kept.c_str());
}

EMSCRIPTEN_KEEPALIVE void parkline_web_text_caret(int caret) {
    if (pl::InputField* f = pl::InputField::focusedField()) f->SetCaretPosition(caret);
}

EMSCRIPTEN_KEEPALIVE void parkline_web_text_full() {
    if (pl::InputField* f = pl::InputField::focusedField()) f->ShowLimit();
}

EMSCRIPTEN_KEEPALIVE void parkline_web_text_blur() {
    if (pl::InputField* f = pl::InputField::focusedField()) f->DeactivateInputField();
}

}  // extern "C"

#endif  // __EMSCRIPTEN__
