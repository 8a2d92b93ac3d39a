/*
 * Keeps a per-runtime map from touch layer to front order and uses it to position layers in the
 * touch manager's list. A RegisterTouchLayerToFront component finds its layer in Awake, places it
 * in Start and drops its map entry in OnDestroy. Placement can be repeated through ForceReorder,
 * which reuses the order recorded first.
 */
#include "FrameworkScene/TouchLayerOrderManager.h"

#include <algorithm>
#include <memory>

#include "CoreScene/GlobalStage.h"
#include "engine/Core/Runtime.h"
#include "engine/Scene/GameObject.h"

namespace Framework {

const Core::DebugLogger TouchLayerOrderManagerInstance::_logger("TouchLayerOrderManagerInstance");

namespace {
// The front layers' order of the current runtime.
struct OrderState {
    TouchLayerOrderManagerInstance Instance;
};
}  // namespace

TouchLayerOrderManagerInstance& TouchLayerOrderManager::Instance() {
    return Engine::Runtime::Current().Get<OrderState>().Instance;
}

void TouchLayerOrderManagerInstance::AddFrontThenStatic(Engine::ITouchLayer* layer, int frontOrder) {
    if (!layer) {
        _logger.Error("터치 레이어가 없습니다.");
        return;
    }
    // Because try_emplace leaves an existing entry alone, a layer recorded at 1000 and passed
    // again with 5 is still placed at 1000; the order is therefore read back from the map.
    _frontLayers.try_emplace(layer, frontOrder);
    const int order = _frontLayers[layer];
    auto& manager = Engine::TouchManager::Instance();
    // Removal comes before the index is computed: otherwise the layer would be compared with
    // itself, and the index would refer to a list one entry longer.
    manager.RemoveLayer(layer);
    manager.AddLayer(layer, GetIndexToInsert(manager.Layers(), order));
}

int TouchLayerOrderManagerInstance::GetIndexToInsert(const std::vector<Engine::ITouchLayer*>& layers,
                                                     int frontOrder) const {
    for (std::size_t i = 0; i < layers.size(); ++i) {
        auto it = _frontLayers.find(layers[i]);
        // With front orders 1000 and 500 followed by an ordinary layer, a new 1000 skips the first
        // (1000 < 1000 is false) and gets index 1; a new 100 gets index 2.
        if (it == _frontLayers.end() || it->second < frontOrder) return static_cast<int>(i);
    }
    return static_cast<int>(layers.size());
}

void RegisterTouchLayerToFront::Awake() {
    if (!TouchLayer) TouchLayer = GetComponent<Engine::ITouchLayer>();
}

void RegisterTouchLayerToFront::Start() { ForceReorder(); }

void RegisterTouchLayerToFront::ForceReorder() {
    TouchLayerOrderManager::Instance().AddFrontThenStatic(TouchLayer, InitialFrontOrder);
}

void RegisterTouchLayerToFront::OnDestroy() {
    // The layer's address may be reused by a later layer: it must not inherit an order.
    // Nothing to forget once the runtime's order is gone (teardown).
    if (!TouchLayer) return;
    if (OrderState* order = Engine::Runtime::FindCurrent<OrderState>()) order->Instance.Forget(TouchLayer);
}

Engine::GameObject* LayerFactory::CreateFullScreenLayer() {
    Engine::GameObject* go = Engine::GameObject::Create("FullScreenLayer", Core::GlobalStage::Get());
    auto* layer = go->AddComponent<Engine::FullscreenLayer>();
    layer->SetType(Engine::FullscreenLayer::LayerType::Global);
    auto* front = go->AddComponent<RegisterTouchLayerToFront>();
    front->TouchLayer = layer;
    // Must be set before the first ForceReorder, since later changes no longer affect the recorded
    // order.
    front->InitialFrontOrder = 1000;
    go->transform()->SetParent(nullptr, false);
    return go;
}

}  // namespace Framework
