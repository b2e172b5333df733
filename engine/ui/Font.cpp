/*
 * Bakes a TrueType face into a one-channel atlas with metrics and kerning, and lays out UTF-8 text
 * with it. Load parses the bytes and calls Bake, which copies out all that later calls need, so
 * the font file is dropped afterwards. The layout calls share LayoutImpl: it decodes characters
 * and tags, breaks lines, places them about the anchor and, unless only measuring, makes a quad
 * per visible glyph. The default font can be baked ahead on a worker by PrepareDefault and is
 * collected by MakeDefault. Font metrics stay in font units and are scaled by pixel size over
 * unitsPerEm_ at each use.
 */
#include "engine/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <future>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/io/OutsideInput.h"

// stb_truetype and stb_rect_pack are compiled into this file only, with static linkage, so no
// other part of the program can clash with their symbols.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#define STBRP_STATIC
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

#ifndef PARKLINE_CONTENT_DIR
// Taken when the build sets no directory; being relative, it depends on the working directory.
#define PARKLINE_CONTENT_DIR "content"
#endif

namespace pl {

// ---------------------------------------------------------------------------------------------
// Anchors

Vector2 AnchorFactors(TextAnchor a) {
    // Relies on the anchors being numbered row by row from the upper left, three to a row. Value 5
    // gives 5 % 3 = 2, so h = 1, and 5 / 3 = 1, so v = 0.5: the middle of the right edge. v is 1
    // at the top, as y grows upwards.
    const int i = int(a);
    const float h = float(i % 3) * 0.5f;
    const float v = 1.0f - float(i / 3) * 0.5f;
    return {h, v};
}

Vector2 AnchorPoint(const Rect& box, TextAnchor a) {
    const Vector2 f = AnchorFactors(a);
    return {box.x + box.width * f.x, box.y + box.height * f.y};
}

// ---------------------------------------------------------------------------------------------
// UTF-8

char32_t DecodeUtf8(std::string_view s, size_t& i) {
    // i must be inside s on entry. A bad lead byte, a sequence cut off by the end or a wrong
    // continuation byte gives U+FFFD and moves on by one byte only, so decoding picks up again at
    // the next good character and a loop over the text is sure to end.
    const auto b = [&](size_t k) { return uint8_t(s[k]); };
    const uint8_t c = b(i);
    if (c < 0x80) {
        ++i;
        return c;
    }
    int len = 0;
    char32_t cp = 0;
    if ((c & 0xE0) == 0xC0) {
        len = 2;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        len = 3;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        len = 4;
        cp = c & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    if (i + size_t(len) > s.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k < len; ++k) {
        const uint8_t cc = b(i + size_t(k));
        if ((cc & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        // Each continuation byte adds six bits: E2 82 AC starts with 2, becomes 0x82, then 0x20AC.
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += size_t(len);
    return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
    // Surrogates and values past the Unicode range have no valid UTF-8 form, so they are written
    // as the replacement character, EF BF BD.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;  // no such character
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // The reverse of the decoding: 0x20AC splits into 2, 2 and 0x2C, written as E2 82 AC.
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

std::u32string Utf8ToU32(std::string_view s) {
    std::u32string out;
    // Each decoded character uses up at least one byte, so the byte count is enough room.
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) out += DecodeUtf8(s, i);
    return out;
}

std::string U32ToUtf8(std::u32string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char32_t c : s) AppendUtf8(out, c);
    return out;
}

// ---------------------------------------------------------------------------------------------
// Layout results

Vector2 TextLayout::CaretPosition(int charIndex) const {
    // An index outside the characters, negative ones included, gets the caret after the text.
    if (charIndex >= 0 && charIndex < int(chars.size())) {
        const LaidOutChar& c = chars[size_t(charIndex)];
        return {c.x, lines[size_t(c.line)].baseline};
    }
    return endCaret;
}

int TextLayout::CharIndexAt(Vector2 p) const {
    if (lines.empty()) return 0;
    // The line whose box holds the point, else the nearest one.
    size_t li = 0;
    float best = 1e30f;
    for (size_t i = 0; i < lines.size(); ++i) {
        // The distance is 0 inside a line's box and otherwise the gap to its nearer edge. On a tie
        // the earlier line stays, because only a smaller distance replaces it.
        const float top = lines[i].baseline + ascent;
        const float bottom = top - lineHeight;
        const float d = p.y > top ? p.y - top : (p.y < bottom ? bottom - p.y : 0);
        if (d < best) {
            best = d;
            li = i;
        }
    }
    const TextLine& L = lines[li];
    const bool last = li + 1 == lines.size();
    // Carets of a line: before each of its shown characters, and at its end.
    int bestIndex = L.firstChar;
    float bestDx = 1e30f;
    // The last line also has the caret after the text; other lines end before the next line's first.
    const int endIndex = last ? int(chars.size()) + 1 : L.endChar;
    for (int k = L.firstChar; k < endIndex; ++k) {
        // Index chars.size() stands for the caret after the text. When the text ends in a line
        // break the last line has no characters, and this is its only caret.
        const float x = k < int(chars.size()) ? chars[size_t(k)].x : endCaret.x;
        const float dx = std::abs(x - p.x);
        // Spaces and breaks hidden at a line's end all share the x of that end; the strict
        // comparison picks the first of them.
        if (dx < bestDx) {
            bestDx = dx;
            bestIndex = k;
        }
    }
    return bestIndex;
}

// ---------------------------------------------------------------------------------------------
// Font: loading and baking

struct Font::Face {
    // info keeps pointers into these bytes, so they must stay in place for as long as info is
    // used.
    std::vector<uint8_t> data;
    stbtt_fontinfo info;
};

Font::~Font() = default;

namespace {
void AppendRange(std::vector<int>& v, int first, int last) {
    for (int c = first; c <= last; ++c) v.push_back(c);
}
// The characters baked into every atlas, in their packing order.
std::vector<int> BakedCodepoints() {
    std::vector<int> v;
// The included list is made of PL_BAKED(first, last) entries, each turned into a call that adds
// the range with both ends.
#define PL_BAKED(first, last) AppendRange(v, first, last);
#include "engine/ui/BakedCodepoints.inc"
#undef PL_BAKED
    return v;
}

// A file name without its folders and extension.
std::string BaseName(std::string name) {
    const size_t slash = name.find_last_of('/');
    if (slash != std::string::npos) name = name.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    // A dot in first place is kept, so ".ttf" doesn't become an empty name; "fonts/DejaVuSans.ttf"
    // gives "DejaVuSans".
    if (dot != std::string::npos && dot > 0) name = name.substr(0, dot);
    return name;
}

const std::string& DefaultPath() {
    // Built on first use. The language makes that initialisation thread safe, which matters
    // because the worker of PrepareDefault comes here too.
    static const std::string path = std::string(PARKLINE_CONTENT_DIR) + "/fonts/DejaVuSans.ttf";
    return path;
}

// The default font being read and baked on a worker thread, with what went wrong there.
struct PreparedDefault {
    std::shared_ptr<Font> font;
    // Carried back rather than logged on the worker; MakeDefault logs it on the thread that
    // collects the font.
    std::string error;
};
std::future<PreparedDefault>& PendingDefault() {
    // valid() means a bake was started and not yet collected. get() waits for it and leaves the
    // future invalid, so each bake can be collected once.
    static std::future<PreparedDefault> pending;
    return pending;
}
}  // namespace

std::shared_ptr<Font> Font::Load(std::vector<uint8_t> ttf, std::string name, std::string& error) {
    // Lives only for this call, so Bake must take everything it needs from the face before
    // returning.
    Face face;
    face.data = std::move(ttf);
    // Empty data is turned away before stb could read from it. Index 0 picks the first font when
    // the file is a collection.
    const int offset = face.data.empty() ? -1 : stbtt_GetFontOffsetForIndex(face.data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&face.info, face.data.data(), offset)) {
        error = "Font: '" + name + "' is not a TrueType font";
        return nullptr;
    }
    std::shared_ptr<Font> f(new Font());
    f->name_ = std::move(name);
    if (!f->Bake(face)) {
        // The message reads name_ because name has been moved from by now.
        error = "Font: couldn't bake the atlas of '" + f->name_ + "'";
        return nullptr;
    }
    return f;
}

std::shared_ptr<Font> Font::LoadFile(const std::string& path, std::string& error) {
    // Read without iostreams, whose locale machinery would cost the web build 60 KB.
    std::string text, why;
    // An empty file counts as a failure even when the read itself succeeded; why may then be empty
    // and is left out of the message.
    if (!ReadInputFile(path, text, why) || text.empty()) {
        error = "Font: couldn't read '" + path + "'" + (why.empty() ? "" : ": " + why);
        return nullptr;
    }
    std::vector<uint8_t> bytes(text.begin(), text.end());
    // Frees the first copy before baking, so the file isn't held twice while the atlas is built.
    text = std::string();
    return Load(std::move(bytes), BaseName(path), error);
}

const std::shared_ptr<Font>& Font::MakeDefault() {
    // A reference to the shared slot: filling it is what makes later calls return the same font.
    std::shared_ptr<Font>& slot = default_;
    if (!slot) {
        std::string error;
        if (PendingDefault().valid()) {
            // Blocks until the worker is done if it is still baking, which is still no slower than
            // starting over here.
            PreparedDefault prepared = PendingDefault().get();
            slot = std::move(prepared.font);
            error = std::move(prepared.error);
        } else {
            slot = LoadFile(DefaultPath(), error);
        }
        if (!error.empty()) Log::Error(error);
        if (!slot) {
            // Texts still lay out (with no glyphs) so that a missing file never stops the game.
            slot = std::shared_ptr<Font>(new Font());
            slot->name_ = "Missing font";
            slot->atlas_ = std::make_shared<Texture2D>();
            slot->atlas_->name = "Missing font atlas";
            slot->atlas_->channels = 1;
            slot->atlas_->width = slot->atlas_->height = 1;
            slot->atlas_->pixels.assign(1, 0);
        }
    }
    return slot;
}

void Font::PrepareDefault() {
    // Repeated calls are harmless: nothing starts once a default exists or is on its way.
    if (default_ || PendingDefault().valid()) return;
#if defined(__EMSCRIPTEN__)
    Default();
#else
    // The async policy starts a thread at once; the default policy could put the work off until
    // get(). The worker doesn't touch default_, its result crosses over through the future alone.
    PendingDefault() = std::async(std::launch::async, [] {
        PreparedDefault p;
        p.font = LoadFile(DefaultPath(), p.error);
        return p;
    });
#endif
}

void Font::SetDefault(std::shared_ptr<Font> font) {
    // A default still being baked is waited for and dropped, so that it never lands later.
    if (PendingDefault().valid()) PendingDefault().get();
    // Passing null empties the slot, so the next MakeDefault reads the default file again.
    default_ = std::move(font);
}

std::shared_ptr<Font> Font::FromFile(const std::string& path) {
    std::string error;
    std::shared_ptr<Font> f = LoadFile(path, error);
    if (!f) Log::Error(error);
    return f;
}

std::shared_ptr<Font> Font::FromMemory(std::vector<uint8_t> ttf, std::string name) {
    std::string error;
    std::shared_ptr<Font> f = Load(std::move(ttf), std::move(name), error);
    if (!f) Log::Error(error);
    return f;
}

bool Font::Bake(const Face& face) {
    const stbtt_fontinfo& info = face.info;
    // The scale for an em of one pixel is one over the units per em, so its inverse gives the
    // units: 1/2048 turns into 2048.
    unitsPerEm_ = 1.0f / stbtt_ScaleForMappingEmToPixels(&info, 1.0f);
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
    ascent_ = float(asc);
    // Negative for a face that reaches below the baseline, which is why LineHeight subtracts it.
    descent_ = float(desc);
    lineGap_ = float(gap);

    // Glyph 0 is the face's missing-glyph shape. Characters mapped to it are left out, so that
    // they go to the fallback instead of each packing a copy. From here on cps, packed, faceIndex
    // and glyphs_ share one index.
    std::vector<int> cps;
    for (int c : BakedCodepoints())
        if (stbtt_FindGlyphIndex(&info, c) != 0) cps.push_back(c);
    if (cps.empty()) return false;

    // Grow the atlas until every glyph fits.
    const int width = 1024;
    std::vector<stbtt_packedchar> packed(cps.size());
    std::vector<uint8_t> bitmap;
    int height = 256;
    // Tries heights 256, 512 and so on up to 8192, then gives up. Each try starts on a zeroed
    // bitmap, since a failed one may have drawn some glyphs.
    for (;; height *= 2) {
        if (height > 8192) return false;
        bitmap.assign(size_t(width) * size_t(height), 0);
        stbtt_pack_context pc;
        // A stride of 0 means rows without gaps. The 2 pixels of padding keep linear filtering
        // from picking up a neighbouring glyph.
        if (!stbtt_PackBegin(&pc, bitmap.data(), width, height, 0, 2, nullptr)) return false;
        stbtt_PackSetOversampling(&pc, 1, 1);
        stbtt_pack_range range{};
        // The macro makes stb scale the em to bakeSize_ rather than the height from ascent to
        // descent. Layout scales by the em too, so without it glyphs and advances would disagree.
        range.font_size = STBTT_POINT_SIZE(bakeSize_);
        range.array_of_unicode_codepoints = cps.data();
        range.num_chars = int(cps.size());
        range.chardata_for_range = packed.data();
        const int ok = stbtt_PackFontRanges(&pc, face.data.data(), 0, &range, 1);
        // Called before looking at ok, so the packer's memory is released on a failed try as well.
        stbtt_PackEnd(&pc);
        if (ok) break;
    }
    // The atlas keeps only the rows the glyphs reach (and the packer's padding under them),
    // rounded up to 16 so that the first mipmap levels still halve it exactly.
    int used = 0;
    for (const stbtt_packedchar& p : packed) used = std::max(used, int(p.y1));
    // With glyphs down to row 300, (300 + 2 + 15) / 16 * 16 gives 304. The minimum keeps the
    // rounding from going past the bitmap.
    height = std::min(height, (used + 2 + 15) / 16 * 16);

    atlas_ = std::make_shared<Texture2D>();
    atlas_->name = "Font atlas " + name_;
    atlas_->width = width;
    atlas_->height = height;
    atlas_->channels = 1;
    atlas_->filterLinear = true;
    atlas_->pixels.resize(size_t(width) * size_t(height));
    // stb writes rows top to bottom; textures keep them bottom to top.
    for (int y = 0; y < height; ++y)
        std::memcpy(&atlas_->pixels[size_t(height - 1 - y) * size_t(width)], &bitmap[size_t(y) * size_t(width)],
                    size_t(width));

    // Taken after the cut: texture coordinates have to be relative to the height kept, not the
    // height packed.
    const float W = float(width), H = float(height);
    glyphs_.clear();
    glyphs_.reserve(cps.size());
    std::vector<int> faceIndex(cps.size());
    // Lookup has two levels, so a few high characters don't need one huge table: blockOf_ gives
    // the start of a 256-entry block in lookup_, or -1. U+20AC is 8364, so block 32, entry 172.
    blockOf_.assign(size_t(*std::max_element(cps.begin(), cps.end())) / 256 + 1, -1);
    lookup_.clear();
    for (size_t i = 0; i < cps.size(); ++i) {
        const stbtt_packedchar& p = packed[i];
        Glyph g;
        faceIndex[i] = stbtt_FindGlyphIndex(&info, cps[i]);
        int adv = 0, lsb = 0;
        stbtt_GetGlyphHMetrics(&info, faceIndex[i], &adv, &lsb);
        g.advance = float(adv);
        // stb measures y downwards from the baseline, quads upwards, so the signs flip and top and
        // bottom swap. A glyph from 10 pixels above to 3 below has yoff -10 and yoff2 3, giving
        // corners at -3 and 10. These are pixels at bakeSize_.
        g.q0 = {p.xoff, -p.yoff2};
        g.q1 = {p.xoff2, -p.yoff};
        // Flipped to match the reversed rows: in an atlas 304 high, a lower edge at row 76 gives v
        // = 0.75.
        g.uv0 = {float(p.x0) / W, 1.0f - float(p.y1) / H};
        g.uv1 = {float(p.x1) / W, 1.0f - float(p.y0) / H};
        // False for characters without pixels such as the space; they still move the pen but get
        // no quad.
        g.visible = p.x1 > p.x0 && p.y1 > p.y0;
        int32_t& block = blockOf_[size_t(cps[i]) / 256];
        if (block < 0) {
            // The first character of a block claims 256 entries at the end of lookup_, all -1
            // until filled. block refers into blockOf_, so growing lookup_ doesn't invalidate it.
            block = int32_t(lookup_.size());
            lookup_.resize(lookup_.size() + 256, -1);
        }
        lookup_[size_t(block) + size_t(cps[i]) % 256] = int32_t(glyphs_.size());
        glyphs_.push_back(g);
    }
    // Needs the lookup filled above. It is -1 when the face has neither character, and Find then
    // returns null for unknown ones.
    fallback_ = HasGlyph(0xFFFD) ? GlyphIndex(0xFFFD) : GlyphIndex('?');

    // Every pair of baked glyphs that kerns, asked of the face once: the file can go after.
    kernRight_.clear();
    kernAmount_.clear();
    for (size_t a = 0; a < glyphs_.size(); ++a) {
        // The pairs of left glyph a occupy kernBegin up to but not including kernEnd. b runs
        // upwards, so each stretch is sorted by right glyph, as the binary search in Kerning
        // requires.
        glyphs_[a].kernBegin = uint32_t(kernRight_.size());
        for (size_t b = 0; b < glyphs_.size(); ++b)
            if (const int k = stbtt_GetGlyphKernAdvance(&info, faceIndex[a], faceIndex[b]); k != 0) {
                // Glyph indices are stored in 16 bits, so the baked set must stay within 65536
                // glyphs.
                kernRight_.push_back(uint16_t(b));
                kernAmount_.push_back(int16_t(k));
            }
        glyphs_[a].kernEnd = uint32_t(kernRight_.size());
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Font: metrics

int32_t Font::GlyphIndex(char32_t cp) const {
    const size_t b = size_t(cp) / 256;
    // Characters past the last block or in a block with no baked glyph stop here; inside a block,
    // a gap reads -1 from lookup_.
    if (b >= blockOf_.size() || blockOf_[b] < 0) return -1;
    return lookup_[size_t(blockOf_[b]) + size_t(cp) % 256];
}

// True only for a glyph of the character's own, whereas Find may answer with the fallback.
bool Font::HasGlyph(char32_t cp) const { return GlyphIndex(cp) >= 0; }

const Font::Glyph* Font::Find(char32_t cp) const {
    if (const int32_t i = GlyphIndex(cp); i >= 0) return &glyphs_[size_t(i)];
    return fallback_ >= 0 ? &glyphs_[size_t(fallback_)] : nullptr;
}

float Font::Ascent(float px) const { return ascent_ * px / unitsPerEm_; }
float Font::Descent(float px) const { return descent_ * px / unitsPerEm_; }
// With ascent 1600, descent -400, no gap and 2000 units per em, 20 pixels give (1600 + 400) * 20 /
// 2000 = 20.
float Font::LineHeight(float px) const { return (ascent_ - descent_ + lineGap_) * px / unitsPerEm_; }

float Font::Advance(char32_t cp, float px) const {
    // A tab is as wide as four spaces wherever it stands; there are no tab stops.
    if (cp == U'\t') return 4 * Advance(U' ', px);
    const Glyph* g = Find(cp);
    return g ? g->advance * px / unitsPerEm_ : 0;
}

float Font::Kerning(const Glyph* a, const Glyph* b, float px) const {
    if (!a || !b || a->kernBegin == a->kernEnd) return 0;
    // The index comes from the pointer's place in glyphs_, so both glyphs must belong to this
    // font.
    const uint16_t right = uint16_t(b - glyphs_.data());
    const auto first = kernRight_.begin() + a->kernBegin, last = kernRight_.begin() + a->kernEnd;
    const auto it = std::lower_bound(first, last, right);
    if (it == last || *it != right) return 0;
    return float(kernAmount_[size_t(it - kernRight_.begin())]) * px / unitsPerEm_;
}

// ---------------------------------------------------------------------------------------------
// Rich text

namespace {

struct NamedColor {
    const char* name;
    Color c;
};
// Names are compared exactly, so "Red" is not found. As in CSS, green is the half-bright one and
// lime the full one.
constexpr NamedColor kNamedColors[] = {
    {"aqua", {0, 1, 1, 1}},
    {"black", {0, 0, 0, 1}},
    {"blue", {0, 0, 1, 1}},
    {"brown", {0.65f, 0.16f, 0.16f, 1}},
    {"cyan", {0, 1, 1, 1}},
    {"darkblue", {0, 0, 0.63f, 1}},
    {"fuchsia", {1, 0, 1, 1}},
    {"green", {0, 0.5f, 0, 1}},
    {"grey", {0.5f, 0.5f, 0.5f, 1}},
    {"gray", {0.5f, 0.5f, 0.5f, 1}},
    {"lightblue", {0.68f, 0.85f, 0.9f, 1}},
    {"lime", {0, 1, 0, 1}},
    {"magenta", {1, 0, 1, 1}},
    {"maroon", {0.5f, 0, 0, 1}},
    {"navy", {0, 0, 0.5f, 1}},
    {"olive", {0.5f, 0.5f, 0, 1}},
    {"orange", {1, 0.65f, 0, 1}},
    {"purple", {0.5f, 0, 0.5f, 1}},
    {"red", {1, 0, 0, 1}},
    {"silver", {0.75f, 0.75f, 0.75f, 1}},
    {"teal", {0, 0.5f, 0.5f, 1}},
    {"white", {1, 1, 1, 1}},
    {"yellow", {1, 1, 0, 1}},
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool ParseColor(std::string_view v, Color& out) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    if (!v.empty() && v[0] == '#') {
        v.remove_prefix(1);
        if (v.size() != 6 && v.size() != 8) return false;
        // Alpha starts at 1 and stays there for six digits. "#FF800040" gives about 1, 0.5, 0 and
        // 0.25.
        float ch[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < v.size(); i += 2) {
            const int hi = HexDigit(v[i]), lo = HexDigit(v[i + 1]);
            if (hi < 0 || lo < 0) return false;
            ch[i / 2] = float(hi * 16 + lo) / 255.0f;
        }
        // Written only once all digits are good, so out keeps its value on failure.
        out = {ch[0], ch[1], ch[2], ch[3]};
        return true;
    }
    for (const NamedColor& n : kNamedColors)
        if (v == n.name) {
            out = n.c;
            return true;
        }
    return false;
}

// Tries to read a tag at text[i] ('<'); on success applies it and returns the index past '>'.
size_t ParseTag(std::string_view text, size_t i, std::vector<Color>& colorStack, int& boldDepth, int& italicDepth,
                int& sizeDepth) {
    // 0 can stand for "not a tag" because a success returns at least 2. The caller then shows the
    // '<' as ordinary text, and nothing has been changed by the attempt.
    const size_t close = text.find('>', i + 1);
    if (close == std::string_view::npos) return 0;
    const std::string_view tag = text.substr(i + 1, close - i - 1);
    auto startsWith = [&](std::string_view p) { return tag.substr(0, p.size()) == p; };
    if (startsWith("color=")) {
        Color c;
        if (!ParseColor(tag.substr(6), c)) return 0;
        colorStack.push_back(c);
    } else if (tag == "/color") {
        // A closing tag with no open partner is refused and so stays visible in the text.
        if (colorStack.empty()) return 0;
        colorStack.pop_back();
    } else if (tag == "b") {
        ++boldDepth;
    } else if (tag == "/b") {
        if (boldDepth == 0) return 0;
        --boldDepth;
    } else if (tag == "i") {
        ++italicDepth;
    } else if (tag == "/i") {
        if (italicDepth == 0) return 0;
        --italicDepth;
    } else if (startsWith("size=")) {
        const std::string_view n = tag.substr(5);
        if (n.empty() || !std::all_of(n.begin(), n.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; }))
            return 0;
        // The depth only decides whether a later closing tag is taken; the number is checked for
        // its form but not used for the layout.
        ++sizeDepth;
    } else if (tag == "/size") {
        if (sizeDepth == 0) return 0;
        --sizeDepth;
    } else {
        return 0;
    }
    return close + 1;
}

// Break opportunities; the no-break space is not one.
bool IsSpace(char32_t c) { return c == U' ' || c == U'\t'; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Font: layout

TextLayout Font::Layout(std::string_view text, const TextSettings& s) const {
    TextLayout out;
    LayoutImpl(text, s, out, true);
    return out;
}

// Reuses the vectors of out, which saves allocations when the same text is laid out again and
// again.
void Font::Layout(std::string_view text, const TextSettings& s, TextLayout& out) const {
    LayoutImpl(text, s, out, true);
}

Vector2 Font::Measure(std::string_view text, const TextSettings& s) const {
    // Kept per thread so that its storage is reused between calls; quads are skipped as only the
    // size is wanted.
    thread_local TextLayout scratch;
    LayoutImpl(text, s, scratch, false);
    return scratch.size;
}

void Font::LayoutImpl(std::string_view text, const TextSettings& s, TextLayout& out, bool withQuads) const {
    out.quads.clear();
    out.chars.clear();
    out.lines.clear();
    out.size = {0, 0};
    const float px = std::max(0.0f, s.pixelSize);
    const float lineH = LineHeight(px) * s.lineSpacing;
    const float asc = Ascent(px);
    out.lineHeight = lineH;
    out.ascent = asc;
    const Vector2 af = AnchorFactors(s.alignment);

    // 1. Characters, with rich-text tags taken out.
    thread_local std::vector<Color> colors;
    thread_local std::vector<Color> colorStack;
    thread_local std::vector<const Glyph*> glyphs;
    // The scratch vectors outlive the call, so they must be emptied here: colors and glyphs run
    // parallel to out.chars, and old entries would shift them.
    colors.clear();
    colorStack.clear();
    glyphs.clear();
    int bold = 0, italic = 0, size = 0;
    for (size_t i = 0; i < text.size();) {
        if (s.richText && text[i] == '<') {
            const size_t next = ParseTag(text, i, colorStack, bold, italic, size);
            if (next) {
                i = next;
                continue;
            }
        }
        // Byte offsets refer to the text as passed in, tags included, so a caller can map a
        // character back to its source.
        const size_t start = i;
        const char32_t cp = DecodeUtf8(text, i);
        // Control characters other than line break and tab are dropped, so "\r\n" makes one break.
        if (cp == U'\r' || (cp < 0x20 && cp != U'\n' && cp != U'\t')) continue;
        LaidOutChar c;
        c.byteIndex = int(start);
        c.codepoint = cp;
        out.chars.push_back(c);
        colors.push_back(colorStack.empty() ? Color::White() : colorStack.back());
        // A null glyph also switches off kerning on both sides of a break or tab.
        glyphs.push_back(cp == U'\n' || cp == U'\t' ? nullptr : Find(cp));
    }
    const int n = int(out.chars.size());
    auto advanceOf = [&](int k) {
        const char32_t cp = out.chars[size_t(k)].codepoint;
        if (cp == U'\n') return 0.0f;
        if (cp == U'\t') return Advance(U'\t', px);
        return glyphs[size_t(k)] ? glyphs[size_t(k)]->advance * px / unitsPerEm_ : 0.0f;
    };
    auto kernOf = [&](int prev, int k) {
        // prev is -1 at the start of a line: nothing kerns across a line break.
        if (prev < 0) return 0.0f;
        return Kerning(glyphs[size_t(prev)], glyphs[size_t(k)], px);
    };

    // 2. Lines: pen positions relative to each line's left edge, greedy breaks.
    const bool wrap = s.wrapWidth > 0;
    // The small allowance keeps rounding from wrapping a text given exactly its own measured
    // width.
    const float limit = s.wrapWidth + 1e-3f;
    // Characters from first to shownEnd are shown; those from shownEnd to end are the break or
    // spaces swallowed by it. They are put at the line's end with no advance, so that carets on
    // them still have a place.
    auto finishLine = [&](int first, int shownEnd, int end, float width) {
        TextLine L;
        L.firstChar = first;
        L.endChar = end;
        L.shownEnd = shownEnd;
        L.width = width;
        const int li = int(out.lines.size());
        for (int k = shownEnd; k < end; ++k) {
            out.chars[size_t(k)].x = width;
            out.chars[size_t(k)].advance = 0;
            out.chars[size_t(k)].line = li;
        }
        out.lines.push_back(L);
    };
    int lineStart = 0;
    // Each pass adds one line and moves lineStart forward, which is what ends the loop.
    while (lineStart < n) {
        float width = 0;
        int prev = -1;
        int spaceRun = -1;  // start of the last run of spaces after shown content
        float widthAtRun = 0;
        bool content = false;  // a non-space character on this line so far
        bool broke = false;
        for (int k = lineStart; k < n; ++k) {
            LaidOutChar& c = out.chars[size_t(k)];
            if (c.codepoint == U'\n') {
                finishLine(lineStart, k, k + 1, width);
                lineStart = k + 1;
                broke = true;
                break;
            }
            const bool space = IsSpace(c.codepoint);
            const float a = advanceOf(k) + kernOf(prev, k);
            // Spaces don't cause a break, they may hang past the limit. The test k > lineStart
            // lets a line keep its first character even when that alone is too wide; without it
            // the loop would not advance.
            if (wrap && !space && k > lineStart && width + a > limit) {
                if (spaceRun >= 0) {
                    // With a wrap width of 50 and 10 per character, "abc def" overflows at 'e'
                    // with 60. The line ends at the space with width 30 and the next starts at
                    // 'd', whose position from this pass is then overwritten.
                    int runEnd = spaceRun;
                    while (runEnd < n && IsSpace(out.chars[size_t(runEnd)].codepoint)) ++runEnd;
                    finishLine(lineStart, spaceRun, runEnd, widthAtRun);
                    lineStart = runEnd;
                } else {
                    // A word longer than the line is cut before the character that didn't fit, and
                    // nothing is swallowed.
                    finishLine(lineStart, k, k, width);
                    lineStart = k;
                }
                broke = true;
                break;
            }
            // Remembers where the latest run of spaces began and the width before it. Leading
            // spaces don't count, as breaking there would leave a line with nothing shown.
            if (space && content && (k == 0 || !IsSpace(out.chars[size_t(k - 1)].codepoint))) {
                spaceRun = k;
                widthAtRun = width;
            }
            if (!space) content = true;
            c.x = width + kernOf(prev, k);
            c.advance = advanceOf(k);
            c.line = int(out.lines.size());
            width += a;
            prev = k;
        }
        if (!broke) {
            finishLine(lineStart, n, n, width);
            lineStart = n;
        }
    }
    // The loop stops at n without a line for what follows the break: "a\n" needs a second, empty
    // line to hold the caret.
    if (n > 0 && out.chars[size_t(n - 1)].codepoint == U'\n') finishLine(n, n, n, 0);  // the line after a final break

    // 3. Place the lines about the anchor.
    const int lineCount = int(out.lines.size());
    float maxW = 0;
    for (const TextLine& L : out.lines) maxW = std::max(maxW, L.width);
    out.size = {maxW, float(lineCount) * lineH};
    // The anchor lies at y = 0. Two lines of 20 anchored in the middle give top = 20; with an
    // ascent of 16 the baselines are 4 and -16.
    const float top = (1.0f - af.y) * out.size.y;
    for (int li = 0; li < lineCount; ++li) {
        TextLine& L = out.lines[size_t(li)];
        // Each line is aligned by its own width: anchored right, one 30 wide starts at -30.
        L.x = -af.x * L.width;
        L.baseline = top - asc - float(li) * lineH;
    }
    // Until now x counted from the left edge of the line; this makes it relative to the anchor.
    for (LaidOutChar& c : out.chars) c.x += out.lines[size_t(c.line)].x;
    if (lineCount == 0) {
        // Empty text has size 0, yet its caret is placed as if there were one line.
        out.endCaret = {0, (1.0f - af.y) * lineH - asc};
    } else {
        const TextLine& L = out.lines.back();
        out.endCaret = {L.x + L.width, L.baseline};
    }

    if (!withQuads) return;
    // Glyph corners are in pixels at bakeSize_; text at half that size gets k = 0.5.
    const float k = px / bakeSize_;
    for (int i = 0; i < n; ++i) {
        const LaidOutChar& c = out.chars[size_t(i)];
        const Glyph* g = glyphs[size_t(i)];
        if (!g || !g->visible || IsSpace(c.codepoint)) continue;
        const float base = out.lines[size_t(c.line)].baseline;
        GlyphQuad q;
        q.min = {c.x + g->q0.x * k, base + g->q0.y * k};
        q.max = {c.x + g->q1.x * k, base + g->q1.y * k};
        q.uvMin = g->uv0;
        q.uvMax = g->uv1;
        q.color = colors[size_t(i)];
        // An index into out.chars, not a byte offset; characters without a quad leave gaps in it.
        q.charIndex = i;
        out.quads.push_back(q);
    }
}

}  // namespace pl
