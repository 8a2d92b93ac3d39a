/*
 * Turns game events into reserved and removed mission bubbles, and taps on bubbles into running
 * flows. The daemon chains its handlers onto the bus delegates in Initialize, and each handler
 * asks the quest provider afresh which cat is concerned before it touches the bubble manager. The
 * tap handler installs one callback on that manager and switches on the bubble type. Both classes
 * hold the scene container weakly and guard their callbacks with an _alive token, so a late event
 * finds either a live object or nothing to do.
 */
#include "GameFeature.CatBubble/MissionBubbles.h"

#include <string>
#include <type_traits>
#include <utility>

#include "Core/Exceptions.h"
#include "GameData/MissionTable.h"
#include "GameServices/GameEventBus.h"
#include "GameServices/IChoreRunner.h"
#include "GameServices/IMissionRunner.h"
#include "GameServices/QuestProvider.h"
#include "GameUtils/MissionInfoPopupOpener.h"
#include "WorldObjects/TowerActor.h"
#include "engine/DI/DiContainer.h"
#include "engine/Tasks/FrameWaits.h"
#include "engine/Tasks/Tasks.h"

namespace GameFeature::CatBubble {

namespace {

// Adds a handler next to the one the bus delegate already holds; it stops once `alive`
// is gone (the bus itself is cleared on the next tower load).
template <class... A>
void Chain(std::function<void(A...)>& delegate, const std::shared_ptr<bool>& alive, std::type_identity_t<std::function<void(A...)>> handler) {
    // The old delegate is copied into the new one, so handlers run in the order they were chained.
    // The lambda keeps a weak pointer: a strong one would hold the token up for as long as the bus
    // keeps the delegate, and the test below could never fail.
    delegate = [previous = delegate, weak = std::weak_ptr<bool>(alive), handler = std::move(handler)](A... args) {
        if (previous) previous(args...);
        if (!weak.expired()) handler(args...);
    };
}

template <class T>
std::shared_ptr<T> TryGet(const std::weak_ptr<Engine::DiContainer>& weak) {
    // A container that is gone and a service that isn't registered both give null, so callers need
    // a single check.
    auto container = weak.lock();
    return container ? container->TryResolve<T>() : nullptr;
}

}  // namespace

// --- MissionBubbleShowDaemon ---

MissionBubbleShowDaemon::MissionBubbleShowDaemon(Engine::InjectContext& context) : _container(context.Container().weak_from_this()) {}

// Without a tower the answer is false, which keeps bubbles off cats that have no place in the
// scene.
bool MissionBubbleShowDaemon::HasBox(GameBase::CatType cat) const {
    auto tower = TryGet<WorldObjects::TowerActor>(_container);
    return tower && tower->HasBox(cat);
}

void MissionBubbleShowDaemon::Initialize() {
    auto bus = TryGet<GameServices::GameEventBus>(_container);
    if (bus) {
        Chain<>(bus->OnInteriorPurchased, _alive, [this] { HandleOnInteriorPurchased(); });
        Chain<>(bus->OnInteriorDeliveryTransition, _alive, [this] { HandleInteriorDeliveryTransition(); });
        Chain<GameBase::CatType>(bus->OnAfterCatMoveIn, _alive, [this](GameBase::CatType cat) { HandleOnAfterCatMoveIn(cat); });
        Chain<GameBase::MissionKey>(bus->OnMissionStarted, _alive, [this](GameBase::MissionKey key) { HandleMissionStart(key); });
        Chain<GameBase::MissionKey>(bus->OnMissionCompleted, _alive, [this](GameBase::MissionKey key) { HandleMissionComplete(key); });
    }
    // The task may resume after this object is destroyed, so the token is tested after the wait
    // and before this is used.
    std::weak_ptr<bool> alive = _alive;
    auto start = [this, alive]() -> Engine::Task<void> {
        co_await Engine::NextFrame();
        if (!alive.expired()) HandleSceneStart();
    };
    Engine::Tasks::Run(std::move(start)).Forget();
}

void MissionBubbleShowDaemon::HandleSceneStart() {
    auto quests = TryGet<GameServices::QuestProvider>(_container);
    auto bubbles = TryGet<CatBubbleManager>(_container);
    if (!quests || !bubbles) return;
    const GameData::MissionInfo* info = nullptr;
    bool pending = false;
    // The call also sets pending, which picks the bubble below: a mission waiting for acceptance
    // gets the accept bubble, a running one the requirement bubble, and that only while something
    // is still missing.
    if (!quests->TryGetCurrentMissionInfo(info, pending) || !info || !HasBox(info->Requester)) return;
    if (pending)
        bubbles->Reserve(info->Requester, CatBubbleType::MissionAccept);
    else if (!quests->IsFulfilledInProgressMission())
        bubbles->Reserve(info->Requester, CatBubbleType::MissionRequirement);
}

void MissionBubbleShowDaemon::HandleOnInteriorPurchased() {
    auto quests = TryGet<GameServices::QuestProvider>(_container);
    auto bubbles = TryGet<CatBubbleManager>(_container);
    const GameData::MissionInfo* info = nullptr;
    // The requirement bubble goes as soon as something is bought; HandleInteriorDeliveryTransition
    // brings it back if the mission still isn't fulfilled.
    if (quests && bubbles && quests->TryGetInProgressMissionInfo(info) && info)
        bubbles->TryRemove(info->Requester, CatBubbleType::MissionRequirement);
}

void MissionBubbleShowDaemon::HandleInteriorDeliveryTransition() {
    auto quests = TryGet<GameServices::QuestProvider>(_container);
    auto bubbles = TryGet<CatBubbleManager>(_container);
    const GameData::MissionInfo* info = nullptr;
    // For a mission that needs two interiors, the first delivery ends here with the bubble
    // reserved again, while after the second IsFulfilledInProgressMission is true and nothing is
    // reserved.
    if (quests && bubbles && quests->TryGetInProgressMissionInfo(info) && info && !quests->IsFulfilledInProgressMission())
        bubbles->Reserve(info->Requester, CatBubbleType::MissionRequirement);
}

void MissionBubbleShowDaemon::HandleOnAfterCatMoveIn(GameBase::CatType cat) {
    auto quests = TryGet<GameServices::QuestProvider>(_container);
    auto bubbles = TryGet<CatBubbleManager>(_container);
    const GameData::MissionInfo* info = nullptr;
    // A pending mission may belong to a cat that had no box at scene start, where HandleSceneStart
    // skipped it. Its bubble is reserved when that very cat moves in.
    if (quests && bubbles && quests->TryGetPendingMissionInfo(info) && info && info->Requester == cat)
        bubbles->Reserve(cat, CatBubbleType::MissionAccept);
}

void MissionBubbleShowDaemon::HandleMissionStart(GameBase::MissionKey key) {
    auto quests = TryGet<GameServices::QuestProvider>(_container);
    auto bubbles = TryGet<CatBubbleManager>(_container);
    if (!quests || !bubbles) return;
    // The accept bubble is removed here and not on the tap, so it stays if the mission never
    // starts.
    bubbles->TryRemove(key.Requester, CatBubbleType::MissionAccept);
    // A mission with an accept scenario gets no requirement bubble at this point, nor does one
    // whose needs are already met when it starts.
    if (!quests->GetMissionInfo(key).HasAcceptScenarioId() && !quests->IsFulfilledInProgressMission())
        bubbles->Reserve(key.Requester, CatBubbleType::MissionRequirement);
}

void MissionBubbleShowDaemon::HandleMissionComplete(GameBase::MissionKey) {
    auto quests = TryGet<GameServices::QuestProvider>(_container);
    auto bubbles = TryGet<CatBubbleManager>(_container);
    const GameData::MissionInfo* info = nullptr;
    // The finished mission's key isn't used: what matters is whether another mission is now
    // pending.
    if (!quests || !bubbles || !quests->TryGetPendingMissionInfo(info) || !info) return;
    // The reservation test avoids a double when the accept bubble is already there, and a
    // requester without a box is left to HandleOnAfterCatMoveIn.
    if (!bubbles->IsReserved(info->Requester, CatBubbleType::MissionAccept) && HasBox(info->Requester))
        bubbles->Reserve(info->Requester, CatBubbleType::MissionAccept);
}

// --- CatBubbleTapHandler ---

CatBubbleTapHandler::CatBubbleTapHandler(Engine::InjectContext& context) : _container(context.Container().weak_from_this()) {}

void CatBubbleTapHandler::Initialize() {
    auto bubbles = TryGet<CatBubbleManager>(_container);
    if (!bubbles) return;
    std::weak_ptr<bool> alive = _alive;
    // The manager may outlive this handler, so the callback tests the token before it uses this.
    bubbles->SetOnTap([this, alive](ICatBubble& bubble, CatBubbleType type, GameBase::CatType cat) {
        if (!alive.expired()) HandleOnTapBubble(&bubble, type, cat);
    });
}

// Cases that break reach the Remove at the end; the accept case returns early to skip it.
void CatBubbleTapHandler::HandleOnTapBubble(ICatBubble*, CatBubbleType type, GameBase::CatType cat) {
    auto bubbles = TryGet<CatBubbleManager>(_container);
    auto quests = TryGet<GameServices::QuestProvider>(_container);
    switch (type) {
        case CatBubbleType::MissionAccept: {
            const GameData::MissionInfo* info = nullptr;
            auto runner = TryGet<GameServices::IMissionRunner>(_container);
            if (quests && runner && quests->TryGetPendingMissionInfo(info) && info) runner->RunAcceptMissionAsync(info->Key());
            else Logger.Error("A mission-accept bubble was tapped without a pending mission.");
            return;  // the bubble goes when the mission starts
        }
        case CatBubbleType::CatRelationshipMaxEvent: {
            if (auto runner = TryGet<ICatRelationshipMaxEventRunner>(_container)) runner->RunAsync(cat);
            else Logger.Error("No relationship event runner.");
            break;
        }
        case CatBubbleType::Chore: {
            // Forget detaches the chore, so the tap doesn't wait for it to finish.
            if (auto runner = TryGet<GameServices::IChoreRunner>(_container)) runner->RunAsync(cat).Forget();
            else Logger.Error("No chore runner.");
            break;
        }
        case CatBubbleType::MissionRequirement: {
            const GameData::MissionInfo* info = nullptr;
            auto opener = TryGet<GameUtils::MissionInfoPopupOpener>(_container);
            if (quests && opener && quests->TryGetInProgressMissionInfo(info) && info) {
                auto opening = opener->OpenAsync(info->Key(), false);
                opening.Forget();
            } else {
                Logger.Error("A mission-requirement bubble was tapped without a mission in progress.");
            }
            break;
        }
        default:
            // The throw also skips the removal, so a bubble of an unrouted type stays where it is.
            throw Core::ArgumentOutOfRangeException("type");
    }
    // A missing runner or mission is only logged above, so the bubble is removed in that case too.
    if (bubbles) bubbles->Remove(cat, type);
}

}  // namespace GameFeature::CatBubble
