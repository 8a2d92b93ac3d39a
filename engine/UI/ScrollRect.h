#pragma once
// A scroll view: dragging moves the content inside the viewport; with Elastic movement
// the content may be pulled past its bounds (with growing resistance) and springs back;
// with inertia it keeps moving after release and slows down by decelerationRate per
// second. Uses unscaled time.
#include "engine/Core/Math.h"
#include "engine/UI/EventSystem.h"
#include "engine/UI/UIEvent.h"

namespace Engine {

class RectTransform;

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    RectTransform* content() const { return _content; }
    void SetContent(RectTransform* c) { _content = c; }
    // The visible area (the scroll view's own rectangle when none is set).
    RectTransform* viewport() const;
    void SetViewport(RectTransform* v) { _viewport = v; }
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;

    Vector2 velocity() const { return _velocity; }
    void SetVelocity(Vector2 v) { _velocity = v; }
    void StopMovement() { _velocity = {}; }
    bool IsDragging() const { return _dragging; }
    // 0 at the left / bottom end, 1 at the right / top end.
    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 p);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float v);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float v);
    UIEvent<Vector2> onValueChanged;

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

    // One step of the movement (LateUpdate calls it with the unscaled delta).
    void Step(float dt);

protected:
    void LateUpdate() override;
    void OnDisable() override;

private:
    struct Bounds {
        Vector2 min, max;
        Vector2 size() const { return max - min; }
    };
    Bounds ContentBounds() const;  // in the viewport's local space
    Bounds ViewBounds() const;
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 p);
    static float RubberDelta(float overStretching, float viewSize);

    RectTransform* _content = nullptr;
    RectTransform* _viewport = nullptr;
    Vector2 _velocity;
    bool _dragging = false;
    Vector2 _pointerStartLocal;
    Vector2 _contentStartPosition;
    Vector2 _prevPosition;
    bool _hasPrev = false;
};

}  // namespace Engine
