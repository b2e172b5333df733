// SetDistance looks the table's cells up once a call instead of once a sweep; the marks it
// leaves must be exactly those of the plain sweep (every cell column by column, x × z − 1
// times, four directions in order), which this test runs through the grid's own per-cell
// steps on random boards: free cells, standing cars, parking cells and holes in the table.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "tests/game/BoardFixture.h"

namespace pl::test {
namespace {

// The sweep as written without a lookup table.
void PlainSweep(Grid& g, int startX, int startZ) {
    g.InitialSetup(startX, startZ);
    for (int step = 1; step < g.x * g.z; ++step)
        for (const auto& column : g.gridArray)
            for (const Ref<SceneObject>& o : column) {
                Cell* c = o ? o->GetComponent<Cell>() : nullptr;
                if (!c) continue;
                if (c->visited == step - 1) g.TestFourDirections(c->x, c->z, step);
                if (c->visitedFake == step - 1) g.TestFourDirectionsFake(c->x, c->z, step);
            }
}

struct GridSweepTest : BoardFixture, ::testing::Test {};

TEST_F(GridSweepTest, MarksAreThoseOfThePlainSweepOnRandomBoards) {
    std::mt19937 rng(7);
    for (int round = 0; round < 40; ++round) {
        World::Get().Reset();
        ls = A::LS();
        ls->linePf = World::Get().LoadTemplate(content::kPathLineTemplate);
        const int cols = 1 + int(rng() % 7), rows = 1 + int(rng() % 8);
        Grid* g = MakeBoard(cols, rows);
        for (int x = 0; x < cols; ++x)
            for (int z = 0; z < rows; ++z) {
                Cell* c = g->CellAt(x, z);
                const unsigned r = rng() % 10;
                c->isAvailable = r >= 3;   // 30 %: a standing car or an obstacle
                c->isParkingCell = r == 9;  // 10 %: a parking cell
            }
        // Now and then a hole in the table (a cell that has not written itself in).
        if (round % 5 == 4 && cols * rows > 2) g->gridArray[size_t(rng() % unsigned(cols))][size_t(rng() % unsigned(rows))] = nullptr;
        const int sx = int(rng() % unsigned(cols)), sz = int(rng() % unsigned(rows));

        PlainSweep(*g, sx, sz);
        std::vector<std::pair<int, int>> want;
        for (int x = 0; x < cols; ++x)
            for (int z = 0; z < rows; ++z)
                if (Cell* c = g->CellAt(x, z)) want.emplace_back(c->visited, c->visitedFake);
        // Stale marks from another start must not leak into the next call.
        g->SetDistance(cols - 1 - sx, rows - 1 - sz);
        g->SetDistance(sx, sz);
        std::vector<std::pair<int, int>> got;
        for (int x = 0; x < cols; ++x)
            for (int z = 0; z < rows; ++z)
                if (Cell* c = g->CellAt(x, z)) got.emplace_back(c->visited, c->visitedFake);
        ASSERT_EQ(got, want) << "round " << round << ": " << cols << " x " << rows << " from " << sx << "," << sz;
    }
}

}  // namespace
}  // namespace pl::test
