#include "engine/physics/Physics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <exception>
#include <iterator>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Sort.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace pl {

namespace {

// Two colliders overlapping at a step, the one created first in `a`. Kept sorted by order.
// `ia` and `ib` are their places in the casts' index, good while no collider came or went.
struct Pair {
    uint64_t a, b;
    Ref<Collider> ca, cb;
    uint32_t ia, ib;
};

enum class EventKind { Enter, Stay, Exit };

struct Event {
    Ref<Collider> a, b;
    EventKind kind;
};

using Matrix = std::array<uint32_t, Layers::Count>;  // bit j of row i: layers i and j ignore each other

Matrix DefaultMatrix() { return Matrix{}; }  // every pair of layers meets

// The ray casts' broad phase: every registered collider's world box and its world-aligned
// bounds, and a uniform grid over the ground plane (x, z) listing the colliders whose bounds
// reach into each grid cell. A collider made or destroyed lists the entries afresh; a box's
// centre or size assigned another value looks at every box again; otherwise only the colliders
// of the watched transforms that moved since the last cast are looked at again
// (Transform::movedWatched), and the grid is rebuilt only when a moved box leaves the grid
// cells it is listed in. A cast walks the grid cells its line crosses and tests their
// colliders exactly as before, so what it hits is what testing every collider gives.
struct BoxIndex {
    struct Entry {
        Collider* collider;  // never dangles: a destroyed collider moves the population epoch on
        OrientedBox box;
        Vector3 min, max;
    };
    std::vector<Entry> entries;  // registration (creation) order
    // Per entry, the cast that last took it (a box in several grid cells is taken once); kept
    // apart from the entries, so that passing over a box costs one small load.
    std::vector<uint32_t> seen;
    uint64_t populationAt = 0, shapeAt = 0;

    // The grid: nx * nz square cells of `cell` units from (x0, z0); start[k]..start[k+1] index
    // `items` for grid cell k. Boxes over many cells, or with bounds that are not finite, are
    // in `everywhere` and tested by every cast.
    float x0 = 0, z0 = 0, cell = 1;
    int nx = 0, nz = 0;
    std::vector<uint32_t> start, items, everywhere;
    std::vector<uint32_t> fill;  // the rebuild's cursor per grid cell, kept for its capacity
    // Per entry, the grid cells [i0, i1] x [k0, k1] the grid lists it in, as the grid was last
    // made; i0 < 0 when it is in `everywhere`.
    struct Listed {
        int i0 = -1, i1 = -1, k0 = -1, k1 = -1;
        bool inCells() const { return i0 >= 0; }
    };
    std::vector<Listed> listed;
    uint32_t cast = 0;

    // Change stamps for the ray memos: `version` moves on at every look at the boxes; an entry
    // whose box changed, and each grid cell (or the everywhere list) that lists it, take the
    // version of that look. `freshAt` is the last look that made the entries or the grid afresh
    // (or changed boxes without saying where): no memo from before it holds.
    uint64_t version = 1, freshAt = 1;
    std::vector<uint64_t> changedAt;      // per entry
    std::vector<uint64_t> cellChangedAt;  // per grid cell
    uint64_t everywhereChangedAt = 1;
    // The moved entries that left the grid cells they were listed in at this look: when the grid
    // is rebuilt over the same rectangle and cells, the memos are told where they went instead
    // of being made afresh.
    std::vector<uint32_t> relisted;
    // Every box change of the looks after `logFrom`, in the order of the looks: what changed
    // since a given look, without a pass over every entry. Emptied when the index is made
    // afresh; its older half is let go when it grows long.
    struct Change {
        uint64_t at;  // the look's version
        uint32_t entry;
    };
    std::vector<Change> log;
    uint64_t logFrom = 1;
};

// The log's length past which its older half is let go (a steady board changes a few dozen
// boxes a frame, so this keeps many frames).
constexpr size_t kLogKeep = 4096;

// The stamps of what the pair test and the casts read of a collider besides its box (its
// enabled and trigger flags, its object's layer and activity, its rigid body): while they
// stand, no collider's side changed, and no kept cast's answer.
struct Flags {
    uint64_t flags = 0, layers = 0, hierarchy = 0, bodies = 0;
    bool operator==(const Flags&) const = default;
};

Flags FlagsNow() {
    return {Collider::flagsEpoch(), SceneObject::layerEpoch(), Transform::hierarchyEpoch(), Rigidbody::population()};
}

// A cast's answer kept between frames: the cells of the board cast the same ray every frame. It
// holds every box its grid cells hold that the ray enters (whatever their colliders' flags, which
// are asked afresh at each cast), nearest first, ties in creation order, and the grid cells it
// walked, which stopped where the nearest queryable hit of its making allowed (`coveredTo`: the
// distance at which the first grid cell not walked begins; infinite when the walk went to the
// end). A memo is brought up to date by testing again only the boxes that changed since, found
// through the walked grid cells' stamps.
struct MemoHit {
    float t;
    uint32_t entry;
    Vector3 normal;
};

struct RayMemo {
    Vector3 origin{0}, direction{0};
    float maxDistance = 0;
    uint64_t at = 0;    // the index version it matches; 0 for an empty slot
    uint64_t used = 0;  // when it was last asked, for the replacement of the least used
    float coveredTo = 0;
    std::vector<uint32_t> cells;
    std::vector<MemoHit> hits;
    // The last cast's answer, good while the hits stand and so do the stamps of the colliders'
    // flags it was read under (and the same mask and trigger choice are asked).
    bool answered = false, answerHits = false, answerTriggers = false;
    int answerMask = 0;
    Flags answerFlags;
    RaycastHit answer;
};

// Memos in sets of four, the least used of a set given to a new ray.
constexpr size_t kMemoSets = 256, kMemoWays = 4;

// What the pair test reads of a collider besides its box, as the last step read it: a pair
// neither of whose sides changed in any of these, nor in its box, overlaps as it did.
struct Side {
    bool live = false;     // enabled, its object active in the hierarchy
    bool trigger = false;  // the rest is read only of a live collider
    int layer = 0;
    const Rigidbody* body = nullptr;
    bool operator==(const Side&) const = default;
};

// Everything the step keeps between calls. The vectors are cleared, never freed, so a steady
// scene allocates nothing per step.
struct State {
    std::vector<Ref<Collider>> colliders;  // creation order
    std::vector<Ref<Rigidbody>> bodies;    // creation order
    uint64_t nextOrder = 1;
    Matrix ignore = DefaultMatrix();

