#pragma once
// Scene objects: a name, an active flag, a layer, a place in the hierarchy (kept by its
// Transform) and an ordered list of components, the Transform first.
//
// Everything here runs on the main thread only.
//
// Ownership: a scene owns its root objects, an object owns its children and its
// components. Pointers returned here are non-owning: use them within the current call
// and keep a Ref<T> (engine/Scene/Ref.h) for anything held across frames or callbacks.
// Memory of a destroyed object is released only when no engine call or lifecycle
// callback is running any more, so a pointer obtained in a callback stays safe to touch
// (IsDestroyed() then reports it) until that callback returns.
//
// Active state: activeSelf is the object's own flag; activeInHierarchy is true when the
// object and all its ancestors are active, its scene is loaded, and neither it nor an
// ancestor is still being built (Instantiate, scene builders) or destroyed.
//
// Destruction: Destroy(object or component) takes effect in the EndOfFrame phase of the
// current frame (or of the next frame when called outside one). From the call on, the
// object and its children no longer get Start, Update or LateUpdate. At the end of the
// frame DestroyImmediate runs: first OnDisable, as for SetActive(false) (parent first,
// then children depth first), then OnDestroy children first (deepest first; components
// of one object in the order they were added); then the object leaves its parent and
// every handle to it reports it destroyed.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Core/Object.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Transform.h"

namespace Engine {

class Scene;
class RectTransform;

class GameObject final : public Object {
    struct Key {};  // only the scene graph makes objects

public:
    // Makes an active object with a plain Transform under parent (keeping the local
    // placement at its defaults), or as a root of the scene being built or else of the
    // active scene when parent is null.
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    // The same with a RectTransform.
    static GameObject* CreateUI(std::string name, Transform* parent = nullptr);
    // The first object active in the hierarchy with that name in the loaded scenes
    // (then the persistent one), depth first. A name with '/' is a path from a root
    // ("Canvas/Panel/Button"). Null when there is none.
    static GameObject* Find(std::string_view nameOrPath);

    GameObject(Key, std::string name);
    ~GameObject() override;

    Transform* transform() const;
    // The RectTransform of a UI object, else null.
    RectTransform* rectTransform() const;

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    int layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }

    // The scene the object's root belongs to.
    Scene* scene() const;

    bool IsDestroyed() const { return _life->destroyed; }
    // True from Destroy() on this object or an ancestor until it is destroyed.
    bool IsDestroyRequested() const { return _pendingDestroy; }
    const std::shared_ptr<Detail::LifeState>& LifeToken() const { return _life; }

    // Adds a component made from args. Awake and OnEnable run at once when the object
    // is active in the hierarchy. A Transform cannot be added (each object has one).
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
        static_assert(!std::is_base_of_v<Transform, T>, "every object already has its one Transform");
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        AttachComponent(std::move(owned));
        return raw;
    }

    // Component lookups test each component with dynamic_cast, so T may be a
    // component class or an interface a component implements.
    template <class T> T* GetComponent() const {
        for (const auto& c : _components) {
            if (auto* p = dynamic_cast<T*>(c.get())) return p;
        }
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : _components) {
            if (auto* p = dynamic_cast<T*>(c.get())) out.push_back(p);
        }
        return out;
    }
    // The same into a caller's list (cleared first), so a reused list allocates nothing.
    template <class T> void GetComponents(std::vector<T*>& results) const {
        results.clear();
        for (const auto& c : _components) {
            if (auto* p = dynamic_cast<T*>(c.get())) results.push_back(p);
        }
    }
    // This object, then its descendants depth first in sibling order. Without
    // includeInactive only objects active in the hierarchy are searched.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (T* p = GetComponent<T>()) return p;
        for (const auto& child : _children) {
            if (T* p = child->GetComponentInChildren<T>(includeInactive)) return p;
        }
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(includeInactive, out);
        return out;
    }
    // This object, then its ancestors nearest first.
    template <class T> T* GetComponentInParent(bool includeInactive = false) const {
        for (const GameObject* o = this; o; o = o->_parent) {
            if (!includeInactive && !o->_activeInHierarchy) continue;
            if (T* p = o->GetComponent<T>()) return p;
        }
        return nullptr;
    }

    int ComponentCount() const { return static_cast<int>(_components.size()); }

private:
    friend class Detail::SceneRuntime;
    friend class Transform;
    friend class Scene;

    template <class T> void CollectInChildren(bool includeInactive, std::vector<T*>& out) const {
        if (!includeInactive && !_activeInHierarchy) return;
        for (const auto& c : _components) {
            if (auto* p = dynamic_cast<T*>(c.get())) out.push_back(p);
        }
        for (const auto& child : _children) child->CollectInChildren<T>(includeInactive, out);
    }
    void AttachComponent(std::unique_ptr<Component> component);

    std::shared_ptr<Detail::LifeState> _life;
    std::vector<std::unique_ptr<Component>> _components;  // [0] is the Transform
    std::vector<std::unique_ptr<GameObject>> _children;
    GameObject* _parent = nullptr;
    Scene* _scene = nullptr;  // set on root objects only
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _constructing = false;   // root of a template being built: counts as inactive
    bool _destroying = false;     // inside DestroyImmediate (whole subtree): counts as inactive
    bool _destroyRequested = false;
    bool _pendingDestroy = false;  // requested here or on an ancestor
};

// Deferred destruction at the end of the frame (see above). Null and already destroyed
// targets are ignored. Destroying a Transform destroys nothing (log error): destroy its
// object instead.
void Destroy(GameObject* object);
void Destroy(Component* component);
// Destruction at once, with the same callbacks. Safe inside callbacks, including on
// the caller's own object.
void DestroyImmediate(GameObject* object);
void DestroyImmediate(Component* component);

template <class T> T* Component::GetComponent() const {
    return _gameObject ? _gameObject->GetComponent<T>() : nullptr;
}
template <class T> std::vector<T*> Component::GetComponents() const {
    return _gameObject ? _gameObject->GetComponents<T>() : std::vector<T*>{};
}
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject ? _gameObject->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return _gameObject ? _gameObject->GetComponentsInChildren<T>(includeInactive) : std::vector<T*>{};
}
template <class T> T* Component::GetComponentInParent(bool includeInactive) const {
    return _gameObject ? _gameObject->GetComponentInParent<T>(includeInactive) : nullptr;
}

}  // namespace Engine
