// Rectangle layout for UI objects, on top of the engine's Transform.
//
// The object's Transform is the truth: its local position is the pivot point in the parent's
// local frame (the parent's pivot is the origin there). Anchors, pivot and size are stored
// here; anchoredPosition and the offsets are read from and written to the Transform's local
// position. So `transform()->SetPosition(screenPoint)` moves an element on an overlay canvas
// and `position()` reads its pivot as a screen point: under a canvas, world units are screen
// pixels with the origin at the bottom left (see Canvas.h).
//
//   parent rect P (in the parent's frame)     anchorMin/Max: fractions of P
//   anchor corners   A0 = P.min + anchorMin × P.size,  A1 = P.min + anchorMax × P.size
//   size             (A1 − A0) + sizeDelta
//   anchor point     A0 + (A1 − A0) × pivot          anchoredPosition = localPosition.xy − anchor point
//   rect()           x, y = −pivot × size; width, height = size (relative to the pivot)
//
// Changing anchors, pivot or size keeps every descendant's anchoredPosition, so children stay
// put relative to their anchors when a parent grows (as a screen resize does through the
// canvas). An object without a parent RectTransform lays out against an empty rect at its
// parent's origin. A RectTransform added to an object keeps the object where it stands.
#pragma once

#include <utility>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/Rect.h"

namespace pl {

class Canvas;

class RectTransform final : public Component {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    // The object's RectTransform, added if it has none.
    static RectTransform* Of(SceneObject* o);
    static RectTransform* Of(const Component* c) { return c ? Of(c->gameObject()) : nullptr; }

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);
    void SetSizeDelta(Vector2 v);

    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 p);
    // Lower-left corner relative to the lower-left anchor, upper-right relative to the upper-right one.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);

    // The rectangle in the object's own frame, relative to its pivot (y up). Kept once worked out,
    // while no rectangle's anchors, pivot or size were set, no RectTransform came or went and no
    // parent link or active flag changed anywhere (the UI asks for it many times a frame).
    Rect rect() const;
    // Sets width or height, keeping the anchors (sizeDelta absorbs the difference).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors the element to one parent edge, `inset` from it and `size` long along that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    // Anchors 0..1 with zero offsets: the element covers its parent.
    void Stretch();

    // Corners in world space (screen pixels under a canvas): bottom left, top left, top right,
    // bottom right.
    void GetWorldCorners(Vector3 out[4]) const;
    void GetLocalCorners(Vector3 out[4]) const;
    // Axis-aligned bounds of the world corners.
    Rect worldRect() const;

    // The nearest RectTransform of the parent object, if the parent has one.
    RectTransform* parentRectTransform() const;

private:
    friend class SceneObject;
    friend class Canvas;
    RectTransform() { ++layoutEpoch_; }
    ~RectTransform() override { ++layoutEpoch_; }

    Rect ParentRect() const;
    Vector2 AnchorPoint() const;
    // Runs f while every RectTransform below (and this one) keeps its anchoredPosition.
    using Kept = std::vector<std::pair<RectTransform*, Vector2>>;
    template <class F>
    void KeepingAnchoredPositions(F&& f) {
        Kept kept;
        CollectAnchored(transform(), kept);
        f();
        ++layoutEpoch_;
        for (auto& [rt, ap] : kept) rt->SetAnchoredPosition(ap);
    }
    static void CollectAnchored(Transform* t, Kept& out);

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};

    // Moves on whenever any rectangle's own values change or a RectTransform is made or
    // destroyed; with Transform::hierarchyEpoch it says when a kept rect() is still good.
    static inline uint64_t layoutEpoch_ = 1;
    mutable Rect rect_;
    mutable uint64_t rectAt_ = 0, rectHierarchyAt_ = 0;
};

// Screen <-> rectangle helpers (screen points in pixels, origin bottom left).
class RectTransformUtility {
public:
    // The screen point in the rectangle's local frame (relative to its pivot). False when the
    // element is turned edge-on to the screen.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rt, Vector2 screenPoint, Vector2& local);
    static bool RectangleContainsScreenPoint(const RectTransform* rt, Vector2 screenPoint);
};

}  // namespace pl
