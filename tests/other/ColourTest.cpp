/*
 * Checks the colour helpers of Col: the named constants, the functions that shift or replace a
 * channel, the conversions between RGB and HSV, and the defaults for an unset colour. Hue,
 * saturation and value are fractions, with a hue of 1 being a full turn. Whole colours go through
 * ExpectColor, which compares channel by channel within a tolerance, since the trip through HSV
 * can round.
 */
#include "Scripts/Other/Tools/VectorColorQuaternion/Col.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace pl;

namespace {

void ExpectColor(const Color& got, const Color& want, const char* what, float tol = 1e-5f) {
    EXPECT_NEAR(got.r, want.r, tol) << what;
    EXPECT_NEAR(got.g, want.g, tol) << what;
    EXPECT_NEAR(got.b, want.b, tol) << what;
    EXPECT_NEAR(got.a, want.a, tol) << what;
}

}  // namespace

TEST(Colour, NamedColoursAreTheCssKeywords) {
    struct Case { const char* name; Color got, want; };
    // CSS green is half bright, at 128; the full 255 goes by the name lime. Code that wants pure
    // green has to take lime.
    const Case cases[] = {
        {"clear", Col::clear, {0, 0, 0, 0}},
        {"green", Col::green, {0, 128 / 255.0f, 0, 1}},
        {"lime", Col::lime, {0, 1, 0, 1}},
        {"gray", Col::gray, {128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1}},
        {"grey", Col::grey, Col::gray},
        {"darkSlateGrey", Col::darkSlateGrey, Col::darkSlateGray},
        {"yellow", Col::yellow, {1, 1, 0, 1}},
        {"rebeccaPurple", Col::rebeccaPurple, {0x66 / 255.0f, 0x33 / 255.0f, 0x99 / 255.0f, 1}},
        {"lightGoldenRodYellow", Col::lightGoldenRodYellow, {0xFA / 255.0f, 0xFA / 255.0f, 0xD2 / 255.0f, 1}},
        {"maroon", Col::maroon, {128 / 255.0f, 0, 0, 1}},
    };
    for (const Case& c : cases) ExpectColor(c.got, c.want, c.name);
}

TEST(Colour, HsvShiftsLimitOrWrap) {
    struct Case { const char* what; Color got, want; };
    // Dh, Ds and Dv add to a channel, while H and V replace it; a -1 in Hsva or Rgba leaves its
    // channel alone. Without wrap a sum stops at 0 or 1: red has hue 0, so adding 1.25 stops at 1,
    // which is red again, while wrapping leaves 0.25, halfway between yellow and lime.
    const Case cases[] = {
        {"Dh(red, 0.5) is cyan", Col::Dh(Col::red, 0.5f), {0, 1, 1, 1}},
        {"Dh(red, 1.25) stops at hue 1 = red", Col::Dh(Col::red, 1.25f), {1, 0, 0, 1}},
        {"Dh(red, 1.25, wrap) is hue 0.25", Col::Dh(Col::red, 1.25f, true), {0.5f, 1, 0, 1}},
        {"Dh(red, -0.25, wrap) is hue 0.75", Col::Dh(Col::red, -0.25f, true), {0.5f, 0, 1, 1}},
        {"Dv(white, -0.5) is grey", Col::Dv(Col::white, -0.5f), {0.5f, 0.5f, 0.5f, 1}},
        {"Dv(white, 0.5) stays white", Col::Dv(Col::white, 0.5f), {1, 1, 1, 1}},
        {"Ds(red, -1) is white", Col::Ds(Col::red, -1), {1, 1, 1, 1}},
        // A delta of 0 never wraps, so a value of exactly 1 stays 1.
        {"Dh(white, 0.3, wrap) keeps value 1", Col::Dh(Col::white, 0.3f, true), {1, 1, 1, 1}},
        {"H(red, 2/3) is blue", Col::H(Col::red, 2 / 3.0f), {0, 0, 1, 1}},
        {"V(red, 0.5)", Col::V(Col::red, 0.5f), {0.5f, 0, 0, 1}},
        {"Hsva changes only alpha", Col::Hsva({0.2f, 0.4f, 0.6f, 1}, -1, -1, -1, 0.3f), {0.2f, 0.4f, 0.6f, 0.3f}},
        {"Hsva keeps alpha", Col::Hsva({1, 0, 0, 0.4f}, 0.5f, -1, -1), {0, 1, 1, 0.4f}},
        {"Rgba(c, -1, 0.2) replaces only g", Col::Rgba({0.1f, 0.5f, 0.9f, 0.7f}, -1, 0.2f), {0.1f, 0.2f, 0.9f, 0.7f}},
        {"A(c, 0)", Col::A(Col::red, 0), {1, 0, 0, 0}},
        {"B(c, 1)", Col::B(Col::red, 1), {1, 0, 1, 1}},
    };
    for (const Case& c : cases) ExpectColor(c.got, c.want, c.what);
}

