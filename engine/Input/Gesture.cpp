/*
 * Runs the state machine shared by gestures and, on top of it, tap and drag recognition. The
 * Pointer methods follow one pointer at a time, store its positions and call the OnPressed,
 * OnMoved and OnReleased overrides, which decide on state changes through SetState. Once SetState
 * reaches a final state it lets go of the pointer and returns to Idle, so the rest of that press
 * is ignored.
 */
#include "engine/Input/Gesture.h"

#include "engine/Core/FrameLoop.h"

namespace Engine {

// A final state notifies listeners twice. A tap, for instance, reports Possible to Ended, then
// Ended to Idle, and leaves PreviousState at Ended.
void Gesture::SetState(GestureState s) {
    if (s == _state) return;
    _previousState = _state;
    _state = s;
    StateChanged.Invoke(*this, _previousState, _state);
    if (s == GestureState::Ended || s == GestureState::Cancelled || s == GestureState::Failed) {
        _pointerId = -1;
        GestureState before = _state;
        _previousState = before;
        _state = GestureState::Idle;
        StateChanged.Invoke(*this, before, GestureState::Idle);
    }
}

void Gesture::PointerPressed(int pointerId, Vector2 position) {
    if (_pointerId >= 0) return;  // one pointer at a time
    _pointerId = pointerId;
    _position = _previousPosition = _pressPosition = position;
    _pressTime = FrameLoop::Main().Clock().UnscaledTime;
    OnPressed();
}

void Gesture::PointerMoved(int pointerId, Vector2 position) {
    // Also drops the moves of a press that has already failed, since the stored id is then -1.
    if (pointerId != _pointerId) return;
    _previousPosition = _position;
    _position = position;
    OnMoved();
}

void Gesture::PointerReleased(int pointerId, Vector2 position) {
    if (pointerId != _pointerId) return;
    _previousPosition = _position;
    _position = position;
    OnReleased();
    _pointerId = -1;
    // Catches presses the override left unfinished, such as a drag released before its threshold.
    if (_state != GestureState::Idle) SetState(GestureState::Failed);
}

void Gesture::PointerCancelled(int pointerId) {
    if (pointerId != _pointerId) return;
    // Only a gesture that has begun is cancelled; one that was merely possible fails.
    if (_state == GestureState::Began || _state == GestureState::Changed) SetState(GestureState::Cancelled);
    else if (_state == GestureState::Possible) SetState(GestureState::Failed);
    _pointerId = -1;
}

void Gesture::FailIfPossible() {
    if (_state == GestureState::Possible) SetState(GestureState::Failed);
}

void Gesture::OnDisable() {
    if (_state == GestureState::Began || _state == GestureState::Changed) SetState(GestureState::Cancelled);
    else if (_state == GestureState::Possible) SetState(GestureState::Failed);
    _pointerId = -1;
}

void TapGesture::OnPressed() { SetState(GestureState::Possible); }

void TapGesture::OnMoved() {
    if (State() == GestureState::Possible && Vector2::Distance(ScreenPosition(), _pressPosition) > DistanceLimit)
        SetState(GestureState::Failed);
}

void TapGesture::OnReleased() {
    if (State() != GestureState::Possible) return;
    double held = FrameLoop::Main().Clock().UnscaledTime - _pressTime;
    // Distance is checked again because the release can bring a new position without a move before
    // it.
    if (held > TimeLimit || Vector2::Distance(ScreenPosition(), _pressPosition) > DistanceLimit) {
        SetState(GestureState::Failed);
        return;
    }
    // Tapped runs before the state returns to Idle.
    Tapped.Invoke(*this);
    SetState(GestureState::Ended);
}

void DragGesture::OnPressed() {
    _last = ScreenPosition();
    _delta = {};
    SetState(GestureState::Possible);
}

void DragGesture::OnMoved() {
    Vector2 p = ScreenPosition();
    if (State() == GestureState::Possible) {
        if (Vector2::Distance(p, _pressPosition) < MovementThreshold) return;
        // _last is still the press position here, so the first step covers the whole way: a press
        // at x = 0 with moves to 4 and 12 gives a delta of 12, not 8.
        _delta = p - _last;
        _last = p;
        SetState(GestureState::Began);
        return;
    }
    if (State() == GestureState::Began || State() == GestureState::Changed) {
        _delta = p - _last;
        _last = p;
        // SetState ignores an unchanged state, so further moves are announced directly.
        if (State() == GestureState::Changed) StateChanged.Invoke(*this, GestureState::Changed, GestureState::Changed);
        else SetState(GestureState::Changed);
    }
}

void DragGesture::OnReleased() {
    if (State() == GestureState::Began || State() == GestureState::Changed) {
        // Zeroed first, so a listener that adds DeltaPosition on Ended does not count the last
        // step twice.
        _delta = {};
        SetState(GestureState::Ended);
    }
}

}  // namespace Engine
