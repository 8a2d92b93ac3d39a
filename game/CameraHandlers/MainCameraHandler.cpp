/*
 * Drives the tower camera in two phases, a glide back to the resting view and then scrolling, with
 * the main handler choosing which one gets the frame. Drag events reach the watcher, which sums
 * their movement between frames; the scroll part fetches that sum once per update and hands it to
 * the body, which turns it into camera movement and speed. When no finger holds the tower, the
 * body coasts on that speed instead. The gesture is subscribed only once the glide is over, so the
 * two phases do not compete for the camera.
 */
#include "CameraHandlers/MainCameraHandler.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Core/CameraOrthoSizeCalculator.h"
#include "CoreScene/SceneExtensionMethods.h"
#include "Framework/CameraUpdateLock.h"
#include "GameBase/TowerLayoutCalculator.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Input/Input.h"
#include "engine/Render/Camera.h"

namespace CameraHandlers {

// ---- calculator ----

float MainCameraCalculator::CalculateSoftMin(float orthoSize) { return std::min(-0.5f * orthoSize, -8.0f) - 5.0f; }

// The 22 units above the roof bound the view's top edge, not its centre; Constraints takes the
// zoom off.
float MainCameraCalculator::CalculateSoftMax(int storey) {
    return GameBase::TowerLayoutCalculator::CalculateRoofWorldY(storey) + 22.0f;
}

// ---- body ----

void ScrollCameraBody::Feed(const ScrollCameraConstraints& constraints, float scrollDelta, float dt) {
    Engine::Camera* camera = _camera.get();
    if (!camera) return;
    // The overshoot is measured from the position before this frame's movement, so the step that
    // first crosses an end is still applied in full.
    const float y = ExtensionMethods::PosY(*camera);
    const float w = Core::SceneExtensionMethods::ScreenToWorldVector(*camera, {0, scrollDelta}).y;
    // The camera moves against the finger, so the tower appears to follow it: dragging up lowers
    // the camera.
    float c = -w;
    float o = 0;
    // Resistance applies only when the drag leads further out. Dragging back towards the range
    // keeps the full movement.
    if (y < constraints.MinY && w > 0) o = constraints.MinY - y;
    else if (y > constraints.MaxY && w < 0) o = y - constraints.MaxY;
    if (o != 0) {
        // An overshoot of 1 gives factor 1, about 3.16 gives 0.5, and 10 gives 0. An overshoot of
        // exactly 0 never gets here, which keeps the logarithm finite.
        const float factor = 1.0f - std::log(o) / std::log(_outOfBoundScrollCoef);
        c *= std::clamp(factor, _minRubberFactor, _maxRubberFactor);
    }
    ExtensionMethods::SetPosY(*camera, y + c);
    // A frame of no time moves the camera with the finger but says nothing of its speed.
    if (dt <= 0) return;
    // The speed is smoothed towards this frame's movement, after the rubber band. At 0.02 s it
    // closes 20% of the gap; from 0.1 s on it takes the new speed outright. This is the speed the
    // camera coasts with after release.
    _velocity += std::clamp(_velocityLerpCoef * dt, 0.0f, 1.0f) * (c / dt - _velocity);
}

// Order matters: the spring changes the speed first, friction then reduces it, and the position
// moves by the reduced speed.
void ScrollCameraBody::Simulate(const ScrollCameraConstraints& constraints, float dt) {
    Engine::Camera* camera = _camera.get();
    if (!camera || !(dt > 0)) return;
    dt = std::min(dt, _maxStep);
    const float y = ExtensionMethods::PosY(*camera);
    float v = _velocity;
    float d = _frictionCoefFree;
    if (y < constraints.MinY) {
        // The strong spring acts while the camera is still or moving outwards, the weak one once
        // it is heading back. At 2 units below the end, at rest, a 0.01 s step adds 2 * 600 * 0.01
        // = 12 units per second.
        const float k = v > 0 ? _springCoefNear : _springCoefFar;
        v += (constraints.MinY - y) * k * dt;
        // A constant pull against the current direction, on top of the proportional spring.
        v += (v < 0 ? _springCoefConst : -_springCoefConst) * dt;
        _velocity = v;
        d = _frictionCoefOut;
    } else if (y > constraints.MaxY) {
        // Mirrors the lower end: here a negative speed is the one heading back.
        const float k = v < 0 ? _springCoefNear : _springCoefFar;
        v += (constraints.MaxY - y) * k * dt;
        v += (v < 0 ? _springCoefConst : -_springCoefConst) * dt;
        _velocity = v;
        d = _frictionCoefOut;
    }
    // Too slow to be seen, so the camera is left where it is. The spring branches have already
    // stored their speed, so their push still builds up over later frames.
    if (v > -0.001f && v < 0.001f) return;
    // The share lost is clamped to 1 so that friction can stop the camera but not reverse it. In a
    // 0.02 s step it takes 6% within the range and 16% outside.
    v -= v * std::clamp(d * dt, 0.0f, 1.0f);
    _velocity = v;
    ExtensionMethods::SetPosY(*camera, y + v * dt);
}

// ---- watcher ----

ScrollWatcher::~ScrollWatcher() { UnsubscribeGesture(); }

// Repeated calls are harmless. Without a gesture the watcher stays unsubscribed, so a later call
// tries again. The listener captures this, which is why the destructor has to unsubscribe.
void ScrollWatcher::SubscribeGesture() {
    if (_subscribed) return;
    Engine::DragGesture* gesture = _transformGesture.get();
    if (!gesture) {
        _logger.Warning("드래그 제스처가 없습니다.");
        return;
    }
    _handleStateChanged = gesture->StateChanged.AddListener(
        [this](Engine::Gesture& g, Engine::GestureState, Engine::GestureState state) {
            HandleStateChanged(state, static_cast<Engine::DragGesture&>(g).DeltaPosition().y);
        });
    _subscribed = true;
}

// The gesture may be gone before the watcher, in which case there is no listener to remove. The
// grab is dropped either way, since no end event will arrive to clear it.
void ScrollWatcher::UnsubscribeGesture() {
    if (_subscribed) {
        if (Engine::DragGesture* gesture = _transformGesture.get()) gesture->StateChanged.RemoveListener(_handleStateChanged);
        _subscribed = false;
    }
    Reset();
}

void ScrollWatcher::Reset() {
    _isGrabbed = false;
    _justStarted = false;
    _screenDeltaY = 0;
}

// Reading consumes the movement, so each pixel is applied once even when several events arrive
// between two frames.
float ScrollWatcher::FetchScrollDelta() {
    if (!_isGrabbed) return 0;
    const float d = _screenDeltaY;
    _screenDeltaY = 0;
    return d;
}

void ScrollWatcher::HandleStateChanged(Engine::GestureState state, float deltaY) {
    switch (state) {
        case Engine::GestureState::Possible:
            _isGrabbed = true;
            _justStarted = true;
            _screenDeltaY = 0;
            break;
        case Engine::GestureState::Changed:
            // A drag can be joined midway, without a Possible state first. This event then only
            // starts the grab: movements of 5, 7 and 4 leave just 4 to scroll by.
            if (!_isGrabbed) {
                _isGrabbed = true;
                _justStarted = true;
                _screenDeltaY = 0;
            } else if (_justStarted) {
                // The first movement after the grab is dropped. After Possible, movements of 5, 7
                // and 4 add up to 11.
                _justStarted = false;
            } else {
                _screenDeltaY += deltaY;
            }
            break;
        case Engine::GestureState::Ended:
        case Engine::GestureState::Cancelled:
        case Engine::GestureState::Failed: Reset(); break;
        default: break;
    }
}

// ---- tween part ----

MainTweenCameraHandler::MainTweenCameraHandler(float fittedOrthoSize) : _fitted(fittedOrthoSize) {
    _posXTween.EndValue = 0;
    _orthoSizeTween.EndValue = fittedOrthoSize;
}

// The end values are fixed at construction; this captures the start values and picks a duration.
// With no camera, or one already in place, the timer starts out completed so that the owner skips
// the glide.
void MainTweenCameraHandler::Reset(Engine::Camera* camera) {
    _camera = camera;
    if (!camera) {
        _tweenTimer = TweenTimer(1);
        _tweenTimer.Progress = 1;
        return;
    }
    const float x = ExtensionMethods::PosX(*camera);
    const float size = camera->orthographicSize();
    _posXTween.StartValue = x;
    _orthoSizeTween.StartValue = size;
    if (std::abs(x) < 0.0001f && std::abs(size - _fitted) < 0.0001f) {
        _tweenTimer = TweenTimer(1);
        _tweenTimer.Progress = 1;
        return;
    }
    // A zoom of no size cannot be compared by ratio: it snaps back.
    const float duration = size > 0 && _fitted > 0 ? std::abs(std::log(size / _fitted)) * 0.4f : 0.0f;
    // The duration follows the zoom ratio, so halving and doubling both take about 0.28 s. With
    // only X off, it is 0 and X snaps on the first update.
    _tweenTimer = TweenTimer(duration);
}

void MainTweenCameraHandler::Update(float dt) {
    Engine::Camera* camera = _camera.get();
    if (!camera) return;
    _tweenTimer.Update(dt);
    ExtensionMethods::SetPosX(*camera, _posXTween, _tweenTimer);
    ExtensionMethods::SetOrthoSize(*camera, _orthoSizeTween, _tweenTimer);
}

// ---- scroll part ----

MainScrollCameraHandler::MainScrollCameraHandler(std::function<int()> storeyCount, ScrollWatcher& watcher)
    : _storeyCount(std::move(storeyCount)), _scrollWatcher(watcher) {}

// The soft limits bound the view's edges, so the orthographic size, half the view's height, is
// moved inwards to bound its centre. At size 10 the lower limit is 10 - 13 = -3. Evaluated every
// frame, the range follows zoom and storey changes.
ScrollCameraConstraints MainScrollCameraHandler::Constraints() const {
    Engine::Camera* camera = _camera.get();
    const float s = camera ? camera->orthographicSize() : 0.0f;
    const int storeys = _storeyCount ? _storeyCount() : 0;
    return {s + MainCameraCalculator::CalculateSoftMin(s), MainCameraCalculator::CalculateSoftMax(storeys) - s};
}

void MainScrollCameraHandler::Update(float dt) {
    if (!_camera) return;
    const ScrollCameraConstraints constraints = Constraints();
    // The camera moves outside the tweens: frames are asked for while it coasts.
    if (_scrollCameraBody.Velocity() != 0 || constraints.MinY > ExtensionMethods::PosY(*_camera) ||
        constraints.MaxY < ExtensionMethods::PosY(*_camera))
        Engine::FrameLoop::Main().RequestFrame();
    if (!_scrollWatcher.IsGrabbed()) {
        // The wheel is the desktop's flick: a push that coasts under the same friction.
        const float wheel = Engine::Input::mouseScrollDelta().y;
        // One notch adds 24 units per second, which under free friction carries the camera a
        // little under 8 units.
        if (wheel != 0) _scrollCameraBody.Push(wheel * WheelSpeedPerNotch);
        _scrollCameraBody.Simulate(constraints, dt);
        return;
    }
    // Touching a coasting tower stops it, and it stays stopped until the first movement event
    // clears the flag.
    if (_scrollWatcher.JustStarted()) _scrollCameraBody.ResetVelocity();
    _scrollCameraBody.Feed(constraints, _scrollWatcher.FetchScrollDelta(), dt);
}

// The grab itself is kept, so a finger still down goes on scrolling from its current place
// afterwards.
void MainScrollCameraHandler::Clear() {
    _scrollWatcher.ClearScrollDelta();
    _scrollCameraBody.ResetVelocity();
}

// ---- main handler ----

namespace {
// Zero or a negative size counts as not given.
float FittedOrDisplay(float fitted) { return fitted > 0 ? fitted : Core::CameraOrthoSizeCalculator::Calculate(); }
}  // namespace

// A missing watcher is replaced by one without a gesture, so the pointer can be used unchecked.
// The scroll part keeps a reference to the watcher, so the watcher member must stay declared
// before it.
MainCameraHandler::MainCameraHandler(Engine::Camera* camera, std::function<int()> storeyCount,
                                     std::shared_ptr<ScrollWatcher> watcher,
                                     std::shared_ptr<Framework::CameraScrollLockFlag> scrollLockFlag, float fittedOrthoSize)
    : _camera(camera),
      _scrollWatcher(watcher ? std::move(watcher) : std::make_shared<ScrollWatcher>(nullptr)),
      _tweenCameraHandler(FittedOrDisplay(fittedOrthoSize)),
      _scrollCameraHandler(std::move(storeyCount), *_scrollWatcher),
      _scrollLockFlag(std::move(scrollLockFlag)) {
    _scrollCameraHandler.SetCamera(camera);
}

// The watcher is shared and may outlive this handler, so its subscription is ended here
// explicitly.
MainCameraHandler::~MainCameraHandler() { _scrollWatcher->UnsubscribeGesture(); }

// A null camera keeps the one from before. If a glide is needed, subscribing waits until Update
// finishes it.
void MainCameraHandler::OnEnable(Engine::Camera* camera) {
    if (camera) _camera = camera;
    _scrollCameraHandler.SetCamera(_camera.get());
    _tweenCameraHandler.Reset(_camera.get());
    _isControlledByTween = !_tweenCameraHandler.IsDone();
    if (!_isControlledByTween) _scrollWatcher->SubscribeGesture();
}

void MainCameraHandler::OnDisable() {
    // During the glide the gesture has not been subscribed yet, so there is nothing to undo.
    if (_isControlledByTween) return;
    _scrollWatcher->UnsubscribeGesture();
    Clear();
}

void MainCameraHandler::Update(float deltaTime) {
    if (_isControlledByTween) {
        Engine::FrameLoop::Main().RequestFrame();
        _tweenCameraHandler.Update(deltaTime);
        if (_tweenCameraHandler.IsDone()) {
            _isControlledByTween = false;
            // Scrolling begins with the next update; this frame belongs to the glide.
            _scrollWatcher->SubscribeGesture();
        }
        return;
    }
    if (_scrollLockFlag && _scrollLockFlag->IsLocked()) {
        // Cleared on every locked frame, so movement gathered under the lock does not make the
        // camera jump when it is lifted.
        Clear();
        return;
    }
    _scrollCameraHandler.Update(deltaTime);
}

void MainCameraHandler::Clear() { _scrollCameraHandler.Clear(); }

}  // namespace CameraHandlers
