// The GUI pass: immediate-mode drawing from OnGUI hooks.
//
// [SECTION] Styles      GUIStyle (font size, text colour, background, wrap, padding, content
//                        offset, alignment, clipping) and its measuring; GUIContent; GUISkin
// [SECTION] GUI         Label, Box, Button, DrawTexture; the colour and the matrix
// [SECTION] GUIUtility  RotateAroundPivot, ScaleAroundPivot, point conversion
// [SECTION] GUILayout   Label laid out down the screen from the top-left corner
//
// Coordinates are screen pixels with the origin at the TOP LEFT and y pointing down, as
// classic GUI passes have them; a GUI point (x, y) is the screen point (x, Screen::height() − y)
// of the rest of the engine. GUIUtility::GUIToScreenPoint and ScreenToGUIPoint convert.
//
// Every draw first goes through GUI::matrix (GUI space to GUI space: rotations about a pivot,
// scales), then to the screen, and lands in UiDrawList::Frame() after the canvas widgets, in
// call order. GUI::matrix, GUI::color, GUI::backgroundColor, GUI::contentColor, GUI::enabled
// and the GUILayout cursor are reset at the start of each pass (once per frame, before the
// first OnGUI hook), so a hook that changes them should put them back for the hooks after it.
//
// The functions that draw are valid only during the pass (inside OnGUI); called elsewhere they
// draw nothing and log an error once per frame. Measuring (CalcSize, CalcHeight) works anywhere.
#pragma once

#include <concepts>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Texture.h"
#include "engine/ui/Font.h"
#include "engine/ui/Rect.h"

namespace pl {

// ---------------------------------------------------------------------------------------------
// [SECTION] Styles

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
    // A GUI rect (y down) shrunk by the offsets, or grown by them.
    Rect Remove(const Rect& r) const {
        return {r.x + float(left), r.y + float(top), r.width - float(horizontal()), r.height - float(vertical())};
    }
    Rect Add(const Rect& r) const {
        return {r.x - float(left), r.y - float(top), r.width + float(horizontal()), r.height + float(vertical())};
    }
};

enum class TextClipping { Overflow, Clip };
enum class ScaleMode { StretchToFill, ScaleAndCrop, ScaleToFit };

struct GUIStyleState {
    std::shared_ptr<Texture2D> background;  // stretched over the whole rect; null: none
    Color textColor{0, 0, 0, 1};
};

struct GUIContent {
    std::string text;
    std::shared_ptr<Texture2D> image;  // drawn at the left of the content rect, before the text
    GUIContent() = default;
    GUIContent(std::string t) : text(std::move(t)) {}
    GUIContent(const char* t) : text(t ? t : "") {}
    GUIContent(std::shared_ptr<Texture2D> img) : image(std::move(img)) {}
};

// A plain text argument (std::string, a literal, a string_view): the overloads that take one
// read it in place, so a label drawn every frame copies no string.
template <class S>
concept GUIText = std::convertible_to<const S&, std::string_view>;

class GUIStyle {
public:
    static constexpr int kDefaultFontSize = 14;

    GUIStyleState normal;
    std::shared_ptr<Font> font;  // null: Font::Default()
    int fontSize = 0;            // 0: kDefaultFontSize
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = false;  // wrap at the content width
    bool richText = false;
    TextClipping clipping = TextClipping::Overflow;
    Vector2 contentOffset{0, 0};            // moves the content (not the background), y down
    RectOffset padding;                     // between the rect's edge and the content
    RectOffset margin;                      // around the element, in GUILayout
    float fixedWidth = 0, fixedHeight = 0;  // GUILayout: above 0, the element's size
    bool stretchWidth = true;               // GUILayout: take the whole width

    // Size of the content on one line per "\n", padding included; an empty text still has the
    // height of one line.
    Vector2 CalcSize(const GUIContent& c) const { return CalcSizeOf(c.text, c.image.get()); }
    template <GUIText S>
    Vector2 CalcSize(const S& text) const {
        return CalcSizeOf(text, nullptr);
    }
    // Height of the content wrapped (when wordWrap) to `width`, padding included.
    float CalcHeight(const GUIContent& c, float width) const { return CalcHeightOf(c.text, c.image.get(), width); }
    template <GUIText S>
    float CalcHeight(const S& text, float width) const {
        return CalcHeightOf(text, nullptr, width);
    }

    const std::shared_ptr<Font>& usedFont() const;
    int usedFontSize() const { return fontSize > 0 ? fontSize : kDefaultFontSize; }
    // Draws background and content into a GUI rect (what Label, Box and Button do).
    void Draw(const Rect& position, const GUIContent& c) const { DrawContent(position, c.text, c.image); }
    template <GUIText S>
    void Draw(const Rect& position, const S& text) const {
        DrawContent(position, text, nullptr);
    }

    Vector2 CalcSizeOf(std::string_view text, const Texture2D* image) const;
    float CalcHeightOf(std::string_view text, const Texture2D* image, float width) const;
    void DrawContent(const Rect& position, std::string_view text, const std::shared_ptr<Texture2D>& image) const;
};

