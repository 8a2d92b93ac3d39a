#pragma once
// Templates: a name and a builder function that fills a fresh root object with its
// components, fields and children. Instantiating makes the root (named after the
// template: an instance keeps its template's name), runs the builder, then the caller's
// hook, and only then lets the new objects wake. So the builder and the hook set fields
// before any Awake runs, and an instance made under an inactive parent stays asleep
// until it becomes active in the hierarchy.
//
// Dependency injection of new objects: a container instantiates through the hook
// argument, which sees the whole tree before any of its components wake:
//     Instantiate(prefab, parent, [&](GameObject& root) { container.InjectTree(root); });
#include <functional>
#include <string>
#include <utility>

#include "engine/Scene/GameObject.h"

namespace Engine {

struct Prefab {
    using Builder = std::function<void(GameObject& root)>;

    Prefab() = default;
    Prefab(std::string name_, Builder build_, bool ui_ = false)
        : name(std::move(name_)), build(std::move(build_)), ui(ui_) {}
    // A template whose root has a RectTransform.
    static Prefab UI(std::string name, Builder build) { return Prefab(std::move(name), std::move(build), true); }

    std::string name;
    Builder build;
    bool ui = false;
};

// Makes an instance of the template under parent (null: a root of the scene being built
// or of the active scene). The root keeps the local placement the builder gives it.
// If the builder throws, the partial instance is destroyed and the exception passes on.
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr,
                        const std::function<void(GameObject& root)>& beforeAwake = {});

// The same, returning the root's component of type T (null when it has none).
template <class T>
T* Instantiate(const Prefab& prefab, Transform* parent = nullptr,
               const std::function<void(GameObject& root)>& beforeAwake = {}) {
    GameObject* root = Instantiate(prefab, parent, beforeAwake);
    return root ? root->GetComponent<T>() : nullptr;
}

}  // namespace Engine
