#pragma once
// Routing of touches to ordered layers. When a pointer goes down, the layers are asked in
// order (the first is the front); the first layer that hits takes the pointer, and every
// later event of that pointer goes to it alone until the pointer is released. Inactive
// layers are skipped. Gesture layers hand their pointers to the gestures on the hit
// object and its ancestors (engine/Input/Gesture.h); the UI's event system is a layer too.
//
// New layers join at the back, except the event system, which joins at the front; a
// layer keeps its place while it is inactive and leaves the list when destroyed.
#include <vector>

#include "engine/Core/Math.h"
#include "engine/Input/Input.h"
#include "engine/Scene/Component.h"

namespace Engine {

class GameObject;
class Camera;

struct TouchHit {
    GameObject* Target = nullptr;
    Vector2 ScreenPosition;
};

class ITouchLayer {
public:
    virtual ~ITouchLayer() = default;
    virtual bool IsLayerActive() const = 0;
    // True when the layer takes a pointer that goes down at the point.
    virtual bool TryHit(Vector2 screenPosition, TouchHit& hit) = 0;
    // Every event of a pointer the layer took (the down event included).
    virtual void OnTouch(const PointerEvent& e, const TouchHit& hit) = 0;
};

class TouchManager {
public:
    static TouchManager& Instance();

    const std::vector<ITouchLayer*>& Layers() const { return _layers; }
    // Inserts at index (clamped; -1 or past the end: the back). A layer already in the
    // list is moved.
    void AddLayer(ITouchLayer* layer, int index = -1);
    void RemoveLayer(ITouchLayer* layer);

    // Routes one pointer event (Input's pointer listener calls this).
    void Dispatch(const PointerEvent& e);
    // Cancels every pointer a layer holds (its owner sees a Cancel event).
    void CancelPointersOf(ITouchLayer* layer);

    // Subscribes to Input's pointer events (once per runtime).
    static void Install();

private:
    struct Owned {
        int PointerId;
        ITouchLayer* Layer;
        TouchHit Hit;
    };
    std::vector<ITouchLayer*> _layers;
    std::vector<Owned> _owned;
};

// A layer component that gives its pointers to gestures.
class TouchLayer : public Component, public ITouchLayer {
public:
    ~TouchLayer() override;
    bool IsLayerActive() const override { return isActiveAndEnabled(); }
    void OnTouch(const PointerEvent& e, const TouchHit& hit) override;

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
};

// Hits everywhere (Global) or inside a camera's pixel rectangle (Camera); the hit object
// is the layer's own object.
class FullscreenLayer : public TouchLayer {
public:
    enum class LayerType { Global, Camera };
    LayerType Type() const { return _type; }
    void SetType(LayerType t) { _type = t; }
    Camera* TargetCamera() const { return _camera; }
    void SetCamera(Camera* c) { _camera = c; }
    bool TryHit(Vector2 screenPosition, TouchHit& hit) override;

private:
    LayerType _type = LayerType::Global;
    Camera* _camera = nullptr;
};

// Hits the first 2D collider under the pointer on a layer mask, seen through a camera
// (the main camera when none is set).
class CameraLayer2D : public TouchLayer {
public:
    Camera* TargetCamera() const { return _camera; }
    void SetCamera(Camera* c) { _camera = c; }
    int LayerMask() const { return _mask; }
    void SetLayerMask(int m) { _mask = m; }
    bool TryHit(Vector2 screenPosition, TouchHit& hit) override;

private:
    Camera* _camera = nullptr;
    int _mask = -1;
};

}  // namespace Engine
