/*
 * Turns a progress value into eased progress for a chosen curve. The public Evaluate clamps t and
 * pins the end points, then EvaluateUnit selects the formula, works in double, and the result is
 * narrowed to float. The formulas rely on that clamp: the circular curves, for instance, take a
 * square root that needs t in [0, 1]. The short Evaluate fills in both parameters from the default
 * functions, and Between maps the result onto a range. Nothing is stored between calls.
 */
#include "engine/Tween/Ease.h"

#include <cmath>

namespace Engine::Easing {

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double HalfPi = Pi / 2;
constexpr double TwoPi = Pi * 2;

// Four parabolic arcs that meet at the value 1. Since 7.5625 is 2.75 squared, the first arc
// reaches exactly 1 at t = 1 / 2.75. Each later arc is centred by shifting t and dips less: to
// 0.75, 0.9375 and 0.984375, which is 1 minus 1/4, 1/16 and 1/64.
double OutBounce(double t) {
    if (t < 1 / 2.75) return 7.5625 * t * t;
    if (t < 2 / 2.75) {
        t -= 1.5 / 2.75;
        return 7.5625 * t * t + 0.75;
    }
    if (t < 2.5 / 2.75) {
        t -= 2.25 / 2.75;
        return 7.5625 * t * t + 0.9375;
    }
    t -= 2.625 / 2.75;
    return 7.5625 * t * t + 0.984375;
}

// The same bounce run backwards and upside down, so the small hops come first.
double InBounce(double t) { return 1 - OutBounce(1 - t); }

// Amplitude and phase shift of the elastic curves.
void ElasticShape(double amplitude, double period, double& a, double& s) {
    // The shift s is chosen so that a * sin(s * TwoPi / period) is 1, which makes the elastic
    // curves meet their end values. With a = 1 that is a quarter period; with a = 2, asin(0.5) is
    // Pi / 6 and s is period / 12. An amplitude below 1 is raised because asin(1 / a) would have
    // no real result.
    a = amplitude;
    if (a < 1) {
        a = 1;
        s = period / 4;
    } else {
        s = period / TwoPi * std::asin(1 / a);
    }
}

double FlashShape(Ease ease, double u) {
    switch (ease) {
        case Ease::InFlash: return u * u;
        case Ease::OutFlash: return -u * (u - 2);
        case Ease::InOutFlash: return u < 0.5 ? 2 * u * u : -2 * u * u + 4 * u - 1;
        default: return u;
    }
}

// Splits t into n equal flashes; i is the current flash and u the progress within it. With count 2
// and t = 0.75, scaled is 1.5, so i = 1 and u = 0.5.
double Flash(Ease ease, double t, double count) {
    int n = static_cast<int>(std::lround(count));
    if (n < 1) n = 1;
    double scaled = t * n;
    int i = static_cast<int>(std::floor(scaled));
    // At t = 1 the floor gives n, one past the last flash; stepping back makes u = 1, the end of
    // the last flash.
    if (i >= n) i = n - 1;
    double u = scaled - i;
    double v = FlashShape(ease, u);
    // Odd flashes run back from 1 to 0, so an even count ends at 0.
    return i % 2 == 0 ? v : 1 - v;
}

double EvaluateUnit(Ease ease, double t, double p1, double p2) {
    switch (ease) {
        case Ease::Linear: return t;

        case Ease::InSine: return 1 - std::cos(t * HalfPi);
        case Ease::OutSine: return std::sin(t * HalfPi);
        case Ease::InOutSine: return -0.5 * (std::cos(Pi * t) - 1);

        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return -t * (t - 2);
        case Ease::InOutQuad:
            // The InOut power curves double t and use one formula per half. Here t = 0.75 becomes
            // 1.5, then 0.5, and gives 0.875.
            t *= 2;
            if (t < 1) return 0.5 * t * t;
            t -= 1;
            return -0.5 * (t * (t - 2) - 1);

        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: t -= 1; return t * t * t + 1;
        case Ease::InOutCubic:
            t *= 2;
            if (t < 1) return 0.5 * t * t * t;
            // Moves the second half to [-1, 0], where the power is the mirrored ease-out. Even
            // powers lose the sign there, so the quartic case negates its result instead.
            t -= 2;
            return 0.5 * (t * t * t + 2);

        case Ease::InQuart: return t * t * t * t;
        case Ease::OutQuart: t -= 1; return -(t * t * t * t - 1);
        case Ease::InOutQuart:
            t *= 2;
            if (t < 1) return 0.5 * t * t * t * t;
            t -= 2;
            return -0.5 * (t * t * t * t - 2);

        case Ease::InQuint: return t * t * t * t * t;
        case Ease::OutQuint: t -= 1; return t * t * t * t * t + 1;
        case Ease::InOutQuint:
            t *= 2;
            if (t < 1) return 0.5 * t * t * t * t * t;
            t -= 2;
            return 0.5 * (t * t * t * t * t + 2);

        // The power is still 2^-10, about 0.001, at t = 0, hence the separate zero.
        case Ease::InExpo: return t == 0 ? 0 : std::pow(2.0, 10 * (t - 1));
        case Ease::OutExpo: return t == 1 ? 1 : 1 - std::pow(2.0, -10 * t);
        case Ease::InOutExpo:
            if (t == 0) return 0;
            if (t == 1) return 1;
            t *= 2;
            if (t < 1) return 0.5 * std::pow(2.0, 10 * (t - 1));
            return 0.5 * (2 - std::pow(2.0, -10 * (t - 1)));

        case Ease::InCirc: return -(std::sqrt(1 - t * t) - 1);
        case Ease::OutCirc: t -= 1; return std::sqrt(1 - t * t);
        case Ease::InOutCirc:
            t *= 2;
            if (t < 1) return -0.5 * (std::sqrt(1 - t * t) - 1);
            t -= 2;
            return 0.5 * (std::sqrt(1 - t * t) + 1);

        case Ease::InElastic: {
            if (t == 0) return 0;
            if (t == 1) return 1;
            // A period of zero or less takes the default, which also keeps the division by p
            // valid.
            double p = p2 > 0 ? p2 : 0.3, a, s;
            ElasticShape(p1, p, a, s);
            t -= 1;
            return -(a * std::pow(2.0, 10 * t) * std::sin((t - s) * TwoPi / p));
        }
        case Ease::OutElastic: {
            if (t == 0) return 0;
            if (t == 1) return 1;
            double p = p2 > 0 ? p2 : 0.3, a, s;
            ElasticShape(p1, p, a, s);
            return a * std::pow(2.0, -10 * t) * std::sin((t - s) * TwoPi / p) + 1;
        }
        case Ease::InOutElastic: {
            if (t == 0) return 0;
            if (t == 1) return 1;
            double p = p2 > 0 ? p2 : 0.45, a, s;
            ElasticShape(p1, p, a, s);
            // Centres time on 0, so the swing grows up to the middle and decays after it; both
            // branches give 0.5 there.
            t = t * 2 - 1;
            if (t < 0) return -0.5 * (a * std::pow(2.0, 10 * t) * std::sin((t - s) * TwoPi / p));
            return 0.5 * a * std::pow(2.0, -10 * t) * std::sin((t - s) * TwoPi / p) + 1;
        }

        // Negative while t is below p1 / (p1 + 1), about 0.63 for the default overshoot: the curve
        // first pulls back below its start.
        case Ease::InBack: return t * t * ((p1 + 1) * t - p1);
        case Ease::OutBack: t -= 1; return t * t * ((p1 + 1) * t + p1) + 1;
        case Ease::InOutBack: {
            double s = p1 * 1.525;
            t *= 2;
            if (t < 1) return 0.5 * (t * t * ((s + 1) * t - s));
            t -= 2;
            return 0.5 * (t * t * ((s + 1) * t + s) + 2);
        }

        case Ease::InBounce: return InBounce(t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce:
            if (t < 0.5) return InBounce(t * 2) * 0.5;
            return OutBounce(t * 2 - 1) * 0.5 + 0.5;

        case Ease::Flash:
        case Ease::InFlash:
        case Ease::OutFlash:
        case Ease::InOutFlash: return Flash(ease, t, p1);
    }
    // Reached only by a value outside the enumeration, which then acts as linear.
    return t;
}

bool IsFlash(Ease ease) {
    return ease == Ease::Flash || ease == Ease::InFlash || ease == Ease::OutFlash || ease == Ease::InOutFlash;
}

}  // namespace

float DefaultAmplitude(Ease ease) {
    switch (ease) {
        case Ease::InBack:
        case Ease::OutBack:
        case Ease::InOutBack: return DefaultOvershoot;
        default: return 1;
    }
}

float DefaultPeriod(Ease ease) {
    switch (ease) {
        case Ease::InElastic:
        case Ease::OutElastic: return 0.3f;
        case Ease::InOutElastic: return 0.45f;
        default: return 0;
    }
}

float Evaluate(Ease ease, float t) { return Evaluate(ease, t, DefaultAmplitude(ease), DefaultPeriod(ease)); }

float Evaluate(Ease ease, float t, float overshootOrAmplitude, float period) {
    if (!(t > 0)) t = 0;  // also catches NaN
    if (t > 1) t = 1;
    // Flash curves must skip the pinning, since an even count has to give 0 at t = 1.
    if (!IsFlash(ease)) {
        // The end points are exact whatever rounding the formula would add.
        if (t == 0) return 0;
        if (t == 1) return 1;
    }
    return static_cast<float>(EvaluateUnit(ease, t, overshootOrAmplitude, period));
}

// Back and elastic curves leave [0, 1] on the way, so the result can pass beyond start or end.
// OutQuad from 10 to 20 at t = 0.5 gives 17.5.
float Between(Ease ease, float start, float end, float t) { return start + (end - start) * Evaluate(ease, t); }

const char* Name(Ease ease) {
    switch (ease) {
        case Ease::Linear: return "Linear";
        case Ease::InSine: return "InSine";
        case Ease::OutSine: return "OutSine";
        case Ease::InOutSine: return "InOutSine";
        case Ease::InQuad: return "InQuad";
        case Ease::OutQuad: return "OutQuad";
        case Ease::InOutQuad: return "InOutQuad";
        case Ease::InCubic: return "InCubic";
        case Ease::OutCubic: return "OutCubic";
        case Ease::InOutCubic: return "InOutCubic";
        case Ease::InQuart: return "InQuart";
        case Ease::OutQuart: return "OutQuart";
        case Ease::InOutQuart: return "InOutQuart";
        case Ease::InQuint: return "InQuint";
        case Ease::OutQuint: return "OutQuint";
        case Ease::InOutQuint: return "InOutQuint";
        case Ease::InExpo: return "InExpo";
        case Ease::OutExpo: return "OutExpo";
        case Ease::InOutExpo: return "InOutExpo";
        case Ease::InCirc: return "InCirc";
        case Ease::OutCirc: return "OutCirc";
        case Ease::InOutCirc: return "InOutCirc";
        case Ease::InElastic: return "InElastic";
        case Ease::OutElastic: return "OutElastic";
        case Ease::InOutElastic: return "InOutElastic";
        case Ease::InBack: return "InBack";
        case Ease::OutBack: return "OutBack";
        case Ease::InOutBack: return "InOutBack";
        case Ease::InBounce: return "InBounce";
        case Ease::OutBounce: return "OutBounce";
        case Ease::InOutBounce: return "InOutBounce";
        case Ease::Flash: return "Flash";
        case Ease::InFlash: return "InFlash";
        case Ease::OutFlash: return "OutFlash";
        case Ease::InOutFlash: return "InOutFlash";
    }
    return "?";
}

}  // namespace Engine::Easing
