/*
 * Builds the bubble feature's object graph and registers it with dependency injection. Install
 * binds two factories; the manager's factory resolves the BubbleServiceContainer first, whose own
 * factory runs Create, and then hands out the manager stored there. Create makes the root node
 * before the objects that hang views under it, and one catalog is shared by the services and the
 * object manager.
 */
#include "GameFeature.CatBubble/BubbleServiceContainer.h"

#include "GameBase/DeactivateFlag.h"
#include "GameFeature.CatBubble/CatBubbleGameObjectManager.h"
#include "GameFeature.CatBubble/CatBubbleManager.h"
#include "GameFeature.CatBubble/CatBubbleResourceCatalog.h"
#include "WorldObjects/TowerActor.h"
#include "engine/DI/DiContainer.h"
#include "engine/Scene/GameObject.h"

namespace GameFeature::CatBubble {

std::shared_ptr<BubbleServiceContainer> BubbleServiceContainer::Create(Engine::DiContainer& container) {
    auto services = std::make_shared<BubbleServiceContainer>();
    auto* root = Engine::GameObject::Create(RootName);
    services->Root = root->transform();
    // The flag and the cats are both optional: without cats the object manager moves no nodes and
    // initialises its views with a null actor.
    services->BubbleDeactivateFlag = container.TryResolve<GameBase::BubbleDeactivateFlag>();
    if (services->BubbleDeactivateFlag) services->BubbleDeactivateFlag->ConnectGameObject(root);
    services->Cats = container.TryResolve<WorldObjects::ICatActorProvider>();
    services->_resourceCatalog = std::make_shared<CatBubbleResourceCatalog>();
    // The injection container goes in weakly, so the graph made here does not keep it alive.
    auto objects = std::make_shared<CatBubbleGameObjectManager>(container.weak_from_this(), root->transform(), services->Cats,
                                                                services->_resourceCatalog);
    services->CatBubbleManager = std::make_shared<class CatBubbleManager>(std::move(objects));
    return services;
}

void BubbleServiceContainer::Install(Engine::DiContainer& container) {
    container.Bind<BubbleServiceContainer>().FromFactory([](Engine::DiContainer& c) { return Create(c); });
    container.BindInterfacesAndSelfTo<class CatBubbleManager, Engine::ILateTickable>().FromFactory(
        [](Engine::DiContainer& c) { return c.Resolve<BubbleServiceContainer>()->CatBubbleManager; });
}

}  // namespace GameFeature::CatBubble
