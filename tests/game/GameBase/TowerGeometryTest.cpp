/*
 * Checks small pieces of geometry and colour arithmetic against worked figures: heights in the
 * tower, the UI width for a screen size, and conversions between colour types with and without
 * alpha. The tower and colour tests call pure functions or use local objects. The resolution test
 * also changes the engine's current screen, which is shared state, and sets it to the reference
 * size before it ends.
 */
#include <gtest/gtest.h>

#include "GameBase/ColorRGB.h"
#include "GameBase/ResolutionUtils.h"
#include "GameBase/SceneNames.h"
#include "GameBase/TowerLayoutCalculator.h"

using namespace GameBase;

TEST(TowerLayoutCalculatorTest, FloorAndRoofHeights) {
    struct Row {
        int n;
        float boxLocal, boxWorld, roofLocal, roofWorld;
    };
    // Each floor is 8.96 high. A roof's local height is 8.96 x n, the middle of box n lies 4.48
    // higher, and world heights add 8.92. For n = 2 that gives 17.92, 22.40 and, in world terms,
    // 26.84 and 31.32.
    const Row rows[] = {
        {0, 4.48f, 13.40f, 0.0f, 8.92f},
        {1, 13.44f, 22.36f, 8.96f, 17.88f},
        {2, 22.40f, 31.32f, 17.92f, 26.84f},
        {14, 129.92f, 138.84f, 125.44f, 134.36f},
        {15, 138.88f, 147.80f, 134.40f, 143.32f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.n);
        EXPECT_NEAR(TowerLayoutCalculator::CalculateBoxLocalY(row.n), row.boxLocal, 1e-4f);
        EXPECT_NEAR(TowerLayoutCalculator::CalculateBoxWorldY(row.n), row.boxWorld, 1e-4f);
        EXPECT_NEAR(TowerLayoutCalculator::CalculateRoofLocalY(row.n), row.roofLocal, 1e-4f);
        EXPECT_NEAR(TowerLayoutCalculator::CalculateRoofWorldY(row.n), row.roofWorld, 1e-4f);
    }
    // The roof of n floors sits on top of floor n - 1: half a floor above its middle.
    for (int n = 1; n <= 16; ++n)
        EXPECT_NEAR(TowerLayoutCalculator::CalculateRoofLocalY(n) - TowerLayoutCalculator::CalculateBoxLocalY(n - 1),
                    8.96f / 2, 1e-4f);
}

TEST(ResolutionUtilsTest, UiWidthAtTheThreeReferenceScreens) {
    struct Row {
        int width, height;
        float aspect, uiWidth;
    };
    // Up to an aspect of 0.5625 the width stays 1080; above it the width is aspect x 1920. At 1080
    // x 2400 the second rule would give 864, which is why the tall screen falls under the first.
    const Row rows[] = {
        {1080, 1920, 0.5625f, 1080.0f},  // the reference: not wider than 9 : 16
        {1440, 1920, 0.75f, 1440.0f},    // wider: keeps the height, 0.75 x 1920
        {1080, 2400, 0.45f, 1080.0f},    // taller: keeps the width
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.width << "x" << row.height);
        EXPECT_FLOAT_EQ(ResolutionUtils::GetAspectRatio(row.width, row.height), row.aspect);
        EXPECT_FLOAT_EQ(ResolutionUtils::CalculateWidth(row.width, row.height), row.uiWidth);
        // The same figures read from the current screen.
        Engine::Screen::SetResolution(row.width, row.height);
        EXPECT_FLOAT_EQ(ResolutionUtils::GetAspectRatio(), row.aspect);
        EXPECT_FLOAT_EQ(ResolutionUtils::CalculateWidth(), row.uiWidth);
    }
    // The loop leaves the shared screen at 1080 x 2400, so it is set to the reference size for
    // whatever runs next.
    Engine::Screen::SetResolution(1080, 1920);
    // One pixel over the reference already takes the wider rule: 1081 / 1920 x 1920 = 1081, so the
    // width does not jump where the two rules meet.
    EXPECT_FLOAT_EQ(ResolutionUtils::CalculateWidth(1081, 1920), 1081.0f);
}

TEST(ColorRGBTest, ConversionsDropAlpha) {
    const ColorRGB fromBytes(Engine::Color32(255, 0, 51, 10));
    // Bytes are divided by 255, so 255 becomes 1 and 51 becomes 0.2. The alpha byte, 10, has no
    // field to go to.
    EXPECT_FLOAT_EQ(fromBytes.R, 1.0f);
    EXPECT_FLOAT_EQ(fromBytes.G, 0.0f);
    EXPECT_FLOAT_EQ(fromBytes.B, 0.2f);
    const ColorRGB fromColor(Engine::Color(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(fromColor, ColorRGB(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(fromColor.WithAlpha(0.5f), Engine::Color(0.1f, 0.2f, 0.3f, 0.5f));
    EXPECT_EQ(ColorRGBUtils::WithoutAlpha(Engine::Color(1, 1, 0, 0)), ColorRGB(1, 1, 0));
    EXPECT_EQ(ColorRGB::Red, ColorRGB(1, 0, 0));
    auto [r, g, b] = ColorRGB::Red.Deconstruct();
    // An exact comparison is fine here, since 1, 0 and 0 and their sum are represented exactly as
    // floats.
    EXPECT_EQ(r + g + b, 1.0f);
    EXPECT_STREQ(SceneNames::BootingScene, "BootingScene");
    EXPECT_STREQ(SceneNames::TowerScene, "TowerScene");
}

TEST(ColorRGBTest, SetColorKeepsTheGraphicsAlpha) {
    // A local struct without a base class can be passed to SetColor, so the helper asks for no
    // more than a color() getter and a SetColor() setter.
    struct FakeGraphic {
        Engine::Color c{0.5f, 0.5f, 0.5f, 0.25f};
        Engine::Color color() const { return c; }
        void SetColor(Engine::Color v) { c = v; }
    } graphic;
    ColorRGBUtils::SetColor(graphic, ColorRGB(1, 0, 0.2f));
    // The 0.25 comes from the graphic's earlier colour: the helper has to read color() before it
    // writes, or the transparency would be lost.
    EXPECT_EQ(graphic.c, Engine::Color(1, 0, 0.2f, 0.25f));
}
