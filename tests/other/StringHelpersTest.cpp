/*
 * Pins down the regex wrappers and the string helpers by feeding them small inputs and comparing
 * the results. Where many inputs share one check, a table is walked by a loop whose failure
 * message prints the input, so a new case is one more row. Nothing is shared between the tests, so
 * they can run in any order.
 */
#include "Scripts/Other/Extentions/ExtensionString.h"
#include "Scripts/Other/Rgx.h"

#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

using namespace pl;
using Texts = std::vector<std::string>;

TEST(RegexHelpers, SharedPatternsMatchAnywhere) {
    struct Case {
        std::string_view pattern;
        const char* input;
        bool match;
    };
    // A match may lie anywhere, so true does not mean that the whole text is a number or a color:
    // "x-12y" passes because of its "-12".
    const Case cases[] = {
        {Rgx::Int, "x-12y", true},         {Rgx::Int, "abc", false},
        {Rgx::Float, ".5", true},          {Rgx::Float, "-", false},
        {Rgx::EInFloat, "1.5e-3", true},   {Rgx::HexColor, "ff8000", true},
        {Rgx::HexColor, "#12345", false},  {Rgx::HexColor, "zz#FF800080", true},
    };
    for (const Case& c : cases) EXPECT_EQ(Rgx::IsMatch(c.input, c.pattern), c.match) << c.pattern << " on " << c.input;
    // An unclosed group is a malformed pattern; the exception has to reach the caller instead of
    // turning into a plain false.
    EXPECT_THROW(Rgx::IsMatch("a", "("), std::regex_error);
}

TEST(RegexHelpers, SplitKeepsEmptyPiecesAndCapturedGroups) {
    struct Case {
        const char* input;
        const char* pattern;
        Texts want;
    };
    // A separator at either end leaves an empty piece there, so "/1/" gives three pieces. Empty
    // input gives one empty piece, not an empty list, and a captured group is kept between its
    // neighbours.
    const Case cases[] = {
        {"a, b,,c", ",\\s*", {"a", "b", "", "c"}},
        {"/1/", "\\D+", {"", "1", ""}},
        {"no match", ",", {"no match"}},
        {"", ",", {""}},
        {"a1b", "(\\d)", {"a", "1", "b"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Rgx::Split(c.input, c.pattern), c.want) << c.input << " / " << c.pattern;
    EXPECT_EQ(Rgx::Replace("a1b22", "\\d+", "#"), "a#b#");
    EXPECT_EQ(Rgx::Replace("ab", "(a)(b)", "$2$1"), "ba");
}

TEST(StringHelpers, SubstringsCheckTheirRange) {
    EXPECT_EQ(ExtensionString::SubStr("Parkline", 4, 2), "li");
    EXPECT_EQ(ExtensionString::SubStr("Parkline", 4), "line");
    // A start equal to the length is still in range and gives an empty string; one further throws,
    // as 4 does for "abc".
    EXPECT_EQ(ExtensionString::SubStr("Parkline", 8), "");
    // The last argument counts characters dropped from the end: 8 - 1 - 3 leaves 4 characters from
    // index 1.
    EXPECT_EQ(ExtensionString::SubStrLast("Parkline", 1, 3), "arkl") << "the last three left out";
    // Unlike std::string::substr, a count that runs past the end throws instead of being
    // shortened.
    EXPECT_THROW(ExtensionString::SubStr("abc", 2, 5), std::out_of_range);
    EXPECT_THROW(ExtensionString::SubStr("abc", 4), std::out_of_range);
    EXPECT_THROW(ExtensionString::SubStrLast("abc", 2, 3), std::out_of_range);
}

TEST(StringHelpers, StartAndEndReplacement) {
    struct Case {
        const char *text, *oldStr, *newStr, *sta, *end, *both;
    };
    // An empty old text matches at both ends, so the new text is inserted there. The single "x" is
    // both start and end, yet comes out as one "y".
    const Case cases[] = {
        {"xAx", "x", "y", "yAx", "xAy", "yAy"},
        {"Ax", "x", "y", "Ax", "Ay", "Ay"},
        {"x", "x", "y", "y", "y", "y"},
        {"abc", "", "-", "-abc", "abc-", "-abc-"},
        {"", "x", "y", "", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExtensionString::RplStaWth(c.text, c.oldStr, c.newStr), c.sta) << c.text;
        EXPECT_EQ(ExtensionString::RplEndWth(c.text, c.oldStr, c.newStr), c.end) << c.text;
        EXPECT_EQ(ExtensionString::RplStaEndWth(c.text, c.oldStr, c.newStr), c.both) << c.text;
    }
}

TEST(StringHelpers, WhiteSpaceMissingAndMembership) {
    EXPECT_EQ(ExtensionString::RmvWhiteSpace(" a b\t\nc "), "abc");
    EXPECT_EQ(ExtensionString::RgxSplitWord("one, two!three"), (Texts{"one", "two", "three"}));
    EXPECT_TRUE(ExtensionString::IsNullOrEmpty(static_cast<const char*>(nullptr)));
    EXPECT_TRUE(ExtensionString::IsNullOrEmpty(std::optional<std::string>()));
    EXPECT_TRUE(ExtensionString::IsNullOrEmpty(std::string()));
    EXPECT_FALSE(ExtensionString::IsNullOrEmpty(" "));
    EXPECT_TRUE(ExtensionString::IsNullOrWhiteSpace(" \t"));
    EXPECT_TRUE(ExtensionString::IsNullOrWhiteSpace(static_cast<const char*>(nullptr)));
    EXPECT_FALSE(ExtensionString::IsNullOrWhiteSpace(std::string(" a ")));
    EXPECT_TRUE(ExtensionString::Contains("Slider", {"Toggle", "Slider"}));
    EXPECT_FALSE(ExtensionString::Contains("Slide", Texts{"Toggle", "Slider"})) << "equality, not a substring";
}
