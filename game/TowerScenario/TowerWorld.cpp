/*
 * Builds the tower scene's world objects in code and later makes the camera handler that scrolls
 * over them. Compose creates the actor, the covers and the touch object, and hands the first two
 * to an installer for the scene's container. MakeMainCameraHandler reaches the touch object only
 * by its name, through FindDragGesture, so Compose has to run first for the handler's watcher to
 * get a real gesture.
 */
#include "TowerScenario/TowerWorld.h"

#include "CameraHandlers/MainCameraHandler.h"
#include "Framework/CameraUpdateLock.h"
#include "FrameworkScene/GlobalTapGestureManager.h"
#include "GameAsset/PrefabCaches.h"
#include "GameBase/ConfigConstants.h"
#include "TowerScenario/TowerScenarioCommandPlayers.h"
#include "WorldObjects/TowerActor.h"
#include "WorldObjects/TowerTemplates.h"
#include "WorldObjects/TowerWorldObjects.h"
#include "engine/DI/SceneContext.h"
#include "engine/Input/Gesture.h"
#include "engine/Input/TouchManager.h"
#include "engine/Scene/GameObject.h"

namespace TowerScenario {

void TowerWorld::Register() { WorldObjects::TowerTemplates::Register(); }

WorldObjects::TowerActor* TowerWorld::Compose(Engine::SceneContext& context,
                                              const std::shared_ptr<Framework::SystemContainer>& system) {
    auto* tower = Engine::GameObject::Create("TowerActor");
    tower->transform()->SetPosition({0, GameBase::ConfigConstants::TowerBaseY, 0});
    auto* actor = tower->AddComponent<WorldObjects::TowerActor>();
    actor->MoveInBoxPrefab = WorldObjects::TowerTemplates::MakeMoveInBoxPrefab();
    // The floor templates queued by the title, or made now when none was queued.
    actor->BoxPrefabSource = [](GameBase::CatType cat) {
        // A standard exception from the cache and a null result end the same way, with a prefab
        // made for this cat. Other kinds of exception still pass through to the caller.
        std::shared_ptr<Engine::Prefab> prefab;
        try {
            prefab = GameAsset::BoxPrefabCache::Get(cat, true);
        } catch (const std::exception&) {
        }
        return prefab ? prefab : WorldObjects::TowerTemplates::MakeBoxPrefab(cat);
    };
    // MakeCovers runs while this argument is evaluated, so the cover object already exists when
    // the installer binds it.
    context.AddInstaller(std::make_shared<TowerScenarioInstaller>(actor, MakeCovers()));

    // Behind every other touch layer: what the UI does not take reaches the world.
    auto* input = Engine::GameObject::Create(TouchInputName);
    // The object stays inactive until the router has its gesture and system. Activating it sooner
    // would put a router with both fields unset to work.
    input->SetActive(false);
    input->AddComponent<Engine::FullscreenLayer>()->SetType(Engine::FullscreenLayer::LayerType::Global);
    auto* tap = input->AddComponent<Engine::TapGesture>();
    input->AddComponent<Engine::DragGesture>();
    auto* router = input->AddComponent<Framework::GlobalTapGestureManager>();
    router->_tapGesture = tap;
    router->_system = system;
    input->SetActive(true);
    return actor;
}

WorldObjects::BoxCoverManager* TowerWorld::MakeCovers() {
    auto* covers = Engine::GameObject::Create("BoxCoverManager");
    return covers->AddComponent<WorldObjects::BoxCoverManager>();
}

Engine::DragGesture* TowerWorld::FindDragGesture() {
    Engine::GameObject* input = Engine::GameObject::Find(TouchInputName);
    return input ? input->GetComponent<Engine::DragGesture>() : nullptr;
}

std::shared_ptr<Framework::ICameraHandler> TowerWorld::MakeMainCameraHandler(Engine::Camera* camera,
                                                                             WorldObjects::ITowerActor& towerActor,
                                                                             Framework::CameraScrollLockFlag& scrollLockFlag) {
    auto* tower = dynamic_cast<WorldObjects::TowerActor*>(&towerActor);
    if (!tower) return nullptr;
    const Engine::Ref<WorldObjects::TowerActor> alive(tower);
    // The count is read again at each call, so the handler follows the tower as it grows, and it
    // becomes 0 once the reference no longer holds an actor.
    auto storeys = [alive] { return alive ? alive->StoreyCount() : 0; };
    // The gesture is looked up once, here. Without a touch object the watcher is given null.
    auto watcher = std::make_shared<CameraHandlers::ScrollWatcher>(FindDragGesture());
    // Not owned: the scene's flag outlives the handler, which the scene releases first.
    std::shared_ptr<Framework::CameraScrollLockFlag> flag(std::shared_ptr<void>{}, &scrollLockFlag);
    return std::make_shared<CameraHandlers::MainCameraHandler>(camera, storeys, std::move(watcher), std::move(flag));
}

}  // namespace TowerScenario
