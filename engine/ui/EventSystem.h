// Pointer routing for the canvases: raycasts, press, release, click, drag, hover and selection.
//
// Once per frame, at the start of the update pass (Ui::Install hooks it there), the primary
// pointer is routed:
//   - the pointer is over the top-most graphic with raycastTarget set whose rectangle holds
//     it: active, enabled, not under a CanvasGroup that blocks no raycasts; top-most is the
//     canvas with the highest sortingOrder, then the later sibling, then the child over its
//     parent (the reverse of the draw order);
//   - going down: the selected object is deselected unless the press lands on it; the first
//     object from the hit upwards with an IPointerDownHandler gets OnPointerDown and becomes
//     the pressed object (failing that, the first with an IPointerClickHandler);
//   - while held: the first IDragHandler from the hit upwards gets OnBeginDrag once the pointer
//     has moved dragThreshold pixels, then OnDrag on every frame it moves;
//   - going up: the pressed object gets OnPointerUp, and OnPointerClick if the click handler
//     under the pointer now is that same object (a click is a release over what was pressed);
//     the dragged object gets OnEndDrag;
//   - hover: the first IPointerEnterHandler from the hit upwards gets OnPointerEnter when it
//     changes, the previous one OnPointerExit;
//   - then the focused InputField takes the frame's typing.
// Handlers are behaviours; disabled ones and those of inactive objects are skipped. An
// exception thrown by a handler is logged and routing goes on.
//
// Game code that reacts to taps in the world asks IsPointerOverUI() first.
#pragma once

#include <vector>

#include "engine/core/SceneObject.h"

namespace pl {

class Graphic;

struct PointerEventData {
    Vector2 position{0, 0};  // screen pixels, origin bottom left
    Vector2 pressPosition{0, 0};
    Vector2 delta{0, 0};            // movement since the last frame
    Ref<Graphic> raycastTarget;     // what the pointer is over now
    Ref<SceneObject> pointerPress;  // the object that took the press
    bool dragging = false;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};
class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};

class EventSystem {
public:
    // Pixels the pointer moves while held before a drag begins.
    static inline float dragThreshold = 5;

    // True when the pointer is over a graphic that takes it (this frame's position).
    static bool IsPointerOverUI();
    // The top-most graphic that takes the pointer at a screen point, or nullptr.
    static Graphic* RaycastTop(Vector2 screenPoint);
    // Every graphic that takes the pointer there, top-most first.
    static void RaycastAll(Vector2 screenPoint, std::vector<Graphic*>& out);

    static SceneObject* currentSelectedGameObject();
    // Deselects the current object (IDeselectHandler) and selects `o` (ISelectHandler).
    static void SetSelectedGameObject(SceneObject* o);
    // The pointer's state as routed this frame.
    static const PointerEventData& pointer();

    // One frame of routing (see above). Ui::BeforeUpdate calls it after the canvas layout.
    static void Process();
    // Forgets the pressed, hovered and selected objects.
    static void Reset();
};

}  // namespace pl
