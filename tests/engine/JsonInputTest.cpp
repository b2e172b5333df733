// JSON text from outside (the store, level files) read through the game's one parser: the
// document as it stands in the text, or a message that says what and where.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/io/OutsideInput.h"
#include "tests/support/JsonReference.h"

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

// Texts the reader meets: the level files, a store with every kind of entry, escapes and
// Unicode, and nested arrays at and past the cap.
std::vector<std::string> Seeds() {
    std::vector<std::string> seeds;
    for (const auto& f : std::filesystem::directory_iterator(std::filesystem::path(PARKLINE_CONTENT_DIR) / "levels")) {
        std::ifstream in(f.path(), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        seeds.push_back(s.str());
    }
    seeds.push_back("\xEF\xBB\xBF{\n  \"version\": 1,\n  \"entries\": {\n    \"Best\": {\"f\":7.038531e-26},\n"
                    "    \"Coin\": {\"i\":-2147483648},\n    \"Name\": {\"s\":\"A\\u00e9\\ud83d\\ude00\\\"\\\\\\/\\b\\f\\n\\r\\t\xC3\xA9\xF0\x9F\x98\x80\"},\n"
                    "    \"Score\": {\"f\":1.5E+3}, \"Big\": {\"i\":18446744073709551615}, \"Neg\": {\"f\":-0.0}\n  },\n"
                    "  \"later\": [true, false, null, 1e308, -1e-320, 12345678901234567890123, {\"b\":1,\"a\":2,\"b\":3}]\n}\n");
    seeds.push_back(std::string(64, '[') + "0" + std::string(64, ']'));
    seeds.push_back(std::string(66, '[') + "{\"a\":" + std::string(3, '[') + "]]]}" + std::string(66, ']'));
    return seeds;
}

// A seed damaged as a file gets damaged: cut short, spliced with a piece of another, bytes
// changed to what breaks a reader (quotes, escapes, number parts, control and non-UTF-8 bytes).
std::string Damaged(const std::vector<std::string>& seeds, std::mt19937& rng) {
    auto pick = [&](std::size_t n) { return std::size_t(rng() % (n ? n : 1)); };
    std::string t = seeds[pick(seeds.size())];
    static const char* const kPieces[] = {"\"", "\\", "\\u", "\\ud800", "\\udc00", "\\u00", "e", "E", "-", "+", ".", "0",
                                          "1e999", "-1e999", "tru", "nul", "fals", "\n", "\r\n", "\t", " ", ",", ":",
                                          "[", "]", "{", "}", "\xEF\xBB", "\xEF\xBB\xBF", "\xC3", "\xE0\x80", "\xED\xA0\x80",
                                          "\xF4\x90", "\xFF", "\x01", "\x1F", "\x7F", "99999999999999999999", "/"};
    const int changes = 1 + int(rng() % 4);
    for (int c = 0; c < changes; ++c) {
        const std::size_t at = pick(t.size() + 1);
        switch (rng() % 6) {
            case 0: t.resize(at); break;
            case 1: {
                const std::string& other = seeds[pick(seeds.size())];
                const std::size_t from = pick(other.size()), n = pick(40);
                t.insert(at, other.substr(from, n));
                break;
            }
            case 2:
                if (at < t.size()) t[at] = char(rng() % 256);
                break;
            case 3: t.insert(at, kPieces[pick(std::size(kPieces))]); break;
            case 4:
                if (at < t.size()) t.erase(at, 1 + pick(8));
                break;
            default:
                if (at < t.size()) t[at] = kPieces[pick(std::size(kPieces))][0];
        }
    }
    return t;
}

// The reader and writer against nlohmann's (tests/support/JsonReference.h) over random damaged
// texts, with the game's depth cap and a small one. PARKLINE_JSON_CASES sets how many (a long
// run outside the suite: docs/performance.md, step 21).
TEST(JsonInput, ReadsDamagedTextsAsTheReferenceDoes) {
    const char* env = std::getenv("PARKLINE_JSON_CASES");
    const long count = env ? std::atol(env) : 20000;
    const std::vector<std::string> seeds = Seeds();
    std::mt19937 rng(20261226);
    long read = 0, refused = 0;
    for (long i = 0; i < count; ++i) {
        const std::string text = Damaged(seeds, rng);
        for (int cap : {kJsonDepthCap, 3}) {
            const std::string difference = test::DifferenceFromReference(text, cap);
            ASSERT_EQ(difference, "") << "text " << i << ": " << Log::Echo(text, 400);
        }
        JsonValue doc;
        std::string error;
        (ParseJsonInput(text, doc, error) ? read : refused) += 1;
    }
    std::printf("%ld texts: %ld read, %ld refused\n", count, read, refused);
    EXPECT_GT(read, count / 50) << "the damage leaves some texts whole";
    EXPECT_GT(refused, count / 2);
}

// Strings of any bytes (control bytes, ill-formed and cut UTF-8) and numbers of any bits, as
// nlohmann's dump writes them.
TEST(JsonInput, WritesAsTheReferenceDoes) {
    std::mt19937_64 rng(7);
    for (int i = 0; i < 20000; ++i) {
        std::string s(rng() % 12, '\0');
        for (char& c : s) {
            const unsigned r = unsigned(rng() % 8);
            c = char(r < 3 ? rng() % 256 : r < 5 ? 0x80 + rng() % 64 : r < 6 ? 0xE0 + rng() % 21 : rng() % 128);
        }
        ASSERT_EQ(test::StringDifferenceFromReference(s), "") << Log::Echo(s);

        const std::uint64_t bits = rng();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        const float f = float(d);
        JsonValue doc = JsonValue::Array();
        doc.Push(d);
        doc.Push(double(f));
        doc.Push(JsonValue(std::int64_t(bits)));
        doc.Push(JsonValue(bits));
        doc.Push(s);
        JsonValue& o = doc.Push(JsonValue::Object());
        o[s] = -0.0;
        o["b"] = nullptr;
        o[s] = true;  // a name set again keeps its place
        ASSERT_EQ(JsonText(doc), test::RefDump(test::ToRef(doc)));
        if (std::isfinite(f)) {
            char buf[64];
            ASSERT_EQ(JsonNumberText(f), std::string(buf, nlohmann::detail::to_chars(buf, buf + sizeof buf, f)));
        }
    }
    EXPECT_EQ(JsonText(JsonValue::Array()), "[]");
    EXPECT_EQ(JsonText(JsonValue::Object()), "{}");
    JsonWriter w;
    w.BeginObject().Member("a", 1).Key("b").BeginArray().Float(0.1).Float(1e-5).Float(1e16).Float(NAN).EndArray();
    w.Member("c", std::string("x\x01y")).EndObject();
    EXPECT_EQ(w.text(), "{\"a\":1,\"b\":[0.1,1e-05,1e+16,null],\"c\":\"x\\u0001y\"}");
}

}  // namespace
}  // namespace pl
