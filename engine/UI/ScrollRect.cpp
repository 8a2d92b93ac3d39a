/*
 * Moves the content through its anchored position from two sides: drag events place it relative to
 * where the drag began, and Step moves it by spring or inertia while no drag is on. Both ask
 * CalculateOffset how far the content is from covering the view, measured in the viewport's local
 * space. All moves end in SetContentAnchoredPosition, which also raises onValueChanged. Step has
 * to run during a drag too, since it measures there the velocity that carries on after release.
 */
#include "engine/UI/ScrollRect.h"

#include <cmath>

#include "engine/Core/FrameLoop.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/RectTransform.h"
#include "engine/UI/Canvas.h"

namespace Engine {

namespace {
// The damped spring of a game engine's SmoothDamp (critically damped, no speed limit).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The lower bound keeps omega finite when elasticity is zero.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    // Approximates e to the power -x without calling exp: x = 1 gives 1 / 2.715 = 0.368.
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float out = target + (change + temp) * exp;
    // A step that would carry the value past the target lands on it with zero velocity, so the
    // spring does not swing back and forth.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = dt > 0 ? (out - target) / dt : 0;
    }
    return out;
}
}  // namespace

RectTransform* ScrollRect::viewport() const { return _viewport ? _viewport : gameObject()->rectTransform(); }

// Turns the distance pulled past the edge into the distance shown. The sign is kept and the result
// approaches viewSize without reaching it: a pull of 100 in a view of 100 shows (1 - 1 / 1.55) *
// 100, about 35.5.
float ScrollRect::RubberDelta(float over, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize * (over < 0 ? -1.0f : 1.0f);
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
    Rect r = viewport()->rect();
    return {{r.xMin(), r.yMin()}, {r.xMax(), r.yMax()}};
}

// Boxes the content's world corners in viewport space, so scale and rotation of either rectangle
// are taken into account. Without content the bounds are zero.
ScrollRect::Bounds ScrollRect::ContentBounds() const {
    if (!_content) return {};
    RectTransform* vp = viewport();
    auto corners = _content->GetWorldCorners();
    Vector2 mn{1e30f, 1e30f}, mx{-1e30f, -1e30f};
    for (auto& w : corners) {
        Vector3 l = vp->InverseTransformPoint(w);
        mn = {std::min(mn.x, l.x), std::min(mn.y, l.y)};
        mx = {std::max(mx.x, l.x), std::max(mx.y, l.y)};
    }
    // Content smaller than the view is padded to the view's size around its pivot.
    Bounds view = ViewBounds();
    Vector2 size = mx - mn, vsize = view.size();
    Vector2 piv = _content->pivot();
    // For content 60 wide in a view of 100, pivot x 0 puts all 40 on the right, so the content
    // rests at the left edge; pivot 0.5 centres it.
    if (size.x < vsize.x) {
        float d = vsize.x - size.x;
        mn.x -= piv.x * d;
        mx.x += (1 - piv.x) * d;
    }
    if (size.y < vsize.y) {
        float d = vsize.y - size.y;
        mn.y -= piv.y * d;
        mx.y += (1 - piv.y) * d;
    }
    return {mn, mx};
}

// Gives the shift that makes the content cover the view again after a move by delta, or zero if it
// already does. With a view from 0 to 100 and content from -150 to 50, the x offset is 50. Delta
// comes from anchored positions but is added to viewport bounds, so both need the same scale and
// axes.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted || !_content) return offset;
    Bounds c = ContentBounds(), v = ViewBounds();
    Vector2 mn = c.min + delta, mx = c.max + delta;
    if (horizontal) {
        if (mn.x > v.min.x) offset.x = v.min.x - mn.x;
        else if (mx.x < v.max.x) offset.x = v.max.x - mx.x;
    }
    if (vertical) {
        if (mx.y < v.max.y) offset.y = v.max.y - mx.y;
        else if (mn.y > v.min.y) offset.y = v.min.y - mn.y;
    }
    return offset;
}

// Disabled axes keep their current value, and listeners run only when the position really changes.
void ScrollRect::SetContentAnchoredPosition(Vector2 p) {
    if (!_content) return;
    Vector2 cur = _content->anchoredPosition();
    if (!horizontal) p.x = cur.x;
    if (!vertical) p.y = cur.y;
    if (p != cur) {
        _content->SetAnchoredPosition(p);
        onValueChanged.Invoke(normalizedPosition());
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { _velocity = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!isActiveAndEnabled() || !_content) return;
    Vector2 local;
    // If the pointer can't be mapped to the viewport, _dragging stays as it was and no start point
    // is stored.
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*viewport(), e.position, e.pressEventCamera(), local))
        return;
    _pointerStartLocal = local;
    _contentStartPosition = _content->anchoredPosition();
    _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!_dragging || !isActiveAndEnabled() || !_content) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*viewport(), e.position, e.pressEventCamera(), local))
        return;
    // Measured from the start of the drag, not from the last event, so the resistance below
    // applies once to the whole pull and does not compound.
    Vector2 pos = _contentStartPosition + (local - _pointerStartLocal);
    Vector2 offset = CalculateOffset(pos - _content->anchoredPosition());
    // This puts the content exactly at the edge, where Clamped leaves it; Elastic then gives back
    // the damped part of the pull. For a pull of 100 past the edge in a view of 100, about 35.5
    // remains.
    pos += offset;
    if (movementType == MovementType::Elastic) {
        Bounds v = ViewBounds();
        if (offset.x != 0) pos.x -= RubberDelta(offset.x, v.size().x);
        if (offset.y != 0) pos.y -= RubberDelta(offset.y, v.size().y);
    }
    SetContentAnchoredPosition(pos);
}

