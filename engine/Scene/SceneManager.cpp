/*
 * Passes the static scene calls on to the SceneRuntime of the current runtime, and delivers the
 * outcome of deferred work to whoever waits for it. An operation collects callbacks while _done is
 * false; the runtime finishes it through Complete, which stores the result before it runs them, so
 * a callback can already read scene() and error(). Exceptions from callbacks are logged here and
 * do not reach the runtime's frame work. Loaded scenes and the persistent scene are kept apart, so
 * counts and indexes cover the loaded ones alone.
 */
#include "engine/Scene/SceneManager.h"

#include "engine/Core/Log.h"
#include "engine/Scene/SceneRuntime.h"

namespace Engine {

using Detail::SceneRuntime;

void AsyncOperation::OnCompleted(std::function<void()> fn) {
    // An empty function is dropped here, since calling one would throw std::bad_function_call.
    if (!fn) return;
    if (!_done) {
        _callbacks.push_back(std::move(fn));
        return;
    }
    try {
        fn();
    } catch (...) {
        Log::Exception(std::current_exception());
    }
}

void AsyncOperation::Complete(Scene* scene, std::exception_ptr error) {
    _done = true;
    _scene = scene;
    _error = error;
    // A callback that registers another one has it run at once, because _done is already true, so
    // the detached list cannot grow during the loop.
    auto callbacks = std::move(_callbacks);
    _callbacks.clear();
    for (auto& fn : callbacks) {
        try {
            fn();
        } catch (...) {
            Log::Exception(std::current_exception());
        }
    }
}

void SceneManager::RegisterScene(const std::string& name, SceneBuilder builder) {
    SceneRuntime::Get().RegisterScene(name, std::move(builder));
}

bool SceneManager::IsRegistered(const std::string& name) { return SceneRuntime::Get().IsRegistered(name); }

Scene* SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    return SceneRuntime::Get().LoadScene(name, mode, true);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode,
                                                             bool activateOnLoad) {
    return SceneRuntime::Get().LoadSceneAsync(name, mode, activateOnLoad);
}

bool SceneManager::ActivateScene(Scene* scene) { return SceneRuntime::Get().ActivateScene(scene); }

std::shared_ptr<AsyncOperation> SceneManager::ActivateSceneAsync(Scene* scene) {
    return SceneRuntime::Get().ActivateSceneAsync(scene);
}

bool SceneManager::UnloadScene(Scene* scene) { return SceneRuntime::Get().UnloadScene(scene); }

bool SceneManager::UnloadScene(const std::string& name) {
    // The lookup covers loaded scenes alone, in load order, so a held scene or the persistent one
    // is reported as not loaded.
    Scene* scene = SceneRuntime::Get().SceneByName(name);
    if (!scene) {
        Log::Error("Cannot unload a scene that is not loaded: " + name);
        return false;
    }
    return SceneRuntime::Get().UnloadScene(scene);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene* scene) {
    return SceneRuntime::Get().UnloadSceneAsync(scene);
}

Scene* SceneManager::GetActiveScene() { return SceneRuntime::Get().ActiveScene(); }

bool SceneManager::SetActiveScene(Scene* scene) { return SceneRuntime::Get().SetActiveScene(scene); }

Scene* SceneManager::GetSceneByName(const std::string& name) { return SceneRuntime::Get().SceneByName(name); }

int SceneManager::sceneCount() { return static_cast<int>(SceneRuntime::Get().LoadedScenes().size()); }

Scene* SceneManager::GetSceneAt(int index) {
    const auto& scenes = SceneRuntime::Get().LoadedScenes();
    // With two loaded scenes, indexes 0 and 1 are valid; -1 and 2 give null.
    if (index < 0 || index >= static_cast<int>(scenes.size())) return nullptr;
    return scenes[static_cast<std::size_t>(index)].get();
}

std::vector<Scene*> SceneManager::GetLoadedScenes(bool includePersistent) {
    std::vector<Scene*> out;
    for (const auto& s : SceneRuntime::Get().LoadedScenes()) out.push_back(s.get());
    if (includePersistent) out.push_back(SceneRuntime::Get().Persistent());
    return out;
}

Scene* SceneManager::PersistentScene() { return SceneRuntime::Get().Persistent(); }

SceneManager::HookId SceneManager::AddSceneBuiltHook(SceneHook hook) {
    return SceneRuntime::Get().AddSceneBuiltHook(std::move(hook));
}

void SceneManager::RemoveSceneBuiltHook(HookId id) { SceneRuntime::Get().RemoveSceneBuiltHook(id); }

void DontDestroyOnLoad(GameObject* object) {
    if (object) SceneRuntime::Get().MakePersistent(object);
}

}  // namespace Engine