    std::vector<Pair> pairs, current, fresh, merged;
    std::vector<Event> exits, events;
    std::vector<Ref<Behaviour>> targets;
    BoxIndex index;
    // The step's pairs are kept between steps: per index entry, its side as the last step read
    // it, and what the last step's pairs held for (the index version, the collider and rigid
    // body populations, the collision matrix). `sides` emptied means no pair is kept.
    std::vector<Side> sides;
    std::vector<uint8_t> changedSide;     // per entry: this step tests its pairs afresh
    std::vector<uint32_t> changedSides;  // those entries
    uint64_t sidesAt = 0, sidesPopulation = 0, sidesBodies = 0;
    Flags sidesFlags;
    Matrix sidesIgnore = DefaultMatrix();
    std::vector<RayMemo> memos = std::vector<RayMemo>(kMemoSets * kMemoWays);
    std::vector<uint32_t> memoLeft;  // UpdateMemo's list, kept for its room
    uint64_t memoClock = 0;
};

State& S() {
    static State s;
    return s;
}

bool ValidLayer(int l) { return l >= 0 && l < Layers::Count; }

bool Ignored(const Matrix& m, int a, int b) {
    if (!ValidLayer(a) || !ValidLayer(b)) return false;
    return (m[size_t(a)] >> b & 1u) != 0;
}

bool Before(const Pair& x, const Pair& y) { return x.a != y.a ? x.a < y.a : x.b < y.b; }

// Freeze flags 2, 4, 8 are position x, y, z; 16, 32, 64 rotation x, y, z.
void ZeroFrozen(Vector3& v, RigidbodyConstraints c, int firstFlag) {
    for (int i = 0; i < 3; ++i)
        if (int(c) & (firstFlag << i)) v[i] = 0;
}

// ---------------------------------------------------------------------------------------------
// Events

const char* HookName(EventKind k) {
    switch (k) {
        case EventKind::Enter: return "OnTriggerEnter";
        case EventKind::Stay: return "OnTriggerStay";
        case EventKind::Exit: return "OnTriggerExit";
    }
    return "";
}

void Collect(const SceneObject* o, std::vector<Ref<Behaviour>>& out) {
    for (const auto& c : o->components())
        if (c->Is(ComponentFamily::Behaviour)) out.emplace_back(static_cast<Behaviour*>(c.get()));
}

// One side of an event: the behaviours on `self`'s object and on its rigid body's object.
void DeliverSide(Collider* self, Collider* other, EventKind kind) {
    State& s = S();
    SceneObject* o = self->gameObject();
    if (!o) return;
    s.targets.clear();
    Collect(o, s.targets);
    if (const Rigidbody* rb = self->attachedRigidbody())
        if (rb->gameObject() != o) Collect(rb->gameObject(), s.targets);
    const Ref<Collider> otherRef(other);
    // Indexed: a hook may add components, but this list is ours.
    for (size_t i = 0; i < s.targets.size(); ++i) {
        Behaviour* b = s.targets[i].Get();
        Collider* x = otherRef.Get();
        if (!b || !x) continue;
        if (!b->awoken() || !b->isActiveAndEnabled()) continue;
        // A game error in one hook is logged and the step goes on, as for every other hook.
        try {
            switch (kind) {
                case EventKind::Enter: b->OnTriggerEnter(x); break;
                case EventKind::Stay: b->OnTriggerStay(x); break;
                case EventKind::Exit: b->OnTriggerExit(x); break;
            }
        } catch (const std::exception& e) {
            Log::Exception(std::string(HookName(kind)) + " of '" + b->gameObject()->name + "': " + e.what());
        } catch (...) {
            Log::Exception(std::string(HookName(kind)) + " of '" + b->gameObject()->name + "': unknown exception");
        }
    }
}

void Deliver(const Event& e) {
    Collider* a = e.a.Get();
    Collider* b = e.b.Get();
    if (!a || !b) return;
    DeliverSide(a, b, e.kind);
    a = e.a.Get();
    b = e.b.Get();
    if (!a || !b) return;
    DeliverSide(b, a, e.kind);
}

// ---------------------------------------------------------------------------------------------
// Queries

bool Queryable(const Collider* c, int layerMask, bool hitTriggers) {
    return c->isActiveAndEnabled() && (hitTriggers || !c->isTrigger()) &&
           LayerMask::Contains(layerMask, c->gameObject()->layer());
}

// True when the ray (unit direction) surely misses the box: it passes its bounding sphere by,
// or the sphere lies wholly behind the origin. Every cell casts a ray each frame against every
// collider, and most are far off the line, so this cheap test keeps most from the slab test.
// The sphere is widened well past rounding, so a box the slab test would enter is never
// skipped: the casts find exactly what they found without it.
inline bool MissesBoundingSphere(const OrientedBox& box, const Vector3& origin, const Vector3& dir) {
    const Vector3 rel = box.center - origin;
    const float r2 = glm::dot(box.half, box.half);
    const float slack = 1e-3f * (r2 + glm::dot(rel, rel)) + 1e-4f;
    const float along = glm::dot(rel, dir);
    if (along < 0 && along * along > r2 + slack) return true;  // behind the origin
    const Vector3 side = glm::cross(rel, dir);
    return glm::dot(side, side) > r2 + slack;  // the line passes the sphere by
}

// ---------------------------------------------------------------------------------------------
// The broad phase

// Grid cells per side for n boxes: about one box a cell, at most 64 x 64.
int GridSide(size_t n) { return std::clamp(int(std::ceil(std::sqrt(double(n)))), 1, 64); }

// A box's bounds, widened well past rounding so that a line the exact test finds inside the
// box always crosses one of the grid cells it is listed in.
void WidenedBounds(const BoxIndex::Entry& e, float& xa, float& xb, float& za, float& zb) {
    const float slack = 1e-3f * (glm::length(e.max - e.min) + glm::length(e.box.center)) + 1e-4f;
    xa = e.min.x - slack;
    xb = e.max.x + slack;
    za = e.min.z - slack;
    zb = e.max.z + slack;
}

// The grid cells [i0, i1] x [k0, k1] an entry is listed in; false when it is tested by every
// cast instead (bounds not finite, or over more than a sixteenth of the board, such as a
// ground plane).
bool Span(const BoxIndex& ix, const BoxIndex::Entry& e, int& i0, int& i1, int& k0, int& k1) {
    float a, b, c, d;
    WidenedBounds(e, a, b, c, d);
    if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(c) || !std::isfinite(d)) return false;
    i0 = std::clamp(int(std::floor((a - ix.x0) / ix.cell)), 0, ix.nx - 1);
    i1 = std::clamp(int(std::floor((b - ix.x0) / ix.cell)), 0, ix.nx - 1);
    k0 = std::clamp(int(std::floor((c - ix.z0) / ix.cell)), 0, ix.nz - 1);
    k1 = std::clamp(int(std::floor((d - ix.z0) / ix.cell)), 0, ix.nz - 1);
    const size_t cells = size_t(ix.nx) * size_t(ix.nz);
    return size_t(i1 - i0 + 1) * size_t(k1 - k0 + 1) * 16 <= cells || cells < 16;
}