void ScrollRect::OnEndDrag(PointerEventData&) { _dragging = false; }

void ScrollRect::OnDisable() {
    _dragging = false;
    _velocity = {};
    // Otherwise the first drag step after enabling would measure speed from an outdated position.
    _hasPrev = false;
}

void ScrollRect::LateUpdate() { Step(FrameLoop::Main().Clock().UnscaledDeltaTime); }

void ScrollRect::Step(float dt) {
    if (!_content) return;
    Vector2 offset = CalculateOffset({});
    if (!_dragging && (offset != Vector2{} || _velocity != Vector2{})) {
        Vector2 pos = _content->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            float& p = axis == 0 ? pos.x : pos.y;
            float& v = axis == 0 ? _velocity.x : _velocity.y;
            float off = axis == 0 ? offset.x : offset.y;
            // Axes are handled separately: one can spring back, starting from its current
            // velocity, while the other still coasts.
            if (movementType == MovementType::Elastic && off != 0) {
                p = SmoothDamp(p, p + off, v, elasticity, dt);
                if (std::fabs(v) < 1) v = 0;
            } else if (inertia) {
                // The power makes the slowdown independent of frame rate: at a rate of 0.135, half
                // a second leaves about 0.37 of the speed. Decay alone would not reach zero, so
                // speeds below 1 count as stopped and frames are no longer requested for them.
                v *= std::pow(decelerationRate, dt);
                if (std::fabs(v) < 1) v = 0;
                p += v * dt;
            } else {
                v = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            // The offset is taken at the new position, so coasting can't leave the content past
            // the edge in this step.
            Vector2 o = CalculateOffset(pos - _content->anchoredPosition());
            pos += o;
        }
        SetContentAnchoredPosition(pos);
    }
    if (_dragging && inertia && dt > 0 && _hasPrev) {
        Vector2 nv = (_content->anchoredPosition() - _prevPosition) / dt;
        // Smooths the measured speed: at dt = 0.02 it moves a fifth of the way to the new value,
        // so holding the pointer still before release fades the fling.
        _velocity = Vector2::Lerp(_velocity, nv, dt * 10);
    }
    _prevPosition = _content->anchoredPosition();
    _hasPrev = true;
    // Still moving or springing back: the next frame moves it on.
    if (_dragging || _velocity != Vector2{} || CalculateOffset({}) != Vector2{}) FrameLoop::Main().RequestFrame();
}

// The share of the hidden length that lies before the view's lower edge: content of 300 starting
// at -50 in a view of 100 starting at 0 gives 50 / 200 = 0.25. Content that fits has no hidden
// length and yields 0 or 1, which avoids dividing by zero.
Vector2 ScrollRect::normalizedPosition() const {
    if (!_content) return {};
    Bounds c = ContentBounds(), v = ViewBounds();
    auto axis = [&](int a) {
        float cs = a == 0 ? c.size().x : c.size().y, vs = a == 0 ? v.size().x : v.size().y;
        float cmin = a == 0 ? c.min.x : c.min.y, vmin = a == 0 ? v.min.x : v.min.y;
        if (cs <= vs) return (vmin > cmin) ? 1.0f : 0.0f;
        return (vmin - cmin) / (cs - vs);
    };
    return {axis(0), axis(1)};
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
    SetHorizontalNormalizedPosition(p.x);
    SetVerticalNormalizedPosition(p.y);
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
    if (!_content) return;
    Bounds c = ContentBounds(), v = ViewBounds();
    float hidden = c.size().x - v.size().x;
    // Inverse of normalizedPosition: 0.25 with 200 hidden puts the content's lower edge 50 before
    // the view's.
    float target = v.min.x - value * hidden;
    float delta = target - c.min.x;
    Vector2 p = _content->anchoredPosition();
    bool h = horizontal;
    // SetContentAnchoredPosition ignores a disabled axis, so the flag is raised for this call and
    // then restored.
    horizontal = true;
    SetContentAnchoredPosition({p.x + delta, p.y});
    horizontal = h;
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    if (!_content) return;
    Bounds c = ContentBounds(), v = ViewBounds();
    float hidden = c.size().y - v.size().y;
    float target = v.min.y - value * hidden;
    float delta = target - c.min.y;
    Vector2 p = _content->anchoredPosition();
    bool vv = vertical;
    vertical = true;
    SetContentAnchoredPosition({p.x, p.y + delta});
    vertical = vv;
}

}  // namespace Engine
