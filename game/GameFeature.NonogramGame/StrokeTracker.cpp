/*
 * Follows one pointer from press to lift and answers each move with the stroke it adds.
 * PointerDown has to accept a cell before Drag gives anything, and Clear has to run before another
 * press is accepted. The last cell and the locked axis carry over from one drag to the next.
 */
#include "GameFeature.NonogramGame/StrokeTracker.h"

#include <cmath>
#include <cstdlib>

namespace GameFeature::NonogramGame {

using GameBase::Nonogram::Coord;

Coord StrokeTracker::Translate(float x, float y) {
    // Floor, not truncation: x = -30 gives cell -1, while truncation would give 0 and put a point
    // left of the board on its first column.
    return {static_cast<int>(std::floor(x / 100.0f)), static_cast<int>(std::floor(y / 100.0f))};
}

std::optional<Stroke> StrokeTracker::PointerDown(Coord cell, int boardSize) {
    if (IsTracking() || !cell.IsInSize(boardSize)) return std::nullopt;
    _firstCoord = _lastCoord = cell;
    _laneDirection.reset();
    return Stroke(cell, LaneDirection::Left, 1);
}

std::optional<Stroke> StrokeTracker::Drag(Coord cell, int boardSize) {
    if (!IsTracking()) return std::nullopt;
    const Coord last = *_lastCoord;
    if (cell == last) return std::nullopt;
    const Coord d = cell - last;
    bool vertical;
    // Only the axis is locked. The direction is worked out again on each move, so a lane begun to
    // the Right can turn back Left.
    if (!_laneDirection) vertical = std::abs(d.Y) >= std::abs(d.X);
    else vertical = LaneDirectionUtils::IsVertical(*_laneDirection);
    const LaneDirection direction = vertical ? (d.Y > 0 ? LaneDirection::Up : LaneDirection::Down)
                                             : (d.X > 0 ? LaneDirection::Right : LaneDirection::Left);
    _laneDirection = direction;
    // The target is clipped to the board's edge, so a fast drag past the edge still
    // reaches the last cell of the lane and a drag beyond it adds nothing.
    auto clip = [boardSize](int v) { return v < 0 ? 0 : (v >= boardSize ? boardSize - 1 : v); };
    const Coord target = vertical ? Coord(last.X, clip(cell.Y)) : Coord(clip(cell.X), last.Y);
    if (target == last) return std::nullopt;
    // Both ends count, so the stroke starts on the cell already reached: from (2,3) to (5,3) it is
    // Right x4.
    const int length = (vertical ? std::abs(target.Y - last.Y) : std::abs(target.X - last.X)) + 1;
    _lastCoord = target;
    return Stroke(last, direction, length);
}

void StrokeTracker::Clear() {
    _firstCoord.reset();
    _lastCoord.reset();
    _laneDirection.reset();
}

}  // namespace GameFeature::NonogramGame
