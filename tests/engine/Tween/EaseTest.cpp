#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/Tween/Ease.h"

using Engine::Ease;
namespace Easing = Engine::Easing;

namespace {

struct EaseCase {
    Ease ease;
    double at0, atHalf, at1;
};

// Values at 0.5 worked out by hand from the curves' definitions.
const std::vector<EaseCase> kTable = {
    {Ease::Linear, 0, 0.5, 1},
    {Ease::InSine, 0, 1 - std::sqrt(0.5), 1},
    {Ease::OutSine, 0, std::sqrt(0.5), 1},
    {Ease::InOutSine, 0, 0.5, 1},
    {Ease::InQuad, 0, 0.25, 1},
    {Ease::OutQuad, 0, 0.75, 1},
    {Ease::InOutQuad, 0, 0.5, 1},
    {Ease::InCubic, 0, 0.125, 1},
    {Ease::OutCubic, 0, 0.875, 1},
    {Ease::InOutCubic, 0, 0.5, 1},
    {Ease::InQuart, 0, 0.0625, 1},
    {Ease::OutQuart, 0, 0.9375, 1},
    {Ease::InOutQuart, 0, 0.5, 1},
    {Ease::InQuint, 0, 0.03125, 1},
    {Ease::OutQuint, 0, 0.96875, 1},
    {Ease::InOutQuint, 0, 0.5, 1},
    {Ease::InExpo, 0, 0.03125, 1},
    {Ease::OutExpo, 0, 0.96875, 1},
    {Ease::InOutExpo, 0, 0.5, 1},
    {Ease::InCirc, 0, 1 - std::sqrt(0.75), 1},
    {Ease::OutCirc, 0, std::sqrt(0.75), 1},
    {Ease::InOutCirc, 0, 0.5, 1},
    {Ease::InElastic, 0, -0.015625, 1},   // -(2^-5 sin(-23pi/6))
    {Ease::OutElastic, 0, 1.015625, 1},   // 2^-5 sin(17pi/6) + 1
    {Ease::InOutElastic, 0, 0.5, 1},
    {Ease::InBack, 0, 0.25 * (2.70158 * 0.5 - 1.70158), 1},
    {Ease::OutBack, 0, 1 - 0.25 * (2.70158 * 0.5 - 1.70158), 1},
    {Ease::InOutBack, 0, 0.5, 1},
    {Ease::InBounce, 0, 0.234375, 1},
    {Ease::OutBounce, 0, 0.765625, 1},
    {Ease::InOutBounce, 0, 0.5, 1},
    {Ease::Flash, 0, 0.5, 1},
    {Ease::InFlash, 0, 0.25, 1},
    {Ease::OutFlash, 0, 0.75, 1},
    {Ease::InOutFlash, 0, 0.5, 1},
};

TEST(EaseTest, EveryCurveAtZeroHalfAndOne) {
    ASSERT_EQ(kTable.size(), static_cast<std::size_t>(Ease::InOutFlash) + 1) << "a curve is missing from the table";
    for (const auto& c : kTable) {
        SCOPED_TRACE(Easing::Name(c.ease));
        EXPECT_EQ(Easing::Evaluate(c.ease, 0.0f), c.at0);
        EXPECT_NEAR(Easing::Evaluate(c.ease, 0.5f), c.atHalf, 1e-6);
        EXPECT_EQ(Easing::Evaluate(c.ease, 1.0f), c.at1);
    }
}

// In(t) = 1 - Out(1 - t) for every family, and InOut is In on the first half and
// Out on the second, scaled into halves: catches a wrong sign or shift in one formula.
TEST(EaseTest, InOutAndInOutCurvesMirrorEachOther) {
    struct Family {
        Ease in, out, inOut;
    };
    const Family families[] = {
        {Ease::InSine, Ease::OutSine, Ease::InOutSine},       {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
        {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},    {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
        {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},    {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
        {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},       {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
        {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic},
        {Ease::InBack, Ease::OutBack, Ease::InOutBack},
    };
    for (const auto& f : families) {
        SCOPED_TRACE(Easing::Name(f.in));
        for (int i = 1; i < 20; ++i) {
            float t = i / 20.0f;
            EXPECT_NEAR(Easing::Evaluate(f.in, t), 1 - Easing::Evaluate(f.out, 1 - t), 2e-6) << t;
        }
        // The in-out forms of back and elastic use their own parameters (1.525 x
        // overshoot, period 0.45), so only the halves of the plain families compare.
        if (f.in == Ease::InBack || f.in == Ease::InElastic) continue;
        for (int i = 1; i < 10; ++i) {
            float t = i / 20.0f;
            EXPECT_NEAR(Easing::Evaluate(f.inOut, t), 0.5f * Easing::Evaluate(f.in, 2 * t), 2e-6) << t;
            EXPECT_NEAR(Easing::Evaluate(f.inOut, 1 - t), 1 - 0.5f * Easing::Evaluate(f.in, 2 * t), 2e-6) << t;
        }
    }
}

TEST(EaseTest, ParametersOfBackElasticAndFlash) {
    // Back: the overshoot sets the dip; 0 makes it cubic.
    EXPECT_NEAR(Easing::Evaluate(Ease::InBack, 0.5f, 0.0f, 0), 0.125, 1e-6);  // t^3
    EXPECT_NEAR(Easing::Evaluate(Ease::OutBack, 0.5f, 1.3f, 0), 1 + 0.25 * (2.3 * -0.5 + 1.3), 1e-6);
    // Elastic with amplitude 1.05 and period 1: shift s = 1/(2pi) asin(1/1.05).
    double s = 1 / (2 * 3.14159265358979) * std::asin(1 / 1.05);
    double expected = 1.05 * std::pow(2.0, -5) * std::sin((0.5 - s) * 2 * 3.14159265358979 / 1) + 1;
    EXPECT_NEAR(Easing::Evaluate(Ease::OutElastic, 0.5f, 1.05f, 1.0f), expected, 1e-6);
    // A period of 0 takes the default; an amplitude below 1 acts as 1.
    EXPECT_EQ(Easing::Evaluate(Ease::OutElastic, 0.3f, 0.5f, 0), Easing::Evaluate(Ease::OutElastic, 0.3f));
    // Two flashes go up and back: the curve ends where it started.
    EXPECT_NEAR(Easing::Evaluate(Ease::InOutFlash, 0.5f, 2, 0), 1, 1e-6);
    EXPECT_NEAR(Easing::Evaluate(Ease::InOutFlash, 0.25f, 2, 0), 0.5, 1e-6);
    EXPECT_EQ(Easing::Evaluate(Ease::InOutFlash, 1.0f, 2, 0), 0);
    EXPECT_EQ(Easing::Evaluate(Ease::Flash, 1.0f, 3, 0), 1);
}

TEST(EaseTest, DefaultIsOutQuadAndProgressIsClamped) {
    EXPECT_EQ(Easing::Default, Ease::OutQuad);
    EXPECT_EQ(Easing::Evaluate(Ease::OutBack, -0.5f), 0);
    EXPECT_EQ(Easing::Evaluate(Ease::OutBack, 1.5f), 1);
    EXPECT_EQ(Easing::Evaluate(Ease::Linear, std::nanf("")), 0);
    // The start/end form: out-quad from 0 to 10 at 0.5, in-out-quad at 0.25.
    EXPECT_FLOAT_EQ(Easing::Between(Ease::OutQuad, 0, 10, 0.5f), 7.5f);
    EXPECT_FLOAT_EQ(Easing::Between(Ease::InOutQuad, 0, 10, 0.25f), 1.25f);
    EXPECT_FLOAT_EQ(Easing::Between(Ease::OutSine, 0, 10, 1), 10);
}

}  // namespace
