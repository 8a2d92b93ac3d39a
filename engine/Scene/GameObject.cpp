/*
 * Forwards creation, lookup, activation, attachment and destruction to the one SceneRuntime, while
 * the object itself holds its component and child lists and its life token. The free Destroy
 * functions file a request and the DestroyImmediate ones act at once; both drop null before
 * reaching the runtime.
 */
#include "engine/Scene/GameObject.h"

#include "engine/Scene/RectTransform.h"
#include "engine/Scene/SceneRuntime.h"

namespace Engine {

using Detail::SceneRuntime;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return SceneRuntime::Get().CreateObject(std::move(name), parent, false, false);
}

GameObject* GameObject::CreateUI(std::string name, Transform* parent) {
    return SceneRuntime::Get().CreateObject(std::move(name), parent, true, false);
}

GameObject* GameObject::Find(std::string_view nameOrPath) { return SceneRuntime::Get().FindGlobal(nameOrPath); }

GameObject::GameObject(Key, std::string name)
    : Object(std::move(name)), _life(std::make_shared<Detail::LifeState>()) {}

GameObject::~GameObject() {
    // Set first, so a handle tested while the children and components are being torn down already
    // reports this object gone.
    _life->destroyed = true;
    // Children go before components, so a child never outlives its parent's Transform.
    _children.clear();
    _components.clear();
}

// Relies on the Transform being the first component attached: front() on an empty list is
// undefined, and the cast is unchecked.
Transform* GameObject::transform() const { return static_cast<Transform*>(_components.front().get()); }

RectTransform* GameObject::rectTransform() const {
    Transform* t = transform();
    return t->IsRect() ? static_cast<RectTransform*>(t) : nullptr;
}

void GameObject::SetActive(bool active) { SceneRuntime::Get().SetActive(this, active); }

Scene* GameObject::scene() const { return SceneRuntime::Get().SceneOf(this); }

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
    SceneRuntime::Get().AttachComponent(this, std::move(component));
}

void Destroy(GameObject* object) {
    if (object) SceneRuntime::Get().RequestDestroy(object);
}

void Destroy(Component* component) {
    if (component) SceneRuntime::Get().RequestDestroy(component);
}

void DestroyImmediate(GameObject* object) {
    if (object) SceneRuntime::Get().DestroyObjectNow(object);
}

void DestroyImmediate(Component* component) {
    if (component) SceneRuntime::Get().DestroyComponentNow(component);
}

}  // namespace Engine
