// Text measuring, wrapping, alignment and the Text component's fitting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "tests/support/Recording.h"

using namespace pl;

namespace {

// Checks text layout at two levels: the font's own measuring, wrapping, alignment, rich text and
// UTF-8 handling, then the Text component that fits such a layout into a rectangle. Expected
// values are mostly computed from the font's metrics through W(), LineHeight() and Ascent()
// instead of being written as pixel counts, so they follow whatever default font is loaded.
// Lines() turns a layout back into strings to compare wrapping. The component fixture extends the
// font fixture with a world, as its tests need scene objects.
constexpr float kPx = 20;

class UiTextTest : public ::testing::Test {
protected:
    std::shared_ptr<Font> font = Font::Default();

    // A wrap width of 0 turns wrapping off. The defaults give one unwrapped block hanging from its
    // upper left corner, which is what W() measures.
    TextSettings Settings(float wrap = 0, TextAnchor a = TextAnchor::UpperLeft) const {
        TextSettings s;
        s.pixelSize = kPx;
        s.wrapWidth = wrap;
        s.alignment = a;
        return s;
    }
    // The yardstick of these tests: the unwrapped width at kPx. Wrap widths are built from it,
    // such as W("aaa bbb") - 1 for a line that just fails to fit.
    float W(const std::string& t) const { return font->Measure(t, Settings()).x; }

