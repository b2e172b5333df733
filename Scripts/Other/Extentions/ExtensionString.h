// ExtensionString: text helpers. C#'s extension methods on a text become free functions that take
// the text first: ExtensionString::RplStaWth(text, "x", "y"). A "missing" text is a null
// `const char*` or an empty std::optional; std::string and std::string_view are never missing.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pl::ExtensionString {

// The part from idx, n characters long or to the end. An idx or n that reaches outside the text
// throws std::out_of_range (as the C# original does; std::string::substr would clip).
std::string SubStr(std::string_view s, int idx, int n);
std::string SubStr(std::string_view s, int idx);
// The part from idx that leaves the last `lastIdx` characters out.
std::string SubStrLast(std::string_view s, int idx, int lastIdx);

// The text equals one of the texts.
template <class Texts>
bool Contains(std::string_view s, const Texts& texts) {
    for (const auto& t : texts)
        if (std::string_view(t) == s) return true;
    return false;
}
inline bool Contains(std::string_view s, std::initializer_list<std::string_view> texts) {
    return Contains<std::initializer_list<std::string_view>>(s, texts);
}

// Every run of white space ("\s+") removed.
std::string RmvWhiteSpace(std::string_view s);
std::vector<std::string> RgxSplit(std::string_view s, std::string_view pattern);
std::vector<std::string> RgxSplitWord(std::string_view s);  // split at "\W+"
bool RgxIsMatch(std::string_view s, std::string_view pattern);
std::string RgxReplace(std::string_view s, std::string_view pattern, std::string_view replacement);

bool IsNullOrEmpty(std::string_view s);
inline bool IsNullOrEmpty(const std::string& s) { return s.empty(); }
bool IsNullOrEmpty(const char* s);
bool IsNullOrEmpty(const std::optional<std::string>& s);
// Missing, empty or only white space.
bool IsNullOrWhiteSpace(std::string_view s);
inline bool IsNullOrWhiteSpace(const std::string& s) { return IsNullOrWhiteSpace(std::string_view(s)); }
bool IsNullOrWhiteSpace(const char* s);
bool IsNullOrWhiteSpace(const std::optional<std::string>& s);

// When the text starts (ends) with oldStr, that start (end) replaced by newStr.
std::string RplStaWth(std::string_view s, std::string_view oldStr, std::string_view newStr);
std::string RplEndWth(std::string_view s, std::string_view oldStr, std::string_view newStr);
// RplStaWth, then RplEndWth.
std::string RplStaEndWth(std::string_view s, std::string_view oldStr, std::string_view newStr);

}  // namespace pl::ExtensionString
