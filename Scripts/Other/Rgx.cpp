/*
 * Compiles the pattern anew on each call and runs it over string_view iterators, so no regex is
 * cached and no state lives between calls.
 */
#include "Scripts/Other/Rgx.h"

#include <regex>

namespace pl::Rgx {

namespace {
std::regex Compile(std::string_view pattern) { return std::regex(pattern.begin(), pattern.end()); }
}  // namespace

bool IsMatch(std::string_view input, std::string_view pattern) {
    return std::regex_search(input.begin(), input.end(), Compile(pattern));
}

std::string Replace(std::string_view input, std::string_view pattern, std::string_view replacement) {
    std::string out;
    std::regex_replace(std::back_inserter(out), input.begin(), input.end(), Compile(pattern),
                       std::string(replacement));
    return out;
}

std::vector<std::string> Split(std::string_view input, std::string_view pattern) {
    using It = std::string_view::const_iterator;
    // Must be a named object: regex_iterator keeps a pointer to it, so it has to outlive the loop.
    const std::regex re = Compile(pattern);
    std::vector<std::string> pieces;
    It pieceStart = input.begin();
    // Each round closes the piece ending at the match and restarts behind it; splitting "a1b" on
    // "([0-9])" gives "a", "1", "b".
    for (std::regex_iterator<It> m(input.begin(), input.end(), re), end; m != end; ++m) {
        pieces.emplace_back(pieceStart, (*m)[0].first);
        for (size_t g = 1; g < m->size(); ++g)
            if ((*m)[g].matched) pieces.emplace_back((*m)[g].first, (*m)[g].second);
        pieceStart = (*m)[0].second;
    }
    pieces.emplace_back(pieceStart, input.end());
    return pieces;
}

}  // namespace pl::Rgx