    // The text each line shows (the test texts are ASCII: one byte a character).
    static std::vector<std::string> Lines(const std::string& text, const TextLayout& L) {
        std::vector<std::string> out;
        for (const TextLine& l : L.lines) {
            std::string line;
            // shownEnd is exclusive and stops before newlines and before spaces dropped at a wrap,
            // so neither appears in the result. byteIndex leads from a laid out character back to
            // its place in the source string.
            for (int k = l.firstChar; k < l.shownEnd; ++k) line += text[size_t(L.chars[size_t(k)].byteIndex)];
            out.push_back(line);
        }
        return out;
    }
};

TEST_F(UiTextTest, DefaultFontHasTheGlyphsNamesNeed) {
    ASSERT_TRUE(font);
    ASSERT_TRUE(font->atlas());
    EXPECT_EQ(font->atlas()->channels, 1);
    EXPECT_GT(font->atlas()->width, 0);
    for (char32_t c : {U'A', U'z', U'0', U'é', U'ß', U'Ł', U'ő', U'Ж', U'Ω', U'€', U'…', U'“', U'—'})
        EXPECT_TRUE(font->HasGlyph(c)) << uint32_t(c);
    // A character outside the atlas takes a stand-in's width rather than vanishing.
    EXPECT_FALSE(font->HasGlyph(U'中'));
    EXPECT_GT(font->Advance(U'中', kPx), 0);
    // Descent is signed, so subtracting it adds the part below the baseline.
    EXPECT_NEAR(font->LineHeight(kPx), font->Ascent(kPx) - font->Descent(kPx), 1.0f);
}

TEST_F(UiTextTest, MeasureAddsAdvancesAndCountsLines) {
    // Empty text has no height at all, although an empty line after a newline does count, as the
    // "ab\n" case shows.
    EXPECT_EQ(font->Measure("", Settings()), Vector2(0, 0));
    const float lh = font->LineHeight(kPx);
    EXPECT_NEAR(font->Measure("Hello", Settings()).y, lh, 1e-4f);
    // The width is a plain sum of its parts, with no adjustment around the space.
    EXPECT_NEAR(W("ab cd"), W("ab") + font->Advance(U' ', kPx) + W("cd"), 1e-3f);
    // Sizes scale linearly.
    TextSettings big = Settings();
    big.pixelSize = 2 * kPx;
    EXPECT_NEAR(font->Measure("Parkline", big).x, 2 * W("Parkline"), 1e-3f);
    // Every "\n" adds a line; the widest line sets the width.
    EXPECT_NEAR(font->Measure("a\n\nb", Settings()).y, 3 * lh, 1e-3f);
    EXPECT_NEAR(font->Measure("ab\n", Settings()).y, 2 * lh, 1e-3f);
    EXPECT_NEAR(font->Measure("wide line\nx", Settings()).x, W("wide line"), 1e-3f);
    TextSettings spaced = Settings();
    // The spacing factor applies to every line, the last included: 2 lines × 1.5 gives 3 line
    // heights, not 2.5.
    spaced.lineSpacing = 1.5f;
    EXPECT_NEAR(font->Measure("a\nb", spaced).y, 3 * lh, 1e-3f);
}

TEST_F(UiTextTest, WrapsAtSpacesBreaksLongWordsAndKeepsNewlines) {
    struct Case {
        const char* name;
        std::string text;
        float wrap;
        std::vector<std::string> lines;
    };
    // With half a pixel added, this width holds four m's but not five, so ten of them split into
    // 4, 4 and 2.
    const float mmmm = W("mmmm");
    const Case cases[] = {
        {"fits exactly", "aaa bbb", W("aaa bbb"), {"aaa bbb"}},
        {"breaks at the space", "aaa bbb", W("aaa bbb") - 1, {"aaa", "bbb"}},
        {"last space that fits", "aa bb cc", W("aa bb") + 1, {"aa bb", "cc"}},
        {"space run dropped at the break", "aa    bb", W("aa") + 2, {"aa", "bb"}},
        {"long word broken between characters", "mmmmmmmmmm", mmmm + 0.5f, {"mmmm", "mmmm", "mm"}},
        {"long word after a short one", "x mmmmmmmmmm", mmmm + 0.5f, {"x", "mmmm", "mmmm", "mm"}},
        {"newlines break, empty lines stay", "a\n\nbb cc", W("bb") + 1, {"a", "", "bb", "cc"}},
        {"final newline adds an empty line", "aa\n", 100, {"aa", ""}},
        {"leading spaces are kept", "  aa", 100, {"  aa"}},
        {"no wrap width: one line", "aaa bbb ccc", 0, {"aaa bbb ccc"}},
    };
    for (const Case& c : cases) {
        const TextLayout L = font->Layout(c.text, Settings(c.wrap));
        EXPECT_EQ(Lines(c.text, L), c.lines) << c.name;
        for (const TextLine& l : L.lines) {
            // A line of one character is exempt, since it can't be broken further even when it is
            // wider than the limit. A wrap of 0 means there is no limit to check.
            if (c.wrap > 0 && l.shownEnd - l.firstChar > 1) {
                EXPECT_LE(l.width, c.wrap + 1e-3f) << c.name;
            }
        }
        // Empty lines take full height too: "a\n\nbb cc" wraps into four lines and must measure
        // four line heights.
        EXPECT_NEAR(L.size.y, float(c.lines.size()) * font->LineHeight(kPx), 1e-3f) << c.name;
    }
    // A wrapped line's width leaves the dropped space out.
    const TextLayout L = font->Layout("aaa bbb", Settings(W("aaa bbb") - 1));
    ASSERT_EQ(L.lines.size(), 2u);
    EXPECT_NEAR(L.lines[0].width, W("aaa"), 1e-3f);
    // Measure reports the widest line after wrapping, not the wrap width it was given.
    EXPECT_NEAR(font->Measure("aaa bbb", Settings(W("aaa bbb") - 1)).x, std::max(W("aaa"), W("bbb")), 1e-3f);
}

TEST_F(UiTextTest, AlignmentPlacesTheBlockAboutItsAnchor) {
    // The two lines differ in width, so aligning each line by itself can be told apart from
    // shifting the block as a whole.
    const std::string text = "long line\nab";
    const float lh = font->LineHeight(kPx), asc = font->Ascent(kPx);
    const float w0 = W("long line"), w1 = W("ab");
    // y grows upwards from the anchor, so a block hung from its lower edge has its top at +h and
    // one hung from its upper edge has it at 0.
    const float h = 2 * lh;
    struct Case {
        TextAnchor a;
        float hx, top;  // factor of each line's width left of the anchor; top of the block
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, 0, 0},           {TextAnchor::UpperCenter, 0.5f, 0},
        {TextAnchor::UpperRight, 1, 0},          {TextAnchor::MiddleLeft, 0, h / 2},
        {TextAnchor::MiddleCenter, 0.5f, h / 2}, {TextAnchor::MiddleRight, 1, h / 2},
        {TextAnchor::LowerLeft, 0, h},           {TextAnchor::LowerCenter, 0.5f, h},
        {TextAnchor::LowerRight, 1, h},
    };
    for (const Case& c : cases) {
        const TextLayout L = font->Layout(text, Settings(0, c.a));
        ASSERT_EQ(L.lines.size(), 2u);
        // Each line moves left by a share of its own width: nothing for left, half for centre, all
        // of it for right.
        EXPECT_NEAR(L.lines[0].x, -c.hx * w0, 1e-3f) << int(c.a);
        EXPECT_NEAR(L.lines[1].x, -c.hx * w1, 1e-3f) << int(c.a);
        // The first baseline lies one ascent below the block's top and the second a line height
        // lower. For LowerLeft that is 2 * lh - asc, then lh - asc.
        EXPECT_NEAR(L.lines[0].baseline, c.top - asc, 1e-3f) << int(c.a);
        EXPECT_NEAR(L.lines[1].baseline, c.top - asc - lh, 1e-3f) << int(c.a);
        // Glyphs stand on their baselines and start where their line does.
        ASSERT_FALSE(L.quads.empty());
        EXPECT_GE(L.quads.front().min.x, L.lines[0].x - 2);
        EXPECT_LE(L.quads.front().max.y, L.lines[0].baseline + asc + 1);
    }
    // Into a box: the block's anchor meets the box's.
    EXPECT_EQ(AnchorPoint(Rect(10, 20, 100, 50), TextAnchor::LowerRight), Vector2(110, 20));
    EXPECT_EQ(AnchorPoint(Rect(10, 20, 100, 50), TextAnchor::MiddleCenter), Vector2(60, 45));
}

