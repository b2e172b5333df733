// Floating-point text conversion with the exact rules of C++17 <charconv>, for a standard
// library that lacks it: the web build's libc++ 13 has the integer overloads only. LibcxxCompat.h
// puts these behind std::to_chars / std::from_chars there; everywhere else they are plain
// functions, tested against the native library's own.
//
// ToChars without a precision writes the shortest text that reads back as the same value (the
// nearest such when several have that length); with a precision it writes what printf would
// ("%.*f", "%.*e", "%.*g", "%.*a" without "0x"). FromChars reads what from_chars reads: no
// leading space or "+", "inf", "infinity" and "nan[(chars)]" in any case, no "0x" in hex form.
// Both use the "C" locale's "." whatever the process locale is.
#pragma once

#include <charconv>
#include <system_error>

namespace pl::charconv {

std::to_chars_result ToChars(char* first, char* last, float value);
std::to_chars_result ToChars(char* first, char* last, double value);
std::to_chars_result ToChars(char* first, char* last, float value, std::chars_format fmt);
std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format fmt);
std::to_chars_result ToChars(char* first, char* last, float value, std::chars_format fmt, int precision);
std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format fmt, int precision);

std::from_chars_result FromChars(const char* first, const char* last, float& value,
                                 std::chars_format fmt = std::chars_format::general);
std::from_chars_result FromChars(const char* first, const char* last, double& value,
                                 std::chars_format fmt = std::chars_format::general);

}  // namespace pl::charconv
