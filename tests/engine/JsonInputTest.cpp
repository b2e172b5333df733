// JSON text from outside (the store, level files) read through the game's one parser: the
// document as it stands in the text, or a message that says what and where.
#include <gtest/gtest.h>

#include <string>

#include "engine/io/OutsideInput.h"

namespace pl {
namespace {

std::string Nested(int depth) { return std::string(depth, '[') + "1" + std::string(depth, ']'); }

TEST(JsonInput, ReadsADocumentOrSaysWhyNot) {
    const struct {
        const char* name;
        std::string text;
        int depthCap;
        const char* document;  // as dumped; null when refused
        const char* error;     // the start of the message when refused
    } cases[] = {
        {"members keep their order", R"({"b":1,"a":[true,null,-2,0.5,"x"]})", kJsonDepthCap,
         R"({"b":1,"a":[true,null,-2,0.5,"x"]})", nullptr},
        {"a repeated name: the last value, at the first one's place", R"({"a":1,"b":2,"a":3})", kJsonDepthCap,
         R"({"a":3,"b":2})", nullptr},
        {"numbers of each kind", "[18446744073709551615,-9223372036854775808,1e308]", kJsonDepthCap,
         "[18446744073709551615,-9223372036854775808,1e+308]", nullptr},
        {"as deep as the cap", Nested(4), 4, "[[[[1]]]]", nullptr},
        {"one deeper than the cap", Nested(5), 4, nullptr, "nested deeper than 4 levels"},
        {"an object one deeper than the cap", R"([[{"a":[1]}]])", 3, nullptr, "nested deeper than 3 levels"},
        {"far deeper than the cap", Nested(100000), kJsonDepthCap, nullptr, "nested deeper than 64 levels"},
        {"text after the document", "{} x", kJsonDepthCap, nullptr,
         "not valid JSON: parse error at line 1, column 4: syntax error while parsing value - invalid literal; last "
         "read: '{} x'; expected end of input"},
        {"cut short", R"({"a":)", kJsonDepthCap, nullptr,
         "not valid JSON: parse error at line 1, column 6: syntax error while parsing value - unexpected end of "
         "input; expected '[', '{', or a literal"},
        {"a number past a double's range", "[1e999]", kJsonDepthCap, nullptr,
         "not valid JSON: number overflow parsing '1e999'"},
        {"empty", "", kJsonDepthCap, nullptr, "not valid JSON: parse error at line 1, column 1"},
        {"a NUL inside", std::string("[1]\0[2]", 7), kJsonDepthCap, nullptr, "not valid JSON: a NUL character at byte 4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JsonValue out = 7;
        std::string error;
        const bool read = ParseJsonInput(c.text, out, error, c.depthCap);
        if (c.document) {
            ASSERT_TRUE(read) << error;
            EXPECT_EQ(JsonText(out), c.document);
            EXPECT_EQ(error, "");
        } else {
            ASSERT_FALSE(read) << JsonText(out);
            EXPECT_TRUE(out.IsNull()) << "nothing half read is left";
            EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        }
    }
}

}  // namespace
}  // namespace pl