TEST(Colour, ReadsHueSaturationValue) {
    EXPECT_NEAR(Col::H(Col::blue), 2 / 3.0f, 1e-6f);
    EXPECT_NEAR(Col::H(Col::lime), 1 / 3.0f, 1e-6f);
    EXPECT_EQ(Col::H(Col::red), 0.0f);
    EXPECT_NEAR(Col::H(Col::magenta), 5 / 6.0f, 1e-6f);
    for (const Color& grey : {Col::gray, Col::white, Col::black, Col::dimGray, Col::lightGrey})
        EXPECT_EQ(Col::S(grey), 0.0f);
    EXPECT_NEAR(Col::V(Col::maroon), 128 / 255.0f, 1e-6f);

    // The -1 starting values lie outside the range, so an output that RgbHsv left unwritten would
    // show.
    float h = -1, s = -1, v = -1;
    Col::RgbHsv(Col::orange, h, s, v);
    EXPECT_NEAR(h, Col::Hsv(Col::orange, 0), 1e-7f);
    EXPECT_NEAR(s, Col::Hsv(Col::orange, 1), 1e-7f);
    EXPECT_NEAR(v, Col::Hsv(Col::orange, 2), 1e-7f);
    // Only indexes 0 to 2 exist; alpha is not reachable this way.
    EXPECT_THROW(Col::Hsv(Col::orange, 3), std::out_of_range);

    // Converting back gives the colour again.
    for (const Color& c : {Col::orange, Col::teal, Col::rebeccaPurple, Col::crimson, Col::gold}) {
        float hh, ss, vv;
        Col::RgbHsv(c, hh, ss, vv);
        ExpectColor(Col::HsvRgb(hh, ss, vv), c, "round trip");
    }
}

TEST(Colour, HdrLetsValueAboveOneThrough) {
    // The value may pass 1 only when the last argument asks for it. With saturation 0 the three
    // channels equal the value, hence 2, 2, 2.
    ExpectColor(Col::HsvRgb(0, 0, 2, true), {2, 2, 2, 1}, "hdr");
    ExpectColor(Col::HsvRgb(0, 0, 2), {1, 1, 1, 1}, "limited");
    ExpectColor(Col::HsvRgb(1, 1, 1), Col::red, "hue 1 is a full turn");
}

TEST(Colour, DefaultsReplaceOnlyTheUnsetColour) {
    Color unset{0, 0, 0, 0};
    Col::DefBlack(unset);
    ExpectColor(unset, {0, 0, 0, 1}, "DefBlack");

    // Unset means exactly clear: even an alpha of 0.0001 marks the colour as set. The tolerance of
    // 0 demands that Def leaves it untouched.
    Color nearlyUnset{0, 0, 0, 0.0001f};
    Col::Def(nearlyUnset, Col::white);
    ExpectColor(nearlyUnset, {0, 0, 0, 0.0001f}, "set colour kept", 0);

    Color other = Col::clear;
    Col::Def(other, Col::tomato);
    ExpectColor(other, Col::tomato, "Def");
}
