#pragma once
// The game's transactor: the five transaction operations of its core, a save flag
// marked dirty on every End, and one typed operation per transaction type that opens
// the transaction and adds its commands with the game's rules and rewards. "Execute"
// operations begin, add, end and return true; "Begin" operations leave End (and maybe
// an early Apply) to the caller. Every one returns false and adds nothing when Begin
// is refused because another transaction is open. Each typed operation reads and checks
// everything it needs before Begin, so an operation that throws leaves no transaction
// open behind it.
//
// As an installer it binds itself under ITransactor and its own type, and builds a new
// command applier and core over the record, the notifier, the session store and the
// save flag of the container it is installed into.
#include <memory>
#include <vector>

#include "Core/DebugLogger.h"
#include "Core/GameDate.h"
#include "Core/Second.h"
#include "Core/StandardTime.h"
#include "Framework/TransactorCore.h"
#include "GameBase/AchievementKey.h"
#include "GameBase/CurrencyType.h"
#include "GameBase/GiftKey.h"
#include "GameBase/PouchReward.h"
#include "GameBase/SaveFlag.h"
#include "GameBase/TreasureKey.h"
#include "GameData/AchievementTable.h"
#include "GameModels/UserData.h"
#include "GameServices/CommandApplier.h"
#include "GameServices/Commands.h"
#include "GameServices/SessionStore.h"
#include "engine/DI/DiContainer.h"
#include "engine/DI/Installer.h"

namespace GameServices {

class Transactor final : public Framework::ITransactor,
                         public Engine::Installer,
                         public std::enable_shared_from_this<Transactor> {
public:
    static inline const Core::DebugLogger Logger{"Transactor"};
    static constexpr GameBase::Gold _debugMoneyAmount{100};
    static constexpr Core::Second ChoreRescheduleDelay{1800};

    Transactor() = default;

    // Resolves the record, the notifier, the session store and the save flag, builds
    // the applier and the core, and binds itself.
    void InstallBindings(Engine::DiContainer& container) override;
    // The same wiring by hand.
    void Construct(std::shared_ptr<GameModels::UserData> userData,
                   std::shared_ptr<Framework::TransactionNotifier> notifier,
                   std::shared_ptr<SessionStore> sessionStore, std::shared_ptr<GameBase::SaveFlag> flag);

    std::shared_ptr<Framework::TransactorCore> Core;
    std::shared_ptr<Framework::TransactionNotifier> Notifier;

    bool IsRunning() const { return Core->IsRunning(); }

    // ITransactor: forwarded to the core. End marks the save flag dirty whatever
    // happens, also when no transaction was open or the end failed; a failed early
    // Apply closes the transaction and marks it too.
    bool TryGetCommand(Framework::CommandType type, Framework::Command& command) const override {
        return Core->TryGetCommand(type, command);
    }
    void AddCommand(const Framework::Command& command) override { Core->AddCommand(command); }
    bool Begin(Framework::TransactionType type) override { return Core->Begin(type); }
    void End() override;
    void Apply() override;

    // --- typed operations ---
    bool BeginAchievementComplete(const GameData::AchievementInfo& row, GameBase::AchievementStage stage,
                                  GameBase::AchievementStage nextStage);
    bool ExecuteAdRewardPencil(GameBase::Pencil amount);
    bool BeginChoreReschedule(bool immediate);
    bool BeginChoreComplete(bool rewardInPencils);
    // Gold and gacha tokens only; any other currency throws ArgumentOutOfRange
    // ("currencyType").
    bool ExecuteDebugMoneyPlus(GameBase::CurrencyType currencyType);
    bool ExecuteDebugMoneyMinus(GameBase::CurrencyType currencyType, int amount);
    bool ExecuteDebugAddCat(GameBase::CatType cat);
    // Features no flow reaches: true without opening a transaction.
    bool BeginGiftGacha(GameBase::GiftKey giftKey) { return true; }
    bool BeginPouchReward(const GameBase::PouchReward& pouchReward) { return true; }
    bool BeginShardPuzzleComplete(GameBase::TreasureKey treasureKey) { return true; }
    bool ExecuteInteriorPurchase(GameBase::InteriorKey key);
    bool ExecuteVisitCommunityClaimReward();
    bool ExecuteDevelopersLetterClaimReward();
    // The skin every record owns from the start is never bought: it throws
    // ArgumentException before beginning.
    bool ExecuteTowerSkinPurchase(GameBase::TowerSkinKey key);
    bool ExecuteNonogramSkinPurchase(GameBase::NonogramSkinKey key);
    bool BeginMissionStart(GameBase::MissionKey key);
    bool ExecuteMissionStart(GameBase::MissionKey key);
    // The array is the caller's, shared with the command (also when empty).
    bool BeginMissionComplete(GameBase::MissionKey key,
                              std::shared_ptr<const std::vector<GameBase::InteriorKey>> interiorsToUnlock);
    bool BeginCatPurchase(GameBase::CatType cat);
    bool ExecuteNonogramUnlockLevel(GameBase::Pencil cost);
    // A win earns 1 to 3 stars; another star count, or a level outside the catalogue,
    // throws before Begin.
    bool BeginNonogramWin(GameBase::Nonogram::NonogramLevelKey levelKey, int starCount, Core::Second playTime);
    bool ExecuteNonogramRefillHintItem();
    bool ExecuteNonogramUseHintItem();
    void ExecuteUpdateLastPlayDate(Core::GameDate date);
    void ExecuteResetConsecutivePlayDays();
    void ExecuteIncreaseConsecutivePlayDays();
    bool ExecuteOtherlandEntranceOpen();
    bool ExecuteTotemMissionStart(GameBase::CatType cat);
    bool ExecuteTotemMissionComplete(GameBase::CatType cat);

    // now + 1800 seconds.
    static Core::StandardTime CaptureChoreStartTime();
    // A pouch's money as its plus command; a reward of no currency throws
    // ArgumentOutOfRange ("currencyType").
    static Framework::Command CreateMoneyPlusCommand(const GameBase::PouchReward& pouchReward);

    const std::shared_ptr<SessionStore>& Session() const { return _sessionStore; }

private:
    std::shared_ptr<SessionStore> _sessionStore;
    std::shared_ptr<GameBase::SaveFlag> _flag;
    std::shared_ptr<GameModels::UserData> _userData;
};

// The commands of the open transaction, read through any transactor. The Get forms
// throw when the command is missing.
class TransactorCommandGetter {
public:
    static GameBase::Gold GetCommand_GoldPlus(const Framework::ITransactor& transactor);
    static GameBase::Pencil GetCommand_PencilPlus(const Framework::ITransactor& transactor);
    static bool TryGetCommand_PencilPlus(const Framework::ITransactor& transactor, GameBase::Pencil& amount);
    static AchievementUpdateStageCommand GetCommand_AchievementUpdateStage(const Framework::ITransactor& transactor);
};

// Transactions run through any transactor.
class TransactorUtils {
public:
    static inline const Core::DebugLogger Logger{"TransactorUtils"};
    static bool ExecuteOtherlandEntranceOpen(Framework::ITransactor& transactor);
    static bool ExecuteCatRelationshipToMax(Framework::ITransactor& transactor, GameBase::CatType cat);
    static Framework::Command GetCommand(const Framework::ITransactor& transactor, Framework::CommandType type) {
        return Framework::TransactorUtils::GetCommand(transactor, type);
    }
};

}  // namespace GameServices
