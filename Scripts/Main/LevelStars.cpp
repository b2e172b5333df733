/*
 * Rates a finished level against its known minimum, and reads or raises one digit of a stars text
 * passed in by value.
 */
#include "Scripts/Main/LevelStars.h"

#include <algorithm>

namespace pl {

int LevelStars::For(int moves, int minimum) {
    if (minimum <= 0) return 0;
    if (moves <= minimum) return 3;
    if (moves <= minimum + kSpareForTwo) return 2;
    return 1;
}

int LevelStars::Best(const std::string& text, int level) {
    if (level < 1 || size_t(level) > text.size()) return 0;
    const char c = text[size_t(level - 1)];
    return c >= '0' && c <= '0' + kMax ? c - '0' : 0;
}

std::string LevelStars::Raised(std::string text, int level, int stars) {
    stars = std::clamp(stars, 0, kMax);
    if (level < 1 || level > kStoredLevels || stars <= Best(text, level)) return text;
    // Levels in between are filled with '0': 2 stars on level 3 turn "3" into "302".
    if (text.size() < size_t(level)) text.resize(size_t(level), '0');
    text[size_t(level - 1)] = char('0' + stars);
    return text;
}

}  // namespace pl
