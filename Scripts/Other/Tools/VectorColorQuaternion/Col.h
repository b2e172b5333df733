// Col: colour helpers on the engine's RGBA colour. The CSS named colours, single-component
// replacement, hue / saturation / value (each on 0..1, hue 1 = a full turn) read and changed,
// and defaults for colours left unset (all four components 0).
#pragma once

#include "engine/core/Math.h"

#include <cstdint>

namespace pl::Col {

// 0xRRGGBB to an opaque colour, each channel divided by 255.
constexpr Color Hex(uint32_t rgb) {
    // Each shift brings one byte to the bottom and the mask drops the rest, so bits above the
    // lowest 24 are ignored. 0xFF7F50 splits into 255, 127 and 80, giving (1, 0.498, 0.314).
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, 1.0f};
}

// ---- named colours: the CSS keywords, both spellings of grey ----
inline constexpr Color clear{0, 0, 0, 0};
// From here on the names run alphabetically and go through Hex, so they are opaque, unlike clear.
// As inline constexpr values they are computed at compile time and can be included in many source
// files without duplicate definitions.
inline constexpr Color aliceBlue = Hex(0xF0F8FF);
inline constexpr Color antiqueWhite = Hex(0xFAEBD7);
// Same value as cyan, so a comparison cannot tell the two names apart.
inline constexpr Color aqua = Hex(0x00FFFF);
inline constexpr Color aquamarine = Hex(0x7FFFD4);
inline constexpr Color azure = Hex(0xF0FFFF);
inline constexpr Color beige = Hex(0xF5F5DC);
inline constexpr Color bisque = Hex(0xFFE4C4);
// Differs from clear only in alpha, 1 against 0; that difference is what lets Def tell a chosen
// black from an unset colour.
inline constexpr Color black = Hex(0x000000);
inline constexpr Color blanchedAlmond = Hex(0xFFEBCD);
// Pure blue reads back as hue 4 / 6 = 0.667.
inline constexpr Color blue = Hex(0x0000FF);
inline constexpr Color blueViolet = Hex(0x8A2BE2);
inline constexpr Color brown = Hex(0xA52A2A);
inline constexpr Color burlyWood = Hex(0xDEB887);
inline constexpr Color cadetBlue = Hex(0x5F9EA0);
inline constexpr Color chartreuse = Hex(0x7FFF00);
inline constexpr Color chocolate = Hex(0xD2691E);
inline constexpr Color coral = Hex(0xFF7F50);
inline constexpr Color cornflowerBlue = Hex(0x6495ED);
inline constexpr Color cornsilk = Hex(0xFFF8DC);
inline constexpr Color crimson = Hex(0xDC143C);
inline constexpr Color cyan = Hex(0x00FFFF);
inline constexpr Color darkBlue = Hex(0x00008B);
inline constexpr Color darkCyan = Hex(0x008B8B);
inline constexpr Color darkGoldenRod = Hex(0xB8860B);
// Lighter than gray in spite of its name, as in CSS: 0xA9 is 169 while gray's 0x80 is 128. From
// dark to light the neutral greys run dimGray, gray, darkGray, silver, lightGray, gainsboro,
// whiteSmoke.
inline constexpr Color darkGray = Hex(0xA9A9A9);
inline constexpr Color darkGrey = Hex(0xA9A9A9);
// 0x64 is 100, so the green channel is 0.392, against 0.502 for green.
inline constexpr Color darkGreen = Hex(0x006400);
inline constexpr Color darkKhaki = Hex(0xBDB76B);
inline constexpr Color darkMagenta = Hex(0x8B008B);
inline constexpr Color darkOliveGreen = Hex(0x556B2F);
inline constexpr Color darkOrange = Hex(0xFF8C00);
inline constexpr Color darkOrchid = Hex(0x9932CC);
inline constexpr Color darkRed = Hex(0x8B0000);
inline constexpr Color darkSalmon = Hex(0xE9967A);
inline constexpr Color darkSeaGreen = Hex(0x8FBC8F);
inline constexpr Color darkSlateBlue = Hex(0x483D8B);
inline constexpr Color darkSlateGray = Hex(0x2F4F4F);
inline constexpr Color darkSlateGrey = Hex(0x2F4F4F);
inline constexpr Color darkTurquoise = Hex(0x00CED1);
inline constexpr Color darkViolet = Hex(0x9400D3);
inline constexpr Color deepPink = Hex(0xFF1493);
inline constexpr Color deepSkyBlue = Hex(0x00BFFF);
inline constexpr Color dimGray = Hex(0x696969);
inline constexpr Color dimGrey = Hex(0x696969);
inline constexpr Color dodgerBlue = Hex(0x1E90FF);
inline constexpr Color fireBrick = Hex(0xB22222);
inline constexpr Color floralWhite = Hex(0xFFFAF0);
inline constexpr Color forestGreen = Hex(0x228B22);
// Same value as magenta.
inline constexpr Color fuchsia = Hex(0xFF00FF);
inline constexpr Color gainsboro = Hex(0xDCDCDC);
inline constexpr Color ghostWhite = Hex(0xF8F8FF);
inline constexpr Color gold = Hex(0xFFD700);
inline constexpr Color goldenRod = Hex(0xDAA520);
// 128 / 255 is 0.502, slightly more than one half, so do not compare it with a colour built from
// 0.5.
inline constexpr Color gray = Hex(0x808080);
inline constexpr Color grey = Hex(0x808080);
// Only about half brightness, following CSS; full green (0, 1, 0) is lime.
inline constexpr Color green = Hex(0x008000);
inline constexpr Color greenYellow = Hex(0xADFF2F);
inline constexpr Color honeyDew = Hex(0xF0FFF0);
inline constexpr Color hotPink = Hex(0xFF69B4);
inline constexpr Color indianRed = Hex(0xCD5C5C);
inline constexpr Color indigo = Hex(0x4B0082);
inline constexpr Color ivory = Hex(0xFFFFF0);
inline constexpr Color khaki = Hex(0xF0E68C);
inline constexpr Color lavender = Hex(0xE6E6FA);
inline constexpr Color lavenderBlush = Hex(0xFFF0F5);
inline constexpr Color lawnGreen = Hex(0x7CFC00);
inline constexpr Color lemonChiffon = Hex(0xFFFACD);
inline constexpr Color lightBlue = Hex(0xADD8E6);
inline constexpr Color lightCoral = Hex(0xF08080);
inline constexpr Color lightCyan = Hex(0xE0FFFF);
inline constexpr Color lightGoldenRodYellow = Hex(0xFAFAD2);
inline constexpr Color lightGray = Hex(0xD3D3D3);
inline constexpr Color lightGrey = Hex(0xD3D3D3);
inline constexpr Color lightGreen = Hex(0x90EE90);
inline constexpr Color lightPink = Hex(0xFFB6C1);
inline constexpr Color lightSalmon = Hex(0xFFA07A);
inline constexpr Color lightSeaGreen = Hex(0x20B2AA);
inline constexpr Color lightSkyBlue = Hex(0x87CEFA);
inline constexpr Color lightSlateGray = Hex(0x778899);
inline constexpr Color lightSlateGrey = Hex(0x778899);
inline constexpr Color lightSteelBlue = Hex(0xB0C4DE);
inline constexpr Color lightYellow = Hex(0xFFFFE0);
// The pure green primary, with hue 2 / 6 = 0.333.
inline constexpr Color lime = Hex(0x00FF00);
inline constexpr Color limeGreen = Hex(0x32CD32);
inline constexpr Color linen = Hex(0xFAF0E6);
inline constexpr Color magenta = Hex(0xFF00FF);
// Red at 0x80. In the same way navy, olive, purple and teal are blue, yellow, magenta and cyan
// with 0x80 in place of 0xFF.
inline constexpr Color maroon = Hex(0x800000);
inline constexpr Color mediumAquaMarine = Hex(0x66CDAA);
inline constexpr Color mediumBlue = Hex(0x0000CD);
inline constexpr Color mediumOrchid = Hex(0xBA55D3);
inline constexpr Color mediumPurple = Hex(0x9370DB);
inline constexpr Color mediumSeaGreen = Hex(0x3CB371);
inline constexpr Color mediumSlateBlue = Hex(0x7B68EE);
inline constexpr Color mediumSpringGreen = Hex(0x00FA9A);
inline constexpr Color mediumTurquoise = Hex(0x48D1CC);
inline constexpr Color mediumVioletRed = Hex(0xC71585);
inline constexpr Color midnightBlue = Hex(0x191970);
inline constexpr Color mintCream = Hex(0xF5FFFA);
inline constexpr Color mistyRose = Hex(0xFFE4E1);
inline constexpr Color moccasin = Hex(0xFFE4B5);
inline constexpr Color navajoWhite = Hex(0xFFDEAD);
inline constexpr Color navy = Hex(0x000080);
inline constexpr Color oldLace = Hex(0xFDF5E6);
inline constexpr Color olive = Hex(0x808000);
inline constexpr Color oliveDrab = Hex(0x6B8E23);
// The green channel is 165 / 255 = 0.647, which puts the hue at 0.647 / 6 = 0.108.
inline constexpr Color orange = Hex(0xFFA500);
inline constexpr Color orangeRed = Hex(0xFF4500);
inline constexpr Color orchid = Hex(0xDA70D6);
inline constexpr Color paleGoldenRod = Hex(0xEEE8AA);
inline constexpr Color paleGreen = Hex(0x98FB98);
inline constexpr Color paleTurquoise = Hex(0xAFEEEE);
inline constexpr Color paleVioletRed = Hex(0xDB7093);
inline constexpr Color papayaWhip = Hex(0xFFEFD5);
inline constexpr Color peachPuff = Hex(0xFFDAB9);
inline constexpr Color peru = Hex(0xCD853F);
inline constexpr Color pink = Hex(0xFFC0CB);
inline constexpr Color plum = Hex(0xDDA0DD);
inline constexpr Color powderBlue = Hex(0xB0E0E6);
inline constexpr Color purple = Hex(0x800080);
// The channels are 102, 51 and 153, giving (0.4, 0.2, 0.6). Blue dominates with a spread of 0.4,
// so the hue is (0.2 / 0.4 + 4) / 6 = 0.75, the saturation 0.4 / 0.6 = 0.667 and the value 0.6.
inline constexpr Color rebeccaPurple = Hex(0x663399);
// Hue 0. Hue 1 converts to this colour too, since a full turn ends where it began.
inline constexpr Color red = Hex(0xFF0000);
inline constexpr Color rosyBrown = Hex(0xBC8F8F);
inline constexpr Color royalBlue = Hex(0x4169E1);
inline constexpr Color saddleBrown = Hex(0x8B4513);
inline constexpr Color salmon = Hex(0xFA8072);
inline constexpr Color sandyBrown = Hex(0xF4A460);
inline constexpr Color seaGreen = Hex(0x2E8B57);
inline constexpr Color seaShell = Hex(0xFFF5EE);
inline constexpr Color sienna = Hex(0xA0522D);
inline constexpr Color silver = Hex(0xC0C0C0);
inline constexpr Color skyBlue = Hex(0x87CEEB);
inline constexpr Color slateBlue = Hex(0x6A5ACD);
inline constexpr Color slateGray = Hex(0x708090);
inline constexpr Color slateGrey = Hex(0x708090);
inline constexpr Color snow = Hex(0xFFFAFA);
inline constexpr Color springGreen = Hex(0x00FF7F);
inline constexpr Color steelBlue = Hex(0x4682B4);
// Shares its name with the C maths function, so after a using-directive for this namespace a plain
// tan can be ambiguous; write Col::tan.
inline constexpr Color tan = Hex(0xD2B48C);
inline constexpr Color teal = Hex(0x008080);
inline constexpr Color thistle = Hex(0xD8BFD8);
inline constexpr Color tomato = Hex(0xFF6347);
inline constexpr Color turquoise = Hex(0x40E0D0);
inline constexpr Color violet = Hex(0xEE82EE);
inline constexpr Color wheat = Hex(0xF5DEB3);
// Has no spread between its channels, so it reads as hue 0, saturation 0, value 1.
inline constexpr Color white = Hex(0xFFFFFF);
inline constexpr Color whiteSmoke = Hex(0xF5F5F5);
// Red and green tie for the largest channel; red is tested first, so the hue comes out as 1 / 6 =
// 0.167.
inline constexpr Color yellow = Hex(0xFFFF00);
inline constexpr Color yellowGreen = Hex(0x9ACD32);

