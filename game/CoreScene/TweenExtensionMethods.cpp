/*
 * Lets coroutines wait for a tween frame by frame, and builds tweens for position, size and shadow
 * alpha. The size and fade tweens work through a getter and a setter that look up their object
 * again on each call through a Ref. An object destroyed in mid-tween is therefore seen as null and
 * skipped. The same Ref gives the tween its check that the target is alive.
 */
#include "CoreScene/TweenExtensionMethods.h"

#include "engine/Scene/Ref.h"
#include "engine/Tasks/FrameWaits.h"
#include "engine/Tween/TransformTweens.h"
#include "engine/Tween/Tweens.h"
#include "engine/UI/Shadow.h"

namespace Core {

// The tween handle is taken by value so that the coroutine keeps its own copy across suspensions.
Engine::Task<void> TweenExtensionMethods::WaitAsync(Engine::Tween tween) {
    co_await Engine::NextFrame();
    while (tween.IsActive() && tween.IsPlaying()) co_await Engine::NextFrame();
}

Engine::Task<void> TweenExtensionMethods::WaitAsync(Engine::Tween tween, Engine::CancellationToken token) {
    // The token goes to this first wait too, so a cancellation is noticed even before the tween
    // has been looked at.
    co_await Engine::NextFrame(token);
    while (tween.IsActive() && tween.IsPlaying()) co_await Engine::NextFrame(token);
}

Engine::Tweener<Engine::Vector3> TweenExtensionMethods::DOMoveXY(Engine::Transform& transform, Engine::Vector2 end,
                                                                 float duration) {
    // The z of the end point is read once, at the call, not on each frame.
    return Engine::DOMove(transform, {end.x, end.y, transform.position().z}, duration);
}

namespace {
// Shared by both axes: x picks the component that the getter reads and the setter replaces.
Engine::Tweener<float> SizeDeltaAxis(Engine::RectTransform& rect, bool x, float end, float duration) {
    Engine::Ref<Engine::RectTransform> ref(&rect);
    return Engine::Tweens::To(
               [ref, x] {
                   auto* p = ref.get();
                   return p ? (x ? p->sizeDelta().x : p->sizeDelta().y) : 0.0f;
               },
               [ref, x](float value) {
                   auto* p = ref.get();
                   if (!p) return;
                   // The whole size is read again at each step, so a width tween and a height
                   // tween can run together. With a size of (100, 50), an x step to 120 writes
                   // (120, 50).
                   auto d = p->sizeDelta();
                   (x ? d.x : d.y) = value;
                   p->SetSizeDelta(d);
               },
               end, duration)
        .SetTarget(&rect, [ref] { return ref.alive(); });
}
}  // namespace

Engine::Tweener<float> TweenExtensionMethods::DOSizeDeltaX(Engine::RectTransform& rect, float end, float duration) {
    return SizeDeltaAxis(rect, true, end, duration);
}

Engine::Tweener<float> TweenExtensionMethods::DOSizeDeltaY(Engine::RectTransform& rect, float end, float duration) {
    return SizeDeltaAxis(rect, false, end, duration);
}

Engine::Tweener<float> TweenExtensionMethods::DOFade(Engine::Shadow& shadow, float end, float duration) {
    Engine::Ref<Engine::Shadow> ref(&shadow);
    return Engine::Tweens::To(
               [ref] {
                   auto* p = ref.get();
                   return p ? p->effectColor().a : 0.0f;
               },
               [ref](float alpha) {
                   // Red, green and blue come from the current colour at each step, so a colour
                   // change made during the fade is kept.
                   if (auto* p = ref.get()) p->SetEffectColor(p->effectColor().WithAlpha(alpha));
               },
               end, duration)
        .SetTarget(&shadow, [ref] { return ref.alive(); });
}

}  // namespace Core