TEST_F(UiTextTest, CaretsAndHitsFollowTheCharacters) {
    const TextLayout L = font->Layout("ab\ncd", Settings());
    // The newline is a character of its own, so caret positions run from 0 to 5, with 5 standing
    // after the last character.
    ASSERT_EQ(L.chars.size(), 5u);  // a b \n c d
    EXPECT_NEAR(L.CaretPosition(0).x, 0, 1e-4f);
    EXPECT_NEAR(L.CaretPosition(2).x, W("ab"), 1e-3f);  // before the break: end of line 0
    EXPECT_NEAR(L.CaretPosition(3).y, L.lines[1].baseline, 1e-4f);
    EXPECT_NEAR(L.CaretPosition(5).x, W("cd"), 1e-3f);
    EXPECT_EQ(L.CharIndexAt({W("a") + 0.1f, L.lines[0].baseline}), 1);
    EXPECT_EQ(L.CharIndexAt({1000, L.lines[0].baseline}), 2);
    EXPECT_EQ(L.CharIndexAt({1000, L.lines[1].baseline}), 5);
    EXPECT_EQ(L.CharIndexAt({-5, -1000}), 3);  // below everything: the last line
    // With no characters to place, the end caret still has to sit on the anchor.
    const TextLayout empty = font->Layout("", Settings(0, TextAnchor::MiddleCenter));
    EXPECT_NEAR(empty.endCaret.x, 0, 1e-4f);
}

