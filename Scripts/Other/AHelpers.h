// The general helpers of A (the game's accessors live in Scripts/Main/A.h; both add to
// namespace pl::A): key replacement and clock texts, list appending and shuffling, enumeration
// listings, nearest search and sorting by distance, scene queries by type, named fields, sprite
// and texture conversions, screenshots, and two generators: a random three-dimensional road of
// grid pieces and a reader that cuts level maps out of a picture and turns them into tiles.
//
// [SECTION] text        Format, TimeStr
// [SECTION] lists       Add2List, Shuffle, Swap, EnumArr, EnumStrArr, GetNearIdx, GetPosNearIdx, DisSort
// [SECTION] scene       FOsOT, FOsOTA, Field, LoadAsset, SprTex, TexSpr, Screenshot, SprBorder, Start
// [SECTION] road        RoadDir, RoadData, RoadCurPos … RoadDatasPos
// [SECTION] tiles       LevelTile, TexGetIdx, TexGetRectSize, TexGetLevelColors, TexGetTiles
//
// Enumerations list their members through EnumMembers<T>::values (Rnd.h) and name them with the
// ToString(T) that sits beside each enumeration.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "Scripts/Other/Extentions/ExtensionList.h"
#include "Scripts/Other/Extentions/ExtensionTypeCast.h"
#include "Scripts/Other/Field.h"
#include "Scripts/Other/Rnd.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Sort.h"
#include "engine/core/Texture.h"
#include "engine/core/World.h"

namespace pl {

// ---------------------------------------------------------------------------------------------
// [SECTION] road: data

// Where the next road piece lies, relative to the current piece's heading (x right, y up,
// z forward in the piece's own frame).
enum class RoadDir : int32_t { LD = 0, FD = 1, RD = 2, L = 3, F = 4, R = 5, LU = 6, FU = 7, RU = 8 };

constexpr const char* ToString(RoadDir d) {
    constexpr const char* names[] = {"LD", "FD", "RD", "L", "F", "R", "LU", "FU", "RU"};
    const auto i = static_cast<int32_t>(d);
    return i >= 0 && i < 9 ? names[i] : "";
}

template <>
struct EnumMembers<RoadDir> {
    static constexpr std::array values{RoadDir::LD, RoadDir::FD, RoadDir::RD, RoadDir::L, RoadDir::F,
                                       RoadDir::R,  RoadDir::LU, RoadDir::FU, RoadDir::RU};
};

// One road piece: where the piece after it lies, its grid cell and its heading.
struct RoadData {
    RoadDir dir;
    Vector3Int pos;
    Quaternion rot;
    RoadData(RoadDir dir_, const Vector3Int& pos_, const Quaternion& rot_) : dir(dir_), pos(pos_), rot(rot_) {}
};

// ---------------------------------------------------------------------------------------------
// [SECTION] tiles: data

// One tile of a level map: its cell (x from the left, y from the top) and which of its parts are
// there: body, left-front, right-front, right-back and left-back corner.
struct LevelTile {
    Vector2Int pos;
    std::array<bool, 5> actives{};
    LevelTile(const Vector2Int& pos_, bool isBody, bool isLF, bool isRF, bool isRB, bool isLB)
        : pos(pos_), actives{isBody, isLF, isRF, isRB, isLB} {}
    LevelTile(const Vector2Int& pos_, const std::array<bool, 5>& actives_) : pos(pos_), actives(actives_) {}
};

namespace A {

// ---------------------------------------------------------------------------------------------
// [SECTION] text

// keyDatas holds key, value, key, value … Exactly two: every occurrence of the key is replaced
// by the value, or, when the text lacks the key, the value is appended. Fewer than two: the
// text as it is. More: each pair in order replaces its key where it occurs (an odd last
// element is ignored). An empty key throws std::invalid_argument.
std::string Format(std::string_view format, std::span<const std::string> keyDatas);
inline std::string Format(std::string_view format, const std::vector<std::string>& keyDatas) {
    return Format(format, std::span<const std::string>(keyDatas));
}
// The same with keys and values of any kind, turned into their default texts.
namespace detail {
template <class T>
concept HasText = requires(const T& a) { ExtensionTypeCast::detail::Text(a); };
}
template <class... Args>
    requires(sizeof...(Args) > 0) && (detail::HasText<Args> && ...)
std::string Format(std::string_view format, const Args&... keyDatas) {
    const std::vector<std::string> texts{ExtensionTypeCast::detail::Text(keyDatas)...};
    return Format(format, std::span<const std::string>(texts));
}

// The duration ⌊time⌋ seconds as "hh:mm:ss" ("d." in front from a day, "-" when negative) with
// its first three characters dropped: 75.9 gives "01:15", 3725 gives "02:05".
std::string TimeStr(float time);

// ---------------------------------------------------------------------------------------------
// [SECTION] lists

// Appends b's elements to a, in order, and returns a.
template <class T, ExtensionList::Sequence B>
std::vector<T>& Add2List(std::vector<T>& a, const B& b) { return ExtensionList::Add(a, b); }

// For each position i from the first to the last, swaps element i with the one at Rnd::Idx(count).
template <class T>
void Shuffle(std::vector<T>& list) {
    const int n = static_cast<int>(list.size());
    for (int i = 0; i < n; ++i) std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(Rnd::Idx(n))]);
}

