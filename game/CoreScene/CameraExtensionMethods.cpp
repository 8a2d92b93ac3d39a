/*
 * Carries flat points through cameras by lifting them to z 0 and dropping z from the answer.
 */
#include "CoreScene/CameraExtensionMethods.h"

namespace Core {

Engine::Vector2 CameraExtensionMethods::WorldToViewportPoint2(const Engine::Camera& camera, Engine::Vector2 point) {
    const Engine::Vector3 v = camera.WorldToViewportPoint({point.x, point.y, 0});
    return {v.x, v.y};
}

Engine::Vector2 CameraExtensionMethods::WorldToWorldPoint2(const Engine::Camera& camera,
                                                           const Engine::Camera& sourceCamera, Engine::Vector2 point) {
    // The whole viewport vector is kept, because its depth tells the second camera how far away to
    // place the point.
    const Engine::Vector3 viewport = sourceCamera.WorldToViewportPoint({point.x, point.y, 0});
    const Engine::Vector3 world = camera.ViewportToWorldPoint(viewport);
    return {world.x, world.y};
}

}  // namespace Core
