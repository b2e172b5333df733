// Rgx: the library's shared regular-expression patterns and three thin wrappers over
// std::regex (ECMAScript grammar). Patterns come from the game's own code, never from players.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pl::Rgx {

inline constexpr std::string_view Int = "[-+]?[0-9]+";
inline constexpr std::string_view Float = "[-+]?[0-9]*\\.?[0-9]+";
inline constexpr std::string_view EInFloat = "[-+]?[0-9]*\\.?[0-9]+([eE][-+]?[0-9]+)?";
inline constexpr std::string_view HexColor = "#?(([0-9A-Fa-f]{6})|([0-9A-Fa-f]{8}))";

// A match anywhere in the input. A malformed pattern throws std::regex_error.
bool IsMatch(std::string_view input, std::string_view pattern);
// Every match replaced; "$1", "$&" ... in the replacement name the groups.
std::string Replace(std::string_view input, std::string_view pattern, std::string_view replacement);
// The pieces between the matches, empty pieces kept (a match at either end gives an empty first
// or last piece); the text of capturing groups is put in after the piece before it. An input
// without a match gives the input itself.
std::vector<std::string> Split(std::string_view input, std::string_view pattern);

}  // namespace pl::Rgx
