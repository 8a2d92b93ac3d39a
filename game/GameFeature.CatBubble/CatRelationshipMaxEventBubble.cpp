/*
 * Puts the completed-room bubble on a cat once two conditions hold together, whichever is met
 * last: the relationship stands at Fourth and the room's inventory owns all the interiors the
 * table lists for that cat. The daemon collects its dependencies in Inject and builds the service
 * in Start; the service first sweeps the repo, then lets two transaction commands lead back into
 * RefreshBubble. Nothing here removes a reservation.
 */
#include "GameFeature.CatBubble/CatRelationshipMaxEventBubble.h"

#include "Framework/TransactionNotifier.h"
#include "GameData/InteriorTable.h"
#include "GameData/Tables.h"
#include "GameFeature.CatBubble/CatBubbleManager.h"
#include "GameModels/CatRepo.h"
#include "GameModels/UserData.h"
#include "GameServices/Commands.h"
#include "engine/DI/DiContainer.h"

namespace GameFeature::CatBubble {

CatRelationshipMaxEventBubbleShowService::CatRelationshipMaxEventBubbleShowService(
    std::shared_ptr<GameModels::CatRepo> catRepo, std::shared_ptr<CatBubbleManager> bubbleManager,
    const GameData::InteriorTable& interiorTable, std::shared_ptr<Framework::TransactionNotifier> transactionNotifier)
    : _catRepo(std::move(catRepo)),
      _bubbleManager(std::move(bubbleManager)),
      _interiorTable(&interiorTable),
      _transactionNotifier(std::move(transactionNotifier)) {
    // The sweep catches cats that already qualify, since the subscriptions below report only later
    // commands.
    if (_catRepo)
        for (const GameModels::CatModel& cat : *_catRepo) RefreshBubble(cat);
    // Without a notifier the service still works, but only with the result of the sweep above.
    if (!_transactionNotifier) return;
    _transactionNotifier->SubscribeCommand(this, Framework::CommandType::InteriorAdd,
                                           Framework::TransactionNotifier::CommandChain::WithArgument(
                                               [this](const Framework::Command& command) {
                                                   RefreshBubble(GameServices::InteriorAddCommand(command).InteriorKey.CatType());
                                               }));
    _transactionNotifier->SubscribeCommand(
        this, Framework::CommandType::CatAdvanceRelationship,
        Framework::TransactionNotifier::CommandChain::WithArgument([this](const Framework::Command& command) {
            const GameServices::CatAdvanceRelationshipCommand advance(command);
            // Advances to other levels are dropped here, because RefreshBubble would turn them
            // down anyway.
            if (advance.TargetRelationship == GameBase::Relationship::Fourth) RefreshBubble(advance.CatType);
        }));
}

CatRelationshipMaxEventBubbleShowService::~CatRelationshipMaxEventBubbleShowService() {
    // The handlers capture a bare this, so both subscriptions must end before the object does.
    if (!_transactionNotifier) return;
    _transactionNotifier->UnsubscribeCommand(this, Framework::CommandType::InteriorAdd);
    _transactionNotifier->UnsubscribeCommand(this, Framework::CommandType::CatAdvanceRelationship);
}

void CatRelationshipMaxEventBubbleShowService::RefreshBubble(const GameModels::CatModel& cat) {
    if (!_bubbleManager || cat.Relationship != GameBase::Relationship::Fourth) return;
    if (!cat.InteriorInven.Owns((*_interiorTable)[cat.Type].AllInteriors)) return;
    // Both commands can arrive for a cat that already qualifies; the check keeps a second one from
    // reserving again.
    if (!_bubbleManager->IsReserved(cat.Type, CatBubbleType::CatRelationshipMaxEvent))
        _bubbleManager->Reserve(cat.Type, CatBubbleType::CatRelationshipMaxEvent);
}

void CatRelationshipMaxEventBubbleShowService::RefreshBubble(GameBase::CatType type) {
    const GameModels::CatModel* cat = nullptr;
    // A type the repo doesn't find is ignored.
    if (_catRepo && _catRepo->TryGet(type, cat)) RefreshBubble(*cat);
}

void CatRelationshipMaxEventBubbleShowDaemon::Inject(Engine::InjectContext& context) {
    _bubbleManager = context.TryResolve<CatBubbleManager>();
    if (auto userData = context.TryResolve<GameModels::UserData>()) _catRepo = userData->CatRepo;
    _transactionNotifier = context.TryResolve<Framework::TransactionNotifier>();
}

void CatRelationshipMaxEventBubbleShowDaemon::Start() {
    // The notifier isn't required here, as the service accepts a null one.
    if (!_bubbleManager || !_catRepo) return;
    _core = std::make_unique<CatRelationshipMaxEventBubbleShowService>(_catRepo, _bubbleManager, GameData::Tables::Interior(),
                                                                       _transactionNotifier);
}

}  // namespace GameFeature::CatBubble