template <class T>
void Swap(T& a, T& b) {
    using std::swap;
    swap(a, b);
}

// The members of T in ascending order of value (members sharing a value in declaration order).
template <class T>
std::vector<T> EnumArr() {
    std::vector<T> out(EnumMembers<T>::values.begin(), EnumMembers<T>::values.end());
    pl::StableSort(out, [](T a, T b) {
        return static_cast<std::underlying_type_t<T>>(a) < static_cast<std::underlying_type_t<T>>(b);
    });
    return out;
}
// Their names, in the same order.
template <class T>
std::vector<std::string> EnumStrArr() {
    std::vector<std::string> out;
    for (T v : EnumArr<T>()) out.emplace_back(ToString(v));
    return out;
}

namespace detail {
// The distance functions: numbers, vectors, and the world positions of transforms, scene
// objects and behaviours. A missing object throws std::invalid_argument.
template <class T>
    requires std::is_integral_v<T> && (!std::is_same_v<T, bool>)
float Dis(T a, T b) { return static_cast<float>(std::llabs(static_cast<long long>(a) - static_cast<long long>(b))); }
inline float Dis(float a, float b) { return std::fabs(a - b); }
inline float Dis(double a, double b) { return static_cast<float>(std::fabs(a - b)); }
template <int N, class S, glm::qualifier Q>
float Dis(const glm::vec<N, S, Q>& a, const glm::vec<N, S, Q>& b) {
    return glm::distance(glm::vec<N, float, Q>(a), glm::vec<N, float, Q>(b));
}

// The world position of an engine object by its runtime kind: a transform's own, a scene
// object's or a behaviour's transform's; none for other kinds (a collider, a plain object). So a
// list typed as components that holds transforms measures as a list of transforms would. A
// missing object throws std::invalid_argument.
std::optional<Vector3> RuntimeWorldPos(const Object* o);

inline const Object* AsObject(const Object* o) { return o; }
template <class T>
const Object* AsObject(const Ref<T>& r) { return r.Get(); }

template <class T>
concept Placed = requires(const T& t) { AsObject(t); };
// The position of an element whose kind measured the first element.
template <Placed T>
Vector3 WorldPos(const T& t) {
    if (auto p = RuntimeWorldPos(AsObject(t))) return *p;
    throw std::invalid_argument("distance of an object without a world position");
}
// Whether the first element's runtime kind has a distance (the list's distance function is
// chosen by it); values always have one.
template <class T>
bool FirstHasDis(std::span<const T> list) {
    if constexpr (Placed<T>)
        return !list.empty() && RuntimeWorldPos(AsObject(list.front())).has_value();
    else
        return !list.empty();
}
template <Placed T>
float Dis(const T& a, const T& b) { return glm::distance(WorldPos(a), WorldPos(b)); }

inline float PosDis(const Vector3& a, const Vector3& p) { return glm::distance(a, p); }
template <Placed T>
float PosDis(const T& a, const Vector3& p) { return glm::distance(WorldPos(a), p); }

template <class T>
concept HasDis = requires(const T& a) { Dis(a, a); };
template <class T>
concept HasPosDis = requires(const T& a, const Vector3& p) { PosDis(a, p); };

// Index of the element with the strictly smallest distance, ties to the earlier; -1 for none.
template <class T, class D>
int NearIdx(std::span<const T> list, D&& dis) {
    int idx = -1;
    float best = std::numeric_limits<float>::max();
    for (size_t i = 0; i < list.size(); ++i) {
        const float d = dis(list[i]);
        if (d < best) {
            best = d;
            idx = static_cast<int>(i);
        }
    }
    return idx;
}
}  // namespace detail

