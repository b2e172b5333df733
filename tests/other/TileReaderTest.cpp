/*
 * Checks the steps that turn a picture into level tiles: finding an index, measuring a run,
 * cutting a numbered map out of its border, and deriving tiles from that map. Inputs are drawn as
 * rows of characters with the top row first, while pixels and color lists hold the bottom row
 * first, so the two helpers Picture and Map do the flipping. Each step gets its own hand-drawn
 * input, so a failure points at one step and not at an earlier one.
 */
#include "Scripts/Other/AHelpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace pl;

namespace {
const Color kBorder{1, 0, 0, 1};
const Color kEmpty{1, 1, 1, 1};
const Color kFill{0, 0, 0, 1};

// A picture from rows of characters, the first row on top: 'B' border, '#' filled, '.' empty.
Texture2D Picture(const std::vector<std::string>& rows) {
    Texture2D t;
    // The first row sets the width, so there must be at least one row and no row may be shorter
    // than the first.
    t.width = int(rows[0].size());
    t.height = int(rows.size());
    t.pixels.resize(size_t(t.width * t.height * 4));
    for (int y = 0; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x) {
            const char c = rows[size_t(y)][size_t(x)];
            // Row 0 of the drawing goes to the highest y: with 9 rows it lands at y = 8.
            t.SetPixel(x, t.height - 1 - y, c == 'B' ? kBorder : c == '#' ? kFill : kEmpty);
        }
    return t;
}

// A map from rows of characters ('#' filled), stored bottom row first as the reader stores it.
std::vector<Color> Map(const std::vector<std::string>& rows, Vector2Int& size) {
    // The size is handed back as well, because the color list alone does not tell where a row
    // ends.
    size = {int(rows[0].size()), int(rows.size())};
    std::vector<Color> colors(size_t(size.x * size.y));
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x)
            colors[size_t(A::TexGetIdx(x, y, size.x, size.y))] = rows[size_t(y)][size_t(x)] == '#' ? kFill : kEmpty;
    return colors;
}

// Writes the flags in array order so that one string comparison covers them all: "10110" is the
// body with right-front and right-back.
std::string Flags(const LevelTile& t) {
    std::string s;
    for (bool b : t.actives) s += b ? '1' : '0';
    return s;
}
}  // namespace

TEST(TileReader, IndicesCountFromTheTopInABottomFirstList) {
    // With 4 columns and 3 rows, the top row starts after two stored rows: (3 - 1 - 0) * 4 + 0 =
    // 8.
    EXPECT_EQ(A::TexGetIdx(0, 0, 4, 3), 8) << "top left is in the last row";
    EXPECT_EQ(A::TexGetIdx(3, 2, 4, 3), 3) << "bottom right is in the first row";
    Vector2Int size;
    const std::vector<Color> map = Map({"##.", "#..", "..."}, size);
    // Width is the run along the start cell's row and height the run down its column. The cell at
    // (1, 1) is empty, yet the size is 2 by 2, so this does not prove a filled rectangle.
    EXPECT_EQ(A::TexGetRectSize(0, 0, 3, 3, map), Vector2Int(2, 2));
    EXPECT_EQ(A::TexGetRectSize(1, 1, 3, 3, map), Vector2Int(2, 2)) << "runs stop at the picture's edge";
}

