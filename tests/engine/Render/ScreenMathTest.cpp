/*
 * Checks the screen-size arithmetic from plain widths and heights, with no screen or renderer set
 * up, and that the canvas scale agrees with the full-screen resolution.
 */
#include <gtest/gtest.h>

#include "engine/Core/Screen.h"

using namespace Engine;

TEST(ScreenMathTest, OrthographicSizeTable) {
    struct Case { float W, H, Size; };
    // Each expected size is 9 * H / W, which keeps half the visible width at 9 units: 1080 x 2340
    // gives 9 * 2340 / 1080 = 19.5.
    const Case cases[] = {
        {1080, 1920, 16}, {1080, 2340, 19.5f}, {1536, 2048, 12}, {1920, 1080, 5.0625f}, {720, 1280, 16}, {1000, 1000, 9},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(ScreenMath::OrthographicSize(c.W, c.H), c.Size) << c.W << "x" << c.H;
}

TEST(ScreenMathTest, FullScreenResolutionTable) {
    // Narrower than 9:16 keeps the width 1080; wider keeps the height 1920.
    struct Case { float W, H; Vector2 Size; };
    // 720 x 1600 is narrower, so its height becomes 1600 * 1080 / 720 = 2400; 1536 x 2048 is
    // wider, so its width becomes 1536 * 1920 / 2048 = 1440.
    const Case cases[] = {
        {1080, 1920, {1080, 1920}}, {540, 960, {1080, 1920}},  {1080, 2340, {1080, 2340}},
        {720, 1600, {1080, 2400}},  {1536, 2048, {1440, 1920}}, {1920, 1080, {3413.3333f, 1920}},
    };
    for (const auto& c : cases) {
        Vector2 r = ScreenMath::FullScreenResolution(c.W, c.H);
        EXPECT_NEAR(r.x, c.Size.x, 0.01f) << c.W << "x" << c.H;
        EXPECT_NEAR(r.y, c.Size.y, 0.01f) << c.W << "x" << c.H;
    }
}

TEST(ScreenMathTest, CanvasScaleCoversTheReference) {
    struct Case { float W, H, Scale; };
    const Case cases[] = {{1080, 1920, 1}, {540, 960, 0.5f}, {1080, 2340, 1}, {1536, 2048, 1536.0f / 1440.0f * 1.0f}};
    for (const auto& c : cases) {
        float s = ScreenMath::CanvasScaleFactor(c.W, c.H);
        // Screen pixels divided by the scale give canvas units: 1536 x 2048 at 2048 / 1920 must
        // come out as 1440 x 1920.
        Vector2 canvas{c.W / s, c.H / s};
        Vector2 full = ScreenMath::FullScreenResolution(c.W, c.H);
        EXPECT_NEAR(canvas.x, full.x, 0.01f);
        EXPECT_NEAR(canvas.y, full.y, 0.01f);
    }
}
