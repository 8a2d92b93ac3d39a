/*
 * Computes three easing curves and hands each out as a shared std::function, wrapped on first
 * request. A stored function is not replaced afterwards, so references returned earlier stay
 * valid.
 */
#include "Core/EaseCache.h"

#include <cmath>
#include <numbers>

namespace Core {

std::optional<EaseFunc> EaseCache::_outQuad;
std::optional<EaseFunc> EaseCache::_inOutQuad;
std::optional<EaseFunc> EaseCache::_outSine;

namespace {
// The standard equations (Penner) in start, end, value form.
float OutQuadCurve(float start, float end, float value) {
    end -= start;
    // From 0 to 10 at 0.5 this gives -10 * 0.5 * -1.5 = 7.5.
    return -end * value * (value - 2) + start;
}
float InOutQuadCurve(float start, float end, float value) {
    value /= 0.5f;
    end -= start;
    if (value < 1) return end * 0.5f * value * value + start;
    value -= 1;
    // Second half: from 0 to 10 at 0.75, value becomes 1.5, then 0.5, giving -5 * (-0.75 - 1) =
    // 8.75.
    return -end * 0.5f * (value * (value - 2) - 1) + start;
}
float OutSineCurve(float start, float end, float value) {
    end -= start;
    return end * std::sin(value * (std::numbers::pi_v<float> * 0.5f)) + start;
}
}  // namespace

const EaseFunc& EaseCache::OutQuad() {
    if (!_outQuad) _outQuad.emplace(OutQuadCurve);
    return *_outQuad;
}

const EaseFunc& EaseCache::InOutQuad() {
    if (!_inOutQuad) _inOutQuad.emplace(InOutQuadCurve);
    return *_inOutQuad;
}

const EaseFunc& EaseCache::OutSine() {
    if (!_outSine) _outSine.emplace(OutSineCurve);
    return *_outSine;
}

}  // namespace Core
