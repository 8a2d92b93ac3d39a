#pragma once
// The tower's own camera handler. Each time it takes the camera it first glides the
// camera back to the centre line and the fitted zoom (OutSine, leaving Y alone), then
// lets the player scroll the tower vertically: a drag moves the camera with a rubber
// band past either end and leaves it coasting with friction; released past an end, a
// spring pulls it back. The mouse wheel gives the camera a push that coasts the same
// way. While the scroll lock flag is held, input and speed are discarded.
//
// Frame times of zero (or less) move nothing and never reach a division.
#include <functional>
#include <memory>

#include "CameraHandlers/CameraTweens.h"
#include "Core/DebugLogger.h"
#include "FrameworkScene/ICameraHandler.h"
#include "engine/Input/Gesture.h"
#include "engine/Scene/Ref.h"

namespace Framework {
class CameraScrollLockFlag;
}

namespace CameraHandlers {

class MainCameraCalculator {
public:
    static float CalculateSoftMin(float orthoSize);
    // The roof's world Y of a tower of that many storeys, plus 22.
    static float CalculateSoftMax(int storey);
};

struct ScrollCameraConstraints {
    float MinY = 0;
    float MaxY = 0;
};

// The vertical motion of the scrolled camera.
class ScrollCameraBody {
public:
    static constexpr float _outOfBoundScrollCoef = 10;
    static constexpr float _velocityLerpCoef = 10;
    static constexpr float _frictionCoefFree = 3;
    static constexpr float _frictionCoefOut = 8;
    static constexpr float _springCoefConst = 2;
    static constexpr float _springCoefNear = 15;
    static constexpr float _springCoefFar = 600;
    // The rubber band's factor 1 - log10(overshoot) is kept between these: past 10
    // units the camera stops following instead of being thrown back by a growing
    // multiple of the finger, and just past an end (overshoot near 0, where the
    // logarithm runs off to minus infinity) it moves at most twice the finger.
    static constexpr float _minRubberFactor = 0;
    static constexpr float _maxRubberFactor = 2;
    // A frame longer than this is simulated as this long (a stall must not fling the
    // camera through the spring).
    static constexpr float _maxStep = 0.1f;

    explicit ScrollCameraBody(Engine::Camera* camera) : _camera(camera) {}
    void SetCamera(Engine::Camera* camera) { _camera = camera; }

    // Dragging by a screen movement of scrollDelta pixels (y up) this frame.
    void Feed(const ScrollCameraConstraints& constraints, float scrollDelta, float dt);
    // Released: inertia, friction and the spring at the ends.
    void Simulate(const ScrollCameraConstraints& constraints, float dt);
    void ResetVelocity() { _velocity = 0; }
    // Adds speed (world units per second, positive up).
    void Push(float velocity) { _velocity += velocity; }
    float Velocity() const { return _velocity; }

private:
    Engine::Ref<Engine::Camera> _camera;
    float _velocity = 0;
};

// Follows the full-screen drag gesture: whether a finger holds the tower and how far
// it moved since the last fetch.
class ScrollWatcher {
public:
    static inline const Core::DebugLogger _logger{"ScrollWatcher"};

    explicit ScrollWatcher(Engine::DragGesture* gesture) : _transformGesture(gesture) {}
    ~ScrollWatcher();
    ScrollWatcher(const ScrollWatcher&) = delete;
    ScrollWatcher& operator=(const ScrollWatcher&) = delete;

    void SubscribeGesture();
    void UnsubscribeGesture();
    void Reset();
    // The accumulated movement (cleared) while grabbed; 0 otherwise.
    float FetchScrollDelta();
    void ClearScrollDelta() { _screenDeltaY = 0; }
    bool IsGrabbed() const { return _isGrabbed; }
    bool JustStarted() const { return _justStarted; }
    void ClearJustStarted() { _justStarted = false; }

    // The gesture's state changes (the subscription calls this; tests may too).
    void HandleStateChanged(Engine::GestureState state, float deltaY);

private:
    Engine::Ref<Engine::DragGesture> _transformGesture;
    std::uint64_t _handleStateChanged = 0;
    bool _subscribed = false;
    bool _isGrabbed = false;
    bool _justStarted = false;
    float _screenDeltaY = 0;
};

class MainTweenCameraHandler {
public:
    explicit MainTweenCameraHandler(float fittedOrthoSize);
    void Reset(Engine::Camera* camera);
    void Update(float dt);
    bool IsDone() const { return _tweenTimer.IsDone(); }
    const TweenTimer& Timer() const { return _tweenTimer; }

private:
    Engine::Ref<Engine::Camera> _camera;
    float _fitted;
    TweenTimer _tweenTimer;
    FloatTween _posXTween{Engine::Ease::OutSine};
    FloatTween _orthoSizeTween{Engine::Ease::OutSine};
};

class MainScrollCameraHandler {
public:
    // Wheel notches are turned into this much camera speed (world units per second).
    static constexpr float WheelSpeedPerNotch = 24;

    MainScrollCameraHandler(std::function<int()> storeyCount, ScrollWatcher& watcher);
    void SetCamera(Engine::Camera* camera) { _camera = camera, _scrollCameraBody.SetCamera(camera); }
    ScrollCameraConstraints Constraints() const;
    void Update(float dt);
    void Clear();
    ScrollCameraBody& Body() { return _scrollCameraBody; }

private:
    Engine::Ref<Engine::Camera> _camera;
    std::function<int()> _storeyCount;
    ScrollWatcher& _scrollWatcher;
    ScrollCameraBody _scrollCameraBody{nullptr};
};

class MainCameraHandler final : public Framework::ICameraHandler {
public:
    static inline const Core::DebugLogger _logger{"MainCameraHandler"};

    // storeyCount: the tower's floors plus one while the move-in box stands on top.
    // fittedOrthoSize: the zoom to glide back to (the display's fitted size when absent).
    MainCameraHandler(Engine::Camera* camera, std::function<int()> storeyCount, std::shared_ptr<ScrollWatcher> watcher,
                      std::shared_ptr<Framework::CameraScrollLockFlag> scrollLockFlag, float fittedOrthoSize = 0);
    ~MainCameraHandler() override;

    void OnEnable(Engine::Camera* camera) override;
    void OnDisable() override;
    void Update(float deltaTime) override;

    bool IsControlledByTween() const { return _isControlledByTween; }
    MainTweenCameraHandler& TweenPart() { return _tweenCameraHandler; }
    MainScrollCameraHandler& ScrollPart() { return _scrollCameraHandler; }

private:
    void Clear();

    Engine::Ref<Engine::Camera> _camera;
    std::shared_ptr<ScrollWatcher> _scrollWatcher;
    MainTweenCameraHandler _tweenCameraHandler;
    MainScrollCameraHandler _scrollCameraHandler;
    std::shared_ptr<Framework::CameraScrollLockFlag> _scrollLockFlag;
    bool _isControlledByTween = false;
};

}  // namespace CameraHandlers