// True when the entry's widened bounds lie inside the grid's rectangle, so that the cells its
// span names cover them (a cast's walk never leaves the rectangle).
bool InsideGrid(const BoxIndex& ix, const BoxIndex::Entry& e) {
    float a, b, c, d;
    WidenedBounds(e, a, b, c, d);
    return a >= ix.x0 && c >= ix.z0 && b <= ix.x0 + ix.cell * float(ix.nx) && d <= ix.z0 + ix.cell * float(ix.nz);
}

void ListAgain(BoxIndex& ix) {
    ix.everywhere.clear();
    ix.items.clear();
    float xa = std::numeric_limits<float>::infinity(), za = xa, xb = -xa, zb = -xa;
    size_t finite = 0;
    for (const BoxIndex::Entry& e : ix.entries) {
        float a, b, c, d;
        WidenedBounds(e, a, b, c, d);
        if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(c) || !std::isfinite(d)) continue;
        xa = std::min(xa, a);
        xb = std::max(xb, b);
        za = std::min(za, c);
        zb = std::max(zb, d);
        ++finite;
    }
    ix.listed.assign(ix.entries.size(), BoxIndex::Listed{});
    if (finite == 0) {
        ix.nx = ix.nz = 0;
        ix.start.assign(1, 0);
        for (uint32_t i = 0; i < ix.entries.size(); ++i) ix.everywhere.push_back(i);
        return;
    }
    const int side = GridSide(finite);
    ix.cell = std::max({(xb - xa) / float(side), (zb - za) / float(side), 1e-3f});
    ix.x0 = xa;
    ix.z0 = za;
    ix.nx = std::clamp(int(std::ceil((xb - xa) / ix.cell)), 1, side);
    ix.nz = std::clamp(int(std::ceil((zb - za) / ix.cell)), 1, side);
    const size_t cells = size_t(ix.nx) * size_t(ix.nz);
    // Two passes over the boxes: count per grid cell, then place.
    ix.start.assign(cells + 1, 0);
    for (uint32_t i = 0; i < ix.entries.size(); ++i) {
        BoxIndex::Listed& l = ix.listed[i];
        if (!Span(ix, ix.entries[i], l.i0, l.i1, l.k0, l.k1)) {
            l = BoxIndex::Listed{};
            ix.everywhere.push_back(i);
            continue;
        }
        for (int k = l.k0; k <= l.k1; ++k)
            for (int j = l.i0; j <= l.i1; ++j) ++ix.start[size_t(k) * size_t(ix.nx) + size_t(j) + 1];
    }
    for (size_t k = 0; k < cells; ++k) ix.start[k + 1] += ix.start[k];
    ix.items.resize(ix.start[cells]);
    ix.fill.assign(ix.start.begin(), ix.start.end() - 1);
    for (uint32_t i = 0; i < ix.entries.size(); ++i) {
        const BoxIndex::Listed& l = ix.listed[i];
        if (!l.inCells()) continue;
        for (int k = l.k0; k <= l.k1; ++k)
            for (int j = l.i0; j <= l.i1; ++j) ix.items[ix.fill[size_t(k) * size_t(ix.nx) + size_t(j)]++] = i;
    }
}

// Stamps, at this look, the grid cells [i0, i1] x [k0, k1] that list a changed box, or the
// everywhere list when the box is not listed in grid cells.
void StampListed(BoxIndex& ix, bool listed, int i0, int i1, int k0, int k1) {
    if (!listed) {
        ix.everywhereChangedAt = ix.version;
        return;
    }
    for (int k = k0; k <= k1; ++k)
        for (int j = i0; j <= i1; ++j) ix.cellChangedAt[size_t(k) * size_t(ix.nx) + size_t(j)] = ix.version;
}

// Lists the entries in the grid afresh. With `relisted` (only moved entries left their grid
// cells, the others are listed where they were) and the same rectangle and cells as before,
// the grid cells and the everywhere list an entry of ix.relisted now lies in are stamped, and
// the memos hold; otherwise none holds.
// No memo and no kept pair from before this look holds.
void MadeAfresh(BoxIndex& ix) {
    ix.freshAt = ix.version;
    ix.log.clear();
    ix.logFrom = ix.version;
}

