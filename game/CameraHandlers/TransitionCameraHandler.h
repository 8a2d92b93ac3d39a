#pragma once
// A one-shot glide of any of the camera's X, Y and zoom (OutSine) that ends itself:
// Play gives it the camera and releases it when the glide is done; PlayAsync does the
// same and completes when it is released. Absent targets are left untouched.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "CameraHandlers/CameraTweens.h"
#include "FrameworkScene/CameraOwnership.h"
#include "FrameworkScene/ICameraHandler.h"
#include "engine/Scene/Ref.h"
#include "engine/Tasks/Task.h"

namespace CameraHandlers {

struct TransitionCameraOptions {
    float Duration = 0;
    std::optional<float> X;
    std::optional<float> Y;
    std::optional<float> OrthoSize;

    TransitionCameraOptions() = default;
    explicit TransitionCameraOptions(float duration) : Duration(duration) {}
    TransitionCameraOptions WithX(float v) const {
        auto o = *this;
        o.X = v;
        return o;
    }
    TransitionCameraOptions WithY(float v) const {
        auto o = *this;
        o.Y = v;
        return o;
    }
    TransitionCameraOptions WithOrthoSize(float v) const {
        auto o = *this;
        o.OrthoSize = v;
        return o;
    }
};

class TransitionCameraHandler final : public Framework::ICameraHandler {
public:
    explicit TransitionCameraHandler(const TransitionCameraOptions& options);
    TransitionCameraHandler(float duration, std::optional<float> endX, std::optional<float> endY,
                            std::optional<float> endOrthoSize);

    // Run once when the glide has reached its end, then cleared.
    std::vector<std::function<void()>> OnCompleteOneshot;

    void OnEnable(Engine::Camera* camera) override;
    void OnDisable() override {}
    void Update(float deltaTime) override;

    // Gives the handler the camera; it releases itself from that stack when done (a
    // stack gone meanwhile, a scene reload, is not touched).
    static std::shared_ptr<TransitionCameraHandler> Play(Framework::CameraOwnership& ownership,
                                                         const TransitionCameraOptions& options);
    // As Play, completing once the glide is done and the handler released. Leaving the
    // wait early (the task destroyed with the scene) still releases it.
    static Engine::Task<void> PlayAsync(std::shared_ptr<Framework::CameraOwnership> ownership,
                                        TransitionCameraOptions options);

    const TweenTimer& Timer() const { return _tweenTimer; }

private:
    float _duration;
    std::optional<float> _endX, _endY, _endOrthoSize;
    Engine::Ref<Engine::Camera> _camera;
    TweenTimer _tweenTimer;
    std::optional<FloatTween> _posXTween, _posYTween, _orthoSizeTween;
};

}  // namespace CameraHandlers
