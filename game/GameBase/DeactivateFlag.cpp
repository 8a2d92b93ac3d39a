#include "GameBase/DeactivateFlag.h"

#include <algorithm>

namespace GameBase {

void DeactivateFlag::DropDestroyed() {
    // A dead handle never compares equal to a live object, so dropping them first also
    // keeps a later object at a reused address from matching a stale entry.
    std::erase_if(_connectedGameObjects, [](const Engine::Ref<Engine::GameObject>& r) { return !r.alive(); });
}

void DeactivateFlag::Set() {
    if (!_flag.Set()) return;
    DropDestroyed();
    // Copy first: deactivating an object runs its OnDisable, which may disconnect it.
    const auto objects = _connectedGameObjects;
    for (const auto& ref : objects)
        if (Engine::GameObject* object = ref.get()) object->SetActive(false);
}

void DeactivateFlag::Unset() {
    if (!_flag.Unset()) return;
    DropDestroyed();
    const auto objects = _connectedGameObjects;
    for (const auto& ref : objects)
        if (Engine::GameObject* object = ref.get()) object->SetActive(true);
}

void DeactivateFlag::ConnectGameObject(Engine::GameObject* object) {
    if (!object) return;
    DropDestroyed();
    _connectedGameObjects.emplace_back(object);
    object->SetActive(!IsOn());
}

void DeactivateFlag::DisconnectGameObject(Engine::GameObject* object) {
    DropDestroyed();
    const auto it = std::find_if(_connectedGameObjects.begin(), _connectedGameObjects.end(),
                                 [object](const Engine::Ref<Engine::GameObject>& r) { return r.get() == object; });
    if (it != _connectedGameObjects.end()) _connectedGameObjects.erase(it);
}

}  // namespace GameBase
