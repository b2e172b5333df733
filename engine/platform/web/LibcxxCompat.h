// What the web build's standard library (emscripten 3.1.6's libc++ 13) lacks of C++20, filled
// in so that the game's sources stay plain standard C++: std::bit_cast, and <charconv>'s
// floating-point to_chars / from_chars (libc++ 13 has the integer ones only). The web build
// force-includes this header into every file (web/Web.cmake); nothing includes it by hand, and
// on any other library it adds nothing.
#pragma once

#if defined(__EMSCRIPTEN__) && defined(__cplusplus)
#include <version>  // defines _LIBCPP_VERSION: a forced include comes before any other header
#endif

#if defined(__EMSCRIPTEN__) && defined(__cplusplus) && defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000

#include <bit>
#include <charconv>

#include "engine/platform/web/FloatChars.h"

namespace std {

#if !defined(__cpp_lib_bit_cast)
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From), "bit_cast needs types of one size");
    return __builtin_bit_cast(To, from);
}
#endif

inline to_chars_result to_chars(char* first, char* last, float value) {
    return pl::charconv::ToChars(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return pl::charconv::ToChars(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format fmt) {
    return pl::charconv::ToChars(first, last, value, fmt);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format fmt) {
    return pl::charconv::ToChars(first, last, value, fmt);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format fmt, int precision) {
    return pl::charconv::ToChars(first, last, value, fmt, precision);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format fmt, int precision) {
    return pl::charconv::ToChars(first, last, value, fmt, precision);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format fmt = chars_format::general) {
    return pl::charconv::FromChars(first, last, value, fmt);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format fmt = chars_format::general) {
    return pl::charconv::FromChars(first, last, value, fmt);
}

}  // namespace std

#endif