// The index of the element nearest to t; -1 for an empty list or a type without a distance. The
// distance is chosen by the first element's runtime kind (engine objects: transform, scene
// object, behaviour; none for other components).
template <class T>
int GetNearIdx(const std::vector<T>& list, const T& t) {
    if constexpr (detail::HasDis<T>) {
        if (!detail::FirstHasDis(std::span<const T>(list))) return -1;
        return detail::NearIdx(std::span<const T>(list), [&](const T& e) { return detail::Dis(e, t); });
    } else
        return -1;
}
// The index of the element nearest to the point pos; -1 as above.
template <class T>
int GetPosNearIdx(const std::vector<T>& list, const Vector3& pos) {
    if constexpr (detail::HasPosDis<T>) {
        if (!detail::FirstHasDis(std::span<const T>(list))) return -1;
        return detail::NearIdx(std::span<const T>(list), [&](const T& e) { return detail::PosDis(e, pos); });
    } else
        return -1;
}
// A new list of the elements by ascending distance to t (equal distances keep their order);
// no list for an empty one or a type without a distance.
template <class T>
std::optional<std::vector<T>> DisSort(const std::vector<T>& list, const T& t) {
    if constexpr (detail::HasDis<T>) {
        if (!detail::FirstHasDis(std::span<const T>(list))) return std::nullopt;
        std::vector<std::pair<float, size_t>> order;
        for (size_t i = 0; i < list.size(); ++i) order.emplace_back(detail::Dis(list[i], t), i);
        pl::StableSort(order, [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<T> out;
        for (const auto& [d, i] : order) out.push_back(list[i]);
        return out;
    } else {
        return std::nullopt;
    }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] scene

namespace detail {
template <class T>
void CollectOfType(bool includeInactive, std::vector<T*>& out) {
    for (SceneObject* o : World::Get().objects()) {
        if (o->destroyQueued() || (!includeInactive && !o->activeInHierarchy())) continue;
        if constexpr (std::is_same_v<T, SceneObject>) {
            out.push_back(o);
        } else {
            for (const auto& c : o->components())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
    }
}
}  // namespace detail

// Every component (or scene object) of type T on an active object, objects in creation order.
template <class T>
std::vector<T*> FOsOT() {
    std::vector<T*> out;
    detail::CollectOfType(false, out);
    return out;
}
// The same, inactive objects included.
template <class T>
std::vector<T*> FOsOTA() {
    std::vector<T*> out;
    detail::CollectOfType(true, out);
    return out;
}

// The registered field `name` of a's runtime type, static or not (Field.h); null when none.
template <class O>
const FieldInfo* Field(const O* a, std::string_view name) { return Fields::Of(a, name); }

// Assets are loaded by path only inside the editor; the game gets an empty value.
template <class T>
T LoadAsset(std::string_view) { return T{}; }

std::shared_ptr<Texture2D> SprTex(const std::shared_ptr<Sprite>& sprite);
// A sprite over the whole texture (0, 0, width, height) with its pivot at the centre.
std::shared_ptr<Sprite> TexSpr(const std::shared_ptr<Texture2D>& texture);

// Creates the folder `path` when it is missing and asks the window for the next frame it shows,
// at scale 1, as path + "/" + name + ".png"; the log says when it is written. Where no window
// draws (headless runs, the web page, which has no folder to write to) a warning says so and
// nothing is written. Returns whether the capture was asked for.
bool Screenshot(const std::string& path, const std::string& name);

// (l, b, r, t): a sprite border in the engine's order left, bottom, right, top.
inline Vector4 SprBorder(float l, float r, float t, float b) { return {l, b, r, t}; }

// The offset of the first of n items spaced 1 apart and centred on 0: (1 − n) × 0.5.
inline float Start(float n) { return (1 - n) * 0.5f; }

// ---------------------------------------------------------------------------------------------
// [SECTION] road

// The cell of the piece after prvPos: prvPos plus the offset of prvDir turned by the heading from
// prvPrvPos to prvPos (horizontal only), rounded to the nearest integers.
Vector3Int RoadCurPos(RoadDir prvDir, const Vector3Int& prvPrvPos, const Vector3Int& prvPos);
// The heading of a piece at curPos reached from prvPos (horizontal only).
Quaternion RoadCurRot(const Vector3Int& prvPos, const Vector3Int& curPos);
// A road laid out from the directions, after the virtual cells (0, 0, −2), (0, 0, −1) and F.
std::vector<RoadData> RoadDirs2Datas(std::span<const RoadDir> dirs);
// A random road of n pieces whose first staF and last endF pieces are straight. The middle is a
// depth-first search with backtracking (the nine directions shuffled at every piece) in which
// a piece and the two straight pieces after it must be free; when no road of the length is
// found only the straight start remains, and the end pieces follow it.
std::vector<RoadData> RoadCreateDatas(int n, int staF, int endF);
// The recursive step of RoadCreateDatas.
void RoadCreateData(RoadDir prvDir, RoadDir curDir, const Vector3Int& prvPrvPos, const Vector3Int& prvPos, int iLen,
                    int len, std::vector<RoadData>& datas, bool& isDone);
// Whether pieces laid by dirs after prvPos would run into datas (same cell, or stacked where a
// ramp needs the room above or below).
bool RoadIsOverlap(RoadDir prvDir, const Vector3Int& prvPrvPos, const Vector3Int& prvPos, std::span<const RoadDir> dirs,
                   const std::vector<RoadData>& datas);
// Appends one piece per direction after the two cells, each placed by the direction before it;
// leaves the last piece's direction, the cell before it and its cell in the references.
void RoadAddDatas(RoadDir prvDir, const Vector3Int& prvPrvPos, const Vector3Int& prvPos, std::span<const RoadDir> dirs,
                  std::vector<RoadData>& datas, RoadDir& refCurDir, Vector3Int& refPrvPos, Vector3Int& refCurPos);
// The cell of piece i, or (0, 0, i) for a negative i (the virtual cells before the first piece).
Vector3Int RoadDatasPos(const std::vector<RoadData>& datas, int i);

// ---------------------------------------------------------------------------------------------
// [SECTION] tiles

// The index of pixel (x, y), y from the top, in a w × h list stored bottom row first.
constexpr int TexGetIdx(int x, int y, int w, int h) { return x + (h - 1 - y) * w; }
// How many pixels from (x, y) rightwards, and downwards, have exactly its colour (itself included).
Vector2Int TexGetRectSize(int x, int y, int w, int h, std::span<const Color> colors);
// The pixels (bottom row first) inside the one-pixel frame of borderCol around map number
// `level` (1 first, left to right along a band, band after band downwards), and their size;
// no pixels and size (0, 0) when there is no such map.
std::vector<Color> TexGetLevelColors(const Texture2D& texture, const Color& borderCol, int level, Vector2Int& size);
// The tiles of a map: its body and corners, in corner mode (isCorner) or edge mode.
std::vector<LevelTile> TexGetTiles(std::span<const Color> colors, const Vector2Int& size, const Color& emptyCol,
                                   bool isCorner);

}  // namespace A
}  // namespace pl
