#pragma once
// The cross-key scheme's rule, free of the engine: a cursor cell moved by arrows (the
// board wraps around), repeating while an arrow is held (first repeat 0.4 s after the
// press, then every 0.1 s), and a fill or cross mode applied to every cell the cursor
// reaches while its button is held. Strokes and feedback go to the callbacks.
#include <functional>
#include <optional>

#include "GameBase/Nonogram/Coord.h"
#include "GameBase/Nonogram/FillState.h"
#include "GameFeature.NonogramGame/Stroke.h"

namespace GameFeature::NonogramGame {

class CrossCursor {
public:
    using Coord = GameBase::Nonogram::Coord;
    using FillState = GameBase::Nonogram::FillState;

    static constexpr float FirstRepeatDelay = 0.4f;
    static constexpr float RepeatInterval = 0.1f;

    // The stroke of the cursor cell in the mode.
    std::function<void(FillState, Stroke)> OnStroke;
    // The tick and selection haptic of a move or a mode press.
    std::function<void()> OnFeedback;
    // The cursor or the mode changed: redraw the focus.
    std::function<void()> OnRefresh;
    // Answers whether a cell is still blank (moving onto a blank cell while a mode is
    // held gives no tick: the stroke's own feedback follows).
    std::function<bool(Coord)> IsBlank;

    explicit CrossCursor(int size = 5) : _size(size) {}

    // The cursor goes to the middle of the board (integer halves).
    void Reset(int size);
    Coord GetCoord() const { return _coord; }
    FillState Mode() const { return _strokeMode; }
    std::optional<Coord> HeldDelta() const { return _crossKeyDelta; }

    // Arrows.
    void HandlePressed(Coord delta);
    void HandleReleased() { _crossKeyDelta.reset(); }
    // Mode buttons: positive true for fill, false for cross.
    void HandleModePressed(bool positive);
    void HandleModeReleased();
    // Each frame while an arrow is held.
    void Tick(float deltaTime);
    // After a wrong guess: no arrow, no mode (a held button acts again only when pressed again).
    void Cancel();
    // Raises the stroke of the cursor cell.
    void Invoke();

private:
    void MoveCoord(Coord delta);
    void Step(Coord delta);

    int _size;
    Coord _coord;
    std::optional<Coord> _crossKeyDelta;
    float _crossKeyTimer = 0;
    FillState _strokeMode = FillState::Blank;
};

}  // namespace GameFeature::NonogramGame
