#pragma once
// The tower's side of the interior shop: hides the cats and covers the other floors
// while the shop is open, dims the tower, runs the purchase transaction, builds the
// list of a cat's interiors and hands a bought piece to the delivery flow.
#include <memory>
#include <optional>

#include "Core/DebugLogger.h"
#include "GameFeature.InteriorShop/IInteriorShopServant.h"
#include "GameFeature.InteriorShop/InteriorCollectionModel.h"

namespace Engine {
class DiContainer;
class InjectContext;
}
namespace GameModels {
class DisplayValues;
class UserData;
}
namespace GameServices {
class QuestProvider;
class Transactor;
}
namespace WorldObjects {
class BoxCoverManager;
class TowerActor;
}
namespace GameFeature::InteriorDeliveryFlow {
class InteriorDeliveryFlowStarter;
}

namespace GameFeature::InteriorShop {

class TowerDimmedLayerFlag;

class InteriorShopServant final : public IInteriorShopServant {
public:
    static inline const Core::DebugLogger Logger{"InteriorShopServant"};

    explicit InteriorShopServant(Engine::InjectContext& context);

    void SetupEnvironment() override;
    void TearDownEnvironment() override;
    void SetStageForCat(GameBase::CatType catType, bool enableDimmedLayer) override;
    void UnsetStage() override;
    bool BuyInterior(GameBase::InteriorKey key) override;
    InteriorCollectionModel BakeInteriorCollectionModel(GameBase::CatType catType) override;
    GameBase::TowerLevel GetTowerLevelToUnlockInterior(const GameData::InteriorInfo& info) override;
    Engine::Task<Engine::GameObject*> InstantiateInteriorDeliveryFlowAsync(GameBase::InteriorKey key) override;
    Engine::Task<void> PlayInteriorDeliveryFlowAsync(Engine::GameObject* flow, Engine::GameObject* interiorCellTemplate,
                                                     GameBase::InteriorKey key, bool isRequiredByMission) override;

private:
    // Resolved on first use: the tower's objects are bound after the servant.
    WorldObjects::TowerActor* Tower();
    WorldObjects::BoxCoverManager* Covers();
    ICatActorHideFlag* CatHide();

    std::weak_ptr<Engine::DiContainer> _container;
    std::shared_ptr<GameModels::UserData> _userData;
    std::shared_ptr<GameServices::Transactor> _transactor;
    std::shared_ptr<GameModels::DisplayValues> _displayValues;
    std::shared_ptr<GameServices::QuestProvider> _questProvider;
    std::shared_ptr<TowerDimmedLayerFlag> _towerDimmedLayerFlag;
    std::shared_ptr<WorldObjects::TowerActor> _towerActor;
    std::shared_ptr<WorldObjects::BoxCoverManager> _boxCoverManager;
    std::shared_ptr<ICatActorHideFlag> _catActorHideFlag;
    std::shared_ptr<InteriorDeliveryFlow::InteriorDeliveryFlowStarter> _deliveryFlowStarter;
    std::optional<InteriorModelComparer> _interiorModelComparer;
    bool _catsHidden = false;
};

}  // namespace GameFeature::InteriorShop
