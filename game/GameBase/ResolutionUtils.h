#pragma once
// The screen's aspect ratio and the width of the UI in reference pixels. The UI keeps
// the reference height (1920) on screens wider than 9 : 16 and the reference width
// (1080) on taller ones.
//
// The forms without arguments read the current screen size (engine/Core).
#include "engine/Core/Screen.h"

namespace GameBase {

class ResolutionUtils {
public:
    static constexpr float ReferenceWidth = 1080.0f;
    static constexpr float ReferenceHeight = 1920.0f;
    static constexpr float ReferenceAspectRatio = 0.5625f;  // 9 : 16

    static constexpr float GetAspectRatio(int width, int height) {
        return static_cast<float>(width) / static_cast<float>(height);
    }
    static constexpr float CalculateWidth(float aspectRatio) {
        return aspectRatio > ReferenceAspectRatio ? aspectRatio * ReferenceHeight : ReferenceWidth;
    }
    static constexpr float CalculateWidth(int width, int height) {
        return CalculateWidth(GetAspectRatio(width, height));
    }

    // The current screen's resolution width over its height.
    static float GetAspectRatio() { return GetAspectRatio(Engine::Screen::width(), Engine::Screen::height()); }
    // The UI width on the current screen; the level gallery lays out its pages with it.
    static float CalculateWidth() { return CalculateWidth(GetAspectRatio()); }
};

}  // namespace GameBase
