// Pointer routing: the top-most element takes the pointer; clicks are releases over what was pressed.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Ui.h"
#include "tests/support/PointerGestures.h"
#include "tests/support/Recording.h"
#include "tests/support/WorldHooks.h"

using namespace pl;
using pl::test::Move, pl::test::Press, pl::test::Release, pl::test::Tap;

namespace {

// Feeds synthetic pointer input into the UI event system on a 540 × 960 screen and checks which
// element reacts. Tests build canvases and buttons through the fixture, whose click listeners
// append names to one shared list. Clicked() reads and empties that list, so an expectation covers
// just the gestures since the previous call. Where the exact frame matters, tests set Input
// themselves and step with Frame(). The last test swaps buttons for a behaviour that logs the
// handlers it receives, in order.
constexpr float kFrame = 1.0f / 60.0f;

class UiRoutingTest : public ::testing::Test {
protected:
    // Members are built in this order before the constructor body runs, so Ui::Install() finds the
    // world fixture and savedHooks already constructed. At teardown the destructor body resets
    // EventSystem first, then savedHooks goes before world.
    test::WorldFixture world;
    test::SavedUiHooks savedHooks;
    // Names in the order the clicks arrived. The button listeners write here through a captured
    // this.
    std::vector<std::string> clicks;

    UiRoutingTest() {
        Screen::SetSize(540, 960);
        Ui::Install();
        EventSystem::Reset();
    }
    ~UiRoutingTest() override {
        EventSystem::Reset();
    }

    // A canvas with no scaler: reference pixels are screen pixels.
    Canvas* MakeCanvas(int order = 0) {
        SceneObject* o = SceneObject::Create("Canvas");
        auto* c = o->AddComponent<Canvas>();
        // Sorting order decides between canvases first; on a tie creation order counts, so the
        // sequence of MakeCanvas calls in a test matters.
        c->sortingOrder = order;
        return c;
    }
    // A button whose rect is [x, x + w] × [y, y + h] in screen pixels; its clicks are recorded.
    Button* MakeButton(const std::string& name, Transform* parent, float x, float y, float w, float h) {
        SceneObject* o = SceneObject::Create(name, parent);
        RectTransform* rt = RectTransform::Of(o);
        // With both anchors on one point the size delta is the full size, and with the pivot at
        // (0, 0) the position is the rect's minimum corner. MakeButton("A", p, 100, 100, 200, 200)
        // thus covers 100 to 300 on both axes.
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0, 0});
        rt->SetSizeDelta({w, h});
        o->transform()->SetPosition({x, y, 0});
        // Nothing here assigns targetGraphic, yet the tint test expects it to be set, so the
        // button's object needs this Image.
        o->AddComponent<Image>();
        auto* b = o->AddComponent<Button>();
        b->onClick.AddListener([this, name] { clicks.push_back(name); });
        return b;
    }
    static void Frame() { World::Get().RunFrame(kFrame); }
    // Joins the recorded names with spaces and clears the list. A doubled click would read "A A",
    // so comparing with "A" also proves it fired just once.
    std::string Clicked() {
        std::string s;
        for (const std::string& c : clicks) s += (s.empty() ? "" : " ") + c;
        clicks.clear();
        return s;
    }
};

TEST_F(UiRoutingTest, LaterSiblingsAndChildrenAreOnTop) {
    Canvas* c = MakeCanvas();
    // A covers 100 to 300 and B 200 to 400 on both axes: (250, 250) lies in both, (150, 150) in A
    // alone.
    Button* a = MakeButton("A", c->transform(), 100, 100, 200, 200);
    MakeButton("B", c->transform(), 200, 200, 200, 200);
    Tap({250, 250});  // both cover it: B came later
    EXPECT_EQ(Clicked(), "B");
    Tap({150, 150});
    EXPECT_EQ(Clicked(), "A");
    // Only the sibling order changes, so the same tap at (250, 250) now has to reach A.
    a->transform()->SetAsLastSibling();
    Tap({250, 250});
    EXPECT_EQ(Clicked(), "A");
    // A child image over the button's area routes its press up to the button.
    SceneObject* icon = SceneObject::Create("Icon", a->transform());
    RectTransform::Of(icon)->SetSizeDelta({20, 20});
    RectTransform::Of(icon)->SetAnchoredPosition({0, 0});
    icon->AddComponent<Image>();
    Tap({200, 200});  // the centre of A, where the icon is
    EXPECT_EQ(Clicked(), "A");
}