// ---- component replacement ----
Color R(Color c, float r);
// A negative g returns c unchanged, as this forwards to Rgba.
Color G(Color c, float g);
Color B(Color c, float b);
// Zero counts as given, so A(c, 0) makes the colour fully transparent while A(c, -1) keeps its
// alpha. There is no upper limit here or in the other replacements.
Color A(Color c, float a);
// Each given value that is 0 or more replaces its component; a negative one keeps it.
Color Rgba(Color c, float r, float g = -1, float b = -1, float a = -1);

// ---- hue, saturation, value ----
float H(Color c);
// 0 for greys and for black.
float S(Color c);
// The largest of the three channels, so it exceeds 1 when a channel does.
float V(Color c);
float Hsv(Color c, int hsvIdx);  // 0 hue, 1 saturation, 2 value; any other index throws std::out_of_range
// Fills all three outputs from one conversion, where calling H, S and V separately would convert
// three times.
void RgbHsv(Color c, float& h, float& s, float& v);
// Alpha 1. Without hdr every component is limited to 1, with hdr a value above 1 carries through.
Color HsvRgb(float h, float s, float v, bool hdr = false);
// Has no visible effect on a grey, whose saturation of 0 makes the channels equal at whatever hue.
Color H(Color c, float h);
// A grey has hue 0, so raising its saturation tints it red.
Color S(Color c, float s);
// Black has saturation 0, so V(black, 0.5) is the grey (0.5, 0.5, 0.5).
Color V(Color c, float v);
// Shifted by the delta; with isRep the shifted value wraps around 0..1 instead of stopping.
Color Dh(Color c, float dh, bool isRep = false);
// Saturation 0.8 shifted by 0.5 stops at 1, or becomes 0.3 with isRep.
Color Ds(Color c, float ds, bool isRep = false);
// Value 0.25 shifted by -0.5 stops at 0, or becomes 0.75 with isRep.
Color Dv(Color c, float dv, bool isRep = false);
// h, s, v, a: a value of 0 or more replaces, a negative one keeps c's own; then the deltas are
// added, optionally wrapped, limited to 0..1 and converted back.
Color Hsva(Color c, float h, float s, float v, float a = -1, float dh = 0, float ds = 0, float dv = 0,
           bool isRep = false);

// ---- defaults for unset colours ----
void Def(Color& c, Color def);  // only when c is exactly (0, 0, 0, 0)
// Turns an unset colour opaque: the channels stay 0 and alpha goes from 0 to 1.
void DefBlack(Color& c);

}  // namespace pl::Col
