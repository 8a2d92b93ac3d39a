#pragma once
// A world object that takes routed taps: the tap router calls HandleOnTap when a tap
// hits the 2D collider on the same object.
namespace Framework {

class ITapHandler {
public:
    virtual ~ITapHandler() = default;
    virtual void HandleOnTap() = 0;
};

}  // namespace Framework
