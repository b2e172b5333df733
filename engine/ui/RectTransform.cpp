/*
 * Derives rectangles from anchors, pivot and size, and translates between anchored positions and
 * the Transform's local position. Reads climb the hierarchy: rect() and AnchorPoint both need the
 * parent's rect(), so rect() keeps its result until one of two global epochs moves. Setters for
 * anchors, pivot and size go through KeepingAnchoredPositions, which records the anchored
 * positions of the whole subtree, applies the change, advances layoutEpoch_ and writes the
 * positions back. Corners, bounds and hit tests combine rect() with the world matrix.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace pl {

RectTransform* RectTransform::Of(SceneObject* o) {
    if (!o) return nullptr;
    if (auto* rt = o->GetComponent<RectTransform>()) return rt;
    return o->AddComponent<RectTransform>();
}

RectTransform* RectTransform::parentRectTransform() const {
    const Transform* p = transform()->parent();
    // Looks at the direct parent only: a plain object in between cuts the chain, and the child
    // lays out against an empty rect.
    return p ? p->gameObject()->GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::ParentRect() const {
    const RectTransform* p = parentRectTransform();
    return p ? p->rect() : Rect{};
}

Rect RectTransform::rect() const {
    // Both epochs must match. rectAt_ starts at 0 and layoutEpoch_ at 1, so the first call
    // computes.
    if (rectAt_ == layoutEpoch_ && rectHierarchyAt_ == Transform::hierarchyEpoch()) return rect_;
    const Rect P = ParentRect();
    // In a parent 800 wide, anchors 0 to 1 with sizeDelta -20 give a width of 780; with pivot 0.5,
    // x is then -390.
    const Vector2 size = P.size() * (anchorMax_ - anchorMin_) + sizeDelta_;
    rect_ = {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
    rectAt_ = layoutEpoch_;
    rectHierarchyAt_ = Transform::hierarchyEpoch();
    return rect_;
}

Vector2 RectTransform::AnchorPoint() const {
    const Rect P = ParentRect();
    const Vector2 a0 = P.min() + anchorMin_ * P.size();
    const Vector2 a1 = P.min() + anchorMax_ * P.size();
    // The pivot picks the point between the anchors: with anchor corners at -200 and 200, pivot 0
    // gives -200 and pivot 0.5 gives 0. When the anchors coincide, the pivot has no effect here.
    return a0 + (a1 - a0) * pivot_;
}

Vector2 RectTransform::anchoredPosition() const {
    const Vector3 lp = transform()->localPosition();
    return Vector2(lp.x, lp.y) - AnchorPoint();
}

void RectTransform::SetAnchoredPosition(Vector2 p) {
    Transform* t = transform();
    const Vector2 a = AnchorPoint();
    t->SetLocalPosition({a.x + p.x, a.y + p.y, t->localPosition().z});
}

void RectTransform::CollectAnchored(Transform* t, Kept& out) {
    // Has to run before the change, since an anchored position is computed from the parent's rect.
    // Descends through objects without a RectTransform too, as there may be some further down.
    if (auto* rt = t->gameObject()->GetComponent<RectTransform>()) out.emplace_back(rt, rt->anchoredPosition());
    for (Transform* c : t->children()) CollectAnchored(c, out);
}

void RectTransform::SetAnchorMin(Vector2 v) {
    // Setting an equal value skips the subtree walk and leaves every kept rect() valid.
    if (v == anchorMin_) return;
    KeepingAnchoredPositions([&] { anchorMin_ = v; });
}

void RectTransform::SetAnchorMax(Vector2 v) {
    if (v == anchorMax_) return;
    KeepingAnchoredPositions([&] { anchorMax_ = v; });
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    if (min == anchorMin_ && max == anchorMax_) return;
    KeepingAnchoredPositions([&] {
        anchorMin_ = min;
        anchorMax_ = max;
    });
}

void RectTransform::SetPivot(Vector2 v) {
    if (v == pivot_) return;
    // The anchored position is kept, not the place on screen: with coinciding anchors, a 100 wide
    // element going from pivot 0.5 to 0 shifts 50 to the right.
    KeepingAnchoredPositions([&] { pivot_ = v; });
}

void RectTransform::SetSizeDelta(Vector2 v) {
    if (v == sizeDelta_) return;
    KeepingAnchoredPositions([&] { sizeDelta_ = v; });
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition() - sizeDelta_ * pivot_; }
Vector2 RectTransform::offsetMax() const { return anchoredPosition() + sizeDelta_ * (Vector2(1) - pivot_); }

// Moves the lower-left corner and leaves the upper-right one in place by sharing the change
// between size and position. With pivot 0.5, size 100 and position 10, the offsets are -40 and 60;
// setting the minimum to -20 gives size 80 and position 20, so the maximum is still 60.
void RectTransform::SetOffsetMin(Vector2 v) {
    const Vector2 d = v - offsetMin();
    const Vector2 ap = anchoredPosition();
    SetSizeDelta(sizeDelta_ - d);
    SetAnchoredPosition(ap + d * (Vector2(1) - pivot_));
}

void RectTransform::SetOffsetMax(Vector2 v) {
    const Vector2 d = v - offsetMax();
    const Vector2 ap = anchoredPosition();
    SetSizeDelta(sizeDelta_ + d);
    // The mirror case: the position moves by the pivot's share of d, which holds offsetMin still.
    SetAnchoredPosition(ap + d * pivot_);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = int(axis);
    const Rect P = ParentRect();
    Vector2 sd = sizeDelta_;
    // Takes off what the anchors already span: for a width of 300 in an 800 wide parent with
    // anchors 0 to 1, sizeDelta is -500.
    sd[i] = size - P.size()[i] * (anchorMax_[i] - anchorMin_[i]);
    SetSizeDelta(sd);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const int i = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool fromMax = edge == Edge::Top || edge == Edge::Right;
    const float anchor = fromMax ? 1.0f : 0.0f;
    Vector2 amin = anchorMin_, amax = anchorMax_;
    // Both anchors meet on the edge, so sizeDelta along this axis is the size itself. The other
    // axis is left alone.
    amin[i] = amax[i] = anchor;
    SetAnchors(amin, amax);
    Vector2 sd = sizeDelta_;
    sd[i] = size;
    SetSizeDelta(sd);
    Vector2 ap = anchoredPosition();
    // The position is that of the pivot, so its distance from the near side is added to the inset.
    // For the right edge with inset 10, size 100 and pivot 0.5 it is -60, which puts the right
    // side at -10.
    ap[i] = fromMax ? -inset - size * (1 - pivot_[i]) : inset + size * pivot_[i];
    SetAnchoredPosition(ap);
}

void RectTransform::Stretch() {
    SetAnchors({0, 0}, {1, 1});
    SetSizeDelta({0, 0});
    SetAnchoredPosition({0, 0});
}

void RectTransform::GetLocalCorners(Vector3 out[4]) const {
    const Rect r = rect();
    out[0] = {r.xMin(), r.yMin(), 0};
    out[1] = {r.xMin(), r.yMax(), 0};
    out[2] = {r.xMax(), r.yMax(), 0};
    out[3] = {r.xMax(), r.yMin(), 0};
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
    GetLocalCorners(out);
    const Matrix4 m = transform()->localToWorldMatrix();
    for (int i = 0; i < 4; ++i) out[i] = Vector3(m * Vector4(out[i], 1));
}

Rect RectTransform::worldRect() const {
    Vector3 c[4];
    GetWorldCorners(c);
    // All four corners are compared because rotation can make any of them the extreme: a square of
    // side 100 turned by 45 degrees has bounds about 141 wide.
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x);
        x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y);
        y1 = std::max(y1, c[i].y);
    }
    return Rect::MinMax(x0, y0, x1, y1);
}

// ---------------------------------------------------------------------------------------------

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rt, Vector2 screen, Vector2& local) {
    local = {0, 0};
    if (!rt) return false;
    // The screen point is a world point on the canvas plane (z = 0); meet the element's plane
    // along the view axis.
    const Matrix4 m = rt->transform()->localToWorldMatrix();
    const Vector3 origin(m[3]);
    const Vector3 ax(m[0]), ay(m[1]);
    const Vector3 n = glm::cross(ax, ay);
    // n.z over the length of n is the cosine between the element's normal and the view axis. Using
    // <= also catches an element scaled to zero, where both sides are 0, and so keeps the division
    // below from dividing by zero.
    if (std::abs(n.z) <= 1e-6f * glm::length(n)) return false;
    const Vector3 p0(screen.x, screen.y, 0);
    const float t = glm::dot(origin - p0, n) / n.z;  // along +z
    const Vector3 hit = p0 + Vector3(0, 0, t);
    const Vector3 l = Vector3(glm::inverse(m) * Vector4(hit, 1));
    // The hit lies in the element's own plane, so l.z is zero up to rounding and can be dropped.
    local = {l.x, l.y};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rt, Vector2 screen) {
    Vector2 l;
    // The rect is tested only after a successful conversion; otherwise the zeroed point, which is
    // the pivot, could count as a hit.
    return ScreenPointToLocalPointInRectangle(rt, screen, l) && rt->rect().Contains(l);
}

}  // namespace pl
