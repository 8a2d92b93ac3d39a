#pragma once
// An orthographic camera: it sees orthographicSize world units above and below its
// position (half the visible height), and aspect (width over height of its pixel rect)
// times that sideways. Screen points are pixels of the screen (or of the target texture)
// with the origin at the bottom-left; viewport points are fractions of the camera's rect.
#include <memory>
#include <vector>

#include "engine/Core/Math.h"
#include "engine/Render/Texture.h"
#include "engine/Scene/Component.h"

namespace Engine {

enum class CameraClearFlags { SolidColor, Depth, Nothing };

class Camera : public Component {
public:
    ~Camera() override;
    float orthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float size) { _orthographicSize = size; }
    Color backgroundColor() const { return _backgroundColor; }
    void SetBackgroundColor(Color c) { _backgroundColor = c; }
    CameraClearFlags clearFlags() const { return _clearFlags; }
    void SetClearFlags(CameraClearFlags f) { _clearFlags = f; }
    // Bit i set: objects of layer i are drawn.
    int cullingMask() const { return _cullingMask; }
    void SetCullingMask(int mask) { _cullingMask = mask; }
    // Cameras draw in ascending depth.
    float depth() const { return _depth; }
    void SetDepth(float d) { _depth = d; }
    // Normalised viewport rectangle on the screen or target.
    Rect rect() const { return _rect; }
    void SetRect(Rect r) { _rect = r; }
    const std::shared_ptr<Texture>& targetTexture() const { return _targetTexture; }
    void SetTargetTexture(std::shared_ptr<Texture> t) { _targetTexture = std::move(t); }

    // Pixel rectangle on the target (origin bottom-left).
    Rect pixelRect() const;
    int pixelWidth() const { return static_cast<int>(pixelRect().width); }
    int pixelHeight() const { return static_cast<int>(pixelRect().height); }
    float aspect() const;
    // Size of what the camera draws into: the target texture or the screen.
    Vector2 TargetSize() const;

    // z of a screen or viewport point is the distance along the camera's forward axis.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;

    // Enabled cameras, in the order they were enabled.
    static const std::vector<Camera*>& allCameras();
    // The camera marked main (SetMain) if enabled, else the first enabled camera.
    static Camera* main();
    void SetMain();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    float _orthographicSize = 5;
    Color _backgroundColor{0.19f, 0.3f, 0.47f, 1};
    CameraClearFlags _clearFlags = CameraClearFlags::SolidColor;
    int _cullingMask = -1;
    float _depth = 0;
    Rect _rect{0, 0, 1, 1};
    std::shared_ptr<Texture> _targetTexture;
};

}  // namespace Engine
