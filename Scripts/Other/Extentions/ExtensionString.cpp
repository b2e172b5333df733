/*
 * These helpers take a text as a view and hand back a new string, a list or a yes/no answer,
 * leaving the input untouched. The cutting functions all end in the three-argument SubStr, which
 * holds the one range check. The pattern functions pass straight to Rgx, and the prefix and suffix
 * replacers build on each other. No state is kept, so calls may come in any order.
 */
#include "Scripts/Other/Extentions/ExtensionString.h"

#include <cctype>
#include <stdexcept>

#include "Scripts/Other/Rgx.h"

namespace pl::ExtensionString {

std::string SubStr(std::string_view s, int idx, int n) {
    // The negative tests come first because a negative int cast to size_t turns huge. An idx equal
    // to the size with n 0 passes and gives "".
    if (idx < 0 || n < 0 || static_cast<size_t>(idx) + static_cast<size_t>(n) > s.size())
        throw std::out_of_range("SubStr: " + std::to_string(idx) + ", " + std::to_string(n) + " outside a text of " +
                                std::to_string(s.size()));
    return std::string(s.substr(static_cast<size_t>(idx), static_cast<size_t>(n)));
}

std::string SubStr(std::string_view s, int idx) { return SubStr(s, idx, static_cast<int>(s.size()) - idx); }

std::string SubStrLast(std::string_view s, int idx, int lastIdx) {
    // For "abcdef" with idx 1 and lastIdx 2, n is 6 - 1 - 2 = 3, giving "bcd". Cutting too much
    // makes n negative, which SubStr rejects.
    return SubStr(s, idx, static_cast<int>(s.size()) - idx - lastIdx);
}

std::string RmvWhiteSpace(std::string_view s) { return Rgx::Replace(s, "\\s+", ""); }
std::vector<std::string> RgxSplit(std::string_view s, std::string_view pattern) { return Rgx::Split(s, pattern); }
std::vector<std::string> RgxSplitWord(std::string_view s) { return Rgx::Split(s, "\\W+"); }
bool RgxIsMatch(std::string_view s, std::string_view pattern) { return Rgx::IsMatch(s, pattern); }
std::string RgxReplace(std::string_view s, std::string_view pattern, std::string_view replacement) {
    return Rgx::Replace(s, pattern, replacement);
}

bool IsNullOrEmpty(std::string_view s) { return s.empty(); }
bool IsNullOrEmpty(const char* s) { return !s || !*s; }
bool IsNullOrEmpty(const std::optional<std::string>& s) { return !s || s->empty(); }

bool IsNullOrWhiteSpace(std::string_view s) {
    // An empty text skips the loop and counts as white space. The cast matters because
    // std::isspace is undefined for negative char values.
    for (char c : s)
        if (!std::isspace(static_cast<unsigned char>(c))) return false;
    return true;
}
bool IsNullOrWhiteSpace(const char* s) { return !s || IsNullOrWhiteSpace(std::string_view(s)); }
bool IsNullOrWhiteSpace(const std::optional<std::string>& s) { return !s || IsNullOrWhiteSpace(std::string_view(*s)); }

std::string RplStaWth(std::string_view s, std::string_view oldStr, std::string_view newStr) {
    if (!s.starts_with(oldStr)) return std::string(s);
    return std::string(newStr) + std::string(s.substr(oldStr.size()));
}

std::string RplEndWth(std::string_view s, std::string_view oldStr, std::string_view newStr) {
    if (!s.ends_with(oldStr)) return std::string(s);
    return std::string(s.substr(0, s.size() - oldStr.size())) + std::string(newStr);
}

std::string RplStaEndWth(std::string_view s, std::string_view oldStr, std::string_view newStr) {
    // The second step sees the first one's result: "x" with "x" replaced by "ax" becomes "ax",
    // then "aax".
    return RplEndWth(RplStaWth(s, oldStr, newStr), oldStr, newStr);
}

}  // namespace pl::ExtensionString
