#pragma once
// Hides the HUD's four widget groups (top, bottom, right, left) while anybody holds
// the edge. Each edge is a counting flag; its observable value turns true when the
// first holder arrives and false when the last one leaves. Counts have no floor: an
// unmatched clear drives one below zero without any effect, and the next set only
// brings it back to zero, again without effect.
#include "Core/Semaphore.h"
#include "engine/Reactive/ReactiveProperty.h"

namespace GameBase {

class HUDWidgetHideFlag {
public:
    void SetTop() { Set(_topFlag, _isOnTop); }
    void SetBottom() { Set(_bottomFlag, _isOnBottom); }
    void SetRight() { Set(_rightFlag, _isOnRight); }
    void SetLeft() { Set(_leftFlag, _isOnLeft); }
    void UnsetTop() { Unset(_topFlag, _isOnTop); }
    void UnsetBottom() { Unset(_bottomFlag, _isOnBottom); }
    void UnsetRight() { Unset(_rightFlag, _isOnRight); }
    void UnsetLeft() { Unset(_leftFlag, _isOnLeft); }

    // Top, bottom, right, left, in that order.
    void SetAll() {
        SetTop();
        SetBottom();
        SetRight();
        SetLeft();
    }
    void UnsetAll() {
        UnsetTop();
        UnsetBottom();
        UnsetRight();
        UnsetLeft();
    }

    // Read-only views: a new subscriber receives the current value, then each change.
    const Engine::ReadOnlyReactiveProperty<bool>& IsOnTop() const { return _isOnTop; }
    const Engine::ReadOnlyReactiveProperty<bool>& IsOnBottom() const { return _isOnBottom; }
    const Engine::ReadOnlyReactiveProperty<bool>& IsOnRight() const { return _isOnRight; }
    const Engine::ReadOnlyReactiveProperty<bool>& IsOnLeft() const { return _isOnLeft; }

private:
    static void Set(Core::Semaphore& flag, Engine::ReactiveProperty<bool>& value) {
        if (flag.Set()) value.SetValue(true);
    }
    static void Unset(Core::Semaphore& flag, Engine::ReactiveProperty<bool>& value) {
        if (flag.Unset()) value.SetValue(false);
    }

    Core::Semaphore _topFlag, _bottomFlag, _rightFlag, _leftFlag;
    Engine::ReactiveProperty<bool> _isOnTop{false}, _isOnBottom{false}, _isOnRight{false}, _isOnLeft{false};
};

}  // namespace GameBase
