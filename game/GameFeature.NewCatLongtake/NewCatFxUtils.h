#pragma once
// Placing effects of the new cat's arrival: world points seen by the world camera as
// points of a screen canvas, and of the HUD.
#include "engine/Core/Math.h"

namespace Engine {
class RectTransform;
}

namespace GameFeature::NewCatLongtake {

class NewCatFxUtils {
public:
    // The anchored position on the canvas of what the world camera shows at the point
    // (the canvas's centre without a camera).
    static Engine::Vector2 WorldToCanvas(Engine::Vector3 world, const Engine::RectTransform& canvas);
    // The point in HUD space; without a HUD camera, the point of the 1080 x 1920
    // reference screen the world camera shows it at (its centre without a camera).
    static Engine::Vector2 WorldToHUD(Engine::Vector2 world);
};

}  // namespace GameFeature::NewCatLongtake
