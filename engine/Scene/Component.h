#pragma once
// Base of everything attached to a GameObject.
//
// Lifecycle (all called on the main thread, never re-entered for the same event):
//   Awake      once, when the object is first active in the hierarchy (an object made
//              under an inactive parent, or inside a template or scene still being built,
//              does not wake until it becomes active). Runs whether or not the component
//              is enabled.
//   OnEnable   each time the component becomes active and enabled (after Awake).
//   Start      once, at the beginning of the first Update phase after the component first
//              became active and enabled; it always precedes the component's first Update.
//   Update     every frame in the Update phase while active and enabled and started.
//   LateUpdate every frame in the LateUpdate phase, same conditions.
//   OnDisable  each time it stops being active and enabled (SetActive(false) here or on
//              an ancestor, re-parenting under an inactive object, SetEnabled(false),
//              destruction).
//   OnDestroy  once, when destroyed, for components that were awake.
// On one object, components are called in the order they were added; over a hierarchy,
// the object first, then its children depth first in sibling order.
// An exception thrown by a callback is logged and does not stop the frame.
//
// Components are owned by their GameObject. Construct them through
// GameObject::AddComponent<T>(args...); gameObject() is not yet set inside the
// constructor, so do set-up that needs the object in Awake.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Core/Object.h"

namespace Engine {

class GameObject;
class Transform;
class RectTransform;

namespace Detail {
// Shared between an object and the handles to it; set when the object is destroyed.
struct LifeState {
    bool destroyed = false;
};
class SceneRuntime;
}  // namespace Detail

class Component : public Object {
public:
    Component();
    ~Component() override;

    // The object this component is attached to; null once the component is destroyed.
    GameObject* gameObject() const { return _gameObject; }
    Transform* transform() const;

    // Enabled flag of a behaviour. Transforms are always enabled.
    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled, and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // True once the component has been destroyed (handles then report it missing).
    bool IsDestroyed() const { return _life->destroyed; }
    // True from Destroy() until the end of the frame that destroys it.
    bool IsDestroyRequested() const { return _destroyRequested; }

    // Forwarders to the object (defined in GameObject.h).
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;

    const std::shared_ptr<Detail::LifeState>& LifeToken() const { return _life; }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class Detail::SceneRuntime;
    friend class GameObject;
    friend class Transform;

    GameObject* _gameObject = nullptr;
    std::shared_ptr<Detail::LifeState> _life;
    int _updateIndex = -1;      // slot in the runtime's update list, -1 when not in it
    int _startIndex = -1;       // slot in the start queue, -1 when not queued
    bool _enabled = true;
    bool _lifecycle = true;     // false for transforms: no callbacks, never updated
    bool _awakened = false;
    bool _started = false;
    bool _live = false;         // OnEnable called and OnDisable not yet
    bool _destroying = false;
    bool _destroyRequested = false;
};

}  // namespace Engine
