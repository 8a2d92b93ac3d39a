#pragma once
// The standard easing curves (Robert Penner's equations) as functions of a progress
// t in [0, 1], and the start/end/value form some callers use directly.
//
// Every curve gives 0 at t = 0 and 1 at t = 1, with one exception: the flash family
// with an even flash count ends where it started (0). t outside [0, 1] is clamped.
//
// Parameters (SetEase on a tweener, or Easing::Evaluate):
// - Back:    overshoot (default 1.70158).
// - Elastic: amplitude (default 1; values below 1 act as 1) and period (0 takes the
//            default: 0.3 for In/Out, 0.45 for InOut).
// - Flash:   the number of flashes (default 1, rounded, at least 1). Each flash travels
//            from 0 to 1 or back; Flash is linear within a flash, InFlash eases in,
//            OutFlash eases out, InOutFlash eases both ways.
// Other curves ignore both parameters.

namespace Engine {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
    Flash, InFlash, OutFlash, InOutFlash,
};

namespace Easing {

inline constexpr float DefaultOvershoot = 1.70158f;

// The curve a tween uses when none is set.
inline constexpr Ease Default = Ease::OutQuad;

// The first and second parameter a curve takes when none is given.
float DefaultAmplitude(Ease ease);
float DefaultPeriod(Ease ease);

// Eased progress for t in [0, 1].
float Evaluate(Ease ease, float t);
float Evaluate(Ease ease, float t, float overshootOrAmplitude, float period);

// start + (end - start) * Evaluate(ease, t).
float Between(Ease ease, float start, float end, float t);

// The curve's name as written in the enumeration ("InOutQuad").
const char* Name(Ease ease);

}  // namespace Easing
}  // namespace Engine
