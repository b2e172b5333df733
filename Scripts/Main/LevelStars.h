// Stars for a completed level: 3 in the planner's fewest moves, 2 within two moves more, 1
// otherwise. The best stars per level are kept in the store under Data::Stars as one digit a
// level, level 1 first ("320" : 3 stars on level 1, 2 on level 2, none yet on level 3). A store
// from before the stars has no entry and reads as none won; a character that is not a digit
// from 0 to 3 reads as 0, so a damaged entry costs only its own levels. Only the authored
// levels keep a best: from level 26 on every play draws a new board.
#pragma once

#include <string>

namespace pl {

struct LevelStars {
    static constexpr int kMax = 3;
    static constexpr int kSpareForTwo = 2;  // moves over the minimum that still earn 2 stars
    static constexpr int kStoredLevels = 25;

    // The stars for completing a level in `moves` when `minimum` is the fewest; 0 when the
    // minimum is not known (0 or less).
    static int For(int moves, int minimum);

    // The best stars of `level` in a stars text.
    static int Best(const std::string& text, int level);
    // The text with `level`'s best raised to `stars` (never lowered; unchanged past the
    // authored levels).
    static std::string Raised(std::string text, int level, int stars);
};

// How the level just completed went, for the level-completed panel.
struct LevelResult {
    int level = 0;
    int moves = 0;      // orders given
    int minimum = 0;    // the planner's fewest, 0 when not known
    int stars = 0;      // won this time
    int bestStars = 0;  // the level's best, this time included
    bool newBest = false;
};

}  // namespace pl
