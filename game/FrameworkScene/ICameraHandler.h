#pragma once
// A unit of control of the world camera (drag scrolling, a focus move, a transition,
// the shop's view, a story command). CameraOwnership enables the one on top of its
// stack, ticks it every frame and disables it when another takes over.
namespace Engine {
class Camera;
}

namespace Framework {

class ICameraHandler {
public:
    virtual ~ICameraHandler() = default;
    // The handler takes the camera.
    virtual void OnEnable(Engine::Camera* camera) = 0;
    // The handler gives the camera up.
    virtual void OnDisable() {}
    // One tick while the handler owns the camera (the frame's delta time in seconds).
    virtual void Update(float deltaTime) { (void)deltaTime; }
};

}  // namespace Framework
