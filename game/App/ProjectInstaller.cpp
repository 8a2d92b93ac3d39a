/*
 * Sets up what outlives single scenes: the frame rate and prewarming come first, then the
 * bindings. The back-key lock is the one shared piece, used by both the input lock and the
 * back-key manager.
 */
#include "App/ProjectInstaller.h"

#include <memory>

#include "App/AppServiceManager.h"
#include "App/StartupHooks.h"
#include "Framework/BackKeyLock.h"
#include "Framework/InterruptionLock.h"
#include "FrameworkScene/BackKeyInputManager.h"
#include "FrameworkScene/InputLock.h"
#include "GameBase/SaveFlag.h"
#include "GameServices/SessionStore.h"
#include "engine/Core/Application.h"
#include "engine/DI/DiContainer.h"

namespace App {

void GlobalAssetPrewarm::Prewarm() {
    // Both hooks go through StartupHooks::Call instead of being invoked directly.
    const AudioHooks& audio = StartupHooks::Current().Audio;
    StartupHooks::Call(audio.PrewarmSfxCatalog);
    StartupHooks::Call(audio.PrewarmEarnEffectCatalog);
}

void ProjectInstaller::InstallBindings(Engine::DiContainer& container) {
    Engine::Application::SetTargetFrameRate(TargetFrameRate);
    GlobalAssetPrewarm::Prewarm();
    container.BindInterfacesTo<AppServiceManager>().FromInstance(
        std::make_shared<AppServiceManager>());
    container.BindInstance(std::make_shared<Framework::InterruptionLock>());
    container.BindInstance(std::make_shared<GameServices::SessionStore>());
    container.BindInstance(std::make_shared<GameBase::SaveFlag>());
    // Kept in a local so that the same instance reaches the two services below; separate locks
    // would not see each other's state.
    auto backKeyLock = std::make_shared<Framework::BackKeyLock>();
    container.BindInstance(backKeyLock);
    container.BindInstance(std::make_shared<Framework::InputLock>(backKeyLock));
    // The manager takes the lock by reference, not by shared ownership, so the lock must outlive
    // it; the binding above keeps it alive in the container.
    container.BindInterfacesAndSelfTo<Framework::BackKeyInputManager, Engine::ITickable>().FromInstance(
        std::make_shared<Framework::BackKeyInputManager>(*backKeyLock));
}

}  // namespace App