TEST_F(UiRoutingTest, HigherSortingOrderWinsThenLaterCanvas) {
    // The front canvas is created first on purpose: if creation order alone decided, "back" would
    // win the first tap.
    Canvas* front = MakeCanvas(5);
    Canvas* back = MakeCanvas(0);
    MakeButton("front", front->transform(), 100, 100, 100, 100);
    MakeButton("back", back->transform(), 100, 100, 100, 100);
    Tap({150, 150});
    EXPECT_EQ(Clicked(), "front");
    back->sortingOrder = 5;  // equal: the canvas created later is on top
    Tap({150, 150});
    EXPECT_EQ(Clicked(), "back");
    EXPECT_EQ(EventSystem::RaycastTop({150, 150})->gameObject()->name, "back");
    // RaycastAll lists hits from the top down, so index 1 is the one underneath. Two hits for two
    // buttons means the canvases add none of their own.
    std::vector<Graphic*> all;
    EventSystem::RaycastAll({150, 150}, all);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1]->gameObject()->name, "front");
}

TEST_F(UiRoutingTest, WhatDoesNotTakeThePointerLetsItThrough) {
    Canvas* c = MakeCanvas();
    MakeButton("under", c->transform(), 100, 100, 100, 100);
    // Each cover stretches over the whole canvas and is created after the button, so it lies above
    // it and would take the tap unless something exempts it.
    auto cover = [&](const std::string& name) {
        SceneObject* o = SceneObject::Create(name, c->transform());
        RectTransform* rt = RectTransform::Of(o);
        rt->Stretch();
        return o->AddComponent<Image>();
    };
    Image* decoration = cover("decoration");
    decoration->raycastTarget = false;
    Tap({150, 150});
    EXPECT_EQ(Clicked(), "under");

    // Covers pile up: the decoration is still there, so this tap reaches the button only if all
    // four are passed over, each for a different reason.
    Image* inactive = cover("inactive");
    inactive->gameObject()->SetActive(false);
    Image* disabled = cover("disabled");
    disabled->SetEnabled(false);
    Image* grouped = cover("grouped");
    auto* group = grouped->gameObject()->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    Tap({150, 150});
    EXPECT_EQ(Clicked(), "under");

    // A blocking cover takes the press even though it has no handler: nothing is clicked.
    Image* blocker = cover("blocker");
    Tap({150, 150});
    EXPECT_EQ(Clicked(), "");
    EXPECT_TRUE(EventSystem::IsPointerOverUI());
    // Removing just the blocker brings the click back, which shows that it alone had stopped it.
    blocker->gameObject()->SetActive(false);
    Tap({150, 150});
    EXPECT_EQ(Clicked(), "under");
}

TEST_F(UiRoutingTest, PointerOverUiIsAskedByGameCode) {
    Canvas* c = MakeCanvas();
    MakeButton("B", c->transform(), 0, 0, 100, 100);
    // The pointer is up here, so hovering is enough to count as over the UI; no press is needed.
    Input::SetPointer(false, {50, 50});
    Frame();
    EXPECT_TRUE(EventSystem::IsPointerOverUI());
    Input::SetPointer(false, {300, 300});
    Frame();
    EXPECT_FALSE(EventSystem::IsPointerOverUI());
    // Without a frame in between it still answers for the current position.
    World::Get().Reset();
    EXPECT_FALSE(EventSystem::IsPointerOverUI());
}

TEST_F(UiRoutingTest, ClickIsAReleaseOverWhatWasPressed) {
    Canvas* c = MakeCanvas();
    Button* a = MakeButton("A", c->transform(), 0, 0, 100, 100);
    MakeButton("B", c->transform(), 200, 0, 100, 100);

    Press({50, 50});
    EXPECT_EQ(Clicked(), "") << "buttons act on release";
    EXPECT_TRUE(a->isPointerDown());
    Release({50, 50});
    EXPECT_EQ(Clicked(), "A");

    Press({50, 50});
    Release({250, 50});  // released over another button
    EXPECT_EQ(Clicked(), "");

    Press({50, 50});
    Move({400, 400});
    // Only the elements at press and release are compared, not the path between them or the exact
    // point: pressed at 50 and released at 60 are both inside A's 0 to 100.
    Move({60, 60});  // wandered off and came back
    Release({60, 60});
    EXPECT_EQ(Clicked(), "A");

    Press({400, 400});  // pressed on nothing
    Release({50, 50});
    EXPECT_EQ(Clicked(), "");

    a->interactable = false;
    Tap({50, 50});
    EXPECT_EQ(Clicked(), "");
    a->interactable = true;
    // The button's own flag is back to true by now, so the group on its object is the only thing
    // left that can suppress the click.
    a->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
    Tap({50, 50});
    EXPECT_EQ(Clicked(), "");
}

TEST_F(UiRoutingTest, QuickTapWithinOneFrameStillClicks) {
    Canvas* c = MakeCanvas();
    MakeButton("A", c->transform(), 0, 0, 100, 100);
    // Down and up are both set before any frame runs, so reading just the latest state would miss
    // the press. Two frames follow, leaving room for press and release to be handled separately.
    Input::SetPointer(true, {50, 50});
    Input::SetPointer(false, {50, 50});
    Frame();
    Frame();
    EXPECT_EQ(Clicked(), "A");
}

