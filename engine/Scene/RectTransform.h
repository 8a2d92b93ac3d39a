#pragma once
#include <array>

#include "engine/Core/Math.h"
#include "engine/Scene/Transform.h"

namespace Engine {

// Placement of a UI object inside its parent's rectangle.
//
// The rectangle spans from the anchors (fractions of the parent's rectangle) widened by
// sizeDelta: size = parentSize * (anchorMax - anchorMin) + sizeDelta. The pivot (a
// fraction of the own rectangle) sits at anchoredPosition from the anchor reference
// point, the point between anchorMin and anchorMax interpolated by the pivot. rect() is
// in local space with the pivot at the origin. A parent without a rectangle (a plain
// Transform or no parent) counts as a rectangle of size zero at its origin, so there
// localPosition equals anchoredPosition.
class RectTransform final : public Transform {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    RectTransform();

    Vector2 anchorMin() const { return _anchorMin; }
    void SetAnchorMin(Vector2 v) {
        _anchorMin = v;
        MarkWorldDirty();
    }
    Vector2 anchorMax() const { return _anchorMax; }
    void SetAnchorMax(Vector2 v) {
        _anchorMax = v;
        MarkWorldDirty();
    }
    Vector2 pivot() const { return _pivot; }
    void SetPivot(Vector2 v) {
        _pivot = v;
        MarkWorldDirty();
    }
    Vector2 sizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vector2 v) {
        _sizeDelta = v;
        MarkWorldDirty();
    }
    Vector2 anchoredPosition() const { return _anchoredPosition; }
    void SetAnchoredPosition(Vector2 v) {
        _anchoredPosition = v;
        MarkWorldDirty();
    }

    // Lower-left and upper-right corners relative to the anchors.
    Vector2 offsetMin() const;
    void SetOffsetMin(Vector2 v);
    Vector2 offsetMax() const;
    void SetOffsetMax(Vector2 v);

    Rect rect() const;
    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetWorldCorners() const;
    // Sets sizeDelta on one axis so that the rectangle gets that size.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // localPosition is derived from the anchors; setting it moves anchoredPosition (x, y)
    // and keeps z.
    Vector3 localPosition() const override;
    void SetLocalPosition(Vector3 p) override;

private:
    Vector2 ParentSize() const;
    Vector2 ParentRectOrigin() const;  // lower-left corner of the parent's rect, local to it
    Vector2 AnchorReference() const;

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _sizeDelta{100, 100};
    Vector2 _anchoredPosition{};
    float _z = 0;
};

}  // namespace Engine
