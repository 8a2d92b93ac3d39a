/*
 * Computes a UI rectangle from its stored anchors, pivot, sizeDelta and anchoredPosition each time
 * it is asked for, keeping no cached result here. The parent's rect is read through ParentSize and
 * ParentRectOrigin, so a query climbs the unbroken chain of RectTransform parents. Setters rewrite
 * the stored values and then call MarkWorldDirty.
 */
#include "engine/Scene/RectTransform.h"

namespace Engine {

RectTransform::RectTransform() : Transform(true) {}

Vector2 RectTransform::ParentSize() const {
    Transform* p = parent();
    if (p && p->IsRect()) return static_cast<RectTransform*>(p)->rect().size();
    return {0, 0};
}

Vector2 RectTransform::ParentRectOrigin() const {
    Transform* p = parent();
    if (p && p->IsRect()) return static_cast<RectTransform*>(p)->rect().position();
    return {0, 0};
}

Vector2 RectTransform::AnchorReference() const {
    Vector2 between = _anchorMin + Vector2::Scale(_anchorMax - _anchorMin, _pivot);
    return ParentRectOrigin() + Vector2::Scale(ParentSize(), between);
}

Rect RectTransform::rect() const {
    Vector2 size = Vector2::Scale(ParentSize(), _anchorMax - _anchorMin) + _sizeDelta;
    return {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

Vector3 RectTransform::localPosition() const {
    Vector2 p = AnchorReference() + _anchoredPosition;
    return {p.x, p.y, _z};
}

void RectTransform::SetLocalPosition(Vector3 p) {
    _anchoredPosition = p.xy() - AnchorReference();
    _z = p.z;
    MarkWorldDirty();
}

Vector2 RectTransform::offsetMin() const { return _anchoredPosition - Vector2::Scale(_sizeDelta, _pivot); }

Vector2 RectTransform::offsetMax() const {
    return _anchoredPosition + Vector2::Scale(_sizeDelta, Vector2::one() - _pivot);
}

void RectTransform::SetOffsetMin(Vector2 v) {
    // Moves the lower-left corner only: the upper-right one stays.
    Vector2 offset = v - offsetMin();
    // Raising offsetMin.x from -50 to -30 with sizeDelta.x 100 and pivot 0.5 leaves sizeDelta.x at
    // 80 and moves anchoredPosition.x from 0 to 10, so offsetMax.x stays 50.
    _sizeDelta -= offset;
    _anchoredPosition += Vector2::Scale(offset, Vector2::one() - _pivot);
    MarkWorldDirty();
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 offset = v - offsetMax();
    _sizeDelta += offset;
    _anchoredPosition += Vector2::Scale(offset, _pivot);
    MarkWorldDirty();
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    Rect r = rect();
    return {TransformPoint({r.xMin(), r.yMin(), 0}), TransformPoint({r.xMin(), r.yMax(), 0}),
            TransformPoint({r.xMax(), r.yMax(), 0}), TransformPoint({r.xMax(), r.yMin(), 0})};
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Vector2 ps = ParentSize();
    if (axis == Axis::Horizontal) {
        // May be negative: a width of 150 in a 200 wide parent with anchors 0 and 1 stores -50.
        _sizeDelta.x = size - ps.x * (_anchorMax.x - _anchorMin.x);
    } else {
        _sizeDelta.y = size - ps.y * (_anchorMax.y - _anchorMin.y);
    }
    MarkWorldDirty();
}

}  // namespace Engine
