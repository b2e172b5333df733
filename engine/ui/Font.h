// Fonts: a TrueType face baked once into an alpha atlas, and text layout over it.
//
// [SECTION] Text settings    what a layout asks for (size, alignment, wrap width, rich text)
// [SECTION] Text layout      the result: glyph quads, lines, character positions, size
// [SECTION] Font             loading, the atlas, metrics, Layout and Measure
// [SECTION] UTF-8            small helpers the editing widgets share
//
// The layout is renderer-neutral: plain numbers in pixels with y pointing UP and the origin at
// the text block's alignment anchor (see TextSettings::alignment). Each glyph quad carries its
// corners and its UVs into `atlas()`, a one-channel coverage texture (rows bottom to top, as
// every Texture2D). A renderer draws a quad as (min, max) with (uvMin, uvMax) and multiplies its
// colour by the atlas coverage; the UI, the GUI pass and world-space labels all do that. To put
// a block into a box, add AnchorPoint(box, alignment) to every position.
//
// Sizes are em sizes: a pixelSize of 20 maps the font's em square to 20 pixels. Line height is
// the face's ascent - descent + line gap at that size, times TextSettings::lineSpacing.
//
// Wrapping (wrapWidth > 0) breaks lines greedily at spaces; the spaces at a break are dropped;
// a single word wider than the line is broken between characters; "\n" always breaks. An empty
// text has no lines and measures (0, 0); every "\n" adds a line.
//
// Rich text (TextSettings::richText): <color=name|#RRGGBB|#RRGGBBAA>...</color> colours its
// glyphs; <b>, <i> and <size=n> are accepted and dropped (one face, one size per block). A tag
// that doesn't parse, such as a colour name the table doesn't know, is shown as plain text.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Texture.h"
#include "engine/ui/Rect.h"

namespace pl {

// ---------------------------------------------------------------------------------------------
// [SECTION] Text settings

// Where a block sits relative to its anchor: Upper* hang below it, Lower* stand on it, Middle*
// are centred; *Left start at it, *Right end at it, *Center are centred.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// 0 (left / bottom), 0.5 or 1 (right / top) along each axis, in y-up terms.
Vector2 AnchorFactors(TextAnchor a);

// The point of `box` (y up) that a block with this alignment is anchored to.
Vector2 AnchorPoint(const Rect& box, TextAnchor a);

struct TextSettings {
    float pixelSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float wrapWidth = 0;    // 0 or less: lines break only at "\n"
    float lineSpacing = 1;  // factor on the face's line height
    bool richText = false;
};

// ---------------------------------------------------------------------------------------------
// [SECTION] Text layout

struct GlyphQuad {
    Vector2 min, max;         // corners, y up, relative to the block's anchor
    Vector2 uvMin, uvMax;     // into Font::atlas(); uvMin goes with min
    Color color{1, 1, 1, 1};  // white, or a rich-text colour: multiply with the text's colour
    int charIndex = 0;        // index into TextLayout::chars
};

// One laid-out character (rich-text tags are not characters).
struct LaidOutChar {
    int byteIndex = 0;  // where it starts in the source text
    char32_t codepoint = 0;
    int line = 0;
    float x = 0;        // pen position before it, relative to the anchor
    float advance = 0;  // 0 for a line break
};

struct TextLine {
    int firstChar = 0, endChar = 0;  // [first, end) into TextLayout::chars, break and dropped spaces included
    int shownEnd = 0;                // [first, shownEnd) are the characters the line shows
    float x = 0;                     // left edge, relative to the anchor
    float baseline = 0;              // y of the baseline, relative to the anchor
    float width = 0;                 // advance width of the shown characters
};

struct TextLayout {
    std::vector<GlyphQuad> quads;  // visible glyphs only (no quads for spaces)
    std::vector<LaidOutChar> chars;
    std::vector<TextLine> lines;
    Vector2 size{0, 0};  // widest line, number of lines × line height
    float lineHeight = 0;
    float ascent = 0;        // baseline to the top of a line box
    Vector2 endCaret{0, 0};  // caret after the last character (or in the empty text)

    // Pen x and baseline for a caret before character `charIndex` (chars.size() for the end).
    Vector2 CaretPosition(int charIndex) const;
    // The character index whose caret position is nearest to a point (same frame as the quads).
    int CharIndexAt(Vector2 point) const;
};

// ---------------------------------------------------------------------------------------------
// [SECTION] Font

class Font {
public:
    // DejaVu Sans from the content folder ("fonts/DejaVuSans.ttf"), baked on first use. If the
    // file can't be read an error is logged and an empty font (no glyphs, zero metrics) is used.
    // The reference stays good until SetDefault: texts ask for it every frame without copying it.
    static const std::shared_ptr<Font>& Default() { return default_ ? default_ : MakeDefault(); }
    // Starts reading and baking the default font on a worker thread, so that a window's start
    // does it while the GL context is made; Default() then waits for it (and logs what went
    // wrong on the calling thread). Does nothing once the default is there or on its way, and
    // bakes at once where there are no threads (the browser).
    static void PrepareDefault();
    // Replaces the default font (the web build loads the embedded file itself, tests may swap).
    static void SetDefault(std::shared_ptr<Font> font);

