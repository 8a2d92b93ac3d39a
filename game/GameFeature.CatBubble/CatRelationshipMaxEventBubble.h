#pragma once
// The completed-room event bubble: reserved for a cat whose relationship is at its
// fourth level and whose room owns every interior of its table. Refreshed for every
// owned cat when made, then for the cat of each added interior and each cat that
// advances to the fourth relationship. The event's own flow removes the reservation.
#include <memory>

#include "GameBase/CatType.h"
#include "engine/DI/Lifecycle.h"
#include "engine/Scene/Component.h"

namespace Framework {
class TransactionNotifier;
}
namespace GameData {
class InteriorTable;
}
namespace GameModels {
class CatModel;
class CatRepo;
}  // namespace GameModels

namespace GameFeature::CatBubble {

class CatBubbleManager;

class CatRelationshipMaxEventBubbleShowService {
public:
    CatRelationshipMaxEventBubbleShowService(std::shared_ptr<GameModels::CatRepo> catRepo,
                                             std::shared_ptr<CatBubbleManager> bubbleManager,
                                             const GameData::InteriorTable& interiorTable,
                                             std::shared_ptr<Framework::TransactionNotifier> transactionNotifier);
    ~CatRelationshipMaxEventBubbleShowService();
    CatRelationshipMaxEventBubbleShowService(const CatRelationshipMaxEventBubbleShowService&) = delete;
    CatRelationshipMaxEventBubbleShowService& operator=(const CatRelationshipMaxEventBubbleShowService&) = delete;

    void RefreshBubble(const GameModels::CatModel& cat);
    void RefreshBubble(GameBase::CatType cat);

private:
    std::shared_ptr<GameModels::CatRepo> _catRepo;
    std::shared_ptr<CatBubbleManager> _bubbleManager;
    const GameData::InteriorTable* _interiorTable;
    std::shared_ptr<Framework::TransactionNotifier> _transactionNotifier;
};

// Makes the service when it starts and drops it when destroyed.
class CatRelationshipMaxEventBubbleShowDaemon final : public Engine::Component, public Engine::IInjectable {
public:
    static constexpr const char* TypeName = "CatRelationshipMaxEventBubbleShowDaemon";

    void Inject(Engine::InjectContext& context) override;
    CatRelationshipMaxEventBubbleShowService* Core() const { return _core.get(); }

protected:
    void Start() override;
    void OnDestroy() override { _core.reset(); }

private:
    std::shared_ptr<CatBubbleManager> _bubbleManager;
    std::shared_ptr<GameModels::CatRepo> _catRepo;
    std::shared_ptr<Framework::TransactionNotifier> _transactionNotifier;
    std::unique_ptr<CatRelationshipMaxEventBubbleShowService> _core;
};

}  // namespace GameFeature::CatBubble
