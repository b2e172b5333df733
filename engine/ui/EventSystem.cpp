/*
 * Turns the mouse state of a frame into handler calls on UI objects, with one shared State
 * carrying the press, drag, hover and selection from frame to frame. Process raycasts once, then
 * handles hover, press or drag, release and typing in that order, and each step finds its target
 * by climbing from the hit with HandlerObject and calls it through Execute. Handlers can destroy
 * objects or change the selection midway, so State holds handles and Process looks them up again
 * between steps.
 */
#include "engine/ui/EventSystem.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Ui.h"

namespace pl {

namespace {

struct State {
    PointerEventData pointer;
    Ref<SceneObject> selected;
    Ref<SceneObject> hovered;  // the object that got OnPointerEnter
    Ref<SceneObject> dragged;  // the drag handler found at the press
    Vector2 lastPosition{0, 0};
    int64_t overFrame = -1;  // frame of the last raycast for IsPointerOverUI
    bool over = false;
    bool selecting = false;
};

State& S() {
    static State s;
    return s;
}

// Components that are not behaviours get no events, and neither does an object already queued for
// destruction, though it may still exist this frame.
bool Receives(Component* c) {
    auto* b = c->Is(ComponentFamily::Behaviour) ? static_cast<Behaviour*>(c) : nullptr;
    return b && b->isActiveAndEnabled() && !b->gameObject()->destroyQueued();
}

// The first object from `from` upwards with an enabled handler of kind I.
template <class I>
SceneObject* HandlerObject(SceneObject* from) {
    for (Transform* t = from ? from->transform() : nullptr; t; t = t->parent())
        for (const auto& c : t->gameObject()->components())
            if (dynamic_cast<I*>(c.get()) && Receives(c.get())) return t->gameObject();
    return nullptr;
}

// Calls every enabled handler of kind I on `o`; a handler's exception is logged, not thrown.
template <class I, class F>
void Execute(SceneObject* o, const char* what, F&& call) {
    if (!o) return;
    const Ref<SceneObject> obj(o);
    // Targets are gathered as handles before any call, because a handler may add or remove
    // components and upset a loop over components(). Each one is checked again just before its
    // turn, so a handler disabled by an earlier one is skipped.
    std::vector<Ref<Component>> targets;
    for (const auto& c : o->components())
        if (dynamic_cast<I*>(c.get())) targets.emplace_back(c.get());
    for (const Ref<Component>& r : targets) {
        Component* c = r.Get();
        if (!c || !obj || !Receives(c)) continue;
        try {
            call(dynamic_cast<I*>(c));
        } catch (const std::exception& e) {
            Log::Exception(std::string(what) + " of '" + o->name + "': " + e.what());
        } catch (...) {
            Log::Exception(std::string(what) + " of '" + o->name + "': unknown exception");
        }
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------

void EventSystem::RaycastAll(Vector2 p, std::vector<Graphic*>& out) {
    out.clear();
    const std::vector<Ui::Element>& all = Ui::Collect(false);
    // Walks the collected elements backwards, since the last drawn lies on top.
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (Graphic* g = it->graphic; g && it->blocksRaycasts && g->raycastTarget && g->Raycast(p)) out.push_back(g);
}

Graphic* EventSystem::RaycastTop(Vector2 p) {
    const std::vector<Ui::Element>& all = Ui::Collect(false);
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (Graphic* g = it->graphic; g && it->blocksRaycasts && g->raycastTarget && g->Raycast(p)) return g;
    return nullptr;
}

bool EventSystem::IsPointerOverUI() {
    State& s = S();
    // One raycast serves the whole frame: Process fills this cache, and a call made before it in
    // the frame does the raycast itself.
    if (s.overFrame != Time::frameCount()) {
        const Vector3 m = Input::mousePosition();
        s.over = RaycastTop({m.x, m.y}) != nullptr;
        s.overFrame = Time::frameCount();
    }
    return s.over;
}

SceneObject* EventSystem::currentSelectedGameObject() { return S().selected.Get(); }

const PointerEventData& EventSystem::pointer() { return S().pointer; }

void EventSystem::SetSelectedGameObject(SceneObject* o) {
    State& s = S();
    // A call made from inside OnDeselect or OnSelect is ignored, which keeps two handlers from
    // selecting each other without end. Selecting the current object again raises nothing.
    if (s.selecting || o == s.selected.Get()) return;
    s.selecting = true;
    SceneObject* old = s.selected.Get();
    s.selected.Reset();
    Execute<IDeselectHandler>(old, "OnDeselect", [](IDeselectHandler* h) { h->OnDeselect(); });
    s.selected = o;
    Execute<ISelectHandler>(o, "OnSelect", [](ISelectHandler* h) { h->OnSelect(); });
    s.selecting = false;
}

void EventSystem::Reset() {
    State& s = S();
    // overFrame returns to -1, so the next IsPointerOverUI raycasts afresh.
    s = State{};
}

void EventSystem::Process() {
    State& s = S();
    PointerEventData& e = s.pointer;
    const Vector3 m = Input::mousePosition();
    const Vector2 pos(m.x, m.y);
    e.delta = pos - s.lastPosition;
    s.lastPosition = pos;
    e.position = pos;

    Graphic* hit = RaycastTop(pos);
    e.raycastTarget = hit;
    s.over = hit != nullptr;
    s.overFrame = Time::frameCount();
    // Handlers may destroy what was hit; hold it by handle.
    const Ref<SceneObject> overRef(hit ? hit->gameObject() : nullptr);

    // Hover.
    SceneObject* enter = HandlerObject<IPointerEnterHandler>(overRef.Get());
    if (enter != s.hovered.Get()) {
        SceneObject* old = s.hovered.Get();
        // Stored before the handlers run, so one that throws isn't called again next frame for the
        // same change. Only an object found through its enter handler is tracked, so an exit
        // handler alone gets no call.
        s.hovered = enter;
        Execute<IPointerExitHandler>(old, "OnPointerExit", [&](IPointerExitHandler* h) { h->OnPointerExit(e); });
        Execute<IPointerEnterHandler>(enter, "OnPointerEnter", [&](IPointerEnterHandler* h) { h->OnPointerEnter(e); });
    }

    if (Input::GetMouseButtonDown(0)) {
        e.pressPosition = pos;
        e.dragging = false;
        // A press anywhere but on the selected object deselects it.
        if (HandlerObject<ISelectHandler>(overRef.Get()) != s.selected.Get()) SetSelectedGameObject(nullptr);
        SceneObject* press = HandlerObject<IPointerDownHandler>(overRef.Get());
        // Set before OnPointerDown so that the handler can read it from the event.
        e.pointerPress = press;
        // Looked up apart from the pressed object: a press on a button inside a draggable panel
        // can press the one and drag the other.
        s.dragged = HandlerObject<IDragHandler>(overRef.Get());
        if (press)
            Execute<IPointerDownHandler>(press, "OnPointerDown", [&](IPointerDownHandler* h) { h->OnPointerDown(e); });
        else
            e.pointerPress = HandlerObject<IPointerClickHandler>(overRef.Get());
    } else if (Input::GetMouseButton(0)) {
        if (SceneObject* d = s.dragged.Get()) {
            // With the threshold at 5, a move of (3, 4) from the press has length 5 and starts the
            // drag. OnDrag can follow in the same frame.
            if (!e.dragging && glm::length(pos - e.pressPosition) >= dragThreshold) {
                e.dragging = true;
                Execute<IBeginDragHandler>(d, "OnBeginDrag", [&](IBeginDragHandler* h) { h->OnBeginDrag(e); });
            }
            // The handle is tested again because OnBeginDrag may have destroyed the object.
            if (e.dragging && e.delta != Vector2(0) && s.dragged)
                Execute<IDragHandler>(d, "OnDrag", [&](IDragHandler* h) { h->OnDrag(e); });
        }
    }
    // Not an else branch: a press and a release within one frame must both be routed.
    if (Input::GetMouseButtonUp(0)) {
        const Ref<SceneObject> press = e.pointerPress;
        Execute<IPointerUpHandler>(press.Get(), "OnPointerUp", [&](IPointerUpHandler* h) { h->OnPointerUp(e); });
        SceneObject* clickNow = HandlerObject<IPointerClickHandler>(overRef.Get());
        // Without the test of press, a release over nothing after a press on nothing would compare
        // null with null. A drag doesn't suppress the click; the handler can still see it in
        // e.dragging, which is cleared further down.
        if (press && clickNow == press.Get())
            Execute<IPointerClickHandler>(clickNow, "OnPointerClick",
                                          [&](IPointerClickHandler* h) { h->OnPointerClick(e); });
        if (SceneObject* d = s.dragged.Get(); d && e.dragging)
            Execute<IEndDragHandler>(d, "OnEndDrag", [&](IEndDragHandler* h) { h->OnEndDrag(e); });
        e.pointerPress.Reset();
        s.dragged.Reset();
        e.dragging = false;
    }

    // Comes last so that typing goes to the field focused after this frame's press was handled.
    if (InputField* f = InputField::focusedField()) {
        try {
            f->ProcessTyping();
        } catch (const std::exception& ex) {
            Log::Exception("Typing into '" + f->gameObject()->name + "': " + ex.what());
        }
    }
}

}  // namespace pl
