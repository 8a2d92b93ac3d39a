#pragma once
// Value-type tweens sampled from a progress value, for camera handlers that run every
// frame without allocating: a timer that turns frame times into a progress from 0 to
// 1, and float and 2D tweens that map a progress through an easing curve.
#include <algorithm>

#include "engine/Core/Math.h"
#include "engine/Tween/Ease.h"

namespace Engine {
class Camera;
}

namespace CameraHandlers {

struct TweenTimer {
    float Duration = 0;  // seconds
    float Progress = 0;  // 0 to 1

    TweenTimer() = default;
    explicit TweenTimer(float duration) : Duration(duration) {}

    // A timer of zero (or negative) duration completes on its first update.
    void Update(float dt) {
        if (Progress >= 1) return;
        Progress = Duration > 0 ? std::min(Progress + dt / Duration, 1.0f) : 1.0f;
    }
    bool IsDone() const { return Progress >= 1; }
    float Elapsed() const { return Progress * Duration; }
};

struct FloatTween {
    Engine::Ease Ease = Engine::Ease::OutQuad;
    float StartValue = 0;
    float EndValue = 0;

    FloatTween() = default;
    explicit FloatTween(Engine::Ease ease) : Ease(ease) {}

    float Sample(float progress) const {
        if (progress <= 0) return StartValue;
        if (progress >= 1) return EndValue;
        return StartValue + (EndValue - StartValue) * std::clamp(Engine::Easing::Evaluate(Ease, progress), 0.0f, 1.0f);
    }
};

struct Vector2Tween {
    Engine::Ease Ease = Engine::Ease::OutQuad;
    Engine::Vector2 StartValue;
    Engine::Vector2 EndValue;

    Vector2Tween() = default;
    explicit Vector2Tween(Engine::Ease ease) : Ease(ease) {}

    Engine::Vector2 Sample(float progress) const {
        if (progress <= 0) return StartValue;
        if (progress >= 1) return EndValue;
        const float k = std::clamp(Engine::Easing::Evaluate(Ease, progress), 0.0f, 1.0f);
        return {StartValue.x + (EndValue.x - StartValue.x) * k, StartValue.y + (EndValue.y - StartValue.y) * k};
    }
};

// Applies a tween's sample at the timer's progress to the camera's world position or
// orthographic size.
class ExtensionMethods {
public:
    static void SetPosXY(Engine::Camera& camera, const Vector2Tween& tween, const TweenTimer& timer);
    static void SetPosX(Engine::Camera& camera, const FloatTween& tween, const TweenTimer& timer);
    static void SetPosY(Engine::Camera& camera, const FloatTween& tween, const TweenTimer& timer);
    static void SetOrthoSize(Engine::Camera& camera, const FloatTween& tween, const TweenTimer& timer);

    static float PosX(const Engine::Camera& camera);
    static float PosY(const Engine::Camera& camera);
    static void SetPosX(Engine::Camera& camera, float x);
    static void SetPosY(Engine::Camera& camera, float y);
};

}  // namespace CameraHandlers
