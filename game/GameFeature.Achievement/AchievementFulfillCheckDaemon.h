#pragma once
// Watches the transactions that can change an achievement's condition and marks the
// achievement fulfilled as soon as the goal of its current stage is reached. Each
// watched command type has a slot with the set of keys waiting for it; the daemon is
// subscribed to a command type exactly while its set is not empty. Achievements
// already fulfilled when it starts are marked without notification (no toast). A claim
// (an AchievementUpdateStage command) clears the mark and watches the next stage.
#include <array>
#include <memory>

#include "Core/BitField32.h"
#include "Core/DebugLogger.h"
#include "Framework/Command.h"
#include "GameData/AchievementTable.h"

namespace Framework {
class TransactionNotifier;
}
namespace GameModels {
class AchievementRepo;
}

namespace GameFeature::Achievement {

class AchievementChecker;
class FulfilledAchievementStorage;

class AchievementFulfillCheckDaemon {
public:
    static inline const Core::DebugLogger Logger{"AchievementFulfillCheckDaemon"};

    AchievementFulfillCheckDaemon(std::shared_ptr<GameModels::AchievementRepo> achievementRepo,
                                  std::shared_ptr<AchievementChecker> achievementChecker,
                                  std::shared_ptr<FulfilledAchievementStorage> fulfilledAchievementStorage,
                                  std::shared_ptr<Framework::TransactionNotifier> transactionNotifier);
    ~AchievementFulfillCheckDaemon();
    AchievementFulfillCheckDaemon(const AchievementFulfillCheckDaemon&) = delete;
    AchievementFulfillCheckDaemon& operator=(const AchievementFulfillCheckDaemon&) = delete;

    void Dispose();
    // The keys waiting in a slot (tests).
    Core::BitField32 SlotSet(int slot) const { return _subscriptionMap[static_cast<size_t>(slot)]; }

private:
    void SubscribeAll();
    void Subscribe(const GameData::AchievementInfo& row);
    void HandleConditionCommand(const Framework::Command& command);
    void HandleAchievementAdvanceCommand(const Framework::Command& command);
    void UnsubscribeAll();

    std::shared_ptr<GameModels::AchievementRepo> _achievementRepo;
    std::shared_ptr<AchievementChecker> _achievementChecker;
    std::shared_ptr<FulfilledAchievementStorage> _fulfilledAchievementStorage;
    std::shared_ptr<Framework::TransactionNotifier> _transactionNotifier;
    std::array<Core::BitField32, 8> _subscriptionMap{};
    bool _disposed = false;
};

}  // namespace GameFeature::Achievement
