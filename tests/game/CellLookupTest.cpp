// The cars' cell lookup by board position (CellLookup) against measuring every cell of the list
// in order, as a car did: the same cells in the same order wherever the point lies, after
// every kind of change a board can see between two physics steps.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/game/BoardFixture.h"

namespace pl::test {
namespace {

struct CellLookupTest : BoardFixture, ::testing::Test {
    CellLookup lookup;

    // Every live cell whose centre is nearer than `radius`, in list order (a car's old loop).
    std::vector<Cell*> EveryCell(const Vector3& p, float radius) const {
        std::vector<Cell*> out;
        for (const Ref<Cell>& c : ls->totalCells)
            if (c && !(glm::distance(c->transform()->position(), p) >= radius)) out.push_back(c.Get());
        return out;
    }
    std::vector<Cell*> Looked(const Vector3& p, float radius) {
        std::vector<Cell*> out;
        lookup.ForEachWithin(ls->totalCells, p, radius, [&](Cell* c) { out.push_back(c); });
        return out;
    }
    // Points over the board and beyond it, on and between the cells' centres, at a few heights.
    void ExpectSameEverywhere(const char* what) {
        int near = 0;
        for (float r : {0.2f, 0.4f})
            for (float y : {0.0f, 0.15f})
                for (float x = -2.0f; x <= 9.0f; x += 0.05f)
                    for (float z = -2.0f; z <= 8.0f; z += 0.05f) {
                        const Vector3 p(x, y, z);
                        const std::vector<Cell*> want = EveryCell(p, r);
                        near += !want.empty();
                        ASSERT_EQ(Looked(p, r), want) << what << " at " << x << ", " << y << ", " << z << " r " << r;
                    }
        EXPECT_GT(near, 100) << what;  // the points do meet cells
    }
};

TEST_F(CellLookupTest, FindsWhatEveryCellWouldAfterTheBoardChanges) {
    MakeBoard(6, 5);
    ASSERT_EQ(ls->totalCells.size(), 30u);
    ExpectSameEverywhere("as set up");

    // Each change, then the next step: the lookup sees it there.
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const std::vector<Change> changes = {
        {"a cell moved onto its neighbour (two within reach: both, in list order)",
         [&] { ls->totalCells[7]->transform()->SetPosition(ls->totalCells[8]->transform()->position() + Vector3(0.05f, 0, 0)); }},
        {"a cell moved off the board and one between squares",
         [&] {
             ls->totalCells[3]->transform()->SetPosition({8.5f, 0, 7.5f});
             ls->totalCells[4]->transform()->SetPosition({2.5f, 0, 1.5f});
         }},
        {"the board moved and turned under its cells",
         [&] {
             Transform* root = ls->totalCells[0]->transform()->parent();
             root->SetPosition({0.3f, 0, -0.6f});
             root->SetEulerAngles({0, 30, 0});
         }},
        {"a cell destroyed", [&] { SceneObject::Destroy(ls->totalCells[12]->go()); }},
        {"a cell far out and one whose centre is not a number",
         [&] {
             ls->totalCells[20]->transform()->SetPosition({1e6f, 0, 3});
             ls->totalCells[21]->transform()->SetPosition({std::numeric_limits<float>::quiet_NaN(), 0, 0});
         }},
    };
    for (const Change& c : changes) {
        c.apply();
        Frame();
        ExpectSameEverywhere(c.what);
    }

    // A point that is not a number is within every cell's reach, as the old loop had it (no
    // distance is >= 0.2); one far out meets the far cell and the cell that is not a number.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(Looked({nan, 0, 0}, 0.2f), EveryCell({nan, 0, 0}, 0.2f));
    EXPECT_EQ(Looked({1e6f, 0, 3}, 0.2f), EveryCell({1e6f, 0, 3}, 0.2f));
    EXPECT_EQ(Looked({1e6f, 0, 3}, 0.2f), (std::vector<Cell*>{ls->totalCells[20].Get(), ls->totalCells[21].Get()}));
}

TEST_F(CellLookupTest, ACellRegisteredAfterTheFilingIsFoundAtOnce) {
    MakeBoard(3, 3);
    const Vector3 at = ls->totalCells[4]->transform()->position();
    EXPECT_EQ(Looked(at, 0.2f).size(), 1u);
    // A list of another length is noticed within the same step.
    World::Get().BeginBuild();
    SceneObject* extra = Instantiate(World::Get().LoadTemplate(content::kCellTemplate));
    extra->transform()->SetPosition(at);
    World::Get().EndBuild();
    ls->totalCells.push_back(extra->GetComponent<Cell>());
    EXPECT_EQ(Looked(at, 0.2f), EveryCell(at, 0.2f));
    EXPECT_EQ(Looked(at, 0.2f).size(), 2u);
}

}  // namespace
}  // namespace pl::test
