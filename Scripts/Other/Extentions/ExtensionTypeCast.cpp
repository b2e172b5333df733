#include "Scripts/Other/Extentions/ExtensionTypeCast.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "Scripts/Other/M.h"
#include "Scripts/Other/Rgx.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace pl::ExtensionTypeCast {

// ---------------------------------------------------------------------------------------------
// readers

bool B(Data key) { return ExtensionData::Get<bool>(key); }
// C++ cannot overload on the return type, so the function name picks the type asked of the store:
// I(key) asks for int32_t, F(key) for float.
int32_t I(Data key) { return ExtensionData::Get<int32_t>(key); }
float F(Data key) { return ExtensionData::Get<float>(key); }
std::string Str(Data key) { return ExtensionData::Get<std::string>(key); }
Vector2 V2(Data key) { return ExtensionData::Get<Vector2>(key); }
Vector2Int V2I(Data key) { return ExtensionData::Get<Vector2Int>(key); }
Vector3 V3(Data key) { return ExtensionData::Get<Vector3>(key); }
Vector3Int V3I(Data key) { return ExtensionData::Get<Vector3Int>(key); }
Vector4 V4(Data key) { return ExtensionData::Get<Vector4>(key); }
Color Col(Data key) { return ExtensionData::Get<Color>(key); }

// ---------------------------------------------------------------------------------------------
// number texts

namespace {

// A fixed ASCII set, so the result does not depend on the locale and any char value may be passed.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Returns a narrower view of the same characters, valid only while the caller's text lives. A text
// of nothing but spaces comes back empty, which both Try functions refuse.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// from_chars takes no leading "+"; the store's readers do.
std::string_view DropPlus(std::string_view s) {
    // A sign after the plus keeps the plus in place, so "+-5" is refused instead of being read as
    // -5. A lone "+" also stays and fails to parse.
    if (s.size() > 1 && s[0] == '+' && s[1] != '-' && s[1] != '+') s.remove_prefix(1);
    return s;
}

// Succeeds only when from_chars consumes the whole trimmed text. On false, out may still have been
// written: "1.5x" stores 1.5 before the end check fails, so callers must go by the result and not
// by out.
bool TryFloat(std::string_view text, float& out) {
    const std::string_view s = DropPlus(Trim(text));
    if (s.empty()) return false;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out, std::chars_format::general);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Same contract as TryFloat, in base 10. "1.0" fails because reading stops at the point, and
// "2147483648" fails because it exceeds int32_t.
bool TryInt(std::string_view text, int32_t& out) {
    const std::string_view s = DropPlus(Trim(text));
    if (s.empty()) return false;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out, 10);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// The buffer fits the longest case: a sign, 39 digits for the largest float, the point and three
// decimals make 44 characters.
std::string Fixed3(float f) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, f, std::chars_format::fixed, 3);
    return std::string(buf, r.ptr);
}

int32_t Trunc(float f) { return M::TruncateInt(f); }

}  // namespace

std::string Str(float f) {
    // NaN and the infinities are handled first, since to_chars would spell them "nan" and "inf".
    if (std::isnan(f)) return "NaN";
    if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    // Precision 7 in general form counts significant digits: 1234567 stays "1234567", while
    // 10000000 becomes "1e+07". to_chars ignores the locale, so the point cannot turn into a comma
    // and clash with the component separator.
    const auto r = std::to_chars(buf, buf + sizeof buf, f, std::chars_format::general, 7);
    std::string s(buf, r.ptr);
    // Only finite numbers get here, so an "e" can only be the exponent mark; "1e+07" becomes
    // "1E+07".
    for (char& c : s)
        if (c == 'e') c = 'E';
    return s;
}

float ParseFloat(std::string_view text) {
    float f = 0;
    if (!TryFloat(text, f)) throw ParseError("'" + Log::Echo(text) + "' is not a number");
    return f;
}

int32_t ParseInt(std::string_view text) {
    int32_t i = 0;
    if (!TryInt(text, i)) throw ParseError("'" + Log::Echo(text) + "' is not a whole number");
    return i;
}

// ---------------------------------------------------------------------------------------------
// text forms

