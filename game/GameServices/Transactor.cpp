/*
 * Turns each event that changes the player record into one transaction: Begin with a type, add
 * commands, then End, which runs the core and marks the record for saving. The Execute methods do
 * all of this in one call. Those named Begin with an event leave the transaction open with its
 * commands added, and the caller must finish it. A false result means no command was added.
 * Prices, times and rewards are worked out before Begin, so an exception there leaves no
 * transaction open. Construct must run before any of it, since it builds the core.
 */
#include "GameServices/Transactor.h"

#include <algorithm>

#include "Core/Chrono.h"
#include "Core/Exceptions.h"
#include "GameBase/Config.h"
#include "GameData/Tables.h"
#include "GameModels/NonogramRewardAnalyzer.h"

namespace GameServices {

using Framework::TransactionType;
using GameBase::Config;

// The record, the notifier, the session store and the save flag must be resolvable from the
// container by now. This object must already be owned by a shared_ptr, or shared_from_this throws.
void Transactor::InstallBindings(Engine::DiContainer& container) {
    Construct(container.Resolve<GameModels::UserData>(), container.Resolve<Framework::TransactionNotifier>(),
              container.Resolve<SessionStore>(), container.Resolve<GameBase::SaveFlag>());
    const std::shared_ptr<Transactor> self = shared_from_this();
    // Both bindings give out the same object, so users of the interface and of the class share one
    // open transaction.
    container.Bind<Framework::ITransactor>().FromInstance(self);
    container.Bind<Transactor>().FromInstance(self);
}

void Transactor::Construct(std::shared_ptr<GameModels::UserData> userData,
                           std::shared_ptr<Framework::TransactionNotifier> notifier,
                           std::shared_ptr<SessionStore> sessionStore, std::shared_ptr<GameBase::SaveFlag> flag) {
    _userData = std::move(userData);
    Notifier = std::move(notifier);
    _sessionStore = std::move(sessionStore);
    _flag = std::move(flag);
    // Built last, because the applier is given _userData and the core is given Notifier, and both
    // must be set by then.
    Core = std::make_shared<Framework::TransactorCore>(std::make_shared<CommandApplier>(_userData), Notifier);
}

// Marks the record dirty whether the core finishes or throws, since some commands may have changed
// it before the throw. The exception still reaches the caller.
void Transactor::End() {
    try {
        Core->End();
    } catch (...) {
        _flag->IsDirty = true;
        throw;
    }
    _flag->IsDirty = true;
}

// Marks the record only when the core throws; after a success the mark is left to End.
void Transactor::Apply() {
    try {
        Core->Apply();
    } catch (...) {
        // The core has closed the transaction; what was applied must still be saved.
        _flag->IsDirty = true;
        throw;
    }
}

Core::StandardTime Transactor::CaptureChoreStartTime() { return Core::Chrono::Now() + ChoreRescheduleDelay; }

Framework::Command Transactor::CreateMoneyPlusCommand(const GameBase::PouchReward& pouchReward) {
    // A reward without an amount becomes a command for 0, not an error.
    const int amount = pouchReward.Amount.HasValue() ? pouchReward.Amount.Value() : 0;
    if (pouchReward.CurrencyType.HasValue) {
        switch (pouchReward.CurrencyType.Value) {
            case GameBase::CurrencyType::Pencil: return PencilPlusCommand(GameBase::Pencil(amount));
            case GameBase::CurrencyType::GachaToken: return GachaTokenPlusCommand(GameBase::GachaToken(amount));
            case GameBase::CurrencyType::Gold: return GoldPlusCommand(GameBase::Gold(amount));
        }
    }
    // Reached by a reward with no currency as well as by a currency the switch does not list.
    throw Core::ArgumentOutOfRangeException("currencyType");
}

// Only the next stage is written; the current one is accepted but not used. The achievement's
// condition type decides whether the reward is gold or pencils, and each has a fixed amount from
// the config.
bool Transactor::BeginAchievementComplete(const GameData::AchievementInfo& row, GameBase::AchievementStage,
                                          GameBase::AchievementStage nextStage) {
    const Framework::Command reward = GameData::AchievementUtils::IsRewardGold(row.ConditionType)
                                          ? Framework::Command(GoldPlusCommand(Config::Achievement_RewardGoldAmount))
                                          : Framework::Command(PencilPlusCommand(Config::Achievement_RewardPencilAmount));
    if (!Begin(TransactionType::AchievementComplete)) return false;
    AddCommand(AchievementUpdateStageCommand(row.Key, nextStage));
    AddCommand(reward);
    return true;
}

bool Transactor::ExecuteAdRewardPencil(GameBase::Pencil amount) {
    if (!Begin(TransactionType::AdRewardPencil)) return false;
    AddCommand(PencilPlusCommand(amount));
    End();
    return true;
}

bool Transactor::BeginChoreReschedule(bool immediate) {
    // An immediate reschedule uses the ready-made command; otherwise the start time is the present
    // plus ChoreRescheduleDelay.
    const ChoreRescheduleCommand reschedule =
        immediate ? ChoreRescheduleCommand::Immediate : ChoreRescheduleCommand(CaptureChoreStartTime());
    if (!Begin(TransactionType::ChoreReschedule)) return false;
    AddCommand(reschedule);
    return true;
}

// Completing a chore also sets the start time of the next one, in the same transaction as the
// reward, so the two are not recorded apart.
bool Transactor::BeginChoreComplete(bool rewardInPencils) {
    const ChoreRescheduleCommand reschedule(CaptureChoreStartTime());
    if (!Begin(TransactionType::ChoreComplete)) return false;
    AddCommand(reschedule);
    if (rewardInPencils)
        AddCommand(PencilPlusCommand(Config::Chore_Reward_Pencil));
    else
        AddCommand(GoldPlusCommand(Config::Chore_Reward_Gold));
    return true;
}

bool Transactor::ExecuteDebugMoneyPlus(GameBase::CurrencyType currencyType) {
    // The branches below treat whatever is not gold as gacha tokens, so pencils have to be refused
    // here, before a transaction is open.
    if (currencyType != GameBase::CurrencyType::Gold && currencyType != GameBase::CurrencyType::GachaToken)
        throw Core::ArgumentOutOfRangeException("currencyType", static_cast<int>(currencyType));
    if (!Begin(TransactionType::DebugMoneyPlus)) return false;
    if (currencyType == GameBase::CurrencyType::Gold)
        AddCommand(GoldPlusCommand(_debugMoneyAmount));
    else
        AddCommand(GachaTokenPlusCommand(GameBase::GachaToken(_debugMoneyAmount.Raw())));
    End();
    return true;
}

bool Transactor::ExecuteDebugMoneyMinus(GameBase::CurrencyType currencyType, int amount) {
    if (currencyType != GameBase::CurrencyType::Gold && currencyType != GameBase::CurrencyType::GachaToken)
        throw Core::ArgumentOutOfRangeException("currencyType", static_cast<int>(currencyType));
    if (!Begin(TransactionType::DebugMoneyMinus)) return false;
    if (currencyType == GameBase::CurrencyType::Gold)
        AddCommand(GoldMinusCommand(GameBase::Gold(amount)));
    else
        AddCommand(GachaTokenMinusCommand(GameBase::GachaToken(amount)));
    End();
    return true;
}

// Adds the cat with the present time but, unlike BeginCatPurchase, takes no gold and pays no
// pencils.
bool Transactor::ExecuteDebugAddCat(GameBase::CatType cat) {
    const CatAddCommand add(cat, Core::Chrono::Now());
    if (!Begin(TransactionType::DebugAddCat)) return false;
    AddCommand(add);
    End();
    return true;
}

bool Transactor::ExecuteInteriorPurchase(GameBase::InteriorKey key) {
    // The price is looked up first, so a key that fails in the table does so with no transaction
    // open.
    const GameBase::Gold price = GameData::Tables::Interior()[key].Price();
    if (!Begin(TransactionType::InteriorPurchase)) return false;
    AddCommand(GoldMinusCommand(price));
    AddCommand(InteriorAddCommand(key));
    End();
    return true;
}

bool Transactor::ExecuteVisitCommunityClaimReward() {
    if (!Begin(TransactionType::VisitCommunityReward)) return false;
    AddCommand(FlagSetCommand(GameBase::FlagKey::VisitCommunityRewardReceived));
    AddCommand(PencilPlusCommand(Config::VisitCommunityReward));
    End();
    return true;
}

bool Transactor::ExecuteDevelopersLetterClaimReward() {
    if (!Begin(TransactionType::DevelopersLetterClaimReward)) return false;
    // The reward is paid once. The flag is read while this transaction holds the
    // record, so nothing can set it between the check and the payment; a record that
    // has it (a double tap, a second letter in the same scene) is refused and the
    // transaction closed unannounced.
    if (GameModels::FlagListUtils::HasReceivedDevelopersLetterReward(*_userData->FlagList)) {
        // Closed through the core and not through End, so a refusal does not set the dirty mark.
        Core->Cancel();
        return false;
    }
    AddCommand(FlagSetCommand(GameBase::FlagKey::DevelopersLetterRewardClaimed));
    AddCommand(GoldPlusCommand(Config::DevelopersLetter_GoldReward));
    AddCommand(PencilPlusCommand(Config::DevelopersLetter_PencilReward));
    End();
    return true;
}

bool Transactor::ExecuteTowerSkinPurchase(GameBase::TowerSkinKey key) {
    // Thrown before Begin, so asking for the skin everyone owns leaves the transactor free for the
    // next event.
    if (key == GameBase::TowerSkinKey::Sunset)
        throw Core::ArgumentException("Every record owns this tower skin: Sunset", "skinKey");
    const GameBase::Gold price = GameData::Tables::TowerSkin()[key].Price();
    if (!Begin(TransactionType::TowerSkinPurchase)) return false;
    AddCommand(TowerSkinAddCommand(key));
    // A skin priced at 0 gets no spend command at all, so whoever reads the transaction finds only
    // the added skin.
    if (price != GameBase::Gold::Zero) AddCommand(GoldMinusCommand(price));
    End();
    return true;
}

bool Transactor::ExecuteNonogramSkinPurchase(GameBase::NonogramSkinKey key) {
    if (key == GameBase::NonogramSkinKey::Premium)
        throw Core::ArgumentException("Every record owns this board skin: Premium", "skinKey");
    const GameBase::Gold price = GameData::Tables::NonogramSkin()[key].Price();
    if (!Begin(TransactionType::NonogramSkinPurchase)) return false;
    AddCommand(NonogramSkinAddCommand(key));
    if (price != GameBase::Gold::Zero) AddCommand(GoldMinusCommand(price));
    End();
    return true;
}

// Leaves the transaction open for the caller; ExecuteMissionStart is the same with End called at
// once.
bool Transactor::BeginMissionStart(GameBase::MissionKey key) {
    if (!Begin(TransactionType::MissionStart)) return false;
    AddCommand(MissionStartCommand(key));
    return true;
}

bool Transactor::ExecuteMissionStart(GameBase::MissionKey key) {
    if (!BeginMissionStart(key)) return false;
    End();
    return true;
}

bool Transactor::BeginMissionComplete(GameBase::MissionKey key,
                                      std::shared_ptr<const std::vector<GameBase::InteriorKey>> interiorsToUnlock) {
    const GameData::MissionInfo& row = GameData::Tables::Mission()[key];
    const int subIndex = static_cast<int>(row.SubIndex);
    // The relationship a mission leads to follows from its place in the cat's row of missions. For
    // a Normal requester SubIndex 2 gives 2, for another cat it gives 3. Only a Normal requester
    // with SubIndex 0 gives 0, and then no relationship command is added below.
    const int target = row.Requester == GameBase::CatType::Normal ? subIndex : subIndex + 1;
    // Takes over the caller's list before Begin, so the argument is empty from here on, even when
    // Begin refuses.
    const Framework::Command unlock = InteriorUnlockCommand(std::move(interiorsToUnlock));
    if (!Begin(TransactionType::MissionComplete)) return false;
    AddCommand(MissionCompleteCommand(key));
    AddCommand(unlock);
    if (target != 0)
        AddCommand(CatAdvanceRelationshipCommand(row.Requester,
                                                 static_cast<GameBase::Relationship>(static_cast<std::uint8_t>(target))));
    AddCommand(PencilPlusCommand(Config::Mission_Reward_Pencil));
    return true;
}

bool Transactor::BeginCatPurchase(GameBase::CatType cat) {
    GameBase::Gold price;
    // A cat without an unlocking price in the floor table is not an error: it is added without a
    // gold command, and the pencil reward is still paid.
    const bool hasPrice = GameData::Tables::TowerFloor().TryGetCatUnlockingPrice(cat, price);
    const CatAddCommand add(cat, Core::Chrono::Now());
    if (!Begin(TransactionType::CatPurchase)) return false;
    AddCommand(add);
    if (hasPrice) AddCommand(GoldMinusCommand(price));
    AddCommand(PencilPlusCommand(Config::NewCat_Reward_Pencil));
    return true;
}

// Only the payment is made here; the transaction does not name the level that was unlocked.
bool Transactor::ExecuteNonogramUnlockLevel(GameBase::Pencil cost) {
    const PencilSpendCommand spend(cost, Core::Chrono::Now());
    if (!Begin(TransactionType::NonogramUnlockLevel)) return false;
    AddCommand(spend);
    End();
    return true;
}

// Adds up to four commands for a cleared level: extra gold, the result, the move to the next level
// and the end of easy mode. Only the result is added every time. The transaction stays open for
// the caller.
bool Transactor::BeginNonogramWin(GameBase::Nonogram::NonogramLevelKey levelKey, int starCount, Core::Second playTime) {
    // Everything is read and checked before Begin, so a bad key or star count throws
    // with no transaction open and nothing paid.
    if (starCount < 1 || starCount > 3) throw Core::ArgumentOutOfRangeException("starCount", starCount);
    const auto [difficulty, levelIndex] = levelKey.Deconstruct();
    // The stars held before this win. They decide the extra gold, and 0 stands for a level not
    // cleared yet.
    const int old = _userData->GetNonogramResultRepo(difficulty).GetStarCount(levelIndex);
    const GameBase::Gold reward =
        GameModels::NonogramRewardAnalyzer::AnalyzeRewardForStarCount(difficulty, old, starCount).AdditionalReward;
    // True only when the level won is the one the player has reached in this difficulty. A replay
    // of an earlier level therefore does not move the progress.
    const bool isCurrentLevel = (*_userData->NonogramProgress)[difficulty] == levelIndex;
    // Only a first clear on Normal with easy mode on counts. Other wins leave the session's
    // counter as it was, so a replay neither adds to the row nor breaks it.
    const bool countsForEasySwitch = old == 0 && _userData->NonogramProgress->IsEasySwitchOn() &&
                                     difficulty == GameBase::Nonogram::NonogramDifficulty::Normal;
    const GameBase::Nonogram::NonogramLevelKey next = isCurrentLevel ? levelKey.Next() : levelKey;

    if (!Begin(TransactionType::NonogramWin)) return false;
    if (reward > GameBase::Gold::Zero) AddCommand(GoldPlusCommand(reward));
    // Keeps the better result: replaying a 3-star level with 1 star stores 3 again.
    AddCommand(NonogramLevelCompleteCommand(levelKey, std::max(old, starCount)));
    if (isCurrentLevel) AddCommand(NonogramLevelChangeCommand(next));
    if (countsForEasySwitch) {
        if (playTime < Core::Second(9)) {
            // Counted only after Begin has succeeded, so a refused win is not counted. Times of 8,
            // 7 and 8 seconds bring the counter to 3 and add the switch-off; 8, 7 and exactly 9
            // bring it back to 0. The counter is in the session store, so the row must fall within
            // one run of the app.
            if (++_sessionStore->Under9SecondsInARow >= 3) AddCommand(NonogramEasySwitchOffCommand(levelIndex));
        } else {
            _sessionStore->Under9SecondsInARow = 0;
        }
    }
    return true;
}

bool Transactor::ExecuteNonogramRefillHintItem() {
    if (!Begin(TransactionType::NonogramRefillHintItem)) return false;
    AddCommand(HintItemPlusCommand(GameBase::ConfigConstants::Nonogram_HintItemRefillCount));
    End();
    return true;
}

bool Transactor::ExecuteNonogramUseHintItem() {
    if (!Begin(TransactionType::NonogramUseHintItem)) return false;
    AddCommand(HintItemUseCommand());
    End();
    return true;
}

// Returns nothing, so a refused Begin means the date is not updated and the caller is not told.
// The two methods for consecutive days work the same way.
void Transactor::ExecuteUpdateLastPlayDate(Core::GameDate date) {
    if (!Begin(TransactionType::StatisticsUpdateLastPlayDate)) return;
    AddCommand(LastPlayDateUpdateCommand(date));
    End();
}

void Transactor::ExecuteResetConsecutivePlayDays() {
    if (!Begin(TransactionType::StatisticsResetConsecutivePlayDays)) return;
    AddCommand(ConsecutivePlayDaysResetCommand());
    End();
}

void Transactor::ExecuteIncreaseConsecutivePlayDays() {
    if (!Begin(TransactionType::StatisticsIncreaseConsecutivePlayDays)) return;
    AddCommand(ConsecutivePlayDaysIncreaseCommand());
    End();
}

// The work is in a helper that needs only the interface, so code holding just an ITransactor can
// open the entrance too.
bool Transactor::ExecuteOtherlandEntranceOpen() { return TransactorUtils::ExecuteOtherlandEntranceOpen(*this); }

bool Transactor::ExecuteTotemMissionStart(GameBase::CatType cat) {
    if (!Begin(TransactionType::TotemMissionStart)) return false;
    AddCommand(TotemStateSetCatInProgressCommand(cat));
    End();
    return true;
}

// The cat's new state and the gold go into one transaction, so the reward is tied to the change
// that earns it.
bool Transactor::ExecuteTotemMissionComplete(GameBase::CatType cat) {
    if (!Begin(TransactionType::TotemMissionComplete)) return false;
    AddCommand(TotemStateChangeCatToHappyCommand(cat));
    AddCommand(GoldPlusCommand(Config::TotemMission_GoldReward));
    End();
    return true;
}

// Finds the stored command by its type and turns the general form back into the typed one to read
// its amount. The getters below do the same.
GameBase::Gold TransactorCommandGetter::GetCommand_GoldPlus(const Framework::ITransactor& transactor) {
    return GoldPlusCommand(Framework::TransactorUtils::GetCommand(transactor, Framework::CommandType::GoldPlus)).Amount;
}

GameBase::Pencil TransactorCommandGetter::GetCommand_PencilPlus(const Framework::ITransactor& transactor) {
    return PencilPlusCommand(Framework::TransactorUtils::GetCommand(transactor, Framework::CommandType::PencilPlus))
        .Amount;
}

// For transactions that may hold no pencil reward: the amount is then set to Zero and the result
// is false, so the caller's variable always has a value.
bool TransactorCommandGetter::TryGetCommand_PencilPlus(const Framework::ITransactor& transactor, GameBase::Pencil& amount) {
    Framework::Command command;
    if (!transactor.TryGetCommand(Framework::CommandType::PencilPlus, command)) {
        amount = GameBase::Pencil::Zero;
        return false;
    }
    amount = PencilPlusCommand(command).Amount;
    return true;
}

AchievementUpdateStageCommand TransactorCommandGetter::GetCommand_AchievementUpdateStage(
    const Framework::ITransactor& transactor) {
    return AchievementUpdateStageCommand(
        Framework::TransactorUtils::GetCommand(transactor, Framework::CommandType::AchievementUpdateStage));
}

bool TransactorUtils::ExecuteOtherlandEntranceOpen(Framework::ITransactor& transactor) {
    if (!transactor.Begin(TransactionType::OtherlandEntranceOpen)) return false;
    transactor.AddCommand(FlagSetCommand(GameBase::FlagKey::OtherlandOpen));
    transactor.End();
    return true;
}

// Asks for the last relationship stage directly, whatever stage the cat is at, where
// BeginMissionComplete names the stage that belongs to the mission.
bool TransactorUtils::ExecuteCatRelationshipToMax(Framework::ITransactor& transactor, GameBase::CatType cat) {
    if (!transactor.Begin(TransactionType::CatRelationshipToMax)) return false;
    transactor.AddCommand(CatAdvanceRelationshipCommand(cat, GameBase::Relationship::Last));
    transactor.End();
    return true;
}

}  // namespace GameServices
