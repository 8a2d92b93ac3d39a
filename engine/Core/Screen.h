#pragma once
// The screen's size in pixels and the scaling rules of the game's layout: the reference
// screen is 1080 x 1920; wider screens keep the height, taller screens keep the width; the
// world camera's orthographic size is 9 divided by the aspect ratio (width over height).
#include "engine/Core/Math.h"

namespace Engine {

class Screen {
public:
    static int width();
    static int height();
    // Set by the window (or by tests and the offscreen renderer).
    static void SetResolution(int width, int height);
};

namespace ScreenMath {
inline constexpr float ReferenceWidth = 1080;
inline constexpr float ReferenceHeight = 1920;
inline constexpr float ReferenceAspect = 0.5625f;

// 9 / (width / height), in floats.
inline float OrthographicSize(float width, float height) { return 9.0f / (width / height); }

// The canvas size covering the screen: (1080, 1080 / a) when a <= 0.5625, else (1920 a, 1920).
inline Vector2 FullScreenResolution(float width, float height) {
    float a = width / height;
    if (a <= ReferenceAspect) return {ReferenceWidth, ReferenceWidth / a};
    return {ReferenceHeight * a, ReferenceHeight};
}

// Scale of a canvas scaled with the screen size, match mode "expand": the canvas always
// holds the whole reference rectangle.
inline float CanvasScaleFactor(float width, float height, Vector2 reference = {ReferenceWidth, ReferenceHeight}) {
    return std::min(width / reference.x, height / reference.y);
}
}  // namespace ScreenMath

}  // namespace Engine
