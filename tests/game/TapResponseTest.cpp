// A tap shows its answer in the frame it lands in: in the real "Main" scene at level 25, what the
// render and GUI steps of each frame draw is recorded, and the frame of a press on a car must
// already draw its selection ring, and the frame of the press on a cell already the spent move
// (the counter, the "TurnMinus" trigger), the ring gone and the path line.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "Scripts/Main/Car.h"
#include "Scripts/Main/Cell.h"
#include "Scripts/Main/Grid.h"
#include "content/Content.h"
#include "engine/core/Camera.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Animator.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Ui.h"
#include "tests/game/GameTestSupport.h"
#include "tests/support/WorldHooks.h"

namespace pl {
namespace {

// What one frame drew, read at its render step (the scene) and after its GUI pass (the HUD).
struct Drawn {
    bool ring = false;         // the tapped car's selection ring
    bool selected = false;     // the game holds the car as the selected one
    int turnCount = 0;         // the move counter's value
    std::string moveLabel;     // the move label's text as the GUI pass drew it
    bool turnMinus = false;    // the move label's parent was asked to play "TurnMinus"
    bool pathLine = false;     // a path line stands under the board
};

struct TapResponseTest : ::testing::Test, test::GameFixture {
    test::SavedUiHooks savedHooks;
    Function<void()> savedRender = World::Get().render;
    CanvasController* cc = nullptr;
    GameController* gc = nullptr;
    Ref<Car> car;
    Drawn drawn;

    TapResponseTest() {
        Screen::SetSize(540, 960);
        Physics::ResetToDefaults();
        content::RegisterAll();
        Ui::Install();
        EventSystem::Reset();
    }
    ~TapResponseTest() override {
        EventSystem::Reset();
        Input::Reset();
        Physics::ResetToDefaults();
        World::Get().render = savedRender;
    }

    void Record() {
        World& w = World::Get();
        w.render = [this, inner = savedRender] {
            if (inner) inner();
            const Car* c = car.Get();
            drawn.ring = c && c->chooseCircle && c->chooseCircle->activeInHierarchy();
            drawn.selected = c && gc->hoveringCar.Get() == c;
            drawn.turnCount = cc->turnCount;
            drawn.pathLine = false;
            if (Grid* g = Grid::Instance())
                for (Transform* t : g->transform()->children())
                    if (t->gameObject()->activeInHierarchy() && t->gameObject()->GetComponent<LineRenderer>()) drawn.pathLine = true;
            const Transform* parent = cc->turnTxt ? cc->turnTxt->transform()->parent() : nullptr;
            const Animator* a = parent ? parent->gameObject()->GetComponent<Animator>() : nullptr;
            drawn.turnMinus = a && a->IsTriggerSet("TurnMinus");
        };
        w.guiEnd = [this, inner = w.guiEnd] {
            if (inner) inner();
            drawn.moveLabel = cc->turnTxt ? cc->turnTxt->text : std::string();
        };
    }

    static void Press(Vector2 p) {
        Input::SetPointer(true, p);
        Frame();
    }
    static void Release(Vector2 p) {
        Input::SetPointer(false, p);
        Frame();
    }
    static Vector2 Screen(const Vector3& w) {
        const Vector3 s = Camera::main()->WorldToScreenPoint(w);
        return {s.x, s.y};
    }
};

TEST_F(TapResponseTest, TheRingAndTheSpentMoveShowInTheFrameOfTheTap) {
    ExtensionData::Set(Data::Level, 25);
    World::Get().LoadScene("Main");
    Frame();  // the scene is built (asking for a controller before would make one)
    for (int i = 0; i < 120 && !A::LS()->isCarSet; ++i) Frame();
    ASSERT_TRUE(A::LS()->isCarSet);
    Frame(30);
    cc = World::Get().FindObjectOfType<CanvasController>();
    gc = World::Get().FindObjectOfType<GameController>();
    ASSERT_TRUE(cc && gc && cc->turnTxt);
    // Play: the start menu goes.
    cc->Play();
    Frame(2);
    ASSERT_EQ(GameController::State(), GameState::Playing);

    // A board car and a free road cell it can reach.
    Cell* target = nullptr;
    for (const Ref<Car>& r : A::LS()->cars) {
        Car* c = r.Get();
        if (!c || !c->currentCell || c->isPlaced) continue;
        Grid::Instance()->SetDistance(c->currentCell->x, c->currentCell->z);
        for (const Ref<Cell>& k : A::LS()->totalCells)
            if (k && !k->isParkingCell && k->isAvailable && k->visited > 1) {
                car = c;
                target = k.Get();
                break;
            }
        if (target) break;
    }
    ASSERT_TRUE(car && target) << "level 25 has a car that can move";
    const int before = cc->turnCount;
    Record();

    Frame();
    EXPECT_FALSE(drawn.ring) << "no ring before the tap";
    const Vector2 onCar = Screen(car->child->transform()->position());
    Press(onCar);
    EXPECT_TRUE(drawn.selected) << "the press on the car selects it in its own frame";
    EXPECT_TRUE(drawn.ring) << "and that frame draws the ring";
    EXPECT_EQ(drawn.turnCount, before) << "a selection costs no move";
    Release(onCar);
    EXPECT_TRUE(drawn.ring);

    const Vector2 onCell = Screen(target->tf()->position());
    Press(onCell);
    EXPECT_EQ(drawn.turnCount, before - 1) << "the order's move is spent in the frame of the press";
    EXPECT_TRUE(drawn.turnMinus) << "and the move label's parent is asked to play TurnMinus then";
    EXPECT_FALSE(drawn.ring) << "the ring goes in that frame";
    EXPECT_FALSE(drawn.selected);
    EXPECT_TRUE(drawn.pathLine) << "the path line is drawn in that frame";
    // The label's text is rewritten by the canvas controller's per-frame pass, which the scene
    // runs before the game controller's (the one that spends the move), so the press frame
    // still draws the old number; by the next frame the label shows the spent move.
    Release(onCell);
    EXPECT_EQ(drawn.moveLabel, std::to_string(before - 1)) << "the move label shows the spent move by the next frame";
    EXPECT_TRUE(car->CountsAsMoving());
}

}  // namespace
}  // namespace pl