void RebuildGrid(BoxIndex& ix, bool relisted) {
    const float x0 = ix.x0, z0 = ix.z0, cell = ix.cell;
    const int nx = ix.nx, nz = ix.nz;
    ListAgain(ix);
    const bool same = relisted && nx > 0 && ix.nx == nx && ix.nz == nz && std::memcmp(&x0, &ix.x0, sizeof x0) == 0 &&
                      std::memcmp(&z0, &ix.z0, sizeof z0) == 0 && std::memcmp(&cell, &ix.cell, sizeof cell) == 0;
    if (!same) {
        MadeAfresh(ix);
        ix.cellChangedAt.assign(size_t(ix.nx) * size_t(ix.nz), ix.version);
        return;
    }
    for (uint32_t i : ix.relisted) {
        const BoxIndex::Listed& l = ix.listed[i];
        StampListed(ix, l.inCells(), l.i0, l.i1, l.k0, l.k1);
    }
}

// Takes the collider's box as it stands now; true when the entry's bounds changed. `changed`
// tells whether the box itself did (it may turn within the same bounds).
bool Refresh(BoxIndex::Entry& e, bool* changed = nullptr) {
    const OrientedBox b = e.collider->worldBox();
    Vector3 lo, hi;
    b.Bounds(lo, hi);
    const bool moved = std::memcmp(&lo, &e.min, sizeof lo) != 0 || std::memcmp(&hi, &e.max, sizeof hi) != 0;
    if (changed) *changed = std::memcmp(&b, &e.box, sizeof b) != 0;
    e.box = b;
    e.min = lo;
    e.max = hi;
    return moved;
}

// Looks at a moved entry again; false when the grid no longer lists it where its bounds lie
// (an entry tested by every cast stays so while it still is over much of the board or its
// bounds are not finite). A box that changed stamps itself and the grid cells (or the
// everywhere list) that list it.
bool RefreshInGrid(BoxIndex& ix, uint32_t i) {
    BoxIndex::Entry& e = ix.entries[i];
    const BoxIndex::Listed was = ix.listed[i];
    bool changed = false;
    const bool moved = Refresh(e, &changed);
    if (changed) {
        ix.changedAt[i] = ix.version;
        ix.log.push_back({ix.version, i});
        StampListed(ix, was.inCells(), was.i0, was.i1, was.k0, was.k1);
    }
    if (!moved || ix.nx == 0) return true;
    int c0 = 0, c1 = 0, d0 = 0, d1 = 0;
    const bool inCells = Span(ix, e, c0, c1, d0, d1);
    if (!was.inCells()) return !inCells;
    return inCells && InsideGrid(ix, e) && was.i0 == c0 && was.i1 == c1 && was.k0 == d0 && was.k1 == d1;
}

// The index as the colliders stand now.
BoxIndex& CurrentIndex() {
    State& s = S();
    BoxIndex& ix = s.index;
    const std::vector<Transform*>& moved = Transform::movedWatched();
    if (ix.populationAt == Collider::populationEpoch() && ix.shapeAt == Collider::shapeEpoch() && moved.empty())
        return ix;
    bool rebuild = false, relisted = false;
    ++ix.version;
    ix.relisted.clear();
    if (ix.log.size() > kLogKeep) {
        const size_t half = ix.log.size() / 2;
        ix.logFrom = ix.log[half - 1].at;  // what is left may begin inside that look: it is not counted
        ix.log.erase(ix.log.begin(), ix.log.begin() + std::ptrdiff_t(half));
    }
    if (ix.populationAt != Collider::populationEpoch() || ix.entries.size() != s.colliders.size()) {
        // Colliders came or went: the entries follow the registration list afresh.
        std::erase_if(s.colliders, [](const Ref<Collider>& r) { return !r; });
        ix.entries.clear();
        for (const Ref<Collider>& r : s.colliders) ix.entries.push_back({r.Get(), {}, {}, {}});
        for (BoxIndex::Entry& e : ix.entries) Refresh(e);
        ix.changedAt.assign(ix.entries.size(), ix.version);
        ix.seen.assign(ix.entries.size(), 0);
        rebuild = true;
    } else if (ix.shapeAt != Collider::shapeEpoch()) {
        bool changed = false, any = false;
        for (BoxIndex::Entry& e : ix.entries) {
            rebuild = Refresh(e, &changed) || rebuild;
            any = any || changed;
        }
        if (any) MadeAfresh(ix);  // the memos are made afresh rather than told where
    } else {
        // The entries are in creation order: a moved transform's colliders are found by it.
        auto byOrder = [](const BoxIndex::Entry& e, uint64_t order) { return e.collider->creationOrder() < order; };
        for (Transform* t : moved) {
            if (!t) continue;
            for (const auto& c : t->gameObject()->components()) {
                if (!c->Is(ComponentFamily::Collider)) continue;
                const uint64_t order = static_cast<const Collider*>(c.get())->creationOrder();
                const auto it = std::lower_bound(ix.entries.begin(), ix.entries.end(), order, byOrder);
                const uint32_t i = uint32_t(it - ix.entries.begin());
                if (it != ix.entries.end() && it->collider->creationOrder() == order && !RefreshInGrid(ix, i)) {
                    rebuild = relisted = true;
                    ix.relisted.push_back(i);
                }
            }
        }
    }
    Transform::ForgetMovedWatched();
    if (rebuild) RebuildGrid(ix, relisted);
    ix.populationAt = Collider::populationEpoch();
    ix.shapeAt = Collider::shapeEpoch();
    return ix;
}

// A new mark for the entries' `seen`, so that a box in several grid cells is taken once.
uint32_t NextCast(BoxIndex& ix) {
    if (++ix.cast == 0) {  // the counter wrapped: no box may look taken already
        std::fill(ix.seen.begin(), ix.seen.end(), 0u);
        ix.cast = 1;
    }
    return ix.cast;
}

