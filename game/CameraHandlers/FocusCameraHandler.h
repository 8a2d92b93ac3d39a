#pragma once
// Moves and zooms the camera to a point over a duration and holds it there until its
// owner releases it. Every enable restarts the glide from the camera's current place.
#include <optional>

#include "CameraHandlers/CameraTweens.h"
#include "FrameworkScene/ICameraHandler.h"
#include "engine/Scene/Ref.h"

namespace CameraHandlers {

class FocusCameraHandler final : public Framework::ICameraHandler {
public:
    // InOutQuad when no ease is given.
    FocusCameraHandler(float duration, Engine::Vector2 targetPosition, float targetOrthoSize,
                       std::optional<Engine::Ease> ease = std::nullopt);

    void OnEnable(Engine::Camera* camera) override;
    void OnDisable() override {}
    void Update(float deltaTime) override;

    const TweenTimer& Timer() const { return _tweenTimer; }

private:
    Engine::Ref<Engine::Camera> _camera;
    TweenTimer _tweenTimer;
    Vector2Tween _posTween;
    FloatTween _orthoSizeTween;
};

// A handler that holds the camera and does nothing.
class IdleCameraHandler final : public Framework::ICameraHandler {
public:
    void OnEnable(Engine::Camera*) override {}
    void OnDisable() override {}
    void Update(float) override {}
};

}  // namespace CameraHandlers
