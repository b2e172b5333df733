#include "Scripts/Main/CellLookup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Sort.h"
#include "engine/core/Time.h"

namespace pl {

// A query looks this much beyond its radius, so that no rounding of the distance can let a
// cell in that the squares' bounds left out.
// Beyond kFar from the origin (no board comes near) a float's rounding could pass the margin:
// such cells are tested by every query, and a query from there tests every cell.
static constexpr float kMargin = 0.01f;
static constexpr float kFar = 1e4f;
static bool Filable(const Vector3& p) { return std::abs(p.x) <= kFar && std::abs(p.z) <= kFar; }

bool CellLookup::StillGood(const std::vector<Ref<Cell>>& cells) const {
    if (cells.size() != cells_.size()) return false;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (!cells[i].SameAs(cells_[i])) return false;
        const Cell* c = cells[i].Get();
        if ((c ? c->transform()->worldVersion() : 0) != versions_[i]) return false;
    }
    return true;
}

void CellLookup::Build(const std::vector<Ref<Cell>>& cells) {
    cells_ = cells;
    versions_.assign(cells.size(), 0);
    always_.clear();
    std::vector<Vector3> at(cells.size());
    bool any = false;
    float maxX = 0, maxZ = 0;
    for (size_t i = 0; i < cells.size(); ++i) {
        const Cell* c = cells[i].Get();
        if (!c) continue;
        at[i] = c->transform()->position();  // read first: the version is the one of this pose
        versions_[i] = c->transform()->worldVersion();
        if (!Filable(at[i])) continue;
        if (!any) {
            minX_ = maxX = at[i].x;
            minZ_ = maxZ = at[i].z;
            any = true;
        }
        minX_ = std::min(minX_, at[i].x);
        maxX = std::max(maxX, at[i].x);
        minZ_ = std::min(minZ_, at[i].z);
        maxZ = std::max(maxZ, at[i].z);
    }
    // At most 256 × 256 squares; a board spread wider gets coarser squares' worth of cells per
    // query through the fallback (more than kMaxFound near a point).
    cols_ = any ? int(std::min(256.0f, std::floor(maxX - minX_) + 1)) : 0;
    rows_ = any ? int(std::min(256.0f, std::floor(maxZ - minZ_) + 1)) : 0;
    start_.assign(size_t(cols_) * size_t(rows_) + 1, 0);
    std::vector<int> square(cells.size(), -1);
    for (size_t i = 0; i < cells.size(); ++i) {
        if (!cells[i].Get()) continue;
        if (!Filable(at[i])) {
            always_.push_back(uint32_t(i));
            continue;
        }
        const int sx = std::min(cols_ - 1, int(at[i].x - minX_));
        const int sz = std::min(rows_ - 1, int(at[i].z - minZ_));
        square[i] = sz * cols_ + sx;
        ++start_[size_t(square[i]) + 1];
    }
    for (size_t s = 1; s < start_.size(); ++s) start_[s] += start_[s - 1];
    items_.assign(start_.back(), 0);
    std::vector<uint32_t> fill(start_.begin(), start_.end() - 1);
    for (size_t i = 0; i < cells.size(); ++i)
        if (square[i] >= 0) items_[fill[size_t(square[i])]++] = uint32_t(i);
}

int CellLookup::Near(const std::vector<Ref<Cell>>& cells, const Vector3& pos, float radius, uint32_t* out) {
    // A point that is not a number is "within" every cell (no distance is >= the radius).
    if (!(radius <= 0.4f) || !Filable(pos) || !std::isfinite(pos.y)) return -1;
    if (frame_ != Time::frameCount() || step_ != Time::stepCount() || cells.size() != cells_.size()) {
        frame_ = Time::frameCount();
        step_ = Time::stepCount();
        if (!StillGood(cells)) Build(cells);
    }
    int n = 0;
    for (uint32_t i : always_) {
        if (n == kMaxFound) return -1;
        out[n++] = i;
    }
    const float reach = radius + kMargin;
    const float x0 = pos.x - reach - minX_, x1 = pos.x + reach - minX_;
    const float z0 = pos.z - reach - minZ_, z1 = pos.z + reach - minZ_;
    // Squares hold centres from their corner up to one unit on (the last row and column also
    // those beyond, clamped): the cells that can be near are in the squares the reach covers.
    if (cols_ > 0 && x1 >= 0 && z1 >= 0) {
        const int sx0 = std::max(0, int(std::floor(std::min(x0, float(cols_)))));
        const int sz0 = std::max(0, int(std::floor(std::min(z0, float(rows_)))));
        const int sx1 = std::min(cols_ - 1, int(std::min(x1, float(cols_))));
        const int sz1 = std::min(rows_ - 1, int(std::min(z1, float(rows_))));
        // Squares clamped into the last column or row hold the cells beyond it too.
        for (int sz = std::min(sz0, rows_ - 1); sz <= sz1; ++sz)
            for (int sx = std::min(sx0, cols_ - 1); sx <= sx1; ++sx) {
                const size_t s = size_t(sz) * size_t(cols_) + size_t(sx);
                for (uint32_t k = start_[s]; k < start_[s + 1]; ++k) {
                    if (n == kMaxFound) return -1;
                    out[n++] = items_[k];
                }
            }
    }
    pl::Sort(out, out + n);
    return n;
}

}  // namespace pl
