/*
 * Scales the reference size by reference aspect over actual aspect: 1536 by 2048 is 0.75, giving 9
 * / 0.75 = 12.
 */
#include "Core/CameraOrthoSizeCalculator.h"

#include "engine/Core/Screen.h"

namespace Core {

float CameraOrthoSizeCalculator::Calculate(int width, int height) {
    // Integer division would give 0 on a portrait screen.
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    return _referenceOrthoSize * _referenceAspect / aspect;
}

float CameraOrthoSizeCalculator::Calculate() { return Calculate(Engine::Screen::width(), Engine::Screen::height()); }

}  // namespace Core
