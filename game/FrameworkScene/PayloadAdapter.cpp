/*
 * Moves one std::any from whoever prepares a template to the first instance that reads it. Both
 * setters put the value into a fresh shared container; Payload() moves it from there into the
 * instance's own field, so later reads no longer touch the container.
 */
#include "FrameworkScene/PayloadAdapter.h"

#include "Core/Exceptions.h"
#include "engine/Scene/GameObject.h"

namespace Framework {

void PayloadAdapter::SetPayloadForPrefab(std::any payload) {
    _container = std::make_shared<PayloadContainer>();
    _container->Payload = std::move(payload);
}

const std::any& PayloadAdapter::Payload() {
    if (_payload.has_value()) return _payload;
    if (_container) {
        if (!_container->IsDestroyed()) _payload = std::move(_container->Payload);
        _container->Destroy();
        _container.reset();
    }
    return _payload;
}

void PayloadAdapter::OnDestroy() {
    if (_container) _container->Destroy();
    _container.reset();
}

void PayloadAdapterUtils::SetPayloadForPrefab(Engine::Prefab& prefab, std::any payload) {
    auto container = std::make_shared<PayloadContainer>();
    container->Payload = std::move(payload);
    Engine::Prefab::Builder build = prefab.build;
    prefab.build = [build = std::move(build), container](Engine::GameObject& root) {
        // The earlier build step runs first because it may add the adapter looked up next; after
        // two calls the later payload wins.
        if (build) build(root);
        auto* adapter = root.GetComponent<PayloadAdapter>();
        if (!adapter) throw Core::InvalidOperationException("The template has no PayloadAdapter: " + root.GetName());
        adapter->_container = container;
    };
}

}  // namespace Framework
