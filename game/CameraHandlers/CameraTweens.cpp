/*
 * Reads the camera's transform and writes it back one or two coordinates at a time, so the tween
 * overloads can sample a value at the timer's progress and pass it to the plain setters.
 */
#include "CameraHandlers/CameraTweens.h"

#include "engine/Render/Camera.h"
#include "engine/Scene/Transform.h"

namespace CameraHandlers {

float ExtensionMethods::PosX(const Engine::Camera& camera) { return camera.transform()->position().x; }
float ExtensionMethods::PosY(const Engine::Camera& camera) { return camera.transform()->position().y; }

// The whole position is read and written back, so Y and the camera's depth survive a horizontal
// move.
void ExtensionMethods::SetPosX(Engine::Camera& camera, float x) {
    Engine::Vector3 p = camera.transform()->position();
    p.x = x;
    camera.transform()->SetPosition(p);
}

void ExtensionMethods::SetPosY(Engine::Camera& camera, float y) {
    Engine::Vector3 p = camera.transform()->position();
    p.y = y;
    camera.transform()->SetPosition(p);
}

// Both axes go out in one write from one sample. At progress 1 the sample is exactly the end
// value, so no rounding error is left.
void ExtensionMethods::SetPosXY(Engine::Camera& camera, const Vector2Tween& tween, const TweenTimer& timer) {
    const Engine::Vector2 v = tween.Sample(timer.Progress);
    Engine::Vector3 p = camera.transform()->position();
    p.x = v.x;
    p.y = v.y;
    camera.transform()->SetPosition(p);
}

void ExtensionMethods::SetPosX(Engine::Camera& camera, const FloatTween& tween, const TweenTimer& timer) {
    SetPosX(camera, tween.Sample(timer.Progress));
}

void ExtensionMethods::SetPosY(Engine::Camera& camera, const FloatTween& tween, const TweenTimer& timer) {
    SetPosY(camera, tween.Sample(timer.Progress));
}

void ExtensionMethods::SetOrthoSize(Engine::Camera& camera, const FloatTween& tween, const TweenTimer& timer) {
    camera.SetOrthographicSize(tween.Sample(timer.Progress));
}

}  // namespace CameraHandlers