TEST_F(UiTextTest, RichTextColoursAndLiteralUnknownTags) {
    TextSettings s = Settings();
    s.richText = true;
    const TextLayout L = font->Layout("<color=red>ab</color>c<b>d</b>", s);
    // Recognised tags yield no characters and no quads, which leaves a, b, c and d.
    ASSERT_EQ(L.chars.size(), 4u);
    ASSERT_EQ(L.quads.size(), 4u);
    EXPECT_EQ(L.quads[0].color, Color(1, 0, 0, 1));
    EXPECT_EQ(L.quads[1].color, Color(1, 0, 0, 1));
    // The closing tag returns to the colour from before it, here the default white.
    EXPECT_EQ(L.quads[2].color, Color::White());
    // Bold doesn't change the advances: the width equals that of plain "abcd".
    EXPECT_NEAR(L.size.x, W("abcd"), 1e-3f);
    const TextLayout hex = font->Layout("<color=#00FF0080>x</color>", s);
    ASSERT_EQ(hex.quads.size(), 1u);
    // The last two hex digits are alpha: 80 is 128, so about 0.502.
    EXPECT_NEAR(hex.quads[0].color.a, 128 / 255.0f, 1e-4f);
    // A colour name the table doesn't know, and a closing tag with no opening one, stay text.
    EXPECT_EQ(font->Layout("<color=whitte>[5m]</color>", s).chars.size(),
              std::string("<color=whitte>[5m]</color>").size());
    // The stray tag's four characters plus the x make five.
    EXPECT_EQ(font->Layout("</b>x", s).chars.size(), 5u);
    // Without rich text the tags are characters.
    EXPECT_EQ(font->Layout("<b>x</b>", Settings()).chars.size(), 8u);
}

TEST_F(UiTextTest, Utf8DecodesAndMalformedBytesReplace) {
    EXPECT_EQ(Utf8ToU32("a\xC3\xA9\xE2\x82\xAC"), std::u32string(U"aé€"));
    // The literal is split because a hex escape takes all hex digits that follow, and b is one:
    // "\xFFb" would be read as a single escape.
    EXPECT_EQ(Utf8ToU32("a\xFF"
                        "b"),
              std::u32string(U"a\uFFFDb"));
    // Each byte of the unfinished sequence gets its own replacement character, so two bytes give
    // two.
    EXPECT_EQ(Utf8ToU32("\xE2\x82"), std::u32string(U"\uFFFD\uFFFD"));  // cut short
    EXPECT_EQ(U32ToUtf8(U"Zoë 😀"), "Zo\xC3\xAB \xF0\x9F\x98\x80");
    // Codepoints no character has are written as U+FFFD, not as bytes no decoder takes.
    for (char32_t bad : {char32_t(0xD800), char32_t(0xDFFF), char32_t(0x110000), char32_t(0xFFFFFFFF)}) {
        std::string out;
        AppendUtf8(out, bad);
        EXPECT_EQ(out, "\xEF\xBF\xBD") << std::hex << uint32_t(bad);
    }
    const TextLayout L = font->Layout("é", Settings());
    // The two bytes of é make one laid out character, so character indexes and byte indexes part
    // ways once text isn't ASCII.
    ASSERT_EQ(L.chars.size(), 1u);
    EXPECT_EQ(L.chars[0].codepoint, U'é');
}

TEST_F(UiTextTest, FromMemoryRejectsWhatIsNotAFont) {
    std::vector<uint8_t> junk(64, 7);
    // Bad data is reported by a null result, not by an exception, so callers have to check what
    // they get.
    EXPECT_EQ(Font::FromMemory(junk, "junk"), nullptr);
    EXPECT_EQ(Font::FromMemory({}, "empty"), nullptr);
}

// The Text component: truncation, best fit and preferred sizes against its rectangle.
class UiTextComponentTest : public UiTextTest {
protected:
    // Built after the base fixture's font and destroyed before it.
    test::WorldFixture world;
    Text* MakeText(Vector2 size, const std::string& s) {
        SceneObject* c = SceneObject::Create("Canvas");
        c->AddComponent<Canvas>();
        SceneObject* o = SceneObject::Create("Label", c->transform());
        auto* t = o->AddComponent<Text>();
        t->rectTransform()->SetSizeDelta(size);
        // The component uses the same size as W() and LineHeight(kPx), so a rect given in those
        // units fits the text as computed.
        t->fontSize = int(kPx);
        t->text = s;
        return t;
    }
};