TEST(TileReader, MapsAreNumberedAlongBandsAndCutInsideTheirFrames) {
    // Row 0 is skipped; two maps in the first band, one in the second, one row apart.
    const Texture2D pic = Picture({
        "..........",
        "BBBB.BBBBB",
        "B##B.B.#.B",
        "B#.B.BBBBB",
        "BBBB......",
        "..........",
        "BBB.......",
        "B#B.......",
        "BBB.......",
    });
    struct Case {
        int level;
        Vector2Int size;
        std::vector<std::string> inside;
    };
    // The expected size is the frame less one border cell on each side: the first frame is 4 by 4,
    // so 2 by 2 remains, and the second is 5 by 3, so 3 by 1 remains.
    const std::vector<Case> cases{
        {1, {2, 2}, {"##", "#."}},
        {2, {3, 1}, {".#."}},
        {3, {1, 1}, {"#"}},
    };
    for (const Case& c : cases) {
        // Starts at a size that no case expects, so a call that leaves it untouched fails the
        // check.
        Vector2Int size{-1, -1};
        const std::vector<Color> got = A::TexGetLevelColors(pic, kBorder, c.level, size);
        EXPECT_EQ(size, c.size) << "level " << c.level;
        Vector2Int wantSize;
        const std::vector<Color> want = Map(c.inside, wantSize);
        EXPECT_EQ(got, want) << "level " << c.level;
    }
    Vector2Int size{5, 5};
    EXPECT_TRUE(A::TexGetLevelColors(pic, kBorder, 4, size).empty());
    EXPECT_EQ(size, Vector2Int(0, 0)) << "no fourth map";
    // Numbering starts at 1, so level 0 finds nothing.
    EXPECT_TRUE(A::TexGetLevelColors(pic, kBorder, 0, size).empty());

    // A stray border pixel counts as a map but encloses nothing: no negative size.
    const Texture2D stray = Picture({"...", ".B.", "..."});
    EXPECT_TRUE(A::TexGetLevelColors(stray, kBorder, 1, size).empty());
    EXPECT_EQ(size, Vector2Int(0, 0));
}

TEST(TileReader, CornersInEdgeAndCornerMode) {
    struct Case {
        const char* what;
        std::vector<std::string> map;
        // Counted from the top left with y going down. Front is the lower row of the drawing, so a
        // filled cell at lower right sets right-front.
        Vector2Int cell;
        bool isCorner;
        const char* flags;  // body, left-front, right-front, right-back, left-back; "" for no tile
    };
    const std::vector<Case> cases{
        {"edge: a lone filled cell is only a body", {"...", ".#.", "..."}, {1, 1}, false, "10000"},
        {"corner: a lone filled cell is only a body", {"...", ".#.", "..."}, {1, 1}, true, "10000"},
        {"edge: empty cell with left, lower-left and lower filled", {"...", "#..", "##."}, {1, 1}, false, "01000"},
        {"edge: empty cell missing the diagonal", {"...", "#..", ".#."}, {1, 1}, false, ""},
        {"corner: empty cell with both sides, no diagonal", {"...", "#..", ".#."}, {1, 1}, true, "01000"},
        {"edge: filled cell with a right neighbour", {"...", ".##", "..."}, {1, 1}, false, "10110"},
        {"corner: filled cell with only a diagonal neighbour", {"...", ".#.", "..#"}, {1, 1}, true, "10100"},
        {"edge: filled cell with only a diagonal neighbour", {"...", ".#.", "..#"}, {1, 1}, false, "10000"},
        {"outside the map counts as empty", {"#"}, {0, 0}, false, "10000"},
    };
    for (const Case& c : cases) {
        Vector2Int size;
        const std::vector<Color> map = Map(c.map, size);
        const std::vector<LevelTile> tiles = A::TexGetTiles(map, size, kEmpty, c.isCorner);
        // Stays null when the cell yields no tile, which then compares as the empty string in the
        // table.
        const LevelTile* found = nullptr;
        for (const LevelTile& t : tiles)
            if (t.pos == c.cell) found = &t;
        EXPECT_EQ(found ? Flags(*found) : std::string(), c.flags) << c.what;
    }
}

TEST(TileReader, TilesComeRowByRowFromTheTop) {
    Vector2Int size;
    const std::vector<Color> map = Map({".#", "#."}, size);
    const std::vector<LevelTile> tiles = A::TexGetTiles(map, size, kEmpty, false);
    std::vector<Vector2Int> order;
    for (const LevelTile& t : tiles) order.push_back(t.pos);
    // (0, 0) and (1, 1) are empty with two filled sides but an empty diagonal: no tile.
    EXPECT_EQ(order, (std::vector<Vector2Int>{{1, 0}, {0, 1}}));
}
