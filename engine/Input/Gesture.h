#pragma once
// Gestures recognised from the pointers a touch layer hands to an object (the gesture's
// object or one of its descendants was hit). States: Idle, Possible (a pointer is down),
// Began and Changed (continuous gestures), Ended (recognised), Cancelled, Failed; after
// Ended, Cancelled or Failed the gesture returns to Idle. When one gesture begins or is
// recognised, the other gestures still possible on the same pointer fail.
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "engine/Core/Math.h"
#include "engine/Scene/Component.h"
#include "engine/UI/UIEvent.h"

namespace Engine {

enum class GestureState { Idle = 0, Possible = 1, Began = 2, Changed = 3, Ended = 4, Cancelled = 5, Failed = 6 };

class Gesture : public Component {
public:
    GestureState State() const { return _state; }
    GestureState PreviousState() const { return _previousState; }
    Vector2 ScreenPosition() const { return _position; }
    Vector2 PreviousScreenPosition() const { return _previousPosition; }
    int ActivePointers() const { return _pointerId >= 0 ? 1 : 0; }

    // (gesture, previous state, new state) on every change of state.
    UIEvent<Gesture&, GestureState, GestureState> StateChanged;

    // Called by touch layers.
    void PointerPressed(int pointerId, Vector2 position);
    void PointerMoved(int pointerId, Vector2 position);
    void PointerReleased(int pointerId, Vector2 position);
    void PointerCancelled(int pointerId);
    // Fails the gesture if it is still possible (another gesture took the pointer).
    void FailIfPossible();
    int PointerId() const { return _pointerId; }

protected:
    void SetState(GestureState s);
    virtual void OnPressed() {}
    virtual void OnMoved() {}
    virtual void OnReleased() {}
    void OnDisable() override;

    Vector2 _pressPosition;
    double _pressTime = 0;

private:
    GestureState _state = GestureState::Idle;
    GestureState _previousState = GestureState::Idle;
    Vector2 _position, _previousPosition;
    int _pointerId = -1;
};

// A press and release within the time and distance limits.
class TapGesture : public Gesture {
public:
    float TimeLimit = std::numeric_limits<float>::infinity();  // seconds (unscaled)
    float DistanceLimit = 40;                                   // pixels from the press
    UIEvent<TapGesture&> Tapped;

protected:
    void OnPressed() override;
    void OnMoved() override;
    void OnReleased() override;
};

// A press that moves past a threshold: Began, then Changed on every move, Ended on release.
class DragGesture : public Gesture {
public:
    float MovementThreshold = 10;  // pixels
    // Screen movement of the last Began or Changed step.
    Vector2 DeltaPosition() const { return _delta; }

protected:
    void OnPressed() override;
    void OnMoved() override;
    void OnReleased() override;

private:
    Vector2 _last, _delta;
};

}  // namespace Engine
