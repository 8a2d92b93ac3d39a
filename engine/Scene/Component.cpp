/*
 * Links a component to its object and its shared life token, and hands enabling to the scene
 * runtime.
 */
#include "engine/Scene/Component.h"

#include "engine/Scene/GameObject.h"
#include "engine/Scene/SceneRuntime.h"

namespace Engine {

Component::Component() : _life(std::make_shared<Detail::LifeState>()) {}

// Handles share ownership of the token, so they can read this flag after the component is freed.
Component::~Component() { _life->destroyed = true; }

Transform* Component::transform() const { return _gameObject ? _gameObject->transform() : nullptr; }

void Component::SetEnabled(bool enabled) { Detail::SceneRuntime::Get().SetEnabled(this, enabled); }

bool Component::isActiveAndEnabled() const {
    return _gameObject && _gameObject->activeInHierarchy() && _enabled && !_destroying;
}

}  // namespace Engine
