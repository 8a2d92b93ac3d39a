#pragma once
// Loading of the tower scene, the stage of the game once the title is gone. Every load
// (the first one from the title, and each reload after the record was swapped or a
// cached choice changed) hands the player record and its parts to the new scene's
// container and destroys the previous scene contexts first, so every scene service is
// rebuilt for the record it is given. With transition, the veil (SceneTransition)
// covers the load and the tower music starts when it leaves.
#include <functional>
#include <memory>

#include "Core/DebugLogger.h"
#include "GameModels/UserData.h"
#include "engine/Tasks/Task.h"

namespace Engine {
class AsyncOperation;
class DiContainer;
class Scene;
}

namespace App {

class SceneLoader {
public:
    static inline const Core::DebugLogger Logger{"SceneLoader"};
    static constexpr float VeilWaitSeconds = 0.6f;
    static constexpr float SuppressCloseSoundSeconds = 0.3f;

    // The loaded tower scene. A failed unload, load or activation ends the task with
    // that failure (the veil then stays and no music starts).
    static Engine::Task<Engine::Scene*> LoadTowerSceneAsync(std::shared_ptr<GameModels::UserData> userData, bool transition);
    // Destroys, newest first, the object of every scene context that has run (their
    // services are disposed) and sets the bindings the next scene context adds first.
    static void PrepareForLoadScene(std::function<void(Engine::DiContainer&)> extraBindings);
    // The scene (or the failure) of an asynchronous scene operation.
    static Engine::Task<Engine::Scene*> AwaitOperation(std::shared_ptr<Engine::AsyncOperation> operation);
};

// Binds the record's parts into a scene container, each as a plain instance, in this
// order: wallet, pencil state, cats, mission progress, mission results, chore schedule,
// nonogram progress, the nonogram result accessor, tower skins, board skins,
// achievements, badge registry, interior unlocks, flags, then a new per-save UserPref,
// new DisplayValues on the wallet and pencils, and a new QuestProvider on the tables.
class UserDataPropertyInstaller {
public:
    static void InstallBindings(Engine::DiContainer& container, const std::shared_ptr<GameModels::UserData>& userData);
};

}  // namespace App
