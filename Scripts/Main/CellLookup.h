// CellLookup: the board's cells whose centre lies near a point, found by board position instead
// of measuring every cell (each car looks for the cell under it every physics step).
//
// It gives exactly the cells that testing every cell of the list in order would give, in the
// same order: the cells are filed by their centre in one-unit squares, and a query tests the
// cells of the squares around the point with the very same distance test. The filing is
// looked at again once per physics step (and frame): if the list changed or any cell's world
// pose moved on (its transform's world version), it is made afresh (and a list of another
// length is noticed at once). Cells do not move after
// the board is set up, so in play it is made once per board.
#pragma once

#include <cstdint>
#include <vector>

#include "Scripts/Main/Cell.h"

namespace pl {

class CellLookup {
public:
    // Calls f(Cell*) for every live cell of `cells` whose centre lies nearer than `radius`
    // (at most 0.4) to pos, in list order: the cells for which
    // !(glm::distance(c->transform()->position(), pos) >= radius) holds.
    template <class F>
    void ForEachWithin(const std::vector<Ref<Cell>>& cells, const Vector3& pos, float radius, F&& f) {
        uint32_t found[kMaxFound];
        const int n = Near(cells, pos, radius, found);
        if (n < 0) {  // the point is not a number, too many cells near it, or radius too large
            for (const Ref<Cell>& c : cells)
                if (c && Within(c.Get(), pos, radius)) f(c.Get());
            return;
        }
        for (int i = 0; i < n; ++i)
            if (Cell* c = cells[found[i]].Get(); c && Within(c, pos, radius)) f(c);
    }

private:
    static constexpr int kMaxFound = 64;
    static bool Within(const Cell* c, const Vector3& pos, float radius) {
        return !(glm::distance(c->transform()->position(), pos) >= radius);
    }
    // The candidates' list indices, ascending, in `out`; -1 to test every cell instead.
    int Near(const std::vector<Ref<Cell>>& cells, const Vector3& pos, float radius, uint32_t* out);
    bool StillGood(const std::vector<Ref<Cell>>& cells) const;
    void Build(const std::vector<Ref<Cell>>& cells);

    int64_t frame_ = -1;  // when the filing was last looked at
    uint64_t step_ = UINT64_MAX;
    std::vector<Ref<Cell>> cells_;                     // the list as filed
    std::vector<uint64_t> versions_;                   // each cell's world version as filed (0: dead)
    float minX_ = 0, minZ_ = 0;
    int cols_ = 0, rows_ = 0;
    std::vector<uint32_t> start_;   // per square (row-major, x fastest), its first entry in items_
    std::vector<uint32_t> items_;   // list indices, ascending within a square
    std::vector<uint32_t> always_;  // cells whose centre is not a number or far out: tested by every query
};

}  // namespace pl
