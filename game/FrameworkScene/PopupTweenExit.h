#pragma once
// A popup that animates in and out: when enabled its panel grows from 85 % with a
// slight overshoot while its canvas group fades in; its exit shrinks and fades it out,
// then destroys the popup (or, for a kept instance, leaves it to the after-exit
// listener that puts it back on the stage). A duration of 0 skips both animations.
// A before-exit listener may set HoldSeconds: the exit then waits that long (unscaled)
// before it animates, so that the popup can finish an animation of its own.
#include "FrameworkScene/PopupExits.h"
#include "engine/Tasks/TaskCompletionSource.h"
#include "engine/Tween/Tween.h"

namespace Engine {
class CanvasGroup;
class Transform;
}

namespace Framework {

class PopupTweenExit final : public PopupExitAsyncBase {
public:
    Engine::Transform* _panel = nullptr;
    Engine::CanvasGroup* _canvasGroup = nullptr;
    float Duration = 0.18f;
    bool DestroyOnExit = true;
    float HoldSeconds = 0;

    bool IsExiting() const { return _exiting; }
    // Ends a running exit animation at once (its after-exit listeners run now).
    void FinishNow();

protected:
    void OnEnable() override;
    Engine::Task<void> DoExitAsync() override;

private:
    void Finish();
    bool _exiting = false;
    Engine::Tween _tween;
    std::optional<Engine::TaskCompletionSource<void>> _done;
};

}  // namespace Framework
