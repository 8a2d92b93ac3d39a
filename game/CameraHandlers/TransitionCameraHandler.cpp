#include "CameraHandlers/TransitionCameraHandler.h"

#include <utility>

#include "engine/Core/FrameLoop.h"
#include "engine/Render/Camera.h"
#include "engine/Tasks/FrameWaits.h"

namespace CameraHandlers {

namespace {
FloatTween OutSineFrom(float start, float end) {
    FloatTween t(Engine::Ease::OutSine);
    t.StartValue = start;
    t.EndValue = end;
    return t;
}
}  // namespace

TransitionCameraHandler::TransitionCameraHandler(const TransitionCameraOptions& options)
    : TransitionCameraHandler(options.Duration, options.X, options.Y, options.OrthoSize) {}

TransitionCameraHandler::TransitionCameraHandler(float duration, std::optional<float> endX, std::optional<float> endY,
                                                 std::optional<float> endOrthoSize)
    : _duration(duration), _endX(endX), _endY(endY), _endOrthoSize(endOrthoSize), _tweenTimer(duration) {}

void TransitionCameraHandler::OnEnable(Engine::Camera* camera) {
    _camera = Engine::Ref<Engine::Camera>(camera);
    _tweenTimer = TweenTimer(_duration);
    _posXTween.reset();
    _posYTween.reset();
    _orthoSizeTween.reset();
    if (!camera) return;
    if (_endX) _posXTween = OutSineFrom(ExtensionMethods::PosX(*camera), *_endX);
    if (_endY) _posYTween = OutSineFrom(ExtensionMethods::PosY(*camera), *_endY);
    if (_endOrthoSize) _orthoSizeTween = OutSineFrom(camera->orthographicSize(), *_endOrthoSize);
}

void TransitionCameraHandler::Update(float deltaTime) {
    Engine::Camera* camera = _camera.get();
    if (!camera) return;
    if (!_tweenTimer.IsDone()) {
        Engine::FrameLoop::Main().RequestFrame();
        _tweenTimer.Update(deltaTime);
        if (_posXTween) ExtensionMethods::SetPosX(*camera, *_posXTween, _tweenTimer);
        if (_posYTween) ExtensionMethods::SetPosY(*camera, *_posYTween, _tweenTimer);
        if (_orthoSizeTween) ExtensionMethods::SetOrthoSize(*camera, *_orthoSizeTween, _tweenTimer);
    }
    if (_tweenTimer.IsDone() && !OnCompleteOneshot.empty()) {
        auto callbacks = std::move(OnCompleteOneshot);
        OnCompleteOneshot.clear();
        for (auto& callback : callbacks)
            if (callback) callback();
    }
}

std::shared_ptr<TransitionCameraHandler> TransitionCameraHandler::Play(Framework::CameraOwnership& ownership,
                                                                       const TransitionCameraOptions& options) {
    auto handler = std::make_shared<TransitionCameraHandler>(options);
    // The glide's end releases the camera. The callback holds the handler and the stack
    // weakly: the stack alone keeps the handler, so a scene unloaded mid-glide drops it
    // instead of leaving it kept alive by its own callback.
    std::weak_ptr<Framework::CameraOwnership> stack = ownership.weak_from_this();
    std::weak_ptr<TransitionCameraHandler> self = handler;
    handler->OnCompleteOneshot.emplace_back([stack, self] {
        auto owner = stack.lock();
        auto alive = self.lock();
        if (owner && alive) owner->ReleaseOwnership(alive.get());
    });
    // Released by the callback above, not by the scope.
    Framework::CameraOwnershipScope scope = ownership.GiveOwnership(handler);
    scope.Detach();
    return handler;
}

Engine::Task<void> TransitionCameraHandler::PlayAsync(std::shared_ptr<Framework::CameraOwnership> ownership,
                                                      TransitionCameraOptions options) {
    if (!ownership) co_return;
    auto handler = std::make_shared<TransitionCameraHandler>(options);
    auto completed = std::make_shared<bool>(false);
    handler->OnCompleteOneshot.emplace_back([completed] { *completed = true; });
    Framework::CameraOwnershipScope scope = ownership->GiveOwnership(handler);
    // The wait does not keep the stack: when the scene that owns it goes mid-glide, the
    // wait ends with it instead of polling a glide that nothing updates any more.
    const std::weak_ptr<Framework::CameraOwnership> stack = ownership;
    ownership.reset();
    handler.reset();
    auto done = [completed, stack] { return *completed || stack.expired(); };
    co_await Engine::WaitUntil(done);
    scope.Dispose();
}

}  // namespace CameraHandlers