namespace {

// Builds the form for float and integer vectors alike, choosing the number format at compile time
// from the component type. n must not exceed the vector's component count, as v[i] is read without
// a check here.
template <class V>
std::string VecForm(const V& v, int n) {
    std::string s = "(";
    for (int i = 0; i < n; ++i) {
        if (i) s += ", ";
        if constexpr (std::is_same_v<typename V::value_type, float>)
            s += Str(v[i]);
        else
            s += std::to_string(v[i]);
    }
    return s + ")";
}

// The parts of a form, split at every "," (empty parts count).
std::vector<std::string_view> Parts(std::string_view text) {
    // The parts are views into the given text and must not outlive it. There is at least one part
    // even for an empty text, and "1,,2" gives "1", "" and "2".
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        parts.push_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return parts;
}

template <class V>
V ParseVec(std::string_view text, std::string_view prefix, int n) {
    std::string_view body = text;
    // The extra 1 in the size test keeps the prefix and the closing bracket from being the same
    // character. Both must sit at the very ends: with a space before "(", nothing is dropped and
    // the first part then fails as a number.
    if (body.size() >= prefix.size() + 1 && body.substr(0, prefix.size()) == prefix && body.back() == ')')
        body = body.substr(prefix.size(), body.size() - prefix.size() - 1);
    const std::vector<std::string_view> parts = Parts(body);
    V v(0);
    // Stops at whichever runs out first, components or parts. "(7)" read as a Vector3 gives (7, 0,
    // 0), and "(1, 2, x)" read as a Vector2 succeeds because the third part is not parsed. "()"
    // still holds one empty part and so throws.
    for (int i = 0; i < n && size_t(i) < parts.size(); ++i) {
        if constexpr (std::is_same_v<typename V::value_type, float>)
            v[i] = ParseFloat(parts[size_t(i)]);
        else
            v[i] = ParseInt(parts[size_t(i)]);
    }
    return v;
}

}  // namespace

std::string Str(const Vector2& v) { return VecForm(v, 2); }
std::string Str(const Vector2Int& v) { return VecForm(v, 2); }
std::string Str(const Vector3& v) { return VecForm(v, 3); }
std::string Str(const Vector3Int& v) { return VecForm(v, 3); }
std::string Str(const Vector4& v) { return VecForm(v, 4); }
std::string Str(const Color& c) {
    return "RGBA(" + Fixed3(c.r) + ", " + Fixed3(c.g) + ", " + Fixed3(c.b) + ", " + Fixed3(c.a) + ")";
}

Vector2 V2(std::string_view text) { return ParseVec<Vector2>(text, "(", 2); }
Vector2Int V2I(std::string_view text) { return ParseVec<Vector2Int>(text, "(", 2); }
Vector3 V3(std::string_view text) { return ParseVec<Vector3>(text, "(", 3); }
Vector3Int V3I(std::string_view text) { return ParseVec<Vector3Int>(text, "(", 3); }
Vector4 V4(std::string_view text) { return ParseVec<Vector4>(text, "(", 4); }
// The components are read as x, y, z, w and taken as r, g, b, a. A missing alpha is therefore 0
// here, unlike in HexCol, where it is 1.
Color Col(std::string_view text) { return Color(ParseVec<Vector4>(text, "RGBA(", 4)); }

// ---------------------------------------------------------------------------------------------
// hexadecimal

std::string HexStr(const Color& c, bool isA, bool isSharp) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string s = isSharp ? "#" : "";
    const float parts[4] = {c.r, c.g, c.b, c.a};
    for (int i = 0; i < (isA ? 4 : 3); ++i) {
        // The clamp keeps both digit indexes within 0..15 for components outside 0..1. A component
        // of 0.5 gives 127.5, rounded to 128, which splits into 8 and 0 and prints "80".
        const int b = M::Clamp(M::RoundInt(parts[i] * 255.0f), 0, 255);
        s += kDigits[b >> 4];
        s += kDigits[b & 15];
    }
    return s;
}

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}
}  // namespace

Color HexCol(std::string_view text) {
    // The shared pattern is not anchored: it only asks for six hexadecimal digits in a row
    // somewhere in the text.
    std::string upper(text);
    // The upper-case copy serves the pattern test alone; the digits below are read from the
    // original text, as HexDigit takes both cases.
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    if (!Rgx::IsMatch(upper, Rgx::HexColor)) return Color(0, 0, 0, 0);
    // With "#" put in front when absent, the digits start at index 1 either way, and html.size() -
    // 1 cannot wrap below zero.
    std::string html = !text.empty() && text.front() == '#' ? std::string(text) : "#" + std::string(text);
    // Then the whole text must read as an HTML colour: "#" and six or eight digits.
    const size_t n = html.size() - 1;
    if (n != 6 && n != 8) return Color(0, 0, 0, 0);
    // Alpha starts at 1 and keeps that value for six digits, because the loop then fills just
    // three components.
    float comp[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < n / 2; ++i) {
        // Component i takes the digits at 1 + 2i and 2 + 2i. In "#FF8000", i = 1 reads "8" and
        // "0", so green is 128 / 255, about 0.502.
        const int hi = HexDigit(html[1 + 2 * i]), lo = HexDigit(html[2 + 2 * i]);
        // Catches texts such as "FF8000ZZ", which hold six digits in a row and have a valid length
        // but end in other characters.
        if (hi < 0 || lo < 0) return Color(0, 0, 0, 0);
        comp[i] = float(hi * 16 + lo) / 255.0f;
    }
    return Color(comp[0], comp[1], comp[2], comp[3]);
}

