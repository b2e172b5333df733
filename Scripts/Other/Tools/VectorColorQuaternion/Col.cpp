/*
 * Converts colours between RGB and hue, saturation and value, and edits them by component. ToHsv
 * and HsvRgb are the two directions. The HSV setters and shifters all go through Hsva, which
 * converts, replaces or shifts, limits and converts back. A negative argument means "keep the
 * current value", which is why the single-component helpers pass -1 for the rest.
 */
#include "Scripts/Other/Tools/VectorColorQuaternion/Col.h"

#include "Scripts/Other/M.h"

#include <array>
#include <cmath>
#include <stdexcept>

namespace pl::Col {

namespace {

// Ignores alpha. For (1, 0.5, 0) the spread d is 1 and red dominates, so h = 0.5 / 6 = 0.083, s =
// 1 and v = 1.
std::array<float, 3> ToHsv(Color c) {
    const float mx = M::Max(c.r, M::Max(c.g, c.b));
    const float mn = M::Min(c.r, M::Min(c.g, c.b));
    const float d = mx - mn;
    float h = 0;
    // Greys have no spread; they keep hue 0 and avoid a division by zero.
    if (d != 0) {
        // Sector of the dominant channel, tested r, then g, then b; hue in sixths of a turn.
        if (mx == c.r) h = M::Rep((c.g - c.b) / d, 6.0f);
        else if (mx == c.g) h = (c.b - c.r) / d + 2;
        else h = (c.r - c.g) / d + 4;
        h /= 6;
        if (h >= 1) h -= 1;
    }
    // Black would otherwise divide 0 by 0.
    const float s = mx == 0 ? 0 : d / mx;
    return {h, s, mx};
}

// A value given as 0 or more replaces the current one.
float Given(float given, float current) { return given >= 0 ? given : current; }

}  // namespace

Color R(Color c, float r) { return Rgba(c, r, -1, -1, -1); }
Color G(Color c, float g) { return Rgba(c, -1, g, -1, -1); }
Color B(Color c, float b) { return Rgba(c, -1, -1, b, -1); }
Color A(Color c, float a) { return Rgba(c, -1, -1, -1, a); }

Color Rgba(Color c, float r, float g, float b, float a) {
    return {Given(r, c.r), Given(g, c.g), Given(b, c.b), Given(a, c.a)};
}

float H(Color c) { return ToHsv(c)[0]; }
float S(Color c) { return ToHsv(c)[1]; }
float V(Color c) { return ToHsv(c)[2]; }

float Hsv(Color c, int hsvIdx) {
    if (hsvIdx < 0 || hsvIdx > 2) throw std::out_of_range("Col::Hsv: index must be 0, 1 or 2");
    return ToHsv(c)[static_cast<std::size_t>(hsvIdx)];
}

void RgbHsv(Color c, float& h, float& s, float& v) {
    const auto hsv = ToHsv(c);
    h = hsv[0];
    s = hsv[1];
    v = hsv[2];
}

Color HsvRgb(float h, float s, float v, bool hdr) {
    const float h6 = h * 6;
    const float fl = std::floor(h6);
    const float f = h6 - fl;
    // Hue 1 is a full turn, so sector 6 is sector 0 again.
    const int sector = M::RepIdx(M::FloorInt(fl), 6);
    // p is the lowest channel, q the falling and t the rising one. For h = 0.25, s = v = 1: h6 =
    // 1.5, sector 1, f = 0.5, q = 0.5, p = 0, giving (0.5, 1, 0).
    const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    Color c;
    switch (sector) {
        case 0: c = {v, t, p, 1}; break;
        case 1: c = {q, v, p, 1}; break;
        case 2: c = {p, v, t, 1}; break;
        case 3: c = {p, q, v, 1}; break;
        case 4: c = {t, p, v, 1}; break;
        default: c = {v, p, q, 1}; break;
    }
    if (!hdr) {
        c.r = M::Min(c.r, 1.0f);
        c.g = M::Min(c.g, 1.0f);
        c.b = M::Min(c.b, 1.0f);
    }
    return c;
}

Color H(Color c, float h) { return Hsva(c, h, -1, -1, -1); }
Color S(Color c, float s) { return Hsva(c, -1, s, -1, -1); }
Color V(Color c, float v) { return Hsva(c, -1, -1, v, -1); }
Color Dh(Color c, float dh, bool isRep) { return Hsva(c, -1, -1, -1, -1, dh, 0, 0, isRep); }
Color Ds(Color c, float ds, bool isRep) { return Hsva(c, -1, -1, -1, -1, 0, ds, 0, isRep); }
Color Dv(Color c, float dv, bool isRep) { return Hsva(c, -1, -1, -1, -1, 0, 0, dv, isRep); }

Color Hsva(Color c, float h, float s, float v, float a, float dh, float ds, float dv, bool isRep) {
    const auto cur = ToHsv(c);
    const std::array<float, 3> given{h, s, v};
    const std::array<float, 3> delta{dh, ds, dv};
    std::array<float, 3> out{};
    for (std::size_t i = 0; i < 3; ++i) {
        // The delta is added after the replacement, so both can be used in one call.
        float x = Given(given[i], cur[i]) + delta[i];
        // Only a real shift wraps, so that hue keeps turning around the circle while a value
        // set exactly to 1 stays 1.
        if (isRep && !M::Apx(delta[i], 0)) x -= std::floor(x);
        // Hue 0.9 shifted by 0.2 becomes 0.1 when wrapped and stops at 1 otherwise. A value above
        // 1 in the input colour is cut to 1 here even if only hue changes.
        out[i] = M::Clamp01(x);
    }
    Color r = HsvRgb(out[0], out[1], out[2], false);
    r.a = Given(a, c.a);
    return r;
}

// Opaque black has alpha 1, so it counts as set and is left alone.
void Def(Color& c, Color def) {
    if (c == clear) c = def;
}

void DefBlack(Color& c) { Def(c, black); }

}  // namespace pl::Col
