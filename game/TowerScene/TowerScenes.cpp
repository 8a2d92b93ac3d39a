/*
 * Composes the tower scene and connects the tower's modules to the hooks the rest of the program
 * calls. Register is the entry point: it hands ComposeTower to App::GameScenes and fills the
 * hooks. ComposeTower then adds the installers, builds the tower world and the HUD's root, and
 * creates the objects that start the scene and watch over it. A visibility flag shared between the
 * scene's container and the hook closures lets other features switch the world and the HUD off and
 * on together.
 */
#include "TowerScene/TowerScenes.h"

#include "FrameworkScene/GameObjectRegistry.h"
#include "GameFeature.NonogramStart/NonogramStartSeams.h"
#include "GameUtils/VisibilityFlags.h"

#include <memory>

#include "App/GameScenes.h"
#include "GameAsset/Catalogs.h"
#include "GameBase/GameFlagContainer.h"
#include "GameFeature.Achievement/AchievementTemplates.h"
#include "engine/Assets/Addressables.h"
#include "GameFeature.CatBubble/CatRelationshipMaxEventBubble.h"
#include "GameFeature.TowerWidgets/TowerWidgetCanvas.h"
#include "GameServicesScene/EarnEffectTemplates.h"
#include "GameServicesScene/MoneyEarnEffectInstaller.h"
#include "GameUtils/DateChangeUpdateDaemon.h"
#include "GameUtils/TowerSentinels.h"
#include "TowerAmbience/TowerAmbience.h"
#include "TowerScene/StandInPopups.h"
#include "TowerScene/TowerCollectionFeatures.h"
#include "GameFeature.TowerWidgets/TowerWidgetsHooks.h"
#include "TowerScenario/TowerWorld.h"
#include "TowerScene/TowerSceneHooks.h"
#include "TowerScene/TowerSceneInitializer.h"
#include "TowerScene/TowerSceneInstaller.h"
#include "TowerScene/TowerSceneSentinel.h"
#include "WorldObjects/TowerActor.h"
#include "WorldObjects/WorldObjectEventBus.h"
#include "engine/DI/DiContainer.h"
#include "engine/DI/SceneContext.h"
#include "engine/Scene/GameObject.h"
#include "engine/UI/Canvas.h"

