/*
 * Computes a screen-covering size in reference units and applies it to a rectangle centred on its
 * root's position.
 */
#include "CoreScene/UIFullScreenUtils.h"

#include "engine/Core/Screen.h"

namespace Core {

Engine::Vector2 UIFullScreenUtils::CalculateResolution(int width, int height) {
    // Dividing as floats matters: integers would give 0 in portrait. 1080 x 2400 gives a = 0.45
    // and (1080, 2400); 1536 x 2048 gives 0.75 and (1440, 1920).
    const float a = static_cast<float>(width) / static_cast<float>(height);
    if (a <= _referenceAspect) return {_referenceResolutionWidth, _referenceResolutionWidth / a};
    return {_referenceResolutionHeight * a, _referenceResolutionHeight};
}

Engine::Vector2 UIFullScreenUtils::CalculateResolution() {
    return CalculateResolution(Engine::Screen::width(), Engine::Screen::height());
}

void UIFullScreenUtils::MatchTransform(Engine::RectTransform& rect) {
    const Engine::Vector3 root = rect.root()->position();
    const Engine::Vector3 p = rect.position();
    // The rectangle keeps its own z, so its depth is unchanged.
    rect.SetPosition({root.x, root.y, p.z});
    rect.SetSizeDelta(CalculateResolution());
}

}  // namespace Core
