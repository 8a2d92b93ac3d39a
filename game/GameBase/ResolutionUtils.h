#pragma once
// The screen's aspect ratio and the width of the UI in reference pixels. The UI keeps
// the reference height (1920) on screens wider than 9 : 16 and the reference width
// (1080) on taller ones.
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
};

}  // namespace GameBase
