#pragma once
// What the interior shop asks of the rest of the game: the tower around it, the player
// record and the delivery flow. The shop's code reaches none of them otherwise.
#include "GameBase/CatType.h"
#include "GameBase/InteriorKey.h"
#include "GameBase/MissionKey.h"
#include "GameFeature.InteriorDeliveryFlow/ICatActorHideFlag.h"
#include "engine/Tasks/Task.h"

namespace Engine {
class GameObject;
}
namespace GameData {
class InteriorInfo;
}

namespace GameFeature::InteriorShop {

class InteriorCollectionModel;

class IInteriorShopServant {
public:
    virtual ~IInteriorShopServant() = default;
    virtual void SetupEnvironment() = 0;
    virtual void TearDownEnvironment() = 0;
    virtual void SetStageForCat(GameBase::CatType catType, bool enableDimmedLayer) = 0;
    virtual void UnsetStage() = 0;
    // True when the purchase transaction ran; false when it was refused (then nothing
    // was bought and the shop must not show a purchase).
    virtual bool BuyInterior(GameBase::InteriorKey key) = 0;
    virtual InteriorCollectionModel BakeInteriorCollectionModel(GameBase::CatType catType) = 0;
    virtual GameBase::TowerLevel GetTowerLevelToUnlockInterior(const GameData::InteriorInfo& info) = 0;
    virtual Engine::Task<Engine::GameObject*> InstantiateInteriorDeliveryFlowAsync(GameBase::InteriorKey key) = 0;
    virtual Engine::Task<void> PlayInteriorDeliveryFlowAsync(Engine::GameObject* flow, Engine::GameObject* interiorCellTemplate,
                                                             GameBase::InteriorKey key, bool isRequiredByMission) = 0;
};

using InteriorDeliveryFlow::ICatActorHideFlag;

}  // namespace GameFeature::InteriorShop
