#pragma once
// Internal: the state behind the scene graph (scenes, update lists, deferred destroys)
// and the frame-loop handlers. Only engine/Scene's own sources use it. One per
// Engine::Runtime (a slot of it); when the runtime ends, every scene is torn down
// without callbacks before any other state goes.
//
// Frame integration (FrameLoop::Main(), registered on first use):
//   Update phase     1. due asynchronous scene loads/unloads and their callbacks
//                    2. Start of every component queued since the last pass, in the
//                       order they became active and enabled
//                    3. Update of every started, active, enabled component not
//                       requested for destruction, in the order they (last) became
//                       active and enabled
//   LateUpdate phase LateUpdate, same list and order
//   EndOfFrame phase (first, order -1000) deferred destroys, components then objects,
//                    each in request order; destroys requested meanwhile run too.
// A component that becomes active and enabled during a pass joins the lists after it:
// one made during Update starts at the next frame's Update phase.
//
// Freeing: destroyed objects and components go to a graveyard that is emptied when the
// outermost engine call or callback returns (Scope), so no callback ever returns into
// freed memory.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Core/FrameLoop.h"
#include "engine/Core/Runtime.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/Scene.h"
#include "engine/Scene/SceneManager.h"

namespace Engine::Detail {

class SceneRuntime {
public:
    static constexpr int RuntimeRank = 900;
    // The current runtime's scene state; throws NoRuntimeError when there is none.
    static SceneRuntime& Get();

    // Held by every engine entry point that may run callbacks or free objects.
    class Scope {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

    // --- objects ---------------------------------------------------------------
    GameObject* CreateObject(std::string name, Transform* parent, bool ui, bool constructing);
    void AttachComponent(GameObject* go, std::unique_ptr<Component> component);
    void SetActive(GameObject* go, bool active);
    void SetEnabled(Component* c, bool enabled);
    void SetParent(GameObject* go, GameObject* parent, bool worldPositionStays);
    void SetSiblingIndex(GameObject* go, int index);
    void FinishConstruction(GameObject* root);
    void RequestDestroy(GameObject* go);
    void RequestDestroy(Component* c);
    void DestroyObjectNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void MakePersistent(GameObject* go);
    GameObject* FindGlobal(std::string_view nameOrPath);
    // The list (scene roots or parent's children) holding go.
    std::vector<std::unique_ptr<GameObject>>& SiblingsOf(GameObject* go);
    Scene* SceneOf(const GameObject* go) const;

    // --- scenes ----------------------------------------------------------------
    void RegisterScene(const std::string& name, SceneManager::SceneBuilder builder);
    bool IsRegistered(const std::string& name) const { return _builders.count(name) != 0; }
    Scene* LoadScene(const std::string& name, LoadSceneMode mode, bool activate);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, LoadSceneMode mode, bool activate);
    bool ActivateScene(Scene* scene);
    std::shared_ptr<AsyncOperation> ActivateSceneAsync(Scene* scene);
    bool UnloadScene(Scene* scene);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene* scene);
    Scene* ActiveScene() const { return _active; }
    bool SetActiveScene(Scene* scene);
    Scene* SceneByName(const std::string& name) const;
    const std::vector<std::unique_ptr<Scene>>& LoadedScenes() const { return _scenes; }
    Scene* Persistent() const { return _persistent.get(); }
    SceneManager::HookId AddSceneBuiltHook(SceneManager::SceneHook hook);
    void RemoveSceneBuiltHook(SceneManager::HookId id);
    // Tears every scene down without calling any callback (objects are freed, handles
    // report them destroyed), drops pending destroys, asynchronous operations, held
    // scenes, registrations and hooks, and loads a fresh "Untitled" scene.
    void OnRuntimeShutdown();

    // --- frame -----------------------------------------------------------------
    void RunUpdatePhase();
    void RunLateUpdatePhase();
    void RunEndOfFrame();

private:
    friend class Engine::Runtime;
    SceneRuntime();
    std::unique_ptr<Scene> NewScene(std::string name, bool persistent);
    void Refresh(GameObject* go);
    void CollectActiveChanges(GameObject* go, std::vector<GameObject*>& changed);
    bool ParentActive(const GameObject* go) const;
    void Sync(Component* c);
    void Call(Component* c, void (Component::*fn)());
    void AddToUpdate(Component* c);
    void RemoveFromUpdate(Component* c);
    void Unqueue(Component* c);
    void Compact();
    void UpdatePendingDestroy(GameObject* go);
    void MarkDestroying(GameObject* go);
    void MarkDestroyed(GameObject* go);
    void Flush();
    void TearDownSilently(std::unique_ptr<GameObject> go);
    Scene* TargetSceneForRoots() const;
    void WakeScene(Scene* scene);
    std::shared_ptr<AsyncOperation> Defer(std::function<Scene*()> work);

    int _depth = 0;
    bool _iterating = false;
    std::vector<Component*> _update;       // live components in enable order; nulls are holes
    std::size_t _updateHoles = 0;
    std::vector<Component*> _startQueue;   // live, not yet started; nulls are holes
    std::vector<Ref<GameObject>> _pendingObjects;
    std::vector<Ref<Component>> _pendingComponents;
    std::vector<std::unique_ptr<GameObject>> _graveObjects;
    std::vector<std::unique_ptr<Component>> _graveComponents;

    struct AsyncRequest {
        std::shared_ptr<AsyncOperation> op;
        std::int64_t requestedFrame;
        std::function<Scene*()> work;
    };
    std::vector<AsyncRequest> _async;

    std::unordered_map<std::string, SceneManager::SceneBuilder> _builders;
    std::vector<std::pair<SceneManager::HookId, SceneManager::SceneHook>> _hooks;
    SceneManager::HookId _nextHook = 1;
    std::vector<std::unique_ptr<Scene>> _scenes;   // loaded, in load order
    std::vector<std::unique_ptr<Scene>> _retired;  // unloaded, kept so pointers stay valid
    struct HeldScene {
        std::unique_ptr<Scene> scene;
        LoadSceneMode mode;
    };
    std::vector<HeldScene> _held;                  // built, waiting for ActivateScene
    std::unique_ptr<Scene> _persistent;
    std::vector<Scene*> _building;                 // scenes whose builders are running
    Scene* _active = nullptr;
    int _nextHandle = 1;
};

}  // namespace Engine::Detail