namespace TowerScene {

namespace {

// The world objects' tap bus, one per tower scene.
class WorldObjectsInstaller final : public Engine::Installer {
public:
    void InstallBindings(Engine::DiContainer& container) override {
        container.BindInstance(std::make_shared<WorldObjects::WorldObjectEventBus>());
    }
};

// The tower's visibility flag, bound for the scene's services.
class VisibilityFlagInstaller final : public Engine::Installer {
public:
    // The flag is made by ComposeTower, not here, because the hook closures need the same object
    // that the container hands out.
    explicit VisibilityFlagInstaller(std::shared_ptr<GameUtils::TowerSceneVisibilityFlag> flag) : _flag(std::move(flag)) {}
    void InstallBindings(Engine::DiContainer& container) override { container.BindInstance(_flag); }

private:
    std::shared_ptr<GameUtils::TowerSceneVisibilityFlag> _flag;
};

// Runs once for each tower scene that is composed. The template checks keep a later composition,
// or a template registered beforehand, from being registered over. The game services are added
// ahead of TowerSceneInstaller, and the world is composed before the objects that point at its
// actor.
void ComposeTower(Engine::SceneContext& context, const std::shared_ptr<Framework::SystemContainer>& system) {
    // The achievement toasts of the tower need their template.
    if (!Engine::Addressables::IsRegistered("AchievementToast")) GameFeature::Achievement::AchievementTemplates::Register(system);
    context.AddInstaller(std::make_shared<GameBase::GameFlagContainer>());
    // The earn effect every reward of the tower plays (the HUD counts gold and pencils in
    // as its particles arrive), made from the record's shown values and the flags above,
    // with its particles' templates.
    if (!Engine::Addressables::IsRegistered(GameAsset::EarnEffectCatalog::Address)) GameServices::EarnEffectTemplates::Register();
    context.AddInstaller(std::make_shared<GameServices::MoneyEarnEffectInstaller>());
    // The tower's named objects (the shop's tutorial cell, the quest cell) for code and stories.
    context.AddInstaller(std::make_shared<Framework::GameObjectRegistry>());
    context.AddInstaller(std::make_shared<TowerGameServiceInstaller>());
    context.AddInstaller(std::make_shared<WorldObjectsInstaller>());
    context.AddInstaller(std::make_shared<TowerSceneInstaller>());

    // The visibility list, the initializer and the registrar below all use this actor without a
    // null check, so Compose has to return one.
    auto* towerActor = TowerScenario::TowerWorld::Compose(context, system);

    // Starts as an empty canvas. TowerSceneInitializer instantiates the loaded HUD beneath it,
    // which is why it must exist before the initializer is given its transform.
    auto* hudRoot = Engine::GameObject::CreateUI("TowerWidgetCanvasRoot");
    hudRoot->SetLayer(5);
    hudRoot->AddComponent<Engine::Canvas>()->SetSortingOrder(15);
    hudRoot->AddComponent<Engine::CanvasScaler>();
    hudRoot->AddComponent<Engine::GraphicRaycaster>();

    // While a level covers the screen the tower's world and its HUD are switched off (no
    // draws, no animations); coming back re-enables them, which refreshes the HUD.
    auto* visibility = Engine::GameObject::Create("TowerSceneVisibilityList");
    auto* list = visibility->AddComponent<GameUtils::TowerSceneVisibilityList>();
    // Listing the root is enough for the HUD even though it loads later: whatever is placed
    // beneath the root is switched off along with it.
    list->_visibles = {Engine::Ref<Engine::GameObject>(towerActor->gameObject()), Engine::Ref<Engine::GameObject>(hudRoot)};
    auto flag = std::make_shared<GameUtils::TowerSceneVisibilityFlag>(Engine::Ref<GameUtils::TowerSceneVisibilityList>(list));
    context.AddInstaller(std::make_shared<VisibilityFlagInstaller>(flag));
    // The closures below are stored in hooks that can outlive this scene. Holding the flag weakly
    // keeps them from prolonging its life; its owners are the installer and the container.
    const std::weak_ptr<GameUtils::TowerSceneVisibilityFlag> weakFlag = flag;
    // The caller's key is passed through unchanged, so the call that lifts a deactivation should
    // carry the key that set it. Once the flag is gone, both closures do nothing.
    auto set = [weakFlag](const void* key) {
        if (auto f = weakFlag.lock()) f->SetDeactivate(key);
    };
    auto unset = [weakFlag](const void* key) {
        if (auto f = weakFlag.lock()) f->UnsetDeactivate(key);
    };
    // Each assignment replaces the closure of an earlier tower, so after a reload the hooks
    // address the newest scene. Level start and the HUD widgets get the same pair and thus act on
    // one flag.
    GameFeature::NonogramStart::NonogramStartSeams::Current().SetTowerDeactivate = set;
    GameFeature::NonogramStart::NonogramStartSeams::Current().UnsetTowerDeactivate = unset;
    GameFeature::TowerWidgets::TowerWidgetsHooks::Current().SetTowerSceneDeactivate = set;
    GameFeature::TowerWidgets::TowerWidgetsHooks::Current().UnsetTowerSceneDeactivate = unset;

    auto* init = Engine::GameObject::Create("TowerSceneInitializer");
    auto* initializer = init->AddComponent<TowerSceneInitializer>();
    // Awake reads both fields; with a null actor it logs an error and builds nothing. They must be
    // set before the component wakes.
    initializer->_towerActor = towerActor;
    initializer->_towerWidgetCanvasRoot = hudRoot->transform();

    Engine::GameObject::Create("TowerSceneSentinel")->AddComponent<TowerSceneSentinel>();
    Engine::GameObject::Create("DateChangeUpdateDaemon")->AddComponent<GameUtils::DateChangeUpdateDaemon>();
    Engine::GameObject::Create("CatRelationshipMaxEventBubbleShowDaemon")
        ->AddComponent<GameFeature::CatBubble::CatRelationshipMaxEventBubbleShowDaemon>();
    // The registry hands the tower actor on; the ambience above the cats and the roof.
    auto* registrar = Engine::GameObject::Create("TowerSceneObjectRegisterBehaviour");
    registrar->AddComponent<GameUtils::TowerSceneObjectRegisterBehaviour>()->_bindings.push_back(
        {GameUtils::TowerSceneObjectType::TowerActor, towerActor->gameObject()});
    auto* ambience = Engine::GameObject::Create("TowerAmbience");
    // Kept inactive while the two components are added and build their objects, then switched on
    // when both are complete.
    ambience->SetActive(false);
    ambience->AddComponent<TowerAmbience::CatRandomThoughtDaemon>()->BuildThoughtObject();
    ambience->AddComponent<TowerAmbience::WinterSledController>()->BuildSled();
    ambience->SetActive(true);
}

}  // namespace

// Has to run before a tower scene is loaded. The tower's hooks belong to the current engine
// runtime, so a new runtime needs this call again.
void TowerScenes::Register() {
    App::GameScenes::Register();
    App::GameScenes::SetTowerComposer(&ComposeTower);
    TowerScenario::TowerWorld::Register();
    // Left empty, this hook would make TowerSceneInitializer fall back to a handler that leaves
    // the camera still.
    TowerSceneHooks::Current().MakeMainCameraHandler = &TowerScenario::TowerWorld::MakeMainCameraHandler;
    StandInPopups::RegisterMissing();
    GameFeature::TowerWidgets::TowerWidgetCanvas::Register();
    // Called with the HUD's root only on loads that play the enter sequence; a load that enters at
    // once skips it.
    TowerSceneHooks::Current().PlayTowerWidgetEnterFx = &GameFeature::TowerWidgets::TowerWidgetCanvas::PlayEnterFx;
    GameFeature::TowerWidgets::TowerWidgetsHooks::Current().AttachButtonController = &TowerCollectionFeatures::AttachHudButton;
}

}  // namespace TowerScene