// Calls visit(entry index) for every box listed in a grid cell that the ray's line crosses
// within [0, maxDistance], and for the boxes tested by every cast; each box at most once, and
// onCell(grid cell) before the boxes of each grid cell. The grid cells go in order along the
// ray, and the walk ends at the first one that the ray enters farther than *nearest: a box the
// ray enters nearer lies in a cell visited before. Returns the distance at which that first
// grid cell not walked begins, or infinity when the walk went to the end of the line.
template <class V, class C>
float ForCandidates(BoxIndex& ix, const Vector3& o, const Vector3& d, float maxDistance, const float& nearest,
                    V&& visit, C&& onCell) {
    constexpr float kWhole = std::numeric_limits<float>::infinity();
    const uint32_t cast = NextCast(ix);
    auto take = [&](uint32_t i) {
        if (ix.seen[i] == cast) return;
        ix.seen[i] = cast;
        visit(i);
    };
    for (uint32_t i : ix.everywhere) take(i);
    if (ix.nx == 0) return kWhole;
    auto cellItems = [&](int j, int k) {
        if (j < 0 || k < 0 || j >= ix.nx || k >= ix.nz) return;
        const size_t g = size_t(k) * size_t(ix.nx) + size_t(j);
        onCell(uint32_t(g));
        for (uint32_t n = ix.start[g]; n < ix.start[g + 1]; ++n) take(ix.items[n]);
    };
    // The stretch of the line inside the grid's rectangle: [lo, hi] along the ray.
    const float x1 = ix.x0 + ix.cell * float(ix.nx), z1 = ix.z0 + ix.cell * float(ix.nz);
    float lo = 0, hi = maxDistance;
    auto clip = [&](float p, float v, float a, float b) {
        if (std::fabs(v) < 1e-12f) return p >= a && p <= b;
        float ta = (a - p) / v, tb = (b - p) / v;
        if (ta > tb) std::swap(ta, tb);
        lo = std::max(lo, ta);
        hi = std::min(hi, tb);
        return true;
    };
    if (!clip(o.x, d.x, ix.x0, x1) || !clip(o.z, d.z, ix.z0, z1) || !(lo <= hi)) return kWhole;
    if (!std::isfinite(hi)) hi = lo;  // a vertical line stays in one grid cell
    const Vector3 p = o + d * lo;
    const Vector3 q = o + d * hi;
    auto cellOf = [&](float v, float v0, int n) { return std::clamp(int(std::floor((v - v0) / ix.cell)), 0, n - 1); };
    int j = cellOf(p.x, ix.x0, ix.nx), k = cellOf(p.z, ix.z0, ix.nz);
    const int jEnd = cellOf(q.x, ix.x0, ix.nx), kEnd = cellOf(q.z, ix.z0, ix.nz);
    // Along the line, cell by cell (Amanatides and Woo): the distance to the next x and z
    // boundary; at a corner both neighbours are visited too, so rounding cannot skip a cell.
    const int sj = d.x > 0 ? 1 : -1, sk = d.z > 0 ? 1 : -1;
    const float inf = std::numeric_limits<float>::infinity();
    const float dj = std::fabs(d.x) < 1e-12f ? inf : ix.cell / std::fabs(d.x);
    const float dk = std::fabs(d.z) < 1e-12f ? inf : ix.cell / std::fabs(d.z);
    float tj = dj == inf ? inf : lo + (ix.x0 + ix.cell * float(j + (sj > 0)) - p.x) / d.x;
    float tk = dk == inf ? inf : lo + (ix.z0 + ix.cell * float(k + (sk > 0)) - p.z) / d.z;
    for (int steps = ix.nx + ix.nz + 2; steps > 0; --steps) {
        cellItems(j, k);
        if (j == jEnd && k == kEnd) break;
        if (std::fabs(tj - tk) <= 1e-5f * (std::fabs(tj) + 1.0f)) {
            cellItems(j + sj, k);
            cellItems(j, k + sk);
        }
        const float entered = std::min(tj, tk);  // where the ray enters the next cell
        if (tj < tk) {
            j += sj;
            tj += dj;
        } else {
            k += sk;
            tk += dk;
        }
        if (j < 0 || k < 0 || j >= ix.nx || k >= ix.nz) break;
        if (entered > nearest * (1.0f + 1e-4f) + 1e-4f) return entered;  // with room for rounding
    }
    return kWhole;
}

// The shape test of a cast: true, with where and through which face, when the ray enters the
// box within maxDistance.
inline bool EntersWithin(const OrientedBox& box, const Vector3& origin, const Vector3& dir, float maxDistance,
                         float& t, Vector3& n) {
    // The sphere first: most candidates are still off the ray.
    return !MissesBoundingSphere(box, origin, dir) && RayEnters(box, origin, dir, t, n) && t <= maxDistance;
}

// Calls f(collider, t, normal) for every collider the ray enters within maxDistance, in no
// particular order (the callers settle ties by creation order), except those entered farther
// than `nearest` (a caller's best hit so far) may be left out.
template <class F>
void CastRay(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask, bool hitTriggers,
             Vector3& dir, const float& nearest, F&& f) {
    const float len = glm::length(direction);
    if (!(len > 1e-12f) || !(maxDistance >= 0)) return;
    dir = direction / len;
    BoxIndex& ix = CurrentIndex();
    ForCandidates(
        ix, origin, dir, maxDistance, nearest,
        [&](uint32_t i) {
            const BoxIndex::Entry& e = ix.entries[i];
            Collider* c = e.collider;
            float t;
            Vector3 n;
            if (Queryable(c, layerMask, hitTriggers) && EntersWithin(e.box, origin, dir, maxDistance, t, n)) f(c, t, n);
        },
        [](uint32_t) {});
}

// Hits sorted nearest first, ties by creation order (the entries' order).
bool HitBefore(const MemoHit& a, const MemoHit& b) { return a.t != b.t ? a.t < b.t : a.entry < b.entry; }

