// Typed readers of the data store and the conversions between value types that the store and
// the rest of the game use.
//
// [SECTION] readers        B, I, F, Str, V2, V2I, V3, V3I, V4, Col of a Data key
// [SECTION] text forms     Str of vectors and colours, and their parsers
// [SECTION] hexadecimal    HexStr, HexCol
// [SECTION] numbers        I, F and Sign of texts, bools, integers and floats
// [SECTION] vectors        conversions between the vector kinds and colours
// [SECTION] sequences      Str of arrays and lists, Lis, Arr; Tf of a transform
//
// Text forms:
//   float vectors   "(" x ", " y ")" ...: each float in general form with at most seven
//                   significant digits, trailing zeros dropped, exponent form from 1E+07 and
//                   below 1E-04 (1E-05). The decimal separator is always "." so that a form
//                   reads back on every device (the components are separated by ",").
//   integer vectors "(" x ", " y ")" ...: plain decimal.
//   colour          "RGBA(" r ", " g ", " b ", " a ")" with exactly three decimals each.
// Truncation (float -> integer) is toward zero; NaN gives 0 and values beyond the integer
// range saturate, so no input is undefined.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "Scripts/Other/Extentions/ExtensionData.h"
#include "Scripts/Other/Tools/VectorColorQuaternion/Tf.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"

namespace pl::ExtensionTypeCast {

// ---------------------------------------------------------------------------------------------
// [SECTION] readers: ExtensionData::Get of the key with the type fixed.
bool B(Data key);
int32_t I(Data key);
float F(Data key);
std::string Str(Data key);
Vector2 V2(Data key);
Vector2Int V2I(Data key);
Vector3 V3(Data key);
Vector3Int V3I(Data key);
Vector4 V4(Data key);
Color Col(Data key);

// ---------------------------------------------------------------------------------------------
// [SECTION] text forms
std::string Str(float f);  // the float form used inside the vector forms
std::string Str(const Vector2& v);
std::string Str(const Vector2Int& v);
std::string Str(const Vector3& v);
std::string Str(const Vector3Int& v);
std::string Str(const Vector4& v);
std::string Str(const Color& c);  // three decimals per component

// Parsers of the forms above. "(" and ")" around the text are dropped when both are there,
// the rest is split at every ","; the first parts (as many as the vector has components) are
// read as numbers, spaces around them ignored. A missing part gives 0, extra parts are
// ignored; a part that is not a number (an empty one too) raises ParseError.
Vector2 V2(std::string_view text);
Vector2Int V2I(std::string_view text);
Vector3 V3(std::string_view text);
Vector3Int V3I(std::string_view text);
Vector4 V4(std::string_view text);
// The same with "RGBA(" ... ")" around r, g, b, a; a text without them is split as it stands.
Color Col(std::string_view text);

// ---------------------------------------------------------------------------------------------
// [SECTION] hexadecimal
// Components scaled by 255, rounded (ties to even), clamped to 0..255, two upper-case digits
// each in the order r, g, b (then a when isA); "#" first when isSharp. Red: "#FF0000FF".
std::string HexStr(const Color& c, bool isA = true, bool isSharp = true);
// A colour from "#RRGGBB" or "#RRGGBBAA" ("#" optional); (0, 0, 0, 0) for anything else.
Color HexCol(std::string_view text);

// ---------------------------------------------------------------------------------------------
// [SECTION] numbers
int32_t I(std::string_view text);  // the integer the text holds, or 0
int32_t I(const char* text);
float F(std::string_view text);    // the float the text holds, or 0
float F(const char* text);
int32_t Sign(bool b);   // 1 or -1
int32_t I(bool b);      // 1 or 0
float F(bool b);        // 1 or 0
int32_t Sign(int32_t i);  // -1 when negative, else 1
float F(int32_t i);
int32_t Sign(float f);  // 1 when 0 or more, else -1 (NaN gives -1)
int32_t I(float f);     // truncated

// Strict number parses for other readers (the command line): the whole text, spaces around it
// aside, must be the number; ParseError otherwise.
float ParseFloat(std::string_view text);
int32_t ParseInt(std::string_view text);

// ---------------------------------------------------------------------------------------------
// [SECTION] vectors
Vector2Int V2I(const Vector2& v);
Vector3 V3(const Vector2& v);
Vector3Int V3I(const Vector2& v);
Vector4 V4(const Vector2& v);

Vector2 V2(const Vector2Int& v);
Vector3 V3(const Vector2Int& v);
Vector3Int V3I(const Vector2Int& v);
Vector4 V4(const Vector2Int& v);

Vector2 V2(const Vector3& v);
Vector2Int V2I(const Vector3& v);
Vector3Int V3I(const Vector3& v);
Vector4 V4(const Vector3& v);

Vector2 V2(const Vector3Int& v);
Vector2Int V2I(const Vector3Int& v);
Vector3 V3(const Vector3Int& v);
Vector4 V4(const Vector3Int& v);

Vector2 V2(const Vector4& v);
Vector2Int V2I(const Vector4& v);
Vector3 V3(const Vector4& v);
Vector3Int V3I(const Vector4& v);
Color Col(const Vector4& v);

Vector4 V4(const Color& c);

// ---------------------------------------------------------------------------------------------
// [SECTION] sequences

namespace detail {
// The default text of one element: texts as they are, "True"/"False", integers in decimal,
// floats, vectors and colours in the forms above.
inline std::string Text(const std::string& s) { return s; }
inline std::string Text(std::string_view s) { return std::string(s); }
inline std::string Text(const char* s) { return s ? s : ""; }
inline std::string Text(bool b) { return b ? "True" : "False"; }
template <class T>
    requires std::is_integral_v<T> && (!std::is_same_v<T, bool>)
std::string Text(T v) { return std::to_string(v); }
inline std::string Text(float f) { return Str(f); }
inline std::string Text(double d) { return Str(float(d)); }
template <class T>
    requires(!std::is_arithmetic_v<T>) && requires(const T& t) { ExtensionTypeCast::Str(t); }
std::string Text(const T& v) { return ExtensionTypeCast::Str(v); }

template <class T>
std::string Join(std::span<const T> a, std::string_view separator) {
    std::string out;
    for (size_t i = 0; i < a.size(); ++i) {
        if (i) out += separator;
        out += Text(a[i]);
    }
    return out;
}
}  // namespace detail

// The elements' default texts joined by the separator; an empty sequence gives "".
template <class T, size_t N>
std::string Str(const std::array<T, N>& a, std::string_view separator = ", ") {
    return detail::Join(std::span<const T>(a), separator);
}
template <class T>
std::string Str(const std::vector<T>& a, std::string_view separator = ", ") {
    return detail::Join(std::span<const T>(a), separator);
}

// A new list with the array's elements, and a new array with the list's (C++ keeps both in a
// vector; these copy).
template <class T, size_t N>
std::vector<T> Lis(const std::array<T, N>& a) { return std::vector<T>(a.begin(), a.end()); }
template <class T>
std::vector<T> Lis(std::span<const T> a) { return std::vector<T>(a.begin(), a.end()); }
template <class T>
std::vector<T> Arr(const std::vector<T>& a) { return a; }

// A snapshot of the transform: local position, Euler angles and scale (Space::Self), or the
// world position, Euler angles and lossy scale (Space::World).
pl::Tf Tf(const Transform* transform, Space space = Space::Self);

}  // namespace pl::ExtensionTypeCast
