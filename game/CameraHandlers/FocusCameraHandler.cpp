/*
 * Glides position and zoom together on one timer: the constructor fixes the end values, enabling
 * captures the start values, and each update samples both tweens until the timer is done.
 */
#include "CameraHandlers/FocusCameraHandler.h"

#include "engine/Core/FrameLoop.h"
#include "engine/Render/Camera.h"

namespace CameraHandlers {

FocusCameraHandler::FocusCameraHandler(float duration, Engine::Vector2 targetPosition, float targetOrthoSize,
                                       std::optional<Engine::Ease> ease)
    : _tweenTimer(duration),
      _posTween(ease.value_or(Engine::Ease::InOutQuad)),
      _orthoSizeTween(ease.value_or(Engine::Ease::InOutQuad)) {
    _posTween.EndValue = targetPosition;
    _orthoSizeTween.EndValue = targetOrthoSize;
}

void FocusCameraHandler::OnEnable(Engine::Camera* camera) {
    _camera = Engine::Ref<Engine::Camera>(camera);
    // Only the progress is rewound; the duration and end values stay, so the handler can be
    // enabled again.
    _tweenTimer.Progress = 0;
    if (!camera) return;
    _posTween.StartValue = {ExtensionMethods::PosX(*camera), ExtensionMethods::PosY(*camera)};
    _orthoSizeTween.StartValue = camera->orthographicSize();
}

void FocusCameraHandler::Update(float deltaTime) {
    Engine::Camera* camera = _camera.get();
    // Once done, the camera is no longer written to and no further frames are requested.
    if (!camera || _tweenTimer.IsDone()) return;
    Engine::FrameLoop::Main().RequestFrame();
    _tweenTimer.Update(deltaTime);
    ExtensionMethods::SetPosXY(*camera, _posTween, _tweenTimer);
    ExtensionMethods::SetOrthoSize(*camera, _orthoSizeTween, _tweenTimer);
}

}  // namespace CameraHandlers
