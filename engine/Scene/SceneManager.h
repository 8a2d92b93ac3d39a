#pragma once
// Loading and unloading of scenes, and objects that survive loads.
//
// Scenes are registered by name with a builder function that makes their root objects.
// While the builder runs, new root objects go into the scene being built and none of
// their components wake. When the scene is activated (at once, unless an asynchronous
// load is asked not to activate it) the scene-built hooks run (a dependency-injection
// container can inject the scene's objects there), then its objects wake (Awake,
// OnEnable) in root order.
//
// LoadScene with Single unloads every loaded scene first (their objects are destroyed
// at once, with OnDisable and OnDestroy) and makes the new scene the active one;
// Additive keeps the others and the active scene. Several scenes of one name may be
// loaded at once. There is always an active scene: at start (of each Engine::Runtime)
// an empty scene named "Untitled" is loaded and active, and when the last loaded scene
// is unloaded a new empty "Untitled" scene takes its place.
//
// The asynchronous forms do their work in the Update phase of a later frame, before
// that phase's Start and Update calls, then complete their operation. (An awaitable
// wrapper over AsyncOperation belongs with the engine's tasks.)
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Scene/GameObject.h"
#include "engine/Scene/Scene.h"

namespace Engine {

enum class LoadSceneMode { Single, Additive };

class AsyncOperation {
public:
    bool isDone() const { return _done; }
    // The failure of a finished operation (an exception from a builder, a refused
    // unload or activation), else null.
    std::exception_ptr error() const { return _error; }
    // For a load or an activation: the scene once done (a load that does not activate
    // gives the built, not yet loaded scene to pass to ActivateScene), else null.
    Scene* scene() const { return _scene; }
    // Runs fn when the operation completes (at once when it already has). Exceptions
    // from fn are logged.
    void OnCompleted(std::function<void()> fn);

private:
    friend class Detail::SceneRuntime;
    void Complete(Scene* scene, std::exception_ptr error);
    bool _done = false;
    Scene* _scene = nullptr;
    std::exception_ptr _error;
    std::vector<std::function<void()>> _callbacks;
};

class SceneManager {
public:
    using SceneBuilder = std::function<void(Scene&)>;
    using SceneHook = std::function<void(Scene&)>;
    using HookId = std::uint64_t;

    // Registers (or replaces) the builder of a scene name.
    static void RegisterScene(const std::string& name, SceneBuilder builder);
    static bool IsRegistered(const std::string& name);

    // Loads at once. Throws std::invalid_argument for a name never registered.
    static Scene* LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    // Loads on a later frame; the name is checked at once (std::invalid_argument).
    // Without activateOnLoad the operation ends with the scene built but held: not
    // loaded, its objects asleep, until ActivateScene (a Single load has then already
    // unloaded the other scenes).
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                          LoadSceneMode mode = LoadSceneMode::Single,
                                                          bool activateOnLoad = true);
    // Activates a held scene: it becomes loaded (and active after a Single load), the
    // hooks run and its objects wake. False (and an error logged) for a scene not held.
    static bool ActivateScene(Scene* scene);
    static std::shared_ptr<AsyncOperation> ActivateSceneAsync(Scene* scene);
    // Destroys the scene's objects at once. False (and an error logged) for a scene not
    // loaded and for the persistent scene.
    static bool UnloadScene(Scene* scene);
    static bool UnloadScene(const std::string& name);  // the first loaded of that name
    // Unloads on a later frame; a refused unload ends the operation with an error.
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene* scene);

    // The scene new root objects go into.
    static Scene* GetActiveScene();
    static bool SetActiveScene(Scene* scene);  // false for a scene not loaded
    // The first loaded scene of that name, else null.
    static Scene* GetSceneByName(const std::string& name);
    // Loaded scenes in load order (the persistent scene is not counted).
    static int sceneCount();
    static Scene* GetSceneAt(int index);
    static std::vector<Scene*> GetLoadedScenes(bool includePersistent = false);
    // The scene of objects kept by DontDestroyOnLoad (named "DontDestroyOnLoad").
    static Scene* PersistentScene();

    // Hooks run after a scene's builder and before its objects wake, in the order added.
    static HookId AddSceneBuiltHook(SceneHook hook);
    static void RemoveSceneBuiltHook(HookId id);

};

// Moves a root object (with its children) into the persistent scene, so that it
// survives scene loads and unloads. For an object that is not a root, a warning is
// logged and nothing changes.
void DontDestroyOnLoad(GameObject* object);

// Every component of type T in the loaded scenes and the persistent scene, scenes in
// load order, objects depth first.
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (Scene* s : SceneManager::GetLoadedScenes(true)) {
        for (GameObject* root : s->GetRootGameObjects()) {
            for (T* c : root->GetComponentsInChildren<T>(includeInactive)) out.push_back(c);
        }
    }
    return out;
}
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    for (Scene* s : SceneManager::GetLoadedScenes(true)) {
        for (GameObject* root : s->GetRootGameObjects()) {
            if (T* c = root->GetComponentInChildren<T>(includeInactive)) return c;
        }
    }
    return nullptr;
}

}  // namespace Engine
