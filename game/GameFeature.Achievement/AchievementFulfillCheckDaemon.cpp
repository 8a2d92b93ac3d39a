/*
 * Sorts each unfinished achievement into one of two places: the fulfilled storage, or the key set
 * of the command slot that can still change its condition. The constructor does this for the whole
 * table, HandleConditionCommand moves keys from a set to the storage, and
 * HandleAchievementAdvanceCommand sorts a key again after a claim. A set and its subscription
 * change together, so a set that is not empty stands for one subscription. The callbacks hold a
 * plain this, so Dispose has to take them out of the notifier before the object goes.
 */
#include "GameFeature.Achievement/AchievementFulfillCheckDaemon.h"

#include "Framework/TransactionNotifier.h"
#include "GameFeature.Achievement/AchievementChecker.h"
#include "GameFeature.Achievement/AchievementConditionTypeToCommandMap.h"
#include "GameFeature.Achievement/FulfilledAchievementStorage.h"
#include "GameModels/AchievementRepo.h"
#include "GameServices/Commands.h"

namespace GameFeature::Achievement {

using Framework::CommandType;

AchievementFulfillCheckDaemon::AchievementFulfillCheckDaemon(
    std::shared_ptr<GameModels::AchievementRepo> achievementRepo, std::shared_ptr<AchievementChecker> achievementChecker,
    std::shared_ptr<FulfilledAchievementStorage> fulfilledAchievementStorage,
    std::shared_ptr<Framework::TransactionNotifier> transactionNotifier)
    : _achievementRepo(std::move(achievementRepo)),
      _achievementChecker(std::move(achievementChecker)),
      _fulfilledAchievementStorage(std::move(fulfilledAchievementStorage)),
      _transactionNotifier(std::move(transactionNotifier)) {
    // This subscription belongs to no slot and stays for the daemon's whole life, so Dispose
    // removes it apart from UnsubscribeAll.
    _transactionNotifier->SubscribeCommand(this, CommandType::AchievementUpdateStage,
                                           Framework::TransactionNotifier::CommandChain::WithArgument(
                                               [this](const Framework::Command& c) { HandleAchievementAdvanceCommand(c); }));
    SubscribeAll();
}

AchievementFulfillCheckDaemon::~AchievementFulfillCheckDaemon() { Dispose(); }

void AchievementFulfillCheckDaemon::Dispose() {
    // The destructor calls this too, so a second call after an explicit Dispose must do nothing.
    if (_disposed) return;
    _disposed = true;
    _transactionNotifier->UnsubscribeCommand(this, CommandType::AchievementUpdateStage);
    UnsubscribeAll();
}

void AchievementFulfillCheckDaemon::SubscribeAll() {
    for (const GameData::AchievementInfo& row : _achievementChecker->Table()) {
        if (_achievementRepo->IsAllCompleted(row.Key)) continue;
        if (_achievementChecker->IsFulfilled(row.Key)) {
            // Already reached: claimable (the HUD badge sees it) without a toast.
            _fulfilledAchievementStorage->Set(row.Key, false);
        } else {
            Subscribe(row);
        }
    }
}

void AchievementFulfillCheckDaemon::Subscribe(const GameData::AchievementInfo& row) {
    // The slot sets hold 32 keys: a key outside must not land on another's bit.
    const int index = FulfilledAchievementStorage::CheckedIndex(row.Key);
    const auto [commandType, slot] = AchievementConditionTypeToCommandMap::GetCorrespondingCommandTypeForCondition(row.ConditionType);
    Core::BitField32& set = _subscriptionMap[static_cast<size_t>(slot)];
    // The first key of a slot subscribes; later ones just add their bit. With keys 3 and 7 on one
    // command type, 3 subscribes and 7 joins its set, so a command is not handled twice.
    if (!set.Any()) {
        set = Core::BitField32::Single(index);
        _transactionNotifier->SubscribeCommand(
            this, commandType,
            Framework::TransactionNotifier::CommandChain::WithArgument(
                [this](const Framework::Command& c) { HandleConditionCommand(c); }));
    } else {
        set.Set(index);
    }
}

void AchievementFulfillCheckDaemon::HandleConditionCommand(const Framework::Command& command) {
    const int slot = AchievementConditionTypeToCommandMap::GetCorrespondingCommandIndexForCommandType(command.Type);
    Core::BitField32& set = _subscriptionMap[static_cast<size_t>(slot)];
    // Fulfilled keys leave the copy while the loop reads the set. With 3 and 7 waiting and 3
    // fulfilled, the copy holds 7 and the subscription stays; once 7 goes as well, the copy is
    // empty and the command type is dropped.
    Core::BitField32 copy = set;
    for (int index = 0; index < 32; ++index) {
        if (!set[index]) continue;
        const auto key = static_cast<GameBase::AchievementKey>(index);
        if (_achievementChecker->IsFulfilledByCommand(key, command)) {
            _fulfilledAchievementStorage->Set(key, true);
            copy.Unset(index);
        }
    }
    if (copy.GetValue() != set.GetValue()) {
        if (!copy.Any()) _transactionNotifier->UnsubscribeCommand(this, command.Type);
        _subscriptionMap[static_cast<size_t>(slot)] = copy;
    }
}

void AchievementFulfillCheckDaemon::HandleAchievementAdvanceCommand(const Framework::Command& command) {
    const GameServices::AchievementUpdateStageCommand advance(command);
    _fulfilledAchievementStorage->Unset(advance.AchievementKey, true);
    // After the last stage no goal is left, so the key gets neither a mark nor a watch.
    if (GameBase::AchievementKeyUtils::IsAllCompleted(advance.NewAchievementStage)) return;
    if (_achievementChecker->IsFulfilled(advance.AchievementKey)) {
        // The next stage is reached already: claimable at once, without a toast.
        _fulfilledAchievementStorage->Set(advance.AchievementKey, false);
    } else {
        Subscribe(_achievementChecker->Table()[advance.AchievementKey]);
    }
}

void AchievementFulfillCheckDaemon::UnsubscribeAll() {
    for (int slot = 0; slot < AchievementConditionTypeToCommandMap::SlotCount; ++slot) {
        Core::BitField32& set = _subscriptionMap[static_cast<size_t>(slot)];
        if (!set.Any()) continue;
        _transactionNotifier->UnsubscribeCommand(this, AchievementConditionTypeToCommandMap::GetCorrespondingCommandTypeForCommandIndex(slot));
        // Emptied together with its subscription, or a later Subscribe would find keys here and
        // not subscribe.
        set = Core::BitField32();
    }
}

}  // namespace GameFeature::Achievement
