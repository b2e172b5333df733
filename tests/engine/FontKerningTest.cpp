// The default font keeps the kerning of its baked glyphs once its file is let go: every pair
// lays out as the face itself spaces it, and a font prepared on a worker thread is the same font.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/ui/Font.h"

// The face is asked directly, through the same library the font bakes with.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

#ifndef PARKLINE_CONTENT_DIR
#define PARKLINE_CONTENT_DIR "content"
#endif

namespace pl {
namespace {

constexpr float kPx = 37;  // an odd size, so that a pair's amount can't hide in rounding

std::vector<uint8_t> FontFile() {
    std::ifstream f(PARKLINE_CONTENT_DIR "/fonts/DejaVuSans.ttf", std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

TEST(FontKerningTest, EveryPairOfBakedGlyphsKernsAsTheFaceSays) {
    const std::vector<uint8_t> file = FontFile();
    stbtt_fontinfo face;
    ASSERT_FALSE(file.empty());
    ASSERT_TRUE(stbtt_InitFont(&face, file.data(), stbtt_GetFontOffsetForIndex(file.data(), 0)));
    const float scale = stbtt_ScaleForMappingEmToPixels(&face, kPx);

    const std::shared_ptr<Font> font = Font::Default();
    std::vector<char32_t> baked;
    for (char32_t c = 0x21; c < 0x10000; ++c)
        if (font->HasGlyph(c)) baked.push_back(c);
    ASSERT_GT(baked.size(), 400u);

    TextSettings s;
    s.pixelSize = kPx;
    TextLayout layout;
    int kerned = 0, checked = 0;
    for (size_t i = 0; i < baked.size(); ++i) {
        const int a = stbtt_FindGlyphIndex(&face, int(baked[i]));
        for (size_t j = 0; j < baked.size(); ++j) {
            const int b = stbtt_FindGlyphIndex(&face, int(baked[j]));
            const int kern = stbtt_GetGlyphKernAdvance(&face, a, b);
            // Every pair that kerns, and a spread of those that don't.
            if (kern == 0 && (i * baked.size() + j) % 11 != 0) continue;
            kerned += kern != 0;
            ++checked;
            std::string text;
            AppendUtf8(text, baked[i]);
            AppendUtf8(text, baked[j]);
            font->Layout(text, s, layout);
            ASSERT_EQ(layout.chars.size(), 2u);
            const float want = font->Advance(baked[i], kPx) + float(kern) * scale;
            ASSERT_NEAR(layout.chars[1].x, want, 1e-3f)
                << "U+" << std::hex << uint32_t(baked[i]) << " U+" << uint32_t(baked[j]) << std::dec << " kern " << kern;
        }
    }
    EXPECT_GT(kerned, 1000) << "the face kerns thousands of these pairs (of " << checked << " checked)";
    // The familiar pairs, in words.
    EXPECT_LT(font->Measure("AV", s).x, font->Advance(U'A', kPx) + font->Advance(U'V', kPx) - 1);
    EXPECT_LT(font->Measure("To", s).x, font->Advance(U'T', kPx) + font->Advance(U'o', kPx) - 1);
}

TEST(FontKerningTest, APreparedDefaultIsTheFontBakedOnTheSpot) {
    const std::shared_ptr<Font> direct = Font::FromFile(PARKLINE_CONTENT_DIR "/fonts/DejaVuSans.ttf");
    ASSERT_TRUE(direct);
    Font::SetDefault(nullptr);
    Font::PrepareDefault();
    Font::PrepareDefault();  // already on its way: one bake
    const std::shared_ptr<Font> prepared = Font::Default();
    ASSERT_TRUE(prepared);
    EXPECT_EQ(Font::Default(), prepared);
    EXPECT_EQ(prepared->name(), "DejaVuSans");
    ASSERT_TRUE(prepared->atlas());
    EXPECT_EQ(prepared->atlas()->width, direct->atlas()->width);
    EXPECT_EQ(prepared->atlas()->height, direct->atlas()->height);
    EXPECT_TRUE(prepared->atlas()->pixels == direct->atlas()->pixels);
    TextSettings s;
    s.pixelSize = 23;
    s.wrapWidth = 120;
    const std::string text = "Tap a car, then its parking space. «Wolf» — Ωmega Жук";
    const TextLayout a = prepared->Layout(text, s), b = direct->Layout(text, s);
    ASSERT_EQ(a.quads.size(), b.quads.size());
    for (size_t i = 0; i < a.quads.size(); ++i) {
        EXPECT_EQ(a.quads[i].min, b.quads[i].min) << i;
        EXPECT_EQ(a.quads[i].uvMax, b.quads[i].uvMax) << i;
    }

    // A new default set while one is being prepared wins.
    Font::SetDefault(nullptr);
    Font::PrepareDefault();
    Font::SetDefault(direct);
    EXPECT_EQ(Font::Default(), direct);
    Font::SetDefault(nullptr);
}

}  // namespace
}  // namespace pl
