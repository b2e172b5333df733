/*
 * Edits texts, measures positions for the list helpers, requests screenshots, lays roads on an
 * integer grid and cuts level maps out of pictures. A road grows in one list passed by reference:
 * RoadCreateDatas lays the straight start, RoadCreateData searches for the middle, testing with
 * RoadIsOverlap and appending through RoadAddDatas, and then the straight end follows. For maps,
 * the pixels and size that TexGetLevelColors returns are what TexGetTiles takes, and both index
 * them through TexGetIdx, bottom row first. No function here keeps state between calls.
 */
#include "Scripts/Other/AHelpers.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <stdexcept>

#include "Scripts/Other/M.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "Scripts/Other/Tools/VectorColorQuaternion/Q.h"

namespace pl::A {

// ---------------------------------------------------------------------------------------------
// text

namespace {
// Every occurrence of key in s replaced by value, left to right, never re-reading a value.
void ReplaceAll(std::string& s, std::string_view key, std::string_view value) {
    // An empty key is found at every position, so the loop below would never end.
    if (key.empty()) throw std::invalid_argument("Format: a key must not be empty");
    for (size_t at = s.find(key); at != std::string::npos; at = s.find(key, at + value.size()))
        s.replace(at, key.size(), value);
}
}  // namespace

std::string Format(std::string_view format, std::span<const std::string> keyDatas) {
    std::string s(format);
    if (keyDatas.size() < 2) return s;
    if (keyDatas.size() == 2) {
        if (keyDatas[0].empty()) throw std::invalid_argument("Format: a key must not be empty");
        if (s.find(keyDatas[0]) == std::string::npos)
            s += keyDatas[1];
        else
            ReplaceAll(s, keyDatas[0], keyDatas[1]);
        return s;
    }
    // Pairs run one after another on the same text, so a later key also matches what an earlier
    // value put in: "a" with a, b, b, c ends as "c". Unlike the single pair above, a missing key
    // appends nothing.
    for (size_t i = 0; i + 1 < keyDatas.size(); i += 2) ReplaceAll(s, keyDatas[i], keyDatas[i + 1]);
    return s;
}

std::string TimeStr(float time) {
    const long long total = M::FloorInt(time);  // saturates; NaN gives 0
    // The magnitude is taken in unsigned arithmetic, where negating even the lowest value cannot
    // overflow. Flooring comes first, so -5.5 counts as 6 seconds below zero.
    const unsigned long long a = total < 0 ? 0ull - static_cast<unsigned long long>(total) : total;
    const unsigned long long days = a / 86400, h = a / 3600 % 24, m = a / 60 % 60, sec = a % 60;
    char clock[16];
    std::snprintf(clock, sizeof clock, "%02llu:%02llu:%02llu", h, m, sec);
    std::string text = (total < 0 ? "-" : "") + (days ? std::to_string(days) + "." : std::string()) + clock;
    // The clock part alone has eight characters, so dropping three never runs past the end.
    return text.substr(3);
}

// ---------------------------------------------------------------------------------------------
// lists

namespace detail {
std::optional<Vector3> RuntimeWorldPos(const Object* o) {
    if (!o) throw std::invalid_argument("distance of a missing object");
    if (auto* t = dynamic_cast<const Transform*>(o)) return t->position();
    if (auto* so = dynamic_cast<const SceneObject*>(o)) return so->transform()->position();
    if (auto* b = dynamic_cast<const Behaviour*>(o)) return b->transform()->position();
    // For the first element of a list this empty result means "no distance" (FirstHasDis); for a
    // later element WorldPos turns it into an exception.
    return std::nullopt;
}
}  // namespace detail

// ---------------------------------------------------------------------------------------------
// scene

std::shared_ptr<Texture2D> SprTex(const std::shared_ptr<Sprite>& sprite) { return sprite ? sprite->texture : nullptr; }

bool Screenshot(const std::string& path, const std::string& name) {
    const std::string file = path + "/" + name + ".png";
    // The frame is read at the end of this frame, so the folder made after the request is there
    // in time; where no window draws, no folder is left behind.
    const bool asked = RequestScreenshot(file, [file](bool written) {
        // The result may come after Screenshot has returned, which is why the lambda holds its own
        // copy of the file name.
        if (written)
            Log::Info("Screenshot: " + file);
        else
            Log::Warning("Screenshot: " + file + " could not be written");
    });
    if (!asked) {
        Log::Warning("Screenshot: no window draws here, so " + file + " is not taken");
        return false;
    }
#if !defined(__EMSCRIPTEN__)  // the page draws no screenshots (RequestScreenshot says no)
    std::error_code ec;
    // The error_code form reports a failure instead of throwing. A folder that cannot be made only
    // logs a warning; the function still returns true, because the capture was asked for.
    std::filesystem::create_directories(path, ec);
    if (ec) Log::Warning("Screenshot: cannot create the folder " + path + ": " + ec.message());
#endif
    return true;
}

std::shared_ptr<Sprite> TexSpr(const std::shared_ptr<Texture2D>& texture) {
    std::shared_ptr<Sprite> s = Sprite::Create(texture);
    s->pivot = {0.5f, 0.5f};
    return s;
}

// ---------------------------------------------------------------------------------------------
// road

namespace {
// Indexed by the numeric value of RoadDir, so the order must match the enumeration: FU = 7 is (0,
// 1, 1), one up and one ahead. Each entry moves in x or z, so two consecutive cells always differ
// horizontally and give RoadCurRot a heading.
constexpr Vector3Int kOffsets[9] = {{-1, -1, 0}, {0, -1, 1}, {1, -1, 0}, {-1, 0, 0}, {0, 0, 1},
                                    {1, 0, 0},   {-1, 1, 0}, {0, 1, 1},  {1, 1, 0}};

bool IsDown(RoadDir d) { return d == RoadDir::LD || d == RoadDir::FD || d == RoadDir::RD; }
bool IsLevel(RoadDir d) { return d == RoadDir::L || d == RoadDir::F || d == RoadDir::R; }
bool IsUp(RoadDir d) { return d == RoadDir::LU || d == RoadDir::FU || d == RoadDir::RU; }

// Whether a piece (p, d) runs into an existing piece (q, f): the same cell, or a cell above or
// below that a ramp needs.
bool Collides(const Vector3Int& p, RoadDir d, const Vector3Int& q, RoadDir f) {
    // A ramp also claims the cell above (going up) or below (going down) its own. With p = (0, 0,
    // 5) going up, any piece at (0, 1, 5) is in the way, while one at (0, 2, 5) is so only if it
    // goes down, since it then claims (0, 1, 5) too.
    const Vector3Int up(0, 1, 0);
    if (q == p) return true;
    if (IsUp(d)) return q == p + up || (q == p + 2 * up && IsDown(f));
    if (IsLevel(d)) return (q == p + up && IsDown(f)) || (q == p - up && IsUp(f));
    if (IsDown(d)) return q == p - up || (q == p - 2 * up && IsUp(f));
    return false;
}
}  // namespace

Quaternion RoadCurRot(const Vector3Int& prvPos, const Vector3Int& curPos) {
    const Vector3 d(curPos - prvPos);
    return Q::LookRot(Vector3(d.x, 0, d.z));
}

Vector3Int RoadCurPos(RoadDir prvDir, const Vector3Int& prvPrvPos, const Vector3Int& prvPos) {
    // Moving from (0, 0, 0) to (1, 0, 0) heads along +x, so L, the offset (-1, 0, 0), turns into
    // (0, 0, 1) and the next cell is (1, 0, 1). The rotation yields floats slightly off whole
    // numbers, hence rounding rather than truncation.
    const Vector3 turned = RoadCurRot(prvPrvPos, prvPos) * Vector3(kOffsets[static_cast<int>(prvDir)]);
    return prvPos + Vector3Int(M::RoundInt(turned.x), M::RoundInt(turned.y), M::RoundInt(turned.z));
}

Vector3Int RoadDatasPos(const std::vector<RoadData>& datas, int i) {
    // The two virtual cells make the first real piece head along +z. An index past the end throws
    // std::out_of_range.
    return i < 0 ? Vector3Int(0, 0, i) : datas.at(static_cast<size_t>(i)).pos;
}

void RoadAddDatas(RoadDir prvDir, const Vector3Int& prvPrvPos, const Vector3Int& prvPos, std::span<const RoadDir> dirs,
                  std::vector<RoadData>& datas, RoadDir& refCurDir, Vector3Int& refPrvPos, Vector3Int& refCurPos) {
    RoadDir before = prvDir;
    Vector3Int a = prvPrvPos, b = prvPos;
    for (RoadDir d : dirs) {
        // A direction places the piece after its own, so each cell comes from the direction
        // before. From the virtual start, {R, F} gives (0, 0, 0) holding R, then (1, 0, 0) holding
        // F and heading along +x.
        const Vector3Int cell = RoadCurPos(before, a, b);
        datas.emplace_back(d, cell, RoadCurRot(b, cell));
        before = d;
        a = b;
        b = cell;
    }
    refCurDir = before;
    refPrvPos = a;
    refCurPos = b;
}

std::vector<RoadData> RoadDirs2Datas(std::span<const RoadDir> dirs) {
    std::vector<RoadData> datas;
    RoadDir d;
    Vector3Int a, b;
    RoadAddDatas(RoadDir::F, {0, 0, -2}, {0, 0, -1}, dirs, datas, d, a, b);
    return datas;
}

bool RoadIsOverlap(RoadDir prvDir, const Vector3Int& prvPrvPos, const Vector3Int& prvPos, std::span<const RoadDir> dirs,
                   const std::vector<RoadData>& datas) {
    // The trial pieces go into a scratch list, so datas stays untouched; they are compared with
    // datas but not with each other.
    std::vector<RoadData> laid;
    RoadDir d;
    Vector3Int a, b;
    RoadAddDatas(prvDir, prvPrvPos, prvPos, dirs, laid, d, a, b);
    for (const RoadData& piece : laid)
        for (const RoadData& other : datas)
            if (Collides(piece.pos, piece.dir, other.pos, other.dir)) return true;
    return false;
}

void RoadCreateData(RoadDir prvDir, RoadDir curDir, const Vector3Int& prvPrvPos, const Vector3Int& prvPos, int iLen,
                    int len, std::vector<RoadData>& datas, bool& isDone) {
    // Once a road is found, the remaining directions in every caller's loop return here at once,
    // and nothing more is laid.
    if (isDone) return;
    if (iLen >= len) {
        isDone = true;
        return;
    }
    // The two straight pieces are only tested, not laid. After the last middle piece they are the
    // very cells where RoadCreateDatas puts the first two end pieces.
    const RoadDir ahead[3] = {curDir, RoadDir::F, RoadDir::F};
    if (RoadIsOverlap(prvDir, prvPrvPos, prvPos, ahead, datas)) return;
    RoadDir dir;
    Vector3Int before, cell;
    RoadAddDatas(prvDir, prvPrvPos, prvPos, std::span<const RoadDir>(&curDir, 1), datas, dir, before, cell);
    std::vector<RoadDir> next = EnumArr<RoadDir>();
    Shuffle(next);
    for (RoadDir d : next) RoadCreateData(curDir, d, before, cell, iLen + 1, len, datas, isDone);
    // A call that fails leaves datas as it found it, so the caller can try its next direction from
    // the same road.
    if (!isDone) datas.pop_back();
}

std::vector<RoadData> RoadCreateDatas(int n, int staF, int endF) {
    std::vector<RoadData> datas;
    RoadDir dir;
    Vector3Int before, cell;
    const std::vector<RoadDir> start(static_cast<size_t>(std::max(staF, 0)), RoadDir::F);
    RoadAddDatas(RoadDir::F, RoadDatasPos(datas, -2), RoadDatasPos(datas, -1), start, datas, dir, before, cell);
    const int count = static_cast<int>(datas.size());
    bool isDone = false;
    // With n = 10, staF = 2 and endF = 3 the middle has 5 pieces, the first of them always F. A
    // length of zero or less lays nothing and counts as done.
    RoadCreateData(RoadDir::F, RoadDir::F, RoadDatasPos(datas, count - 2), RoadDatasPos(datas, count - 1), 0,
                   n - staF - endF, datas, isDone);
    const int laid = static_cast<int>(datas.size());
    // The first end piece is placed by the direction of the last piece laid, so a road whose
    // middle ends in RU goes up to the right before it runs straight.
    const RoadDir lastDir = laid > 0 ? datas.back().dir : RoadDir::F;
    const std::vector<RoadDir> end(static_cast<size_t>(std::max(endF, 0)), RoadDir::F);
    RoadAddDatas(lastDir, RoadDatasPos(datas, laid - 2), RoadDatasPos(datas, laid - 1), end, datas, dir, before, cell);
    return datas;
}

// ---------------------------------------------------------------------------------------------
// tiles

namespace {
// Colours count as equal when their squared distance is below 1E-10.
bool SameColor(const Color& a, const Color& b) {
    const Color d = a - b;
    // One step of an 8-bit channel, 1/255, squares to about 1.5e-5, so only float noise passes as
    // equal.
    return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a < 1e-10f;
}
}  // namespace

Vector2Int TexGetRectSize(int x, int y, int w, int h, std::span<const Color> colors) {
    // Only the row and the column through (x, y) are measured, not the area between them. The
    // pixel must lie inside the picture; it counts itself, so both results are at least 1.
    const Color c = colors[static_cast<size_t>(TexGetIdx(x, y, w, h))];
    int right = 0, down = 0;
    while (x + right < w && colors[static_cast<size_t>(TexGetIdx(x + right, y, w, h))] == c) ++right;
    while (y + down < h && colors[static_cast<size_t>(TexGetIdx(x, y + down, w, h))] == c) ++down;
    return {right, down};
}

std::vector<Color> TexGetLevelColors(const Texture2D& texture, const Color& borderCol, int level, Vector2Int& size) {
    const int w = texture.width, h = texture.height;
    std::vector<Color> pixels(static_cast<size_t>(w) * static_cast<size_t>(std::max(h, 0)));
    for (int yb = 0; yb < h; ++yb)
        for (int x = 0; x < w; ++x) pixels[static_cast<size_t>(x + yb * w)] = texture.GetPixel(x, yb);
    auto at = [&](int x, int y) -> const Color& { return pixels[static_cast<size_t>(TexGetIdx(x, y, w, h))]; };

    int found = 0;
    // Rows count from the top and row 0 is not scanned, so a frame has to begin at row 1 or lower.
    for (int y = 1; y < h;) {
        int nextY = y + 1;
        bool rowHasFrame = false;
        for (int x = 0; x < w;) {
            if (!SameColor(at(x, y), borderCol)) {
                ++x;
                continue;
            }
            // Scanning rightwards and downwards meets a frame at its top-left corner, so the two
            // runs are its width and height. Frames side by side need a gap, or their top edges
            // read as one run.
            const Vector2Int frame = TexGetRectSize(x, y, w, h, pixels);
            if (++found == level) {
                // A frame needs two pixels of border each way; a thinner one encloses nothing.
                size = {std::max(frame.x - 2, 0), std::max(frame.y - 2, 0)};
                std::vector<Color> inner(static_cast<size_t>(size.x) * static_cast<size_t>(size.y));
                for (int iy = 0; iy < size.y; ++iy)
                    for (int ix = 0; ix < size.x; ++ix)
                        inner[static_cast<size_t>(TexGetIdx(ix, iy, size.x, size.y))] = at(x + 1 + ix, y + 1 + iy);
                return inner;
            }
            if (!rowHasFrame) {
                rowHasFrame = true;
                // The first frame in a row sets the height of the whole band: 6 high at y = 1
                // continues at y = 8. Maps in one band must therefore share their top row, as one
                // starting lower would be skipped.
                nextY = y + frame.y + 1;
            }
            x += frame.x;
        }
        y = nextY;
    }
    size = {0, 0};
    return {};
}

std::vector<LevelTile> TexGetTiles(std::span<const Color> colors, const Vector2Int& size, const Color& emptyCol,
                                   bool isCorner) {
    auto filled = [&](int x, int y) {
        // Cells beyond the map count as empty, so tiles on its rim get no corners from outside.
        if (x < 0 || y < 0 || x >= size.x || y >= size.y) return false;
        return !SameColor(colors[static_cast<size_t>(TexGetIdx(x, y, size.x, size.y))], emptyCol);
    };
    // Per corner: first side neighbour, diagonal neighbour, second side neighbour (y downwards).
    static constexpr int kCorner[4][3][2] = {
        {{-1, 0}, {-1, 1}, {0, 1}},   // left-front
        {{0, 1}, {1, 1}, {1, 0}},     // right-front
        {{1, 0}, {1, -1}, {0, -1}},   // right-back
        {{0, -1}, {-1, -1}, {-1, 0}}  // left-back
    };
    std::vector<LevelTile> tiles;
    for (int y = 0; y < size.y; ++y) {
        for (int x = 0; x < size.x; ++x) {
            std::array<bool, 5> on{};
            on[0] = filled(x, y);
            for (int c = 0; c < 4; ++c) {
                const bool side1 = filled(x + kCorner[c][0][0], y + kCorner[c][0][1]);
                const bool diag = filled(x + kCorner[c][1][0], y + kCorner[c][1][1]);
                const bool side2 = filled(x + kCorner[c][2][0], y + kCorner[c][2][1]);
                // Corner mode joins cells that touch only diagonally, edge mode keeps them apart.
                // With (0, 0) and (1, 1) filled, corner mode switches on the right-front corner of
                // (0, 0) and the left-front corner of the empty cell (1, 0); edge mode switches on
                // neither.
                if (isCorner)
                    on[static_cast<size_t>(c + 1)] = on[0] ? (side1 || diag || side2) : (side1 && side2);
                else
                    on[static_cast<size_t>(c + 1)] = on[0] ? (side1 || side2) : (side1 && diag && side2);
            }
            // An empty cell still yields a tile when one of its corners is on; a cell with no part
            // on is left out, so the list index does not give the cell.
            if (std::find(on.begin(), on.end(), true) != on.end()) tiles.emplace_back(Vector2Int(x, y), on);
        }
    }
    return tiles;
}

}  // namespace pl::A
