/*
 * Turns arrow and mode presses plus elapsed time into cursor moves and one-cell strokes. A press
 * and each held repeat share Step, so both move, give feedback, redraw and stroke in the same
 * order; without a mode, Step raises no stroke.
 */
#include "GameFeature.NonogramGame/CrossCursor.h"

namespace GameFeature::NonogramGame {

void CrossCursor::Reset(int size) {
    _size = size;
    _coord = Coord(size / 2, size / 2);
    _crossKeyDelta.reset();
    _strokeMode = FillState::Blank;
    if (OnRefresh) OnRefresh();
}

void CrossCursor::MoveCoord(Coord delta) {
    // The size is added because % keeps a negative sign: from 0 by -1 on size 5, (-1 + 5) % 5 = 4.
    _coord.X = ((_coord.X + delta.X) % _size + _size) % _size;
    _coord.Y = ((_coord.Y + delta.Y) % _size + _size) % _size;
}

void CrossCursor::Step(Coord delta) {
    MoveCoord(delta);
    const bool filling = _strokeMode != FillState::Blank;
    if (!(filling && IsBlank && IsBlank(_coord)) && OnFeedback) OnFeedback();
    if (OnRefresh) OnRefresh();
    if (filling) Invoke();
}

void CrossCursor::HandlePressed(Coord delta) {
    _crossKeyDelta = delta;
    _crossKeyTimer = FirstRepeatDelay;
    Step(delta);
}

void CrossCursor::Tick(float deltaTime) {
    if (!_crossKeyDelta) return;
    _crossKeyTimer -= deltaTime;
    if (_crossKeyTimer <= 0) {
        // Adding keeps the overshoot: a timer at -0.02 becomes 0.08, so late frames do not slow
        // the average rate.
        _crossKeyTimer += RepeatInterval;
        Step(*_crossKeyDelta);
    }
}

void CrossCursor::HandleModePressed(bool positive) {
    if (OnFeedback) OnFeedback();
    _strokeMode = positive ? FillState::Positive : FillState::Negative;
    if (OnRefresh) OnRefresh();
    Invoke();
}

void CrossCursor::HandleModeReleased() {
    _strokeMode = FillState::Blank;
    if (OnRefresh) OnRefresh();
}

void CrossCursor::Cancel() {
    _crossKeyDelta.reset();
    _strokeMode = FillState::Blank;
    if (OnRefresh) OnRefresh();
}

void CrossCursor::Invoke() {
    if (OnStroke) OnStroke(_strokeMode, Stroke(_coord, LaneDirection::Left, 1));
}

}  // namespace GameFeature::NonogramGame
