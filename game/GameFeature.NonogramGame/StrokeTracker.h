#pragma once
// Turns one pointer's cells into strokes (the touch scheme's rule, free of the engine).
// A press on a cell gives the single-cell stroke. Each drag onto another cell locks the
// lane axis on the first move (a tie goes vertical) and gives the stroke from the last
// cell to the pointer's cell on the locked lane, clipped at the board's edge: a drag
// past the edge reaches the lane's end cell and no further, and coming back onto the
// board continues from the last cell. Every stroke lies inside the board.
#include <optional>

#include "GameBase/Nonogram/Coord.h"
#include "GameFeature.NonogramGame/LaneDirection.h"
#include "GameFeature.NonogramGame/Stroke.h"

namespace GameFeature::NonogramGame {

class StrokeTracker {
public:
    using Coord = GameBase::Nonogram::Coord;

    // From pointer position in board units (one cell = 100, origin at the lower-left) to a cell.
    static Coord Translate(float x, float y);

    bool IsTracking() const { return _firstCoord.has_value(); }
    // A press: the single-cell stroke when the cell is on the board (and nothing is
    // followed yet), else nothing.
    std::optional<Stroke> PointerDown(Coord cell, int boardSize);
    // A move of the followed pointer onto cell.
    std::optional<Stroke> Drag(Coord cell, int boardSize);
    // The pointer lifts or the touch is dropped: forgets everything.
    void Clear();

    std::optional<Coord> LastCoord() const { return _lastCoord; }
    std::optional<LaneDirection> Direction() const { return _laneDirection; }

private:
    std::optional<Coord> _firstCoord, _lastCoord;
    std::optional<LaneDirection> _laneDirection;
};

}  // namespace GameFeature::NonogramGame
