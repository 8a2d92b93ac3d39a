#include "engine/Scene/Prefab.h"

#include "engine/Scene/SceneRuntime.h"

namespace Engine {

using Detail::SceneRuntime;

GameObject* Instantiate(const Prefab& prefab, Transform* parent,
                        const std::function<void(GameObject& root)>& beforeAwake) {
    SceneRuntime& runtime = SceneRuntime::Get();
    SceneRuntime::Scope scope;
    // The root counts as inactive until FinishConstruction, so nothing in the new tree
    // wakes while the builder and the hook fill it.
    GameObject* root = runtime.CreateObject(prefab.name, parent, prefab.ui, true);
    try {
        if (prefab.build) prefab.build(*root);
        if (root->IsDestroyed()) return nullptr;
        root->SetName(prefab.name);
        if (beforeAwake) beforeAwake(*root);
    } catch (...) {
        runtime.DestroyObjectNow(root);
        throw;
    }
    if (root->IsDestroyed()) return nullptr;
    runtime.FinishConstruction(root);
    return root->IsDestroyed() ? nullptr : root;
}

}  // namespace Engine
