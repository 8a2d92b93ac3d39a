#pragma once
// What a chore is while it runs: the sampled model (type, sub-key, the cat that asked,
// how many items to collect), the context handed to the game and its activity, the
// event bus on which the game reports each collected item, and the game interface.
#include <functional>
#include <memory>
#include <string>

#include "GameBase/CatType.h"
#include "GameData/ChoreTable.h"
#include "engine/Tasks/Task.h"

namespace Engine {
class GameObject;
class Sprite;
}
namespace Framework {
class CameraOwnership;
}
namespace GameModels {
class CatRepo;
}
namespace WorldObjects {
class TowerActor;
}

namespace GameFeature::ChoreGame {

class ChoreGameModel {
public:
    ChoreGameModel(GameData::ChoreType choreType, int choreSubKey, GameBase::CatType suggester, int requirement)
        : ChoreType(choreType), ChoreSubKey(choreSubKey), Suggester(suggester), Requirement(requirement) {}
    GameData::ChoreType ChoreType;
    int ChoreSubKey;
    GameBase::CatType Suggester;
    int Requirement;  // items to collect
};

class ChoreGameEventBus {
public:
    // Every collected item: the new count, the item (destroyed right after) and its picture.
    std::function<void(int, Engine::GameObject*, std::shared_ptr<Engine::Sprite>)> OnUpdateProgressWithEarnEffect;
    void RaiseProgress(int progress, Engine::GameObject* item, std::shared_ptr<Engine::Sprite> sprite) const {
        if (OnUpdateProgressWithEarnEffect) OnUpdateProgressWithEarnEffect(progress, item, std::move(sprite));
    }
};

class ChoreGameContext {
public:
    ChoreGameContext(ChoreGameModel model, const GameData::ChoreInfo& choreInfo, WorldObjects::TowerActor* towerActor,
                     std::shared_ptr<Framework::CameraOwnership> cameraOwnership);
    ChoreGameModel Model;
    const GameData::ChoreInfo& ChoreInfo;
    std::shared_ptr<ChoreGameEventBus> EventBus;
    WorldObjects::TowerActor* TowerActor;
    std::shared_ptr<Framework::CameraOwnership> CameraOwnership;
    GameData::ChoreType ChoreType() const { return Model.ChoreType; }
};

class IChoreGame {
public:
    virtual ~IChoreGame() = default;
    // Completes when every item has been collected.
    virtual Engine::Task<void> RunAsync() = 0;
    virtual int Collected() const = 0;
};

class ChoreGameSampler {
public:
    struct WeightSet {
        WeightSet(std::vector<GameData::ChoreType> choreTypes, std::vector<int> weights);
        std::vector<GameData::ChoreType> _choreTypes;
        std::vector<int> _weights;
        int _weightSum = 0;
        GameData::ChoreType Sample() const;
    };
    // Dusting the suggester's own room one time in five, else collecting things in the
    // other rooms; a row of that type of the chore table picked uniformly.
    static ChoreGameModel Sample(GameBase::CatType suggester, const GameModels::CatRepo& cats);
    static int RequirementOf(GameData::ChoreType type, int ownedCats);
};

class ChoreGameFactory {
public:
    // The game of the context's chore type; another type throws ArgumentOutOfRange.
    static std::shared_ptr<IChoreGame> Create(std::shared_ptr<ChoreGameContext> context);
};

}  // namespace GameFeature::ChoreGame