    // A font from a TrueType file's bytes or path; null (with an error logged) if it won't parse.
    // The file is let go once the atlas is baked: the metrics and the kerning of the baked
    // glyphs are kept.
    static std::shared_ptr<Font> FromMemory(std::vector<uint8_t> ttf, std::string name = "Font");
    static std::shared_ptr<Font> FromFile(const std::string& path);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& name() const { return name_; }
    // One-channel coverage atlas of every baked glyph (Latin-1, Latin Extended-A, common
    // punctuation, arrows and the replacement character).
    const std::shared_ptr<Texture2D>& atlas() const { return atlas_; }
    // The em size the atlas was baked at; bigger text is scaled up from it.
    float bakedPixelSize() const { return bakeSize_; }

    bool HasGlyph(char32_t cp) const;
    float Ascent(float pixelSize) const;      // positive
    float Descent(float pixelSize) const;     // negative
    float LineHeight(float pixelSize) const;  // ascent - descent + line gap
    // Horizontal advance of one character (a missing glyph advances as its stand-in).
    float Advance(char32_t cp, float pixelSize) const;

    // Lays out `text` (UTF-8); see the file banner for the frame and the rules.
    TextLayout Layout(std::string_view text, const TextSettings& s) const;
    void Layout(std::string_view text, const TextSettings& s, TextLayout& out) const;  // reuses out's storage
    // The size Layout would report, without building quads.
    Vector2 Measure(std::string_view text, const TextSettings& s) const;

private:
    static const std::shared_ptr<Font>& MakeDefault();
    static inline std::shared_ptr<Font> default_;
    struct Glyph {
        float advance = 0;     // font units
        Vector2 q0{0}, q1{0};  // quad corners at the baked size, y up from the baseline
        Vector2 uv0{0}, uv1{0};
        bool visible = false;
        // [kernBegin, kernEnd) into kernRight_/kernAmount_: the pairs this glyph starts.
        uint32_t kernBegin = 0, kernEnd = 0;
    };
    struct Face;

    Font() = default;
    // Null, with what went wrong in `error`, when the bytes or the file won't make a font.
    static std::shared_ptr<Font> Load(std::vector<uint8_t> ttf, std::string name, std::string& error);
    static std::shared_ptr<Font> LoadFile(const std::string& path, std::string& error);
    bool Bake(const Face& face);
    const Glyph* Find(char32_t cp) const;
    float Kerning(const Glyph* a, const Glyph* b, float pixelSize) const;
    void LayoutImpl(std::string_view text, const TextSettings& s, TextLayout& out, bool quads) const;

    std::string name_;
    std::shared_ptr<Texture2D> atlas_;
    std::vector<Glyph> glyphs_;
    // Kerning among the baked glyphs, sorted by left glyph then right (glyphs_ indices), in
    // font units; pairs that don't kern are left out.
    std::vector<uint16_t> kernRight_;
    std::vector<int16_t> kernAmount_;
    // codepoint -> glyphs_ index, -1 if not baked, in blocks of 256 codepoints: only the blocks
    // that hold a baked glyph are kept (a flat table up to U+FFFD would be 256 KB).
    int32_t GlyphIndex(char32_t cp) const;
    std::vector<int32_t> blockOf_;  // codepoint >> 8 -> first entry of its block in lookup_, or -1
    std::vector<int32_t> lookup_;
    int fallback_ = -1;            // glyph for characters the atlas lacks
    float bakeSize_ = 64;
    float unitsPerEm_ = 1;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;  // font units
};

// ---------------------------------------------------------------------------------------------
// [SECTION] UTF-8

// Decodes UTF-8; a malformed byte decodes as U+FFFD and counts one byte.
std::u32string Utf8ToU32(std::string_view s);
std::string U32ToUtf8(std::u32string_view s);
// Appends one codepoint; one that no character has (a surrogate, or past U+10FFFF) as U+FFFD.
void AppendUtf8(std::string& out, char32_t cp);
// One codepoint starting at s[i]; advances i past it.
char32_t DecodeUtf8(std::string_view s, size_t& i);

}  // namespace pl
