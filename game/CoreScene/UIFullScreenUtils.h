#pragma once
// The size of a UI rectangle that covers the whole screen in reference units: narrower
// screens than 9 : 16 keep the reference width, wider ones keep the reference height.
#include "engine/Core/Math.h"
#include "engine/Scene/RectTransform.h"

namespace Core {

class UIFullScreenUtils {
public:
    static constexpr float _referenceResolutionWidth = 1080;
    static constexpr float _referenceResolutionHeight = 1920;
    static constexpr float _referenceAspect = 0.5625f;

    // With a = width / height of the current screen: (1080, 1080 / a) when
    // a <= 0.5625, else (1920 a, 1920).
    static Engine::Vector2 CalculateResolution();
    static Engine::Vector2 CalculateResolution(int width, int height);
    // Moves the rectangle's world x and y to its root's and sizes it to cover the screen.
    static void MatchTransform(Engine::RectTransform& rect);
};

}  // namespace Core