struct GUISkin {
    GUIStyle label;   // white text, no background
    GUIStyle box;     // dark translucent background, centred text at the top
    GUIStyle button;  // grey background, centred text
};

// ---------------------------------------------------------------------------------------------
// [SECTION] GUI

class GUI {
public:
    // Tints for what follows: color multiplies everything, backgroundColor the backgrounds,
    // contentColor the text and content images.
    static inline Color color{1, 1, 1, 1};
    static inline Color backgroundColor{1, 1, 1, 1};
    static inline Color contentColor{1, 1, 1, 1};
    // GUI space to GUI space, applied to every draw (see GUIUtility).
    static inline Matrix4 matrix{1.0f};
    // False: buttons neither react nor report clicks.
    static inline bool enabled = true;

    static GUISkin& skin();

    // Each takes a GUIContent or a plain text (GUIText).
    static void Label(const Rect& position, const GUIContent& content) { skin().label.Draw(position, content); }
    static void Label(const Rect& position, const GUIContent& content, const GUIStyle& style) {
        style.Draw(position, content);
    }
    template <GUIText S>
    static void Label(const Rect& position, const S& text) {
        skin().label.Draw(position, text);
    }
    template <GUIText S>
    static void Label(const Rect& position, const S& text, const GUIStyle& style) {
        style.Draw(position, text);
    }
    static void Box(const Rect& position, const GUIContent& content) { skin().box.Draw(position, content); }
    static void Box(const Rect& position, const GUIContent& content, const GUIStyle& style) {
        style.Draw(position, content);
    }
    template <GUIText S>
    static void Box(const Rect& position, const S& text) {
        skin().box.Draw(position, text);
    }
    template <GUIText S>
    static void Box(const Rect& position, const S& text, const GUIStyle& style) {
        style.Draw(position, text);
    }
    // True in the frame a press that went down inside the rect is released inside it.
    static bool Button(const Rect& position, const GUIContent& content) {
        return Button(position, content, skin().button);
    }
    static bool Button(const Rect& position, const GUIContent& content, const GUIStyle& style) {
        return ButtonImpl(position, content.text, content.image, style);
    }
    template <GUIText S>
    static bool Button(const Rect& position, const S& text) {
        return ButtonImpl(position, text, nullptr, skin().button);
    }
    template <GUIText S>
    static bool Button(const Rect& position, const S& text, const GUIStyle& style) {
        return ButtonImpl(position, text, nullptr, style);
    }
    // imageAspect 0: the texture's own width / height. alphaBlend is accepted for familiarity:
    // the UI always blends.
    static void DrawTexture(const Rect& position, const std::shared_ptr<Texture2D>& image,
                            ScaleMode scaleMode = ScaleMode::StretchToFill, bool alphaBlend = true,
                            float imageAspect = 0);

    // The pass itself (Ui::GuiBegin / GuiEnd call these; tests may too).
    static void BeginPass();
    static void EndPass();
    static bool inPass();

private:
    friend class GUIStyle;
    friend class GUILayout;
    static bool Check();
    static bool ButtonImpl(const Rect& position, std::string_view text, const std::shared_ptr<Texture2D>& image,
                           const GUIStyle& style);
};

// ---------------------------------------------------------------------------------------------
// [SECTION] GUIUtility

class GUIUtility {
public:
    // Rotates what follows by `angle` degrees (clockwise on screen, as y points down) about a
    // GUI point: matrix = T(pivot) · Rz(angle) · T(−pivot) · matrix.
    static void RotateAroundPivot(float angle, Vector2 pivot);
    static void ScaleAroundPivot(Vector2 scale, Vector2 pivot);
    // GUI (top-left origin) <-> screen (bottom-left origin); GUI::matrix is not involved.
    static Vector2 GUIToScreenPoint(Vector2 gui);
    static Vector2 ScreenToGUIPoint(Vector2 screen);
};

// ---------------------------------------------------------------------------------------------
// [SECTION] GUILayout

class GUILayout {
public:
    // Puts the element below the previous one of this pass (the first at the top-left corner),
    // as wide as the screen when the style stretches (else its own width), as high as its
    // content wrapped to that width.
    static void Label(const GUIContent& content) { LabelImpl(content.text, content.image, GUI::skin().label); }
    static void Label(const GUIContent& content, const GUIStyle& style) {
        LabelImpl(content.text, content.image, style);
    }
    template <GUIText S>
    static void Label(const S& text) {
        LabelImpl(text, nullptr, GUI::skin().label);
    }
    template <GUIText S>
    static void Label(const S& text, const GUIStyle& style) {
        LabelImpl(text, nullptr, style);
    }
    // Where the next element starts (a GUI point).
    static Vector2 cursor();

private:
    static void LabelImpl(std::string_view text, const std::shared_ptr<Texture2D>& image, const GUIStyle& style);
};

}  // namespace pl
