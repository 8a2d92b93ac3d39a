#pragma once
// Conversions of 2D world points (at depth 0) through cameras.
#include "engine/Core/Math.h"
#include "engine/Render/Camera.h"

namespace Core {

class CameraExtensionMethods {
public:
    // The camera's viewport x and y of the point at depth 0.
    static Engine::Vector2 WorldToViewportPoint2(const Engine::Camera& camera, Engine::Vector2 point);
    // The point seen through sourceCamera, turned back into camera's world space at the
    // same viewport point and depth.
    static Engine::Vector2 WorldToWorldPoint2(const Engine::Camera& camera, const Engine::Camera& sourceCamera,
                                              Engine::Vector2 point);
};

}  // namespace Core
