#pragma once
// Waiting for tweens from tasks, and a few tweens the engine's shortcuts lack.
#include "engine/Core/Math.h"
#include "engine/Scene/RectTransform.h"
#include "engine/Scene/Transform.h"
#include "engine/Tasks/CancellationToken.h"
#include "engine/Tasks/Task.h"
#include "engine/Tween/Tween.h"

namespace Engine {
class Shadow;
}

namespace Core {

class TweenExtensionMethods {
public:
    // The tween exists and has not been killed.
    static bool IsValid(const Engine::Tween& tween) { return tween.IsActive(); }
    static bool IsInvalid(const Engine::Tween& tween) { return !IsValid(tween); }

    // Waits one frame, then one more each frame while the tween is active and playing:
    // it completes once the tween is completed, killed or paused, never in the frame
    // of the call.
    static Engine::Task<void> WaitAsync(Engine::Tween tween);
    // The same, each frame wait observing the token: a cancellation ends the wait as
    // cancelled at the next frame. The tween itself is left alone.
    static Engine::Task<void> WaitAsync(Engine::Tween tween, Engine::CancellationToken token);

    // A move of the world position to (x, y) keeping the current z.
    static Engine::Tweener<Engine::Vector3> DOMoveXY(Engine::Transform& transform, Engine::Vector2 end, float duration);
    // A tween of one size-delta component from its current value, the other kept; the
    // tween's target is the rectangle.
    static Engine::Tweener<float> DOSizeDeltaX(Engine::RectTransform& rect, float end, float duration);
    static Engine::Tweener<float> DOSizeDeltaY(Engine::RectTransform& rect, float end, float duration);
    // A tween of the shadow colour's alpha from its current value; the tween's target
    // is the shadow.
    static Engine::Tweener<float> DOFade(Engine::Shadow& shadow, float end, float duration);
};

}  // namespace Core
