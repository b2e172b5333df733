// The template player controllers, driven by real pointer frames: steer by drag, drag to move,
// drag a target.
#include <gtest/gtest.h>

#include "Scripts/Template/PlayerBlocksBusterController.h"
#include "Scripts/Template/PlayerCollectCubesController.h"
#include "Scripts/Template/PlayerHoleIoController.h"
#include "tests/game/TemplateTestSupport.h"

namespace pl {
namespace {

// Puts one controller on a bare body and feeds it pointer input one frame at a time, so that each
// check reads what the controller did with exactly that press, move or lift. A test calls
// Controller first, then Body, and runs a frame before the first Press.
struct ControllerDragTest : ::testing::Test, test::TemplateFixture {
    // The Rigidbody goes on before the controller, so it is already there when the controller is
    // added.
    template <class C>
    C* Body(const Vector3& at = Vector3(0)) {
        SceneObject* o = SceneObject::Create("PlayerBody");
        o->transform()->SetPosition(at);
        o->AddComponent<Rigidbody>();
        return o->AddComponent<C>();
    }
    static void Press(Vector2 p) {
        Input::SetPointer(true, p);
        Frame();
    }
    static void Drag(Vector2 p) {
        Input::MovePointer(p);
        Frame();
    }
    // Lifts at the pointer's current position, so the release itself adds no extra drag.
    static void Release() {
        Input::SetPointer(false, Input::mousePosition());
        Frame();
    }
};

TEST_F(ControllerDragTest, HoleIoSteersByTheDrag) {
    Controller(FollowType::None);
    auto* c = Body<PlayerHoleIoController>();
    Frame();
    Rigidbody* body = c->GetComponent<Rigidbody>();
    EXPECT_FALSE(body->useGravity);
    EXPECT_EQ(body->constraints, RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);

    Press({200, 400});
    Drag({250, 400});  // 50 pixels right
    EXPECT_FLOAT_EQ(c->dis, 50);
    EXPECT_NEAR(glm::length(body->velocity), 5.0f, 1e-4f) << "half the radius: half the speed";
    EXPECT_NEAR(body->velocity.x, 5.0f, 1e-4f) << "dragging right faces +x";
    EXPECT_NEAR(c->tf()->eulerAngles().y, 90, 1e-3f);

    // The anchor is still the press point (200, 400), so the offset is (50, 300), about 304 pixels
    // long. That is past the 100 pixel radius, so the anchor follows until it is 100 pixels from
    // the pointer, while dis keeps the length measured before that.
    Drag({250, 700});  // now 300 pixels up from the anchor... and a little left of it
    EXPECT_NEAR(c->dis, std::hypot(50.0f, 300.0f), 1e-3f);
    EXPECT_NEAR(glm::distance(c->mp, Vector3(250, 700, 0)), 100, 1e-3f) << "the anchor is dragged along";
    EXPECT_NEAR(glm::length(body->velocity), 10.0f, 1e-4f) << "beyond the radius: top speed";

    Release();
    EXPECT_EQ(body->velocity, Vector3(0));

    // A new press sets a new anchor, here (100, 100); nothing carries over from the anchor dragged
    // along above.
    Press({100, 100});
    Drag({100, 400});  // 300 pixels straight up
    EXPECT_NEAR(c->tf()->eulerAngles().y, 0, 1e-3f) << "dragging up faces +z";
    EXPECT_NEAR(body->velocity.z, 10.0f, 1e-4f);
    EXPECT_NEAR(c->mp.y, 300, 1e-3f) << "left 100 pixels behind the pointer";
}

TEST_F(ControllerDragTest, OutsidePlayTheBodyStands) {
    auto* gc = Controller(FollowType::None);
    (void)gc;
    auto* hole = Body<PlayerHoleIoController>();
    auto* blocks = Body<PlayerBlocksBusterController>({5, 0, 0});
    auto* cubes = Body<PlayerCollectCubesController>({0, 0, 5});
    Frame();
    GameController::SetState(GameState::Pause);
    // The velocities are set by hand so that the zeros checked after the press can only come from
    // the controllers. The list's type is spelled out because the three pointers differ in type
    // and a bare braced list would not deduce one.
    for (MB* m : std::initializer_list<MB*>{hole, blocks, cubes}) m->rb()->velocity = {1, 0, 1};
    Press({100, 100});
    for (MB* m : std::initializer_list<MB*>{hole, blocks, cubes}) EXPECT_EQ(m->rb()->velocity, Vector3(0));
    const Vector3 at = blocks->tf()->position();
    Drag({300, 100});
    Frame();
    EXPECT_EQ(blocks->tf()->position(), at) << "no drag outside play";
    Release();

    hole->isPlaying = true;  // runs in any state
    Press({100, 100});
    Drag({200, 100});
    EXPECT_NEAR(hole->rb()->velocity.x, 10.0f, 1e-4f);
}

TEST_F(ControllerDragTest, BlocksBusterMovesWithTheFinger) {
    Controller(FollowType::None);
    auto* c = Body<PlayerBlocksBusterController>({1, 0, 1});
    Frame();
    Press({100, 100});
    Drag({200, 100});  // 100 pixels right
    Frame(2);          // the physics move lands at the next step
    EXPECT_NEAR(c->tf()->position().x, 3.0f, 1e-5f) << "0.02 units per pixel: 2 units along +x";
    EXPECT_NEAR(c->tf()->position().z, 1.0f, 1e-5f);

    // Ten frames of 10 pixels up each, driven faster than the physics steps come: every
    // pixel still counts once.
    for (int i = 1; i <= 10; ++i) {
        Input::MovePointer({200, 100 + 10.0f * float(i)});
        // Several of these short frames can pass between two physics steps, so the movement has to
        // add up until a step applies it; keeping only the latest frame's movement would end short
        // of z = 3.
        World::Get().RunFrame(1.0f / 240.0f);
    }
    Frame(2);
    EXPECT_NEAR(c->tf()->position().z, 3.0f, 1e-4f) << "100 pixels up: 2 units along +z";
    EXPECT_NEAR(c->tf()->position().x, 3.0f, 1e-4f);
    Release();
    EXPECT_EQ(c->rb()->velocity, Vector3(0));
}

TEST_F(ControllerDragTest, CollectCubesDrivesToTheDraggedTarget) {
    Controller(FollowType::None);
    auto* c = Body<PlayerCollectCubesController>({0, 0, 5});
    Frame(2);
    Rigidbody* body = c->GetComponent<Rigidbody>();
    EXPECT_EQ(c->pos, Vector3(0)) << "before any touch the target is the origin";
    EXPECT_NEAR(c->dis, 5, 0.2f);
    EXPECT_NEAR(body->velocity.z, -5.0f, 0.3f) << "5 of disTh 10 away: half speed, towards the origin";

    // Drag the target: 250 pixels right of where the object stood at the press.
    Press({100, 100});
    // The body was already driving towards the origin, so the drag is measured from the recorded
    // staPos, not from z = 5. 250 pixels at 0.02 units each give the 5 units expected below.
    const Vector3 start = c->staPos;
    EXPECT_NEAR(glm::distance(start, c->tf()->position()), 0, 0.2f) << "where it stood at the press";
    Drag({350, 100});
    EXPECT_NEAR(c->pos.x, start.x + 5, 1e-4f);
    EXPECT_NEAR(c->pos.z, start.z, 1e-4f);
    EXPECT_NEAR(glm::dot(glm::normalize(body->velocity), glm::normalize(c->pos - c->tf()->position())), 1, 1e-3f)
        << "it faces and drives towards the target";
    Release();
    // The cap of 900 frames turns a body that never arrives into a failed check instead of an
    // endless loop. The extra frame after it leaves time for the snap onto the target, which is
    // compared exactly.
    for (int i = 0; i < 900 && c->dis >= 0.1f; ++i) Frame();
    Frame();
    EXPECT_EQ(c->tf()->position(), c->pos) << "within 0.1 it is put on the target";
    EXPECT_EQ(body->velocity, Vector3(0));
}

}  // namespace
}  // namespace pl
