/*
 * Replaces the running tower with one built for a given record. LoadTowerSceneAsync raises the
 * veil if asked, tears down the old contexts, queues the record's bindings for the next context,
 * unloads any old tower, then loads and activates the new one. AwaitOperation turns each engine
 * operation into an awaitable step, so a failure leaves the sequence at that step. The order
 * matters: the queued bindings must be in place before the new scene's context runs.
 */
#include "App/SceneLoader.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "App/BgmPlayerUtils.h"
#include "App/SceneTransition.h"
#include "App/StartupHooks.h"
#include "GameBase/SceneNames.h"
#include "GameData/Tables.h"
#include "GameModels/DisplayValues.h"
#include "GameModels/UserPref.h"
#include "GameServices/QuestProvider.h"
#include "engine/DI/DiContainer.h"
#include "engine/DI/SceneContext.h"
#include "engine/Scene/GameObject.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Tasks/FrameWaits.h"
#include "engine/Tasks/TaskCompletionSource.h"

namespace App {

using GameModels::UserData;

// Bridges the completion callback to a task: an error becomes an exception at the co_await,
// otherwise the operation's scene is the result. The callback captures the operation, so it can
// still read its outcome when it fires.
Engine::Task<Engine::Scene*> SceneLoader::AwaitOperation(std::shared_ptr<Engine::AsyncOperation> operation) {
    Engine::TaskCompletionSource<Engine::Scene*> done;
    operation->OnCompleted([operation, done]() mutable {
        if (operation->error())
            done.TrySetException(operation->error());
        else
            done.TrySetResult(operation->scene());
    });
    auto task = done.Task();
    co_return co_await task;
}

void SceneLoader::PrepareForLoadScene(std::function<void(Engine::DiContainer&)> extraBindings) {
    auto contexts = Engine::SceneContext::LiveContexts();
    // Walks the list backwards over a snapshot. With contexts A, B, C, C goes first; if that also
    // destroys B, B is missing from the fresh list and is skipped, and A follows. Using the
    // snapshot alone would touch a dead B.
    for (auto it = contexts.rbegin(); it != contexts.rend(); ++it) {
        // Earlier destructions may take later contexts with them: ask again each time.
        auto live = Engine::SceneContext::LiveContexts();
        if (std::find(live.begin(), live.end(), *it) == live.end()) continue;
        Engine::DestroyImmediate((*it)->gameObject());
    }
    // Set after the teardown, ready for the next context to be built.
    Engine::SceneContext::SetExtraBindings(std::move(extraBindings));
}

Engine::Task<Engine::Scene*> SceneLoader::LoadTowerSceneAsync(std::shared_ptr<UserData> userData, bool transition) {
    StartupHooks::Call(StartupHooks::Current().Platform.SetAnalyticsUserId, userData->SaveId);
    if (transition) {
        SceneTransition::Instance().Enter(true);
        // Gives the veil 0.6 seconds to cover the screen before the scene objects behind it are
        // destroyed.
        co_await Engine::Delay(VeilWaitSeconds);
    }
    // The callback shares ownership of the record, which therefore survives the destruction of the
    // old contexts that also held it.
    PrepareForLoadScene([userData](Engine::DiContainer& container) {
        container.BindInstance(userData);
        UserDataPropertyInstaller::InstallBindings(container, userData);
    });
    // Skipped when no tower is loaded, as on the first load. Otherwise the old scene is fully
    // unloaded before the new one of the same name starts loading.
    if (Engine::Scene* old = Engine::SceneManager::GetSceneByName(GameBase::SceneNames::TowerScene)) {
        // Mutes the popup close sound for 0.3 seconds, around the unload.
        StartupHooks::Call(StartupHooks::Current().Audio.SuppressPopupCloseSound, SuppressCloseSoundSeconds);
        auto unload = Engine::SceneManager::UnloadSceneAsync(old);
        co_await AwaitOperation(unload);
        co_await Engine::NextFrame();
    }
    auto load = Engine::SceneManager::LoadSceneAsync(GameBase::SceneNames::TowerScene, Engine::LoadSceneMode::Additive, false);
    Engine::Scene* built = co_await AwaitOperation(load);
    // Loading and activating are separate steps, each awaited, so the veil leaves only after
    // activation has finished.
    auto activation = Engine::SceneManager::ActivateSceneAsync(built);
    Engine::Scene* scene = co_await AwaitOperation(activation);
    if (transition) {
        SceneTransition::Instance().Exit();
        BgmPlayerUtils::PlayTowerScene();
    }
    co_return scene;
}

// Binds only the parts; the record itself is bound by the caller. The parts are the record's own
// shared objects, so a change made through one service is seen by the others and by the record.
void UserDataPropertyInstaller::InstallBindings(Engine::DiContainer& container, const std::shared_ptr<UserData>& userData) {
    const UserData& r = *userData;
    container.BindInstance(r.Wallet);
    container.BindInstance(r.PencilState);
    container.BindInstance(r.CatRepo);
    container.BindInstance(r.MissionProgress);
    container.BindInstance(r.MissionResult);
    container.BindInstance(r.ChoreSchedule);
    container.BindInstance(r.NonogramProgress);
    // The results are reached through a call on the record, so they are wrapped in an accessor
    // object to be bound.
    container.BindInstance(std::make_shared<GameModels::NonogramResultAccessor>(r.NonogramResult()));
    container.BindInstance(r.TowerSkinInven);
    container.BindInstance(r.NonogramSkinInven);
    container.BindInstance(r.AchievementRepo);
    container.BindInstance(r.NotiBadgeRegistry);
    container.BindInstance(r.InteriorUnlockRegistry);
    container.BindInstance(r.FlagList);
    // Built anew on each install from this record's save id, so a reload with another record does
    // not reuse the previous preferences.
    container.BindInstance(std::make_shared<GameModels::UserPref>(r.SaveId));
    container.BindInstance(std::make_shared<GameModels::DisplayValues>(r.Wallet, r.PencilState));
    container.BindInstance(std::make_shared<GameServices::QuestProvider>(GameData::Tables::Instance(), userData));
}

}  // namespace App
