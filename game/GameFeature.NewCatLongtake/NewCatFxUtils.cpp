/*
 * Projects world points through the world camera's viewport and scales them to canvas or HUD
 * units, with fixed points when no camera exists.
 */
#include "GameFeature.NewCatLongtake/NewCatFxUtils.h"

#include "CoreScene/CameraRegistry.h"
#include "engine/Render/Camera.h"
#include "engine/Scene/RectTransform.h"

namespace GameFeature::NewCatLongtake {

Engine::Vector2 NewCatFxUtils::WorldToCanvas(Engine::Vector3 world, const Engine::RectTransform& canvas) {
    Engine::Camera* camera = Core::CameraRegistry::World();
    if (!camera) return {0, 0};
    const Engine::Vector3 v = camera->WorldToViewportPoint(world);
    const Engine::Rect r = canvas.rect();
    // Viewport 0.5 is the canvas centre: on a 1080-wide canvas, x 0.75 gives 270.
    return {(v.x - 0.5f) * r.width, (v.y - 0.5f) * r.height};
}

Engine::Vector2 NewCatFxUtils::WorldToHUD(Engine::Vector2 world) {
    if (Core::CameraRegistry::World() && Core::CameraRegistry::HUD()) {
        const Engine::Vector3 p = Core::CameraRegistry::WorldToHUD(world);
        return {p.x, p.y};
    }
    Engine::Camera* camera = Core::CameraRegistry::World();
    if (!camera) return {540, 960};
    const Engine::Vector3 v = camera->WorldToViewportPoint({world.x, world.y, 0});
    // Measured from the corner, not the centre: viewport (0.5, 0.25) gives (540, 480).
    return {v.x * 1080, v.y * 1920};
}

}  // namespace GameFeature::NewCatLongtake
