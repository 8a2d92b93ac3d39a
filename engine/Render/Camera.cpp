/*
 * Keeps the list of enabled cameras and converts points between world, viewport and screen space.
 * Enabling adds a camera to the list of the current runtime, and disabling or destroying takes it
 * out. World and screen points are converted by way of viewport space, so both directions rest on
 * the same view size and pixel rectangle, which follow the target texture or the screen at the
 * time of the call.
 */
#include "engine/Render/Camera.h"

#include <algorithm>

#include "engine/Core/Screen.h"
#include "engine/Scene/GameObject.h"
#include "engine/Core/Runtime.h"

namespace Engine {

namespace {
// The enabled cameras of one runtime and the one made main.
struct CameraState {
    static constexpr int RuntimeRank = 500;
    std::vector<Camera*> All;
    Camera* Main = nullptr;
};
CameraState& S() { return Runtime::Current().Get<CameraState>(); }
std::vector<Camera*>& All() { return S().All; }
}  // namespace

const std::vector<Camera*>& Camera::allCameras() { return All(); }

Camera* Camera::main() {
    Camera* chosen = S().Main;
    // A camera marked main but disabled stays marked: it is passed over here until it is enabled
    // again.
    if (chosen && std::find(All().begin(), All().end(), chosen) != All().end()) return chosen;
    return All().empty() ? nullptr : All().front();
}

void Camera::SetMain() { S().Main = this; }

// Without this a deleted camera could stay in the list, or as Main, as a dangling pointer.
Camera::~Camera() { OnDestroy(); }

void Camera::OnEnable() {
    if (std::find(All().begin(), All().end(), this) == All().end()) All().push_back(this);
}
void Camera::OnDisable() {
    if (CameraState* s = Runtime::FindCurrent<CameraState>()) std::erase(s->All, this);
}
void Camera::OnDestroy() {
    OnDisable();
    if (CameraState* s = Runtime::FindCurrent<CameraState>(); s && s->Main == this) s->Main = nullptr;
}

Vector2 Camera::TargetSize() const {
    if (_targetTexture) return {static_cast<float>(_targetTexture->width()), static_cast<float>(_targetTexture->height())};
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

Rect Camera::pixelRect() const {
    Vector2 s = TargetSize();
    return {_rect.x * s.x, _rect.y * s.y, _rect.width * s.x, _rect.height * s.y};
}

float Camera::aspect() const {
    Rect p = pixelRect();
    return p.height > 0 ? p.width / p.height : 1.0f;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Transform* t = transform();
    Vector3 local = t ? t->rotation().Inverse() * (world - t->position()) : world;
    float h = 2 * _orthographicSize, w = h * aspect();
    // With size 5 and aspect 2 the view is 20 by 10 units, so local (5, -5) becomes (0.75, 0).
    return {local.x / w + 0.5f, local.y / h + 0.5f, local.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    float h = 2 * _orthographicSize, w = h * aspect();
    Vector3 local{(v.x - 0.5f) * w, (v.y - 0.5f) * h, v.z};
    Transform* t = transform();
    return t ? t->position() + t->rotation() * local : local;
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    Rect p = pixelRect();
    return {p.x + v.x * p.width, p.y + v.y * p.height, v.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    Rect p = pixelRect();
    // A rectangle with no width or height gives 0 instead of a division by zero.
    return {p.width != 0 ? (s.x - p.x) / p.width : 0, p.height != 0 ? (s.y - p.y) / p.height : 0, s.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }
Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

}  // namespace Engine