// Makes the memo afresh for the ray as the boxes stand: the walk of a fresh cast, which ends
// past its nearest queryable hit, keeping every box it finds the ray entering.
void MakeMemo(BoxIndex& ix, RayMemo& m, const Vector3& origin, const Vector3& dir, float maxDistance, int layerMask,
              bool hitTriggers) {
    m.cells.clear();
    m.hits.clear();
    float nearest = Physics::Infinity;
    m.coveredTo = ForCandidates(
        ix, origin, dir, maxDistance, nearest,
        [&](uint32_t i) {
            const BoxIndex::Entry& e = ix.entries[i];
            float t;
            Vector3 n;
            if (!EntersWithin(e.box, origin, dir, maxDistance, t, n)) return;
            m.hits.push_back({t, i, n});
            if (t < nearest && Queryable(e.collider, layerMask, hitTriggers)) nearest = t;
        },
        [&](uint32_t g) { m.cells.push_back(g); });
    pl::Sort(m.hits.begin(), m.hits.end(), HitBefore);
    m.at = ix.version;
    m.answered = false;
}

// Tests again the boxes that changed since the memo was made or last brought up to date.
void UpdateMemo(BoxIndex& ix, RayMemo& m, const Vector3& origin, const Vector3& dir) {
    const uint32_t cast = NextCast(ix);
    // Called only for boxes changed since the memo (the callers test that first: most boxes in a
    // stamped grid cell did not change).
    auto retest = [&](uint32_t i) {
        if (ix.seen[i] == cast) return;
        ix.seen[i] = cast;
        if (std::erase_if(m.hits, [i](const MemoHit& h) { return h.entry == i; }) != 0) m.answered = false;
        MemoHit h{0, i, Vector3(0)};
        if (!EntersWithin(ix.entries[i].box, origin, dir, m.maxDistance, h.t, h.normal)) return;
        m.hits.insert(std::upper_bound(m.hits.begin(), m.hits.end(), h, HitBefore), h);
        m.answered = false;
    };
    // A kept hit's box may have left the walked grid cells: it is tested again where it is.
    std::vector<uint32_t>& left = S().memoLeft;
    left.clear();
    const uint64_t* changedAt = ix.changedAt.data();
    for (const MemoHit& h : m.hits)
        if (changedAt[h.entry] > m.at) left.push_back(h.entry);
    for (uint32_t i : left) retest(i);
    if (ix.everywhereChangedAt > m.at)
        for (uint32_t i : ix.everywhere)
            if (changedAt[i] > m.at) retest(i);
    for (uint32_t g : m.cells)
        if (ix.cellChangedAt[g] > m.at)
            for (uint32_t n = ix.start[g], end = ix.start[g + 1]; n < end; ++n)
                if (const uint32_t i = ix.items[n]; changedAt[i] > m.at) retest(i);
    m.at = ix.version;
}

// The memo of this ray, up to date (made afresh if there was none, or it is from before the
// index was last made afresh).
RayMemo& MemoFor(State& s, BoxIndex& ix, const Vector3& origin, const Vector3& direction, const Vector3& dir,
                 float maxDistance, int layerMask, bool hitTriggers) {
    auto same = [&](const RayMemo& m) {
        return m.at != 0 && std::memcmp(&m.origin, &origin, sizeof origin) == 0 &&
               std::memcmp(&m.direction, &direction, sizeof direction) == 0 &&
               std::memcmp(&m.maxDistance, &maxDistance, sizeof maxDistance) == 0;
    };
    // The set from the ray's bits, seven words multiplied in.
    uint32_t words[7];
    std::memcpy(words, &origin, sizeof origin);
    std::memcpy(words + 3, &direction, sizeof direction);
    std::memcpy(words + 6, &maxDistance, sizeof maxDistance);
    uint64_t h = 0;
    for (uint32_t w : words) {
        h = (h ^ w) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
    }
    RayMemo* set = &s.memos[size_t((h >> 32) % kMemoSets) * kMemoWays];
    RayMemo* m = nullptr;
    for (size_t w = 0; w < kMemoWays && !m; ++w)
        if (same(set[w])) m = &set[w];
    const uint64_t now = ++s.memoClock;
    if (m && m->at >= ix.freshAt) {
        if (m->at != ix.version) UpdateMemo(ix, *m, origin, dir);
    } else {
        if (!m) {
            m = &set[0];
            for (size_t w = 1; w < kMemoWays; ++w)
                if (set[w].used < m->used) m = &set[w];
        }
        m->origin = origin;
        m->direction = direction;
        m->maxDistance = maxDistance;
        MakeMemo(ix, *m, origin, dir, maxDistance, layerMask, hitTriggers);
    }
    m->used = now;
    return *m;
}

