#pragma once
// Keeps "front" touch layers ahead of every ordinary layer of the touch manager, in
// descending front order (a layer placed later goes behind those of equal order), so
// that a full-screen blocking layer receives touches before anything else.
#include <unordered_map>

#include "Core/DebugLogger.h"
#include "engine/Input/TouchManager.h"
#include "engine/Scene/Component.h"

namespace Framework {

class TouchLayerOrderManagerInstance {
public:
    // Records the layer's front order the first time (a later order is ignored), then
    // takes the layer out of the touch manager's list and puts it back at its place.
    void AddFrontThenStatic(Engine::ITouchLayer* layer, int frontOrder);
    // The first index of `layers` whose layer is not a front layer or has a lower front
    // order; the end when there is none.
    int GetIndexToInsert(const std::vector<Engine::ITouchLayer*>& layers, int frontOrder) const;
    // Forgets a layer that is gone.
    void Forget(Engine::ITouchLayer* layer) { _frontLayers.erase(layer); }

private:
    std::unordered_map<Engine::ITouchLayer*, int> _frontLayers;
    static const Core::DebugLogger _logger;
};

// The order of the current Engine::Runtime.
class TouchLayerOrderManager {
public:
    static TouchLayerOrderManagerInstance& Instance();
};

// Places its touch layer among the front layers when it starts.
class RegisterTouchLayerToFront : public Engine::Component {
public:
    Engine::ITouchLayer* TouchLayer = nullptr;  // empty: the layer on this object
    int InitialFrontOrder = 0;

    void ForceReorder();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

class LayerFactory {
public:
    // A new root object "FullScreenLayer" with a global full-screen touch layer placed
    // at front order 1000: in front of every other layer, it takes every touch.
    static Engine::GameObject* CreateFullScreenLayer();
};

}  // namespace Framework