TEST_F(UiTextComponentTest, TruncatesLinesThatDontFitAndWrapsToTheRect) {
    const float lh = font->LineHeight(kPx);
    // The width takes one "aaa" and the height two lines, so the text wraps into three lines and
    // the third is cut.
    Text* t = MakeText({W("aaa") + 1, 2 * lh + 1}, "aaa aaa aaa");
    EXPECT_EQ(Lines(t->text, t->layout()), (std::vector<std::string>{"aaa", "aaa"}));
    t->verticalOverflow = Text::VerticalWrapMode::Overflow;
    EXPECT_EQ(t->layout().lines.size(), 3u);
    // Horizontal overflow turns wrapping off, so the three words share one line however narrow the
    // rect is.
    t->horizontalOverflow = Text::HorizontalWrapMode::Overflow;
    EXPECT_EQ(t->layout().lines.size(), 1u);
    // The preferred width is that of the unwrapped text, whatever the rect's own width.
    EXPECT_NEAR(t->preferredWidth(), W("aaa aaa aaa"), 1e-3f);
    // Too low for a single line: nothing shows.
    t->horizontalOverflow = Text::HorizontalWrapMode::Wrap;
    t->verticalOverflow = Text::VerticalWrapMode::Truncate;
    t->rectTransform()->SetSizeDelta({200, lh / 2});
    EXPECT_TRUE(t->layout().quads.empty());
}

TEST_F(UiTextComponentTest, LayoutSitsInTheRectByAlignment) {
    Text* t = MakeText({300, 100}, "Hi");
    t->alignment = TextAnchor::LowerRight;
    // L is read only while the alignment stays as it is; after the change below the test asks
    // layout() again.
    const TextLayout& L = t->layout();
    // The rect spans -150..150 and -50..50 about the pivot.
    EXPECT_NEAR(L.lines[0].x + L.lines[0].width, 150, 1e-3f);
    // Baseline plus ascent is the line's top, and a line height below that is its bottom, which
    // has to meet the rect's lower edge at -50.
    EXPECT_NEAR(L.lines[0].baseline + L.ascent - L.lineHeight, -50, 1e-3f);
    t->alignment = TextAnchor::UpperLeft;
    EXPECT_NEAR(t->layout().lines[0].x, -150, 1e-3f);
    EXPECT_NEAR(t->layout().lines[0].baseline + t->layout().ascent, 50, 1e-3f);
}

TEST_F(UiTextComponentTest, BestFitPicksTheLargestSizeThatFits) {
    Text* t = MakeText({200, 100}, "Level 25");
    t->resizeTextForBestFit = true;
    t->resizeTextMinSize = 4;
    // The range is wide enough for the rect to decide the size and not the limits: the check below
    // needs used + 1 to overflow.
    t->resizeTextMaxSize = 200;
    const int used = t->fontSizeUsed();
    TextSettings s;
    s.pixelSize = float(used);
    // Measured by hand with the rect's width as the wrap width, so a size also counts as fitting
    // when the text breaks into two lines within the height.
    s.wrapWidth = 200;
    const Vector2 fit = font->Measure("Level 25", s);
    EXPECT_LE(fit.x, 200.01f);
    EXPECT_LE(fit.y, 100.01f);
    // One size larger must break a limit in at least one direction; otherwise the chosen size
    // wasn't the largest.
    s.pixelSize = float(used + 1);
    const Vector2 over = font->Measure("Level 25", s);
    EXPECT_TRUE(over.x > 200 || over.y > 100) << used;
    // Nothing fits: the smallest size is used.
    t->resizeTextMaxSize = 5;
    t->resizeTextMinSize = 5;
    t->text = "a very long text that cannot possibly fit in this small rectangle at all";
    EXPECT_EQ(t->fontSizeUsed(), 5);
}

}  // namespace
