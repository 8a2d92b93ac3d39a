/*
 * Keeps a map from text ids to scene objects, and throws, reports false or waits a frame at a time
 * when an id has no live object. Both lookups that can fail go through one test, so an entry whose
 * object has died counts as absent everywhere, though it stays in the map until replaced or
 * erased. The behaviour at the end feeds its pairs into the map while enabled and takes them out
 * when disabled.
 */
#include "FrameworkScene/GameObjectRegistry.h"

#include "Core/Exceptions.h"
#include "engine/DI/DiContainer.h"
#include "engine/Scene/GameObject.h"
#include "engine/Tasks/Tasks.h"

namespace Framework {

void GameObjectRegistry::InstallBindings(Engine::DiContainer& container) {
    // shared_from_this needs the registry to be owned by a shared_ptr already; otherwise it throws
    // before the map is emptied.
    container.BindInstance(shared_from_this());
    _registry.clear();
}

void GameObjectRegistry::Register(const std::string& id, Engine::GameObject* sceneObject) {
    if (!sceneObject) throw Core::ArgumentException("sceneObject");
    auto it = _registry.find(id);
    // Registering the same live object twice under one id also throws, since only liveness is
    // compared.
    if (it != _registry.end()) {
        // An entry whose object is gone without unregistering is stale, not a clash.
        if (it->second) throw Core::ArgumentException("An object is already registered under the id: " + id);
        it->second = sceneObject;
        return;
    }
    _registry.emplace(id, Engine::Ref<Engine::GameObject>(sceneObject));
}

void GameObjectRegistry::Unregister(const std::string& id) { _registry.erase(id); }

Engine::GameObject* GameObjectRegistry::operator[](const std::string& id) const {
    Engine::GameObject* found = nullptr;
    if (!TryResolve(id, found)) throw Core::KeyNotFoundException("No object is registered under the id: " + id);
    return found;
}

bool GameObjectRegistry::TryResolve(const std::string& id, Engine::GameObject*& sceneObject) const {
    sceneObject = nullptr;
    auto it = _registry.find(id);
    if (it == _registry.end() || !it->second) return false;
    sceneObject = it->second.get();
    return true;
}

Engine::Task<Engine::GameObject*> GameObjectRegistry::ResolveAsync(std::string id, Engine::CancellationToken token) {
    std::weak_ptr<GameObjectRegistry> weak = weak_from_this();
    Engine::GameObject* found = nullptr;
    while (true) {
        auto self = weak.lock();
        if (!self) throw Core::InvalidOperationException("The registry went away while waiting for the id: " + id);
        if (self->TryResolve(id, found)) co_return found;
        // The strong reference is dropped before suspending, so a waiter never keeps the registry
        // alive; the next round locks it again and throws if it has gone.
        self.reset();
        co_await Engine::NextFrame(token);
    }
}

void GameObjectRegisterBehaviour::OnEnable() {
    if (!_registry) return;
    for (const Pair& p : _list) _registry->Register(p.Id, p.GameObject.get());
}

void GameObjectRegisterBehaviour::OnDisable() {
    if (!_registry) return;
    for (const Pair& p : _list) _registry->Unregister(p.Id);
}

}  // namespace Framework
