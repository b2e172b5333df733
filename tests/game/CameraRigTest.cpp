// The camera rig: the viewpoint of each layout type, the shake, and the two zooms with the
// zoom exclusion; every shipped board framed on a portrait screen and on a phone.
#include <gtest/gtest.h>

#include "Scripts/UI/CameraController.h"
#include "Scripts/Main/Cell.h"
#include "Scripts/Other/Extentions/ExtensionData.h"
#include "content/Content.h"
#include "content/LevelFile.h"
#include "engine/input/Input.h"
#include "engine/core/Camera.h"
#include "tests/game/GameTestSupport.h"

namespace pl {
namespace {

struct CameraRigTest : ::testing::Test, test::GameFixture {
    CameraController* rig = nullptr;
    Camera* cam = nullptr;
    LevelSpawner* ls = nullptr;
    Level* level = nullptr;

    // The rig at (3, 50, -7) following an object at (1, 0, 2), the camera under it, and a level
    // of the given layout type as the spawner's current level.
    void Build(LevelType type) {
        World::Get().BeginBuild();
        SceneObject* follow = SceneObject::Create("Board");
        follow->transform()->SetPosition({1, 0, 2});
        SceneObject* r = SceneObject::Create("CameraController");
        r->transform()->SetPosition({3, 50, -7});
        r->transform()->SetEulerAngles({70, 0, 0});
        rig = r->AddComponent<CameraController>();
        rig->followTf = follow->transform();
        SceneObject* c = SceneObject::Create("Main Camera", r->transform());
        c->tag = "MainCamera";
        cam = c->AddComponent<Camera>();
        ls = SceneObject::Create("LevelSpawner")->AddComponent<LevelSpawner>();
        SceneObject* l = SceneObject::Create("Level");
        level = l->AddComponent<Level>();
        level->type = type;
        ls->currentLevel = level;
        World::Get().EndBuild();
    }
    Vector3 RigPos() const { return rig->transform()->position(); }
};

TEST_F(CameraRigTest, EachLayoutTypeHasItsViewpoint) {
    const std::pair<LevelType, Vector3> cases[] = {{LevelType::I, {0, 80, -24}},
                                                   {LevelType::II, {0, 100, -30}},
                                                   {LevelType::III, {0, 105, -32}},
                                                   {LevelType::IV, {0, 117, -36}}};
    for (const auto& [type, where] : cases) {
        Build(type);
        Frame();
        EXPECT_EQ(RigPos(), where) << ToString(type);
        EXPECT_EQ(rig->offset, Vector3(2, 50, -9)) << "rig minus the followed object, at the first frame";
        World::Get().Reset();
    }
    for (LevelType type : {LevelType::V, LevelType::VIII}) {
        Build(type);
        Frame(3);
        EXPECT_EQ(RigPos(), Vector3(3, 50, -7)) << ToString(type) << ": where the scene put it";
        World::Get().Reset();
    }
}

TEST_F(CameraRigTest, AZoomMovesTheRigAtTenUnitsASecondAndExcludesAnother) {
    Build(LevelType::V);  // the rig stays wherever the zoom leaves it
    Frame();
    CameraController::IsZoom = false;
    rig->Zoom({3, 50, 13});  // 20 units: two seconds
    EXPECT_TRUE(CameraController::IsZoom);
    rig->Zoom({100, 0, 0});  // a second zoom meanwhile does nothing
    Frame(60);
    EXPECT_NEAR(RigPos().z, 3, 0.4f) << "half way after one second";
    EXPECT_NEAR(RigPos().x, 3, 1e-4f);
    Frame(62);
    EXPECT_EQ(RigPos(), Vector3(3, 50, 13));
    EXPECT_FALSE(CameraController::IsZoom);

    // Free again: the next zoom runs; one to where the rig is ends on the spot.
    rig->Zoom(RigPos());
    EXPECT_FALSE(CameraController::IsZoom) << "duration 0: at once";
    rig->Zoom({3, 60, 13});
    EXPECT_TRUE(CameraController::IsZoom);
}

TEST_F(CameraRigTest, AFirstFrameClearsAZoomLeftRunning) {
    CameraController::IsZoom = true;  // a reload in the middle of a zoom
    Build(LevelType::I);
    Frame();
    EXPECT_FALSE(CameraController::IsZoom);
}

TEST_F(CameraRigTest, DuringAZoomOnATypedLevelTheZoomIsShownThenTheViewpointReturns) {
    Build(LevelType::I);
    Frame();
    rig->StartRoutine(rig->Zoom(Vector3(0, 80, 6), 0.5f));
    Frame(10);
    EXPECT_GT(RigPos().z, -24.0f) << "routines run after the per-frame work: the zoom's place is the one shown";
    Frame(30);
    EXPECT_FALSE(CameraController::IsZoom);
    EXPECT_EQ(RigPos(), Vector3(0, 80, -24)) << "back at the type's viewpoint";
}

TEST_F(CameraRigTest, AShakeJigglesTheCameraThenPutsItBackAtZero) {
    Build(LevelType::I);
    Frame();
    rig->shakeDuration = 0.3f;
    rig->shakeMagnitude = 0.5f;
    rig->Shake();
    bool moved = false;
    for (int i = 0; i < 15; ++i) {
        const Vector3 local = cam->transform()->localPosition();
        // (r1, r2, 0) × magnitude, turned by the rig: no part along the rig's own forward.
        const Vector3 unturned = glm::inverse(rig->transform()->rotation()) * local;
        EXPECT_LE(std::abs(unturned.x), 0.5f + 1e-4f);
        EXPECT_LE(std::abs(unturned.y), 0.5f + 1e-4f);
        EXPECT_NEAR(unturned.z, 0, 1e-4f);
        moved = moved || glm::length(local) > 0;
        Frame();
    }
    EXPECT_TRUE(moved);
    Frame(10);
    EXPECT_EQ(cam->transform()->localPosition(), Vector3(0, 0, 0));
}

TEST_F(CameraRigTest, AnOffsetZoomEasesItsOffsetAndEndsAtThePoint) {
    Build(LevelType::V);
    Frame();
    rig->transform()->SetPosition({13, 50, -7});  // 10 units beside where the offset was taken
    rig->OffsetZoom({13, 40, -7});                // 10 units away: one second
    Frame(30);
    EXPECT_GT(rig->deltaOffset.x, 0.0f);
    EXPECT_LT(rig->deltaOffset.x, 10.0f);
    Frame(35);
    EXPECT_EQ(RigPos(), Vector3(13, 40, -7));
    EXPECT_NEAR(rig->deltaOffset.x, 10, 0.5f);
    EXPECT_FALSE(CameraController::IsZoom) << "offset zooms don't take the zoom lock";
}

// Every cell of every shipped level, seen through the main scene's camera at the level's
// layout type, lies on the screen and below the HUD's top row (the level bar, the coins and
// the moves card take the top fifth), on the 540 x 960 portrait screen and on a 390 x 844
// phone; so does the head of the queue.
TEST(CameraFramingTest, EveryShippedBoardFitsBothScreens) {
    test::GameFixture fixture;
    content::RegisterAll();
    const std::pair<int, int> screens[] = {{540, 960}, {390, 844}};
    for (int level = 1; level <= content::kAuthoredLevelCount; ++level) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        ExtensionData::Set(Data::Level, int32_t(level));
        World::Get().LoadScene("Main");
        for (int i = 0; i < 60 && !(World::Get().FindObjectOfType<LevelSpawner>() &&
                                    World::Get().FindObjectOfType<LevelSpawner>()->isCarSet);
             ++i)
            test::GameFixture::Frame();
        test::GameFixture::Frame(2);
        const LevelSpawner* ls = World::Get().FindObjectOfType<LevelSpawner>();
        ASSERT_TRUE(ls && ls->currentLevel);
        ASSERT_EQ(ls->shownIndex(), level - 1);
        const Camera* cam = Camera::main();
        ASSERT_TRUE(cam);
        std::vector<Vector3> points;
        for (const Ref<Cell>& c : ls->totalCells) {
            const Vector3 p = c->tf()->position();
            const float h = content::kCellSize / 2;
            for (const Vector3& d : {Vector3(-h, 0, -h), Vector3(h, 0, -h), Vector3(-h, 0, h), Vector3(h, 0, h)})
                points.push_back(p + d);
        }
        ASSERT_FALSE(points.empty());
        points.push_back(ls->currentLevel->enterPoint->transform()->position());
        for (const auto& [w, h] : screens) {
            Screen::SetSize(w, h);
            for (const Vector3& p : points) {
                const Vector3 s = cam->WorldToScreenPoint(p);
                EXPECT_TRUE(s.x >= 0 && s.x <= float(w) && s.y >= 0 && s.y <= 0.8f * float(h))
                    << w << " x " << h << ": (" << p.x << ", " << p.z << ") shows at (" << s.x << ", " << s.y << ")";
            }
        }
        Screen::SetSize(540, 960);
    }
}

}  // namespace
}  // namespace pl