TEST_F(UiRoutingTest, TintFollowsTheSelectableState) {
    Canvas* c = MakeCanvas();
    Button* a = MakeButton("A", c->transform(), 0, 0, 100, 100);
    // Without a fade the tint reaches its target within the frame, so colours can be compared
    // exactly.
    a->colors.fadeDuration = 0;
    Graphic* g = a->targetGraphic.Get();
    ASSERT_NE(g, nullptr);
    Input::SetPointer(false, {300, 300});
    Frame();
    EXPECT_EQ(g->tint(), a->colors.normalColor);
    Move({50, 50});
    EXPECT_EQ(a->currentSelectionState(), Selectable::SelectionState::Highlighted);
    Press({50, 50});
    EXPECT_EQ(g->tint(), a->colors.pressedColor);
    Move({300, 300});  // held, but away: the selected look
    EXPECT_EQ(a->currentSelectionState(), Selectable::SelectionState::Selected);
    Release({300, 300});
    Tap({400, 400});  // a press elsewhere deselects
    EXPECT_EQ(a->currentSelectionState(), Selectable::SelectionState::Normal);
    a->interactable = false;
    Frame();
    EXPECT_EQ(g->tint(), a->colors.disabledColor);
    // Fades take real time.
    a->interactable = true;
    // Half a second is 30 frames of 1/60 s. After one frame the tint is still on its way from the
    // disabled colour; 40 more bring the total to about 0.68 s, past the end, where it must equal
    // the target exactly.
    a->colors.fadeDuration = 0.5f;
    Frame();
    EXPECT_NE(g->tint(), a->colors.normalColor);
    for (int i = 0; i < 40; ++i) Frame();
    EXPECT_EQ(g->tint(), a->colors.normalColor);
}

TEST_F(UiRoutingTest, ListenerExceptionIsLoggedAndRoutingGoesOn) {
    Canvas* c = MakeCanvas();
    Button* a = MakeButton("A", c->transform(), 0, 0, 100, 100);
    // This is the second listener on the event; the one from MakeButton records the name, so a
    // click still shows up in Clicked().
    a->onClick.AddListener([] { throw std::runtime_error("boom"); });
    std::vector<std::string> logged;
    const int id = Log::AddListener([&](LogKind k, const std::string& t) {
        if (k == LogKind::Exception) logged.push_back(t);
    });
    // The echo is off only around the expected exception, to keep it out of the test output.
    Log::SetEcho(false);
    Tap({50, 50});
    Log::SetEcho(true);
    // The listener holds a reference to the local vector, so it is removed before the ASSERT below
    // can leave the test early.
    Log::RemoveListener(id);
    EXPECT_EQ(Clicked(), "A");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("boom"), std::string::npos);
    Tap({50, 50});
    EXPECT_EQ(Clicked(), "A");
}

// Handlers of the pointer's other moments, on a plain behaviour.
class Recorder : public Behaviour,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    // Not owned. The handlers use it without a null check, so it must be set before the first
    // pointer event.
    std::vector<std::string>* log = nullptr;
    void OnPointerDown(PointerEventData&) override { log->push_back("down"); }
    void OnPointerUp(PointerEventData&) override { log->push_back("up"); }
    void OnPointerClick(PointerEventData&) override { log->push_back("click"); }
    void OnPointerEnter(PointerEventData&) override { log->push_back("enter"); }
    void OnPointerExit(PointerEventData&) override { log->push_back("exit"); }
    void OnBeginDrag(PointerEventData&) override { log->push_back("begin"); }
    // The delta is cut to a whole number, so the log shows the horizontal step of each drag event.
    void OnDrag(PointerEventData& e) override { log->push_back("drag " + std::to_string(int(e.delta.x))); }
    void OnEndDrag(PointerEventData&) override { log->push_back("end"); }
};

TEST_F(UiRoutingTest, DragHoverAndReleaseOrder) {
    Canvas* c = MakeCanvas();
    SceneObject* o = SceneObject::Create("Pad", c->transform());
    RectTransform* rt = RectTransform::Of(o);
    rt->SetSizeDelta({200, 200});
    o->transform()->SetPosition({270, 480, 0});
    o->AddComponent<Image>();
    std::vector<std::string> log;
    o->AddComponent<Recorder>()->log = &log;
    Move({270, 480});
    Press({270, 480});
    // Two pixels leave no entry in the log. The next move to 290 begins the drag and reports 18,
    // which is 290 - 272: the step since the last position, not the 20 pixels since the press.
    Move({272, 480});  // under the drag threshold
    Move({290, 480});
    Move({300, 480});
    Release({300, 480});
    Move({600, 600});
    // The release is still over the pad, so a click arrives even after a drag, between "up" and
    // "end". The exit comes only with the later move to (600, 600).
    const std::vector<std::string> expected = {"enter", "down",  "begin", "drag 18", "drag 10",
                                               "up",    "click", "end",   "exit"};
    EXPECT_EQ(log, expected);
}

}  // namespace