// ---------------------------------------------------------------------------------------------
// numbers

int32_t I(std::string_view text) {
    int32_t i = 0;
    // The result decides, not i: "12abc" leaves 12 in i, yet must give 0.
    return TryInt(text, i) ? i : 0;
}
// A string_view must not be built from a null pointer, so null is read as an empty text and gives
// 0.
int32_t I(const char* text) { return I(std::string_view(text ? text : "")); }
float F(std::string_view text) {
    float f = 0;
    return TryFloat(text, f) ? f : 0.0f;
}
float F(const char* text) { return F(std::string_view(text ? text : "")); }
int32_t Sign(bool b) { return b ? 1 : -1; }
int32_t I(bool b) { return b ? 1 : 0; }
float F(bool b) { return b ? 1.0f : 0.0f; }
int32_t Sign(int32_t i) { return i < 0 ? -1 : 1; }
// Floats hold whole numbers exactly up to 16777216; beyond that the value may be rounded, so
// 16777217 becomes 16777216.
float F(int32_t i) { return float(i); }
// Negative zero compares equal to 0 and gives 1.
int32_t Sign(float f) { return f >= 0 ? 1 : -1; }
int32_t I(float f) { return Trunc(f); }

// ---------------------------------------------------------------------------------------------
// vectors

Vector2Int V2I(const Vector2& v) { return {Trunc(v.x), Trunc(v.y)}; }
Vector3 V3(const Vector2& v) { return {v.x, v.y, 0}; }
// Truncation is not a floor: (-1.7, 2.9) becomes (-1, 2, 0), which matters when negative positions
// are turned into cells.
Vector3Int V3I(const Vector2& v) { return {Trunc(v.x), Trunc(v.y), 0}; }
// Widening fills the added components with 0, w included; narrowing drops the trailing ones, so
// going down and back up loses them.
Vector4 V4(const Vector2& v) { return {v.x, v.y, 0, 0}; }

Vector2 V2(const Vector2Int& v) { return {float(v.x), float(v.y)}; }
Vector3 V3(const Vector2Int& v) { return {float(v.x), float(v.y), 0}; }
Vector3Int V3I(const Vector2Int& v) { return {v.x, v.y, 0}; }
Vector4 V4(const Vector2Int& v) { return {float(v.x), float(v.y), 0, 0}; }

Vector2 V2(const Vector3& v) { return {v.x, v.y}; }
Vector2Int V2I(const Vector3& v) { return {Trunc(v.x), Trunc(v.y)}; }
Vector3Int V3I(const Vector3& v) { return {Trunc(v.x), Trunc(v.y), Trunc(v.z)}; }
Vector4 V4(const Vector3& v) { return {v.x, v.y, v.z, 0}; }

Vector2 V2(const Vector3Int& v) { return {float(v.x), float(v.y)}; }
Vector2Int V2I(const Vector3Int& v) { return {v.x, v.y}; }
Vector3 V3(const Vector3Int& v) { return {float(v.x), float(v.y), float(v.z)}; }
Vector4 V4(const Vector3Int& v) { return {float(v.x), float(v.y), float(v.z), 0}; }

Vector2 V2(const Vector4& v) { return {v.x, v.y}; }
Vector2Int V2I(const Vector4& v) { return {Trunc(v.x), Trunc(v.y)}; }
Vector3 V3(const Vector4& v) { return {v.x, v.y, v.z}; }
Vector3Int V3I(const Vector4& v) { return {Trunc(v.x), Trunc(v.y), Trunc(v.z)}; }
// Components map by position, x to r through w to a, and are passed on without clamping.
Color Col(const Vector4& v) { return Color(v.x, v.y, v.z, v.w); }

Vector4 V4(const Color& c) { return {c.r, c.g, c.b, c.a}; }

// ---------------------------------------------------------------------------------------------
// sequences

pl::Tf Tf(const Transform* t, Space space) {
    // The type is written pl::Tf because plain Tf names this function inside the namespace. The
    // transform is dereferenced at once, so t must not be null.
    if (space == Space::World) return pl::Tf(t->position(), t->eulerAngles(), t->lossyScale());
    return pl::Tf(t->localPosition(), t->localEulerAngles(), t->localScale());
}

}  // namespace pl::ExtensionTypeCast
