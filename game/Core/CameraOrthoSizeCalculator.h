#pragma once
// The world camera's orthographic size for the current display: the reference screen
// (aspect 0.5625) has size 16, and the visible world width stays the same on every
// screen, so the size is 16 * 0.5625 = 9 divided by the aspect.
namespace Core {

class CameraOrthoSizeCalculator {
public:
    static constexpr float _referenceOrthoSize = 16;
    static constexpr float _referenceAspect = 0.5625f;

    // 9 / (width / height) of the current screen resolution, in floats.
    static float Calculate();
    static float Calculate(int width, int height);
};

}  // namespace Core