void FillHit(RaycastHit& hit, Collider* c, const Vector3& origin, const Vector3& dir, float t, const Vector3& n) {
    hit.point = origin + dir * t;
    hit.normal = n;
    hit.distance = t;
    hit.collider = c;
    hit.transform = c->transform();
    hit.rigidbody = c->attachedRigidbody();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Registration and settings

void Physics::Register(Collider* c) {
    State& s = S();
    c->creationOrder_ = s.nextOrder++;
    s.colliders.emplace_back(c);
}

void Physics::Register(Rigidbody* b) {
    State& s = S();
    b->creationOrder_ = s.nextOrder++;
    s.bodies.emplace_back(b);
}

void Physics::Install() {
    World::Get().physicsStep = [] { Physics::Step(); };
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (!ValidLayer(layer1) || !ValidLayer(layer2)) {
        Log::Error("IgnoreLayerCollision: layer numbers must be within 0..31 (got " + std::to_string(layer1) + ", " +
                   std::to_string(layer2) + ")");
        return;
    }
    Matrix& m = S().ignore;
    if (ignore) {
        m[size_t(layer1)] |= 1u << layer2;
        m[size_t(layer2)] |= 1u << layer1;
    } else {
        m[size_t(layer1)] &= ~(1u << layer2);
        m[size_t(layer2)] &= ~(1u << layer1);
    }
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) { return Ignored(S().ignore, layer1, layer2); }

size_t Physics::triggerPairCount() { return S().pairs.size(); }

void Physics::ResetToDefaults() {
    State& s = S();
    gravity = Vector3(0.0f, -9.81f, 0.0f);
    s.ignore = DefaultMatrix();
    s.pairs.clear();
    s.sides.clear();
    Layers::ResetToDefaults();
}

// ---------------------------------------------------------------------------------------------
// Bodies

// Velocity first (gravity, drag, frozen axes), then the move; an explicit MovePosition or
// MoveRotation replaces the velocity move of this step.
void Physics::Integrate(Rigidbody& rb, float dt) {
    Transform* t = rb.transform();
    const bool moved = rb.hasMovePosition_;
    const bool turned = rb.hasMoveRotation_;
    if (!rb.isKinematic) {
        Vector3 v = rb.velocity;
        if (rb.useGravity) v += gravity * dt;
        if (rb.drag > 0) v *= 1.0f / (1.0f + rb.drag * dt);
        ZeroFrozen(v, rb.constraints, int(RigidbodyConstraints::FreezePositionX));
        rb.velocity = v;
        Vector3 w = rb.angularVelocity;
        if (rb.angularDrag > 0) w *= 1.0f / (1.0f + rb.angularDrag * dt);
        ZeroFrozen(w, rb.constraints, int(RigidbodyConstraints::FreezeRotationX));
        rb.angularVelocity = w;
        // A frozen axis has zero velocity, so the world position keeps that coordinate exactly.
        if (!moved && v != Vector3(0)) t->SetPosition(t->position() + v * dt);
        const float speed = glm::length(w);
        if (!turned && speed > 1e-9f) t->SetRotation(glm::angleAxis(speed * dt, w / speed) * t->rotation());
    }
    if (moved) {
        t->SetPosition(rb.movePosition_);
        rb.hasMovePosition_ = false;
    }
    if (turned) {
        t->SetRotation(rb.moveRotation_);
        rb.hasMoveRotation_ = false;
    }
}

// ---------------------------------------------------------------------------------------------
// The step

void Physics::Step() {
    State& s = S();
    const float dt = Time::fixedDeltaTime();

    // 1. bodies
    std::erase_if(s.bodies, [](const Ref<Rigidbody>& r) { return !r; });
    for (const Ref<Rigidbody>& r : s.bodies) {
        Rigidbody* b = r.Get();
        if (b && b->gameObject() && b->gameObject()->activeInHierarchy()) Integrate(*b, dt);
    }

    // 2. pairs overlapping now, in creation order
    // The boxes are the casts' index's, brought up to date after the bodies moved; its entries
    // follow the registration list one for one. The pairs of the last step whose two sides kept
    // their box, liveness, trigger flag, layer and rigid body stand as they were; the pairs of
    // the sides that changed in any of these are tested afresh against the boxes their grid
    // cells list (two boxes whose bounds meet share a grid cell). With colliders made or
    // destroyed, a rigid body made or destroyed, the collision matrix changed or the boxes
    // looked at without saying which changed, every side counts as changed.
    BoxIndex& ix = CurrentIndex();
    const uint32_t count = uint32_t(ix.entries.size());
    const bool whole = s.sides.size() != count || s.sidesPopulation != Collider::populationEpoch() ||
                       s.sidesBodies != Rigidbody::population() || ix.freshAt > s.sidesAt || s.sidesIgnore != s.ignore;
    if (whole) s.sides.assign(count, Side{});
    s.changedSide.assign(count, 0);
    s.changedSides.clear();
    const Flags flags = FlagsNow();
    if (!whole && flags == s.sidesFlags && s.sidesAt >= ix.logFrom) {
        // No side changed but in its box: the live ones whose box changed since the last step,
        // from the index's log, without a look at every collider and its object.
        const auto from = std::upper_bound(ix.log.begin(), ix.log.end(), s.sidesAt,
                                           [](uint64_t at, const BoxIndex::Change& c) { return at < c.at; });
        for (auto it = from; it != ix.log.end(); ++it) {
            const uint32_t n = it->entry;
            if (s.changedSide[n] || !s.sides[n].live) continue;
            s.changedSide[n] = 1;
            s.changedSides.push_back(n);
        }
    } else {
        for (uint32_t n = 0; n < count; ++n) {
            Collider* c = ix.entries[n].collider;
            Side now;
            now.live = c->isActiveAndEnabled();
            if (now.live) {
                now.trigger = c->isTrigger();
                now.layer = c->gameObject()->layer();
                now.body = c->attachedRigidbody();
            }
            Side& was = s.sides[n];
            if (whole || !(now == was) || (now.live && ix.changedAt[n] > s.sidesAt)) {
                s.changedSide[n] = 1;
                s.changedSides.push_back(n);
            }
            was = now;
        }
    }
    s.sidesFlags = flags;
    s.sidesAt = ix.version;
    s.sidesPopulation = Collider::populationEpoch();
    s.sidesBodies = Rigidbody::population();
    s.sidesIgnore = s.ignore;

    s.current.clear();
    if (!whole)
        for (const Pair& p : s.pairs)
            if (!s.changedSide[p.ia] && !s.changedSide[p.ib]) s.current.push_back(p);
    // Entries i < j (creation order), at least one of them changed, both live.
    s.fresh.clear();
    auto test = [&s, &ix](uint32_t i, uint32_t j) {
        const Side& a = s.sides[i];
        const Side& b = s.sides[j];
        if (!a.trigger && !b.trigger) return;
        if (a.body && a.body == b.body) return;
        if (Ignored(s.ignore, a.layer, b.layer)) return;
        const BoxIndex::Entry& ea = ix.entries[i];
        const BoxIndex::Entry& eb = ix.entries[j];
        if (glm::any(glm::lessThan(ea.max, eb.min)) || glm::any(glm::lessThan(eb.max, ea.min))) return;
        if (!Overlaps(ea.box, eb.box)) return;
        s.fresh.push_back({ea.collider->creationOrder(), eb.collider->creationOrder(), s.colliders[i], s.colliders[j], i, j});
    };
    for (uint32_t d : s.changedSides) {
        if (!s.sides[d].live) continue;
        const uint32_t cast = NextCast(ix);
        auto meet = [&](uint32_t o) {
            if (ix.seen[o] == cast) return;
            ix.seen[o] = cast;
            // A pair of two changed sides is tested once, from the one created first.
            if (o == d || !s.sides[o].live || (s.changedSide[o] && o < d)) return;
            if (o < d)
                test(o, d);
            else
                test(d, o);
        };
        // The grid cells listing it cover its bounds (the index was just brought up to date).
        const BoxIndex::Listed& l = ix.listed[d];
        if (!l.inCells()) {
            // Not listed in grid cells (over much of the board, or bounds not finite): every box.
            for (uint32_t o = 0; o < count; ++o) meet(o);
            continue;
        }
        for (uint32_t o : ix.everywhere) meet(o);
        for (int k = l.k0; k <= l.k1; ++k)
            for (int j = l.i0; j <= l.i1; ++j) {
                const size_t g = size_t(k) * size_t(ix.nx) + size_t(j);
                for (uint32_t n = ix.start[g]; n < ix.start[g + 1]; ++n) meet(ix.items[n]);
            }
    }
    if (!s.fresh.empty()) {
        pl::Sort(s.fresh.begin(), s.fresh.end(), Before);
        s.merged.clear();
        std::merge(s.current.begin(), s.current.end(), s.fresh.begin(), s.fresh.end(), std::back_inserter(s.merged),
                   Before);
        s.current.swap(s.merged);
    }

    // 3. compare with the last step's pairs; both lists are sorted, so one merge pass does it
    s.exits.clear();
    s.events.clear();
    size_t p = 0;
    for (const Pair& now : s.current) {
        for (; p < s.pairs.size() && Before(s.pairs[p], now); ++p)
            if (s.pairs[p].ca && s.pairs[p].cb) s.exits.push_back({s.pairs[p].ca, s.pairs[p].cb, EventKind::Exit});
        const bool stays = p < s.pairs.size() && !Before(now, s.pairs[p]);
        if (stays) ++p;
        s.events.push_back({now.ca, now.cb, stays ? EventKind::Stay : EventKind::Enter});
    }
    for (; p < s.pairs.size(); ++p)
        if (s.pairs[p].ca && s.pairs[p].cb) s.exits.push_back({s.pairs[p].ca, s.pairs[p].cb, EventKind::Exit});
    s.pairs.swap(s.current);

    // Exits first: a handler that clears a flag on exit and sets it on enter ends with the
    // newest contact when one collider leaves another and meets a third in the same step.
    for (const Event& e : s.exits) Deliver(e);
    for (const Event& e : s.events) Deliver(e);
}

// ---------------------------------------------------------------------------------------------
// Ray casts and overlaps

// The nearest queryable hit; ties went to the collider created first when the hits were sorted.
// Answered from the ray's memo: the same hit a fresh cast finds, as long as the memo's walk
// reached past it by the margin with which a fresh walk ends (else the memo is made afresh).
bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, bool hitTriggers) {
    const float len = glm::length(direction);
    if (!(len > 1e-12f) || !(maxDistance >= 0)) return false;
    const Vector3 dir = direction / len;
    State& s = S();
    BoxIndex& ix = CurrentIndex();
    RayMemo& m = MemoFor(s, ix, origin, direction, dir, maxDistance, layerMask, hitTriggers);
    const Flags flags = FlagsNow();
    if (m.answered && m.answerFlags == flags && m.answerMask == layerMask && m.answerTriggers == hitTriggers) {
        if (m.answerHits) hit = m.answer;
        return m.answerHits;
    }
    auto nearest = [&]() -> const MemoHit* {
        for (const MemoHit& h : m.hits)
            if (Queryable(ix.entries[h.entry].collider, layerMask, hitTriggers)) return &h;
        return nullptr;
    };
    auto reached = [&](const MemoHit* h) {
        return m.coveredTo == Infinity || (h && m.coveredTo > h->t * (1.0f + 1e-4f) + 1e-4f);
    };
    const MemoHit* best = nearest();
    if (!reached(best)) {
        MakeMemo(ix, m, origin, dir, maxDistance, layerMask, hitTriggers);
        best = nearest();
    }
    m.answered = true;
    m.answerFlags = flags;
    m.answerMask = layerMask;
    m.answerTriggers = hitTriggers;
    m.answerHits = best != nullptr;
    if (!best) return false;
    FillHit(m.answer, ix.entries[best->entry].collider, origin, dir, best->t, best->normal);
    hit = m.answer;
    return true;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      bool hitTriggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, hitTriggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, bool hitTriggers) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, hitTriggers);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, bool hitTriggers) {
    return Raycast(ray.origin, ray.direction, maxDistance, layerMask, hitTriggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            int layerMask, bool hitTriggers) {
    std::vector<RaycastHit> hits;
    Vector3 dir(0);
    CastRay(origin, direction, maxDistance, layerMask, hitTriggers, dir, Infinity, [&](Collider* c, float t, const Vector3& n) {
        RaycastHit h;
        FillHit(h, c, origin, dir, t, n);
        hits.push_back(h);
    });
    pl::Sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance != b.distance ? a.distance < b.distance
                                        : a.collider->creationOrder() < b.collider->creationOrder();
    });
    return hits;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask, bool hitTriggers) {
    return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, hitTriggers);
}

std::vector<Collider*> Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                           const Quaternion& orientation, int layerMask, bool hitTriggers) {
    OrientedBox q;
    q.center = center;
    const Quaternion o = glm::normalize(orientation);
    q.axis[0] = o * Vector3(1, 0, 0);
    q.axis[1] = o * Vector3(0, 1, 0);
    q.axis[2] = o * Vector3(0, 0, 1);
    q.half = glm::abs(halfExtents);
    std::vector<Collider*> out;
    for (const Ref<Collider>& r : S().colliders)
        if (Collider* c = r.Get())
            if (Queryable(c, layerMask, hitTriggers) && Overlaps(q, c->worldBox())) out.push_back(c);
    return out;
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask, bool hitTriggers) {
    std::vector<Collider*> out;
    for (const Ref<Collider>& r : S().colliders)
        if (Collider* c = r.Get())
            if (Queryable(c, layerMask, hitTriggers) && OverlapsSphere(c->worldBox(), center, radius)) out.push_back(c);
    return out;
}

}  // namespace pl
