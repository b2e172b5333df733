// Where the runner's tap-car / tap-cell and the browser page's hook tap: the screen point of a
// car's tap target or of a board cell, and no point at all where there is nothing to tap. The
// board is the shipped first level's.
#include <fstream>
#include <iterator>

#include "app/Runner.h"
#include "tests/game/CarTestFixture.h"

namespace pl::app {

struct BoardPointsTest : ::testing::Test, test::PlayFixture {
    int columns = 0, rows = 0;

    void PlayFirstLevel() {
        std::ifstream in(std::string(PARKLINE_CONTENT_DIR) + "/levels/level01.json");
        ASSERT_TRUE(in) << "no level01.json";
        Play(std::string(std::istreambuf_iterator<char>(in), {}));
        for (const Ref<Cell>& c : ls->totalCells) {
            columns = std::max(columns, c->x + 1);
            rows = std::max(rows, c->z + 1);
        }
        ASSERT_GT(columns * rows, 0);
    }

    void ExpectAt(const std::optional<Vector2>& p, const Vector3& world) const {
        ASSERT_TRUE(p.has_value());
        const Vector3 s = cam->WorldToScreenPoint(world);
        EXPECT_FLOAT_EQ(p->x, s.x);
        EXPECT_FLOAT_EQ(p->y, s.y);
    }
};

TEST_F(BoardPointsTest, WithoutALevelThereIsNothingToTap) {
    EXPECT_FALSE(CarScreenPoint(0).has_value());
    EXPECT_FALSE(CellScreenPoint(0, 0).has_value());
}

TEST_F(BoardPointsTest, CarsAreTappedOnTheirChildAndCellsOnTheirCentre) {
    PlayFirstLevel();
    ASSERT_FALSE(ls->cars.empty());
    for (size_t i = 0; i < ls->cars.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectAt(CarScreenPoint(int(i)), CarAt(i)->child->transform()->position());
    }
    for (int x = 0; x < columns; ++x)
        for (int z = 0; z < rows; ++z) {
            SCOPED_TRACE(testing::Message() << "cell " << x << " " << z);
            ExpectAt(CellScreenPoint(x, z), CellAt(x, z)->transform()->position());
        }
}

TEST_F(BoardPointsTest, NoPointForWhatTheBoardLacksOrWithoutAMainCamera) {
    PlayFirstLevel();
    for (int car : {-1, int(ls->cars.size())}) EXPECT_FALSE(CarScreenPoint(car).has_value()) << "car " << car;
    for (const auto& [x, z] : {std::pair{columns, 0}, {0, rows}, {-1, 0}, {0, -1}})
        EXPECT_FALSE(CellScreenPoint(x, z).has_value()) << "cell " << x << " " << z;

    cam->gameObject()->SetActive(false);
    ASSERT_EQ(Camera::main(), nullptr);
    EXPECT_FALSE(CarScreenPoint(0).has_value());
    EXPECT_FALSE(CellScreenPoint(0, 0).has_value());
}

}  // namespace pl::app
