#pragma once
// The tween facility: makes tweens and sequences, steps them each frame, and acts
// on all tweens of a target.
//
// Frame step: one handler in the frame loop's Tweens phase (after Update and task
// continuations, before LateUpdate), added to FrameLoop::Main() when the first tween
// is made. Each frame every running top-level tween advances by the frame's
// DeltaTime (scaled game time), or by UnscaledDeltaTime after SetUpdate(true), in
// the order the tweens were made. A tween made during a frame first advances in the
// next frame (so its first step is a whole frame's delta); one made between frames
// advances in the next frame. Time left over after a delay or a loop's end carries
// into the tween in the same step.
//
// Errors: a throwing callback is logged and the tween goes on; a throwing getter or
// setter is logged and its tween killed.
//
// Shortcuts for scene objects are free functions over To() (engine/Tween/
// TransformTweens.h); other modules add theirs the same way, binding the tween to
// its target with SetTarget(target, isAlive).
#include <cstddef>
#include <functional>
#include <type_traits>

#include "engine/Core/Math.h"
#include "engine/Tween/Sequence.h"
#include "engine/Tween/Tween.h"

namespace Engine {

class Tweens {
public:
    // A tween of the value behind getter/setter from its current value (read when
    // the tween starts) to `end` over `duration` seconds. The value type is the
    // getter's: float, int, Vector2, Vector3, Color or Quaternion.
    template <class Getter, class Setter>
    static auto To(Getter getter, Setter setter, const std::decay_t<std::invoke_result_t<Getter&>>& end,
                   float duration) -> Tweener<std::decay_t<std::invoke_result_t<Getter&>>> {
        using T = std::decay_t<std::invoke_result_t<Getter&>>;
        static_assert(std::is_same_v<T, float> || std::is_same_v<T, int> || std::is_same_v<T, Vector2> ||
                          std::is_same_v<T, Vector3> || std::is_same_v<T, Color> || std::is_same_v<T, Quaternion>,
                      "tweens take float, int, Vector2, Vector3, Color or Quaternion values");
        auto core = std::make_shared<TweenInternal::TweenerCore<T>>(
            typename TweenInternal::TweenerCore<T>::Getter(std::move(getter)),
            typename TweenInternal::TweenerCore<T>::Setter(std::move(setter)), end, duration);
        Register(core);
        return Tweener<T>(core);
    }

    // An empty sequence, playing (it starts in the next frame's step).
    static Engine::Sequence Sequence();

    // Punch: the value leaves its start by `punch` and swings back and forth around
    // the start `vibrato` times, each swing smaller (linearly) than the one before,
    // ending exactly on the start. `elasticity` (0..1) is how far the swings pass
    // the start in the other direction: 0 only back to the start, 1 as far as forward.
    static Tweener<Vector3> Punch(std::function<Vector3()> getter, std::function<void(const Vector3&)> setter,
                                  Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);

    // Shake: the value jumps `vibrato` times to random offsets within `strength`
    // around its start and ends exactly on the start. Each jump turns away from the
    // last by 180 degrees +- up to `randomness` degrees (in x/y; z takes a random
    // share of strength.z). With fadeOut the offsets shrink linearly towards the end.
    // Directions come from the engine's shared random generator when the tween is made.
    static Tweener<Vector3> Shake(std::function<Vector3()> getter, std::function<void(const Vector3&)> setter,
                                  float duration, Vector3 strength, int vibrato = 10, float randomness = 90,
                                  bool fadeOut = true);

    // --- All tweens of a target (top-level tweens and sequences bound with SetTarget)
    // Kills them (completing them first with complete = true); returns how many.
    static int Kill(const void* target, bool complete = false);
    // Restarts them (see Tween::Restart); returns how many.
    static int Restart(const void* target, bool includeDelay = true);
    // Whether one is active (and, with alsoCheckIfPlaying, playing).
    static bool IsTweening(const void* target, bool alsoCheckIfPlaying = false);

    static int KillAll(bool complete = false);
    // Active top-level tweens and sequences.
    static std::size_t ActiveCount();

    // Advances every tween by one frame (the frame-loop handler calls this).
    static void Update();


private:
    static void Register(const std::shared_ptr<TweenInternal::TweenCore>& tween);
};

}  // namespace Engine
