// Text forms, parses and conversions of ExtensionTypeCast.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Scripts/Other/Extentions/ExtensionTypeCast.h"
#include "tests/support/Recording.h"

namespace pl {
namespace {

using namespace ExtensionTypeCast;

// Str writes at most seven significant digits. It turns to exponent form from 1e7 upward and at
// 1e-5, while 0.0001 stays plain: 1234567 is written out, but 12345678 is rounded to 1.234568E+07.
TEST(TypeCastTest, FloatTextForms) {
    struct Case {
        float f;
        const char* text;
    };
    const Case cases[] = {
        {1.5f, "1.5"},     {-2, "-2"},          {0, "0"},           {0.25f, "0.25"},   {10, "10"},
        {1e7f, "1E+07"},   {1234567, "1234567"}, {12345678, "1.234568E+07"}, {1e-5f, "1E-05"},
        {0.0001f, "0.0001"}, {1.0f / 3, "0.3333333"}, {0.1f, "0.1"},
    };
    for (const Case& c : cases) EXPECT_EQ(Str(c.f), c.text) << c.f;
}

TEST(TypeCastTest, VectorAndColourTextForms) {
    EXPECT_EQ(Str(Vector2(1.5f, -2)), "(1.5, -2)");
    EXPECT_EQ(Str(Vector3(0, 0.25f, 10)), "(0, 0.25, 10)");
    EXPECT_EQ(Str(Vector4(1, 2, 3, -4.5f)), "(1, 2, 3, -4.5)");
    EXPECT_EQ(Str(Vector2Int(3, -4)), "(3, -4)");
    EXPECT_EQ(Str(Vector3Int(-1, 0, 7)), "(-1, 0, 7)");
    EXPECT_EQ(Str(Color(1, 0.5f, 0, 1)), "RGBA(1.000, 0.500, 0.000, 1.000)");
    // Colours use three fixed decimals, unlike the vectors, so 0.9999 reads 1.000. 0.0005f is
    // stored slightly above 0.0005 and so rounds up to 0.001.
    EXPECT_EQ(Str(Color(0.12345f, 0.9999f, 0.0005f, 0.5f)), "RGBA(0.123, 1.000, 0.001, 0.500)");
}

TEST(TypeCastTest, TextFormsReadBack) {
    // These values have at most seven significant digits, which the text can hold. A third does
    // not: as a lone float it prints as 0.3333333, which names a different float.
    for (float f : {1.5f, -0.001234567f, 98765.43f, 1e-9f, 3.4e38f}) EXPECT_EQ(V2(Str(Vector2(f, -f))), Vector2(f, -f)) << f;
    EXPECT_EQ(V3I(Str(Vector3Int(-7, 0, 2147483647))), Vector3Int(-7, 0, 2147483647));
}

TEST(TypeCastTest, VectorParses) {
    EXPECT_EQ(V2("(1.5, -2)"), Vector2(1.5f, -2));
    EXPECT_EQ(V2("(1.5)"), Vector2(1.5f, 0)) << "a missing part is 0";
    EXPECT_EQ(V2("1.5, -2, 7"), Vector2(1.5f, -2)) << "no brackets, extra parts ignored";
    EXPECT_EQ(V3("( 1 ,2,  3 )"), Vector3(1, 2, 3));
    EXPECT_EQ(V4("(1, 2)"), Vector4(1, 2, 0, 0));
    EXPECT_EQ(V2I("(3, -4)"), Vector2Int(3, -4));
    EXPECT_EQ(V3I("(+1, 2, 3)"), Vector3Int(1, 2, 3));
    EXPECT_EQ(V2("(1e3, 2)"), Vector2(1000, 2));
}

TEST(TypeCastTest, VectorParseErrors) {
    // Brackets must pair up, and a part that is there but empty is an error, though one left off
    // the end is 0: "(1.5)" parses, while "()" holds a single empty part and throws.
    for (const char* bad : {"(a, 2)", "", "()", "(1,,2)", "(1, 2", "1.5.5", "(1 2, 3)"})
        EXPECT_THROW(V2(bad), ParseError) << bad;
    EXPECT_THROW(V2I("(1.5, 2)"), ParseError) << "integer vectors read integers";
    EXPECT_THROW(V2I("(99999999999, 2)"), ParseError);
    EXPECT_NO_THROW(V2("(1,2,)")) << "an empty part past the components is not read";
}

TEST(TypeCastTest, ColourParses) {
    const Color c = Col("RGBA(1.000, 0.500, 0.000, 1.000)");
    EXPECT_EQ(c, Color(1, 0.5f, 0, 1));
    EXPECT_EQ(Col("1, 0, 0, 1"), Color(1, 0, 0, 1)) << "without the prefix the text is split as it stands";
    // A part left out is 0 for alpha too, so this colour is fully transparent, not opaque.
    EXPECT_EQ(Col("RGBA(0.2, 0.4)"), Color(0.2f, 0.4f, 0, 0));
    EXPECT_THROW(Col("(1, 0, 0, 1)"), ParseError);
    EXPECT_THROW(Col("RGBA(red)"), ParseError);
}

TEST(TypeCastTest, HexStrings) {
    EXPECT_EQ(HexStr(Color(1, 0, 0, 1)), "#FF0000FF");
    // The second argument keeps or drops the alpha pair, the third the leading #. A channel is
    // scaled by 255 and rounded: 0.25 gives 63.75, then 64, which is 40 in hex.
    EXPECT_EQ(HexStr(Color(1, 0, 0, 1), false, false), "FF0000");
    EXPECT_EQ(HexStr(Color(1, 0.5f, 0, 0.25f), true, false), "FF800040");
    EXPECT_EQ(HexStr(Color(2, -1, 0.5f, 1)), "#FF0080FF") << "clamped to 0..255; 127.5 rounds to 128";
}

TEST(TypeCastTest, HexColours) {
    EXPECT_EQ(HexCol("ff8000"), Color(1, 128.0f / 255, 0, 1));
    EXPECT_EQ(HexCol("#FF800080"), Color(1, 128.0f / 255, 0, 128.0f / 255));
    EXPECT_EQ(HexCol("#ff8000"), Color(1, 128.0f / 255, 0, 1));
    // Bad text gives the clear colour here, where Col and the vector parsers throw. Length and
    // blanks count: seven digits or a trailing space are refused.
    for (const char* bad : {"red", "", "#FF80", "xxff8000", "ff8000 ", "#FF8000F"})
        EXPECT_EQ(HexCol(bad), Color(0, 0, 0, 0)) << bad;
}

TEST(TypeCastTest, NumbersOfTexts) {
    // A string literal converts to bool more readily than to std::string, so the results 12 and
    // 1.5 also show that the text forms take literals; the bool form would give 1.
    EXPECT_EQ(I("12"), 12);
    EXPECT_EQ(I(" -7 "), -7);
    EXPECT_EQ(I("12a"), 0);
    EXPECT_EQ(I(""), 0);
    EXPECT_EQ(I("1.5"), 0);
    EXPECT_EQ(I("99999999999"), 0);
    EXPECT_EQ(F("1.5"), 1.5f);
    EXPECT_EQ(F(""), 0.0f);
    EXPECT_EQ(F("x"), 0.0f);
    EXPECT_EQ(F(std::string("2e2")), 200.0f);
}

TEST(TypeCastTest, SignsAndScalarConversions) {
    EXPECT_EQ(Sign(true), 1);
    EXPECT_EQ(Sign(false), -1);
    EXPECT_EQ(I(true), 1);
    EXPECT_EQ(F(false), 0.0f);
    EXPECT_EQ(Sign(0), 1);
    EXPECT_EQ(Sign(-3), -1);
    EXPECT_EQ(Sign(0.0f), 1);
    EXPECT_EQ(Sign(-0.5f), -1);
    // Zero counts as positive, but NaN fails every ordered comparison and lands on the negative
    // side.
    EXPECT_EQ(Sign(std::numeric_limits<float>::quiet_NaN()), -1);
    EXPECT_EQ(F(7), 7.0f);
    EXPECT_EQ(I(1.9f), 1);
    EXPECT_EQ(I(-1.9f), -1);
    EXPECT_EQ(I(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(I(1e20f), std::numeric_limits<int32_t>::max());
}

// Missing components become 0 and surplus ones are dropped, without dividing by w. Floats are cut
// toward zero, not floored: -1.9 gives -1 and -0.2 gives 0.
TEST(TypeCastTest, VectorConversions) {
    EXPECT_EQ(V2I(Vector2(1.9f, -1.9f)), Vector2Int(1, -1));
    EXPECT_EQ(V3(Vector2(1, 2)), Vector3(1, 2, 0));
    EXPECT_EQ(V3I(Vector2(1.5f, -2.5f)), Vector3Int(1, -2, 0));
    EXPECT_EQ(V4(Vector2(1, 2)), Vector4(1, 2, 0, 0));
    EXPECT_EQ(V2(Vector2Int(3, 4)), Vector2(3, 4));
    EXPECT_EQ(V4(Vector2Int(3, 4)), Vector4(3, 4, 0, 0));
    EXPECT_EQ(V3I(Vector2Int(3, 4)), Vector3Int(3, 4, 0));
    EXPECT_EQ(V2(Vector3(1, 2, 3)), Vector2(1, 2));
    EXPECT_EQ(V3I(Vector3(1.7f, -0.2f, 9.99f)), Vector3Int(1, 0, 9));
    EXPECT_EQ(V4(Vector3(1, 2, 3)), Vector4(1, 2, 3, 0));
    EXPECT_EQ(V2I(Vector3Int(1, 2, 3)), Vector2Int(1, 2));
    EXPECT_EQ(V3(Vector3Int(1, 2, 3)), Vector3(1, 2, 3));
    EXPECT_EQ(V4(Vector3Int(1, 2, 3)), Vector4(1, 2, 3, 0));
    EXPECT_EQ(V3(Vector4(1, 2, 3, 4)), Vector3(1, 2, 3));
    EXPECT_EQ(V2I(Vector4(-1.5f, 2.5f, 3, 4)), Vector2Int(-1, 2));
    EXPECT_EQ(Col(Vector4(0.1f, 0.2f, 0.3f, 0.4f)), Color(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(V4(Color(0.1f, 0.2f, 0.3f, 0.4f)), Vector4(0.1f, 0.2f, 0.3f, 0.4f));
}

TEST(TypeCastTest, SequencesAndTransforms) {
    EXPECT_EQ(Str(std::vector<int>{}), "");
    EXPECT_EQ(Str(std::vector<int>{1, 2, 3}), "1, 2, 3");
    EXPECT_EQ(Str(std::array<float, 2>{1.5f, -2}, "; "), "1.5; -2");
    EXPECT_EQ(Str(std::vector<std::string>{"a", "b"}, ""), "ab");
    EXPECT_EQ(Str(std::array<bool, 2>{true, false}), "True, False");
    EXPECT_EQ(Str(std::vector<Vector2Int>{{1, 2}}), "(1, 2)");
    EXPECT_EQ(Lis(std::array<int, 3>{4, 5, 6}), (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(Arr(std::vector<int>{7}), std::vector<int>{7});

    test::WorldFixture fixture;
    SceneObject* parent = SceneObject::Create("Parent");
    parent->transform()->SetPosition({10, 0, 0});
    parent->transform()->SetLocalScale({2, 2, 2});
    SceneObject* child = SceneObject::Create("Child", parent->transform());
    child->transform()->SetLocalPosition({1, 2, 3});
    child->transform()->SetLocalEulerAngles({0, 90, 0});
    // The struct and the function share the name Tf, so both are written with their scope.
    const pl::Tf local = ExtensionTypeCast::Tf(child->transform());
    EXPECT_EQ(local.t, Vector3(1, 2, 3));
    EXPECT_NEAR(local.r.y, 90, 1e-3);
    EXPECT_EQ(local.s, Vector3(1, 1, 1));
    // The parent is unturned, with scale 2 at x = 10, so the child lands at 10 + 2 * 1 = 12 in x
    // and 2 * 3 = 6 in z. World scale is the product 2 * 1.
    const pl::Tf global = ExtensionTypeCast::Tf(child->transform(), Space::World);
    EXPECT_NEAR(global.t.x, 12, 1e-4);
    EXPECT_NEAR(global.t.z, 6, 1e-4);
    EXPECT_EQ(global.s, Vector3(2, 2, 2));
}

}  // namespace
}  // namespace pl
