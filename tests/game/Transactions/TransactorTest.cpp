// The game's transactor: each typed operation against its exact transaction type and
// command list, refusals, the win rules with the easy-mode sequences, and the save flag.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/Exceptions.h"
#include "GameServices/Commands.h"
#include "TransactionsFixture.h"
#include "engine/Core/Log.h"

using namespace GameServices;
using namespace GameBase;
using Framework::Command;
using Framework::CommandType;
using Framework::TransactionType;
using GameBase::Nonogram::NonogramDifficulty;
using GameBase::Nonogram::NonogramLevelIndex;
using GameBase::Nonogram::NonogramLevelKey;

namespace {

// Shorthand for a level key from a zero-based index. No range check is made here, so a test can
// also build a key past the catalogue.
NonogramLevelKey Normal(int i) { return {NonogramDifficulty::Normal, static_cast<NonogramLevelIndex>(i)}; }
NonogramLevelKey Hard(int i) { return {NonogramDifficulty::Hard, static_cast<NonogramLevelIndex>(i)}; }

// Finds the first achievement with the given condition and looks it up again by key, so the
// returned reference comes from the table and not from the list being walked. Throws when no row
// matches, which fails the test instead of going on with a wrong row.
const GameData::AchievementInfo& AchievementOf(GameData::AchievementConditionType type) {
    for (const auto& row : GameData::Tables::Achievement().ToList())
        if (row.ConditionType == type) return GameData::Tables::Achievement()[row.Key];
    throw std::runtime_error("no achievement of that condition");
}

// What one operation did. Type stays empty when no transaction was seen, which differs from a
// transaction with an empty command list.
struct Captured {
    std::optional<TransactionType> Type;
    std::vector<Command> Commands;
};

class TransactorTest : public TransactionsTest::RecordFixture {
protected:
    // Runs the operation and returns the transaction it made: read while it is open,
    // from a subscriber for the operations that end it themselves, or straight from the
    // core (then ended) for the ones that leave it open.
    Captured Run(const std::function<bool(Transactor&)>& op, bool expectedResult = true) {
        // Filled from inside End for operations that finish their own transaction. Once they
        // return, the core has nothing open to read.
        Captured fromSubscriber;
        // Subscribes to every type from 0 to Count - 1, so an operation that opens the wrong type
        // is captured and reported instead of going unnoticed.
        for (int t = 0; t < Framework::TransactionTypeUtils::Count; ++t) {
            Notifier->SubscribeTransaction(this, static_cast<TransactionType>(t), [this, &fromSubscriber, t] {
                fromSubscriber.Type = static_cast<TransactionType>(t);
                fromSubscriber.Commands = Tx->Core->Commands();
            });
        }
        EXPECT_EQ(op(*Tx), expectedResult);
        // Copied before the End below, which calls the subscribers again and writes to
        // fromSubscriber but not to result.
        Captured result = fromSubscriber;
        // Still running means that the operation left the transaction to its caller. The type and
        // commands must be read before End closes it.
        if (Tx->IsRunning()) {
            result.Type = Tx->Core->OpenType();
            result.Commands = Tx->Core->Commands();
            // This End really applies the commands, so callers can check the record after Run as
            // well as the captured list.
            Tx->End();
        }
        // The callbacks refer to the local fromSubscriber, so none of them may outlive this call.
        for (int t = 0; t < Framework::TransactionTypeUtils::Count; ++t)
            Notifier->UnsubscribeTransaction(this, static_cast<TransactionType>(t));
        return result;
    }
};

// Joins the commands into one line for failure messages.
std::string Describe(const std::vector<Command>& commands) {
    std::string text;
    for (const auto& c : commands) text += c.ToString() + " ";
    return text;
}

}  // namespace

TEST_F(TransactorTest, TypedOperationsAndTheirCommands) {
    const Core::StandardTime now = Now();
    // The time expected in the rows that put a chore off: half an hour, 1800 seconds, after the
    // pinned clock.
    const Core::StandardTime choreStart = now + Core::Second(1800);
    const auto keys = std::make_shared<const std::vector<InteriorKey>>(
        std::vector<InteriorKey>{InteriorKey(CatType::Normal, static_cast<InteriorIndex>(1))});
    // Taken from the table instead of written as a number, so a new price in the data does not
    // break the row.
    const Gold cushionPrice = GameData::Tables::Interior()[InteriorKey(std::uint16_t{0})].Price();
    const Core::GameDate date(3, 7, 15);
    // Held by value: the loop below installs the tables anew for each case, and a copy does not
    // depend on the tables that were in place here.
    const GameData::AchievementInfo catCount = AchievementOf(GameData::AchievementConditionType::CatCount);
    const GameData::AchievementInfo playDays = AchievementOf(GameData::AchievementConditionType::ConsecutivePlayDays);
    // Reads Data when it is called, not when it is defined, so the cat goes into the case's own
    // record. The row that advances the Rock cat needs it, since applying that command to a cat
    // that is not owned throws.
    const auto ownRock = [this] { Data->CatRepo->Add(GameModels::CatModel::CreateNewlyMovedIn(CatType::Rock, Now())); };

    struct Case {
        const char* Name;
        std::function<bool(Transactor&)> Op;
        std::optional<TransactionType> Type;  // none: no transaction is opened
        std::vector<Command> Commands;
        // Runs on the new record before the operation; most rows need nothing.
        std::function<void()> Prepare = nullptr;
    };
    // The lists are compared in order, so a row fixes the sequence of commands as well as their
    // contents. Commands that would change nothing are left out: the free skin has no gold
    // command, and the Normal cat's first mission has no relationship command while its second has
    // one. Rows without a type still expect true from the operation, so true alone does not mean
    // that a transaction is open.
    const std::vector<Case> cases = {
        {"BeginAchievementComplete, gold",
         [&](Transactor& t) { return t.BeginAchievementComplete(catCount, AchievementStage::Stage0, AchievementStage::Stage1); },
         TransactionType::AchievementComplete,
         {AchievementUpdateStageCommand(catCount.Key, AchievementStage::Stage1), GoldPlusCommand(Gold(3))}},
        {"BeginAchievementComplete, play days pay a pencil",
         [&](Transactor& t) { return t.BeginAchievementComplete(playDays, AchievementStage::Stage2, AchievementStage::Stage3); },
         TransactionType::AchievementComplete,
         {AchievementUpdateStageCommand(playDays.Key, AchievementStage::Stage3), PencilPlusCommand(Pencil(1))}},
        {"ExecuteAdRewardPencil", [](Transactor& t) { return t.ExecuteAdRewardPencil(Pencil(6)); },
         TransactionType::AdRewardPencil, {PencilPlusCommand(Pencil(6))}},
        {"BeginChoreReschedule, immediate", [](Transactor& t) { return t.BeginChoreReschedule(true); },
         TransactionType::ChoreReschedule, {ChoreRescheduleCommand(Core::StandardTime(0u))}},
        {"BeginChoreReschedule, later", [](Transactor& t) { return t.BeginChoreReschedule(false); },
         TransactionType::ChoreReschedule, {ChoreRescheduleCommand(choreStart)}},
        {"BeginChoreComplete, pencils", [](Transactor& t) { return t.BeginChoreComplete(true); },
         TransactionType::ChoreComplete, {ChoreRescheduleCommand(choreStart), PencilPlusCommand(Pencil(1))}},
        {"BeginChoreComplete, gold", [](Transactor& t) { return t.BeginChoreComplete(false); },
         TransactionType::ChoreComplete, {ChoreRescheduleCommand(choreStart), GoldPlusCommand(Gold(3))}},
        {"ExecuteDebugMoneyPlus, gold", [](Transactor& t) { return t.ExecuteDebugMoneyPlus(CurrencyType::Gold); },
         TransactionType::DebugMoneyPlus, {GoldPlusCommand(Gold(100))}},
        {"ExecuteDebugMoneyPlus, tokens", [](Transactor& t) { return t.ExecuteDebugMoneyPlus(CurrencyType::GachaToken); },
         TransactionType::DebugMoneyPlus, {GachaTokenPlusCommand(GachaToken(100))}},
        {"ExecuteDebugMoneyMinus, gold", [](Transactor& t) { return t.ExecuteDebugMoneyMinus(CurrencyType::Gold, 7); },
         TransactionType::DebugMoneyMinus, {GoldMinusCommand(Gold(7))}},
        {"ExecuteDebugMoneyMinus, tokens",
         [](Transactor& t) { return t.ExecuteDebugMoneyMinus(CurrencyType::GachaToken, 7); },
         TransactionType::DebugMoneyMinus, {GachaTokenMinusCommand(GachaToken(7))}},
        {"ExecuteDebugAddCat", [](Transactor& t) { return t.ExecuteDebugAddCat(CatType::Rock); },
         TransactionType::DebugAddCat, {CatAddCommand(CatType::Rock, now)}},
        {"BeginGiftGacha", [](Transactor& t) { return t.BeginGiftGacha(GiftKey{}); }, std::nullopt, {}},
        {"BeginPouchReward", [](Transactor& t) { return t.BeginPouchReward(PouchReward()); }, std::nullopt, {}},
        {"BeginShardPuzzleComplete", [](Transactor& t) { return t.BeginShardPuzzleComplete(TreasureKey{}); },
         std::nullopt, {}},
        {"ExecuteInteriorPurchase", [](Transactor& t) { return t.ExecuteInteriorPurchase(InteriorKey(std::uint16_t{0})); },
         TransactionType::InteriorPurchase,
         {GoldMinusCommand(cushionPrice), InteriorAddCommand(InteriorKey(std::uint16_t{0}))}},
        {"ExecuteVisitCommunityClaimReward", [](Transactor& t) { return t.ExecuteVisitCommunityClaimReward(); },
         TransactionType::VisitCommunityReward,
         {FlagSetCommand(FlagKey::VisitCommunityRewardReceived), PencilPlusCommand(Pencil(3))}},
        {"ExecuteDevelopersLetterClaimReward", [](Transactor& t) { return t.ExecuteDevelopersLetterClaimReward(); },
         TransactionType::DevelopersLetterClaimReward,
         {FlagSetCommand(FlagKey::DevelopersLetterRewardClaimed), GoldPlusCommand(Gold(5)), PencilPlusCommand(Pencil(3))}},
        {"ExecuteTowerSkinPurchase", [](Transactor& t) { return t.ExecuteTowerSkinPurchase(TowerSkinKey::Night); },
         TransactionType::TowerSkinPurchase,
         {TowerSkinAddCommand(TowerSkinKey::Night),
          GoldMinusCommand(GameData::Tables::TowerSkin()[TowerSkinKey::Night].Price())}},
        {"ExecuteTowerSkinPurchase, free skin", [](Transactor& t) { return t.ExecuteTowerSkinPurchase(TowerSkinKey::Day); },
         TransactionType::TowerSkinPurchase, {TowerSkinAddCommand(TowerSkinKey::Day)}},
        {"ExecuteNonogramSkinPurchase",
         [](Transactor& t) { return t.ExecuteNonogramSkinPurchase(NonogramSkinKey::SkyNight); },
         TransactionType::NonogramSkinPurchase,
         {NonogramSkinAddCommand(NonogramSkinKey::SkyNight),
          GoldMinusCommand(GameData::Tables::NonogramSkin()[NonogramSkinKey::SkyNight].Price())}},
        {"BeginMissionStart", [](Transactor& t) { return t.BeginMissionStart(MissionKey::First); },
         TransactionType::MissionStart, {MissionStartCommand(MissionKey::First)}},
        {"ExecuteMissionStart", [](Transactor& t) { return t.ExecuteMissionStart(MissionKey::Second); },
         TransactionType::MissionStart, {MissionStartCommand(MissionKey::Second)}},
        {"BeginMissionComplete, the Normal cat's first mission",
         [&](Transactor& t) { return t.BeginMissionComplete(MissionKey::First, keys); }, TransactionType::MissionComplete,
         {MissionCompleteCommand(MissionKey::First), InteriorUnlockCommand(keys), PencilPlusCommand(Pencil(1))}},
        {"BeginMissionComplete, the Normal cat's second mission",
         [&](Transactor& t) { return t.BeginMissionComplete(MissionKey::Second, keys); }, TransactionType::MissionComplete,
         {MissionCompleteCommand(MissionKey::Second), InteriorUnlockCommand(keys),
          CatAdvanceRelationshipCommand(CatType::Normal, Relationship::First), PencilPlusCommand(Pencil(1))}},
        {"BeginMissionComplete, another cat's first mission",
         [&](Transactor& t) { return t.BeginMissionComplete(MissionKey(CatType::Rock, MissionSubIndex::First), keys); },
         TransactionType::MissionComplete,
         {MissionCompleteCommand(MissionKey(CatType::Rock, MissionSubIndex::First)), InteriorUnlockCommand(keys),
          CatAdvanceRelationshipCommand(CatType::Rock, Relationship::First), PencilPlusCommand(Pencil(1))},
         ownRock},
        {"BeginCatPurchase", [](Transactor& t) { return t.BeginCatPurchase(CatType::Rock); }, TransactionType::CatPurchase,
         {CatAddCommand(CatType::Rock, now), GoldMinusCommand(Gold(8)), PencilPlusCommand(Pencil(2))}},
        {"ExecuteNonogramUnlockLevel", [](Transactor& t) { return t.ExecuteNonogramUnlockLevel(Pencil(2)); },
         TransactionType::NonogramUnlockLevel, {PencilSpendCommand(Pencil(2), now)}},
        {"BeginNonogramWin, a first clear of the current level",
         [](Transactor& t) { return t.BeginNonogramWin(Normal(0), 3, Core::Second(20)); }, TransactionType::NonogramWin,
         {GoldPlusCommand(Gold(5)), NonogramLevelCompleteCommand(Normal(0), 3), NonogramLevelChangeCommand(Normal(1))}},
        {"ExecuteNonogramRefillHintItem", [](Transactor& t) { return t.ExecuteNonogramRefillHintItem(); },
         TransactionType::NonogramRefillHintItem, {HintItemPlusCommand(10)}},
        {"ExecuteNonogramUseHintItem", [](Transactor& t) { return t.ExecuteNonogramUseHintItem(); },
         TransactionType::NonogramUseHintItem, {HintItemUseCommand()}},
        {"ExecuteUpdateLastPlayDate", [&](Transactor& t) { t.ExecuteUpdateLastPlayDate(date); return true; },
         TransactionType::StatisticsUpdateLastPlayDate, {LastPlayDateUpdateCommand(date)}},
        {"ExecuteResetConsecutivePlayDays", [](Transactor& t) { t.ExecuteResetConsecutivePlayDays(); return true; },
         TransactionType::StatisticsResetConsecutivePlayDays, {ConsecutivePlayDaysResetCommand()}},
        {"ExecuteIncreaseConsecutivePlayDays", [](Transactor& t) { t.ExecuteIncreaseConsecutivePlayDays(); return true; },
         TransactionType::StatisticsIncreaseConsecutivePlayDays, {ConsecutivePlayDaysIncreaseCommand()}},
        {"ExecuteOtherlandEntranceOpen", [](Transactor& t) { return t.ExecuteOtherlandEntranceOpen(); },
         TransactionType::OtherlandEntranceOpen, {FlagSetCommand(FlagKey::OtherlandOpen)}},
        {"ExecuteTotemMissionStart", [](Transactor& t) { return t.ExecuteTotemMissionStart(CatType::Normal); },
         TransactionType::TotemMissionStart, {TotemStateSetCatInProgressCommand(CatType::Normal)}},
        {"ExecuteTotemMissionComplete", [](Transactor& t) { return t.ExecuteTotemMissionComplete(CatType::Normal); },
         TransactionType::TotemMissionComplete, {TotemStateChangeCatToHappyCommand(CatType::Normal), GoldPlusCommand(Gold(5))}},
        {"TransactorUtils::ExecuteCatRelationshipToMax",
         [](Transactor& t) { return GameServices::TransactorUtils::ExecuteCatRelationshipToMax(t, CatType::Normal); },
         TransactionType::CatRelationshipToMax, {CatAdvanceRelationshipCommand(CatType::Normal, Relationship::Last)}},
    };

    Engine::LogCapture log;  // a new record has no gold to spend: those lines are expected
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        SetUp();  // a fresh record and transactor for each operation
        // Has to follow SetUp, which replaces the record that Prepare changes.
        if (c.Prepare) c.Prepare();
        const Captured got = Run(c.Op);
        // Both sides are optional, so an empty expected type matches when no transaction was
        // captured.
        EXPECT_EQ(got.Type, c.Type);
        EXPECT_EQ(got.Commands, c.Commands) << "got: " << Describe(got.Commands) << "\nwanted: " << Describe(c.Commands);
        EXPECT_FALSE(Tx->IsRunning());
        // Clears the clock and the folder before the next round sets them again, as the framework
        // does between tests.
        TearDown();
    }
    // The framework calls TearDown once more after the body, so the fixture is built again to keep
    // the calls in pairs.
    SetUp();
}

TEST_F(TransactorTest, EveryOperationIsRefusedWhileAnotherTransactionIsOpen) {
    ASSERT_TRUE(Tx->Begin(TransactionType::MissionStart));
    Tx->AddCommand(MissionStartCommand(MissionKey::First));
    // A copy, so it shows any command that a refused operation manages to slip into the open
    // transaction.
    const std::vector<Command> before = Tx->Core->Commands();
    Engine::LogCapture log;
    // A sample of operations of both kinds, those that end their own transaction and those that
    // leave it open. The last one returns nothing, so its lambda supplies false; whether it was
    // refused is shown by the command list and by the play date at the end.
    const std::vector<std::pair<const char*, std::function<bool()>>> ops = {
        {"ExecuteAdRewardPencil", [&] { return Tx->ExecuteAdRewardPencil(Pencil(1)); }},
        {"BeginChoreComplete", [&] { return Tx->BeginChoreComplete(true); }},
        {"ExecuteInteriorPurchase", [&] { return Tx->ExecuteInteriorPurchase(InteriorKey(std::uint16_t{0})); }},
        {"BeginMissionComplete", [&] { return Tx->BeginMissionComplete(MissionKey::First, nullptr); }},
        {"BeginCatPurchase", [&] { return Tx->BeginCatPurchase(CatType::Rock); }},
        {"BeginNonogramWin", [&] { return Tx->BeginNonogramWin(Normal(0), 3, Core::Second(5)); }},
        {"ExecuteNonogramUseHintItem", [&] { return Tx->ExecuteNonogramUseHintItem(); }},
        {"ExecuteTowerSkinPurchase", [&] { return Tx->ExecuteTowerSkinPurchase(TowerSkinKey::Night); }},
        {"ExecuteCatRelationshipToMax",
         [&] { return GameServices::TransactorUtils::ExecuteCatRelationshipToMax(*Tx, CatType::Normal); }},
        {"ExecuteUpdateLastPlayDate", [&] { Tx->ExecuteUpdateLastPlayDate(Core::GameDate(3, 1, 1)); return false; }},
    };
    for (const auto& [name, op] : ops) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(op());
        // An operation that ignored the result of Begin would add its commands to someone else's
        // transaction, and this comparison would catch it.
        EXPECT_EQ(Tx->Core->Commands(), before);
        // An Execute operation must not end the open transaction on its way out either.
        EXPECT_EQ(Tx->Core->OpenType(), TransactionType::MissionStart);
    }
    // The line names the transaction that is open, not the one refused: none of the operations
    // above begins a MissionStart.
    EXPECT_TRUE(log.Contains("[TransactorCore] 이전 트랜잭션이 아직 끝나지 않았습니다: MissionStart"));
    Tx->End();
    // The first transaction still works after all the refusals: its single command is applied by
    // the End above.
    EXPECT_TRUE(Data->MissionProgress->IsInProgress(MissionKey::First));
    // Compared with an untouched new record, so the date 3-1-1 from the refused update was not
    // written.
    EXPECT_EQ(Data->Statistics->LastPlayDate, GameModels::UserData::CreateNewbie(Now())->Statistics->LastPlayDate);
}

TEST_F(TransactorTest, ArgumentsRefusedBeforeBeginning) {
    // Pencils are no currency for the two debug operations, and both throw instead of returning
    // false.
    EXPECT_THROW(Tx->ExecuteDebugMoneyPlus(CurrencyType::Pencil), Core::ArgumentOutOfRangeException);
    EXPECT_THROW(Tx->ExecuteDebugMoneyMinus(CurrencyType::Pencil, 1), Core::ArgumentOutOfRangeException);
    EXPECT_THROW(Tx->ExecuteTowerSkinPurchase(TowerSkinKey::Sunset), Core::ArgumentException);
    EXPECT_THROW(Tx->ExecuteNonogramSkinPurchase(NonogramSkinKey::Premium), Core::ArgumentException);
    EXPECT_FALSE(Tx->IsRunning());
    // End marks the flag even when it fails, so an unmarked flag shows that none of these calls
    // got as far as ending a transaction.
    EXPECT_FALSE(Flag->IsDirty);

    // The typed command is turned into a plain Command for the comparison, since that is the form
    // the factory returns. Pencils are accepted here, unlike in the debug operations.
    EXPECT_EQ(Transactor::CreateMoneyPlusCommand(PouchReward(CurrencyType::Pencil, 4)), Command(PencilPlusCommand(Pencil(4))));
    EXPECT_EQ(Transactor::CreateMoneyPlusCommand(PouchReward(CurrencyType::Gold, 4)), Command(GoldPlusCommand(Gold(4))));
    // A default reward has no currency the factory can pay, so it throws instead of making an
    // empty command.
    EXPECT_THROW(Transactor::CreateMoneyPlusCommand(PouchReward()), Core::ArgumentOutOfRangeException);
}

TEST_F(TransactorTest, EndMarksTheSaveFlagWhateverHappens) {
    Engine::LogCapture log;
    Tx->End();  // nothing open
    // Marked although nothing was open or applied: the flag follows the call to End, not its
    // outcome.
    EXPECT_TRUE(Flag->IsDirty);
    EXPECT_TRUE(log.Contains("[TransactorCore] 현재 트랜잭션이 진행 중이지 않습니다."));

    // An applier failure (a cat that is not owned) closes the transaction and still
    // marks the record for saving, since what was applied before stays.
    Flag->IsDirty = false;
    ASSERT_TRUE(Tx->Begin(TransactionType::CatRelationshipToMax));
    // The gold comes first on purpose, so one change is already made when the next command fails.
    Tx->AddCommand(GoldPlusCommand(Gold(2)));
    Tx->AddCommand(CatAdvanceRelationshipCommand(CatType::Wizard, Relationship::Last));
    EXPECT_ANY_THROW(Tx->End());
    EXPECT_FALSE(Tx->IsRunning());
    EXPECT_TRUE(Flag->IsDirty);
    // The 2 gold stay because there is no roll-back, which is why the flag must be set even though
    // End threw.
    EXPECT_EQ(Data->Wallet->Gold(), Gold(2));
    EXPECT_TRUE(Tx->ExecuteAdRewardPencil(Pencil(1)));  // not wedged

    // The reward just above ended normally and marked the flag, so it is cleared again before the
    // second failure.
    Flag->IsDirty = false;
    ASSERT_TRUE(Tx->Begin(TransactionType::CatRelationshipToMax));
    Tx->AddCommand(CatAdvanceRelationshipCommand(CatType::Wizard, Relationship::Last));
    // A failing Apply closes the transaction by itself. No End follows, so the flag has to be
    // marked on this path too.
    EXPECT_ANY_THROW(Tx->Apply());
    EXPECT_FALSE(Tx->IsRunning());
    EXPECT_TRUE(Flag->IsDirty);
}

TEST_F(TransactorTest, AnEarlyApplyShowsTheChangeAndEndTellsTheSubscribersOnce) {
    Engine::LogCapture log;  // the cat's price is more than a new record holds
    int told = 0;
    // Counts the notifications, to show that two calls of Apply and one of End tell the subscriber
    // a single time.
    Notifier->SubscribeCommand(this, CommandType::CatAdd, [&] { ++told; });
    ASSERT_TRUE(Tx->BeginCatPurchase(CatType::Rock));
    Tx->Apply();
    Tx->Apply();
    // The new record starts with one cat and the purchase adds the second. If the second Apply
    // repeated the command, the count or the pencils below would show it.
    EXPECT_EQ(Data->CatRepo->Count(), 2);  // the new cat is there while its animation runs
    EXPECT_EQ(told, 0);
    // An Apply that succeeds leaves the flag alone; marking is left to End. An Apply that throws
    // does mark it, since no End has to follow.
    EXPECT_FALSE(Flag->IsDirty);
    Tx->End();
    EXPECT_EQ(Data->CatRepo->Count(), 2);  // applied exactly once
    // 15 pencils in a new record plus the 2 that come with the cat. Applying twice would give 19.
    EXPECT_EQ(Data->PencilState->Pencil(), Pencil(15 + 2));
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(Flag->IsDirty);
}

TEST_F(TransactorTest, ACommandsArrayOutlivesItsCallerWhileTheTransactionIsOpen) {
    const InteriorKey foodBowl(CatType::Normal, static_cast<InteriorIndex>(1));
    {
        auto keys = std::make_shared<std::vector<InteriorKey>>(std::vector<InteriorKey>{foodBowl});
        // The mission is put in progress before it is completed, and directly on the record, so
        // that no other transaction is involved.
        Data->MissionProgress->SetInProgress(MissionKey::First);
        ASSERT_TRUE(Tx->BeginMissionComplete(MissionKey::First, keys));
    }  // the caller's array goes out of scope: a later frame ends the transaction
    // Begin has only gathered the commands, so the record is unchanged until End.
    EXPECT_FALSE((*Data->InteriorUnlockRegistry)[foodBowl]);
    Tx->End();
    // End reads the key list after the caller's pointer is gone, so the command must share
    // ownership of the list instead of keeping a plain reference to it.
    EXPECT_TRUE((*Data->InteriorUnlockRegistry)[foodBowl]);
}

TEST_F(TransactorTest, SubscribersReadTheOpenTransaction) {
    // Empty until the subscriber runs, so a subscriber that was never called fails the comparison
    // below instead of passing as zero.
    std::optional<Pencil> pencils;
    // Listens to one command and reads another of the same transaction. The pencil command comes
    // after the reschedule in the list, and it is found because the whole list is complete before
    // anyone is told.
    Notifier->SubscribeCommand(this, CommandType::ChoreReschedule,
                               [&] { pencils = TransactorCommandGetter::GetCommand_PencilPlus(*Tx); });
    ASSERT_TRUE(Tx->BeginChoreComplete(true));
    Tx->End();
    EXPECT_EQ(pencils, Pencil(1));

    ASSERT_TRUE(Tx->BeginAchievementComplete(AchievementOf(GameData::AchievementConditionType::CatCount),
                                             AchievementStage::Stage0, AchievementStage::Stage1));
    // The getters also work outside a notification, from the moment the operation returns until
    // End closes the transaction.
    EXPECT_EQ(TransactorCommandGetter::GetCommand_GoldPlus(*Tx), Gold(3));
    EXPECT_EQ(TransactorCommandGetter::GetCommand_AchievementUpdateStage(*Tx).NewAchievementStage, AchievementStage::Stage1);
    // Starts at 9 so that the reset to 0 on a failed search can be seen.
    Pencil amount(9);
    EXPECT_FALSE(TransactorCommandGetter::TryGetCommand_PencilPlus(*Tx, amount));
    EXPECT_EQ(amount, Pencil(0));
    // The form without Try throws for the same missing command, so it suits callers that know the
    // command must be there.
    EXPECT_THROW(TransactorCommandGetter::GetCommand_PencilPlus(*Tx), Core::InvalidOperationException);
    Tx->End();
}

TEST_F(TransactorTest, WinRules) {
    struct Case {
        const char* Name;
        NonogramLevelKey Key;
        // Decides which rule applies: 0 means a first clear and any other value a replay.
        int StoredStars;  // before the win; 0 = never completed
        int NewStars;
        std::vector<Command> Commands;
    };
    // The current levels of the new record are Normal 0 and Hard 0.
    const std::vector<Case> cases = {
        {"first Normal clear of the current level", Normal(0), 0, 2,
         {GoldPlusCommand(Gold(4)), NonogramLevelCompleteCommand(Normal(0), 2), NonogramLevelChangeCommand(Normal(1))}},
        {"first Hard clear", Hard(0), 0, 3,
         {GoldPlusCommand(Gold(12)), NonogramLevelCompleteCommand(Hard(0), 3), NonogramLevelChangeCommand(Hard(1))}},
        {"a level that is not the current one", Normal(5), 0, 1,
         {GoldPlusCommand(Gold(3)), NonogramLevelCompleteCommand(Normal(5), 1)}},
        {"a replay with more stars pays the gain", Normal(5), 1, 3,
         {GoldPlusCommand(Gold(2)), NonogramLevelCompleteCommand(Normal(5), 3)}},
        {"a replay with fewer stars pays nothing and keeps the best", Normal(5), 3, 1,
         {NonogramLevelCompleteCommand(Normal(5), 3)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        SetUp();
        // A first clear skips this call, so the level stays without a result instead of having one
        // with 0 stars.
        if (c.StoredStars != 0) Data->GetNonogramResultRepo(c.Key.Difficulty).SetCompleted(c.Key.LevelIndex, c.StoredStars);
        // 30 seconds is far from a fast clear, so the easy-mode rule adds no command to the
        // expected lists.
        const Captured got = Run([&](Transactor& t) { return t.BeginNonogramWin(c.Key, c.NewStars, Core::Second(30)); });
        EXPECT_EQ(got.Commands, c.Commands) << Describe(got.Commands);
        // Run has ended the transaction, so this reads the stored result: 3 then 1 keeps 3, and 1
        // then 3 becomes 3.
        EXPECT_EQ(Data->GetNonogramResultRepo(c.Key.Difficulty).GetStarCount(c.Key.LevelIndex),
                  std::max(c.StoredStars, c.NewStars));
        TearDown();
    }
    // Pairs with the TearDown that the framework runs after the body.
    SetUp();
}

TEST_F(TransactorTest, EasyModeSequences) {
    // Each step: a win and whether it adds the switch-off; the counter after it.
    struct Step {
        NonogramLevelKey Key;
        int Seconds;
        // When set, the test stores a one-star result before the win, so the operation sees a
        // replay.
        bool Replay;  // the level was completed before
        bool SwitchesOff;
        // Read after the win has ended. The counter is held by the session store and not by the
        // record.
        int CounterAfter;
    };
    struct Sequence {
        const char* Name;
        std::vector<Step> Steps;
    };
    // A first Normal clear in under 9 seconds adds 1, and the third in a row switches easy mode
    // off. 8 seconds still counts, while 9 sets the counter from 2 to 0. Hard clears and replays
    // neither add nor reset, however fast: the 3-second Hard win and the 2-second replay leave it
    // at 1. Once easy mode is off the counter stays at 3, so the switch-off is not added a second
    // time.
    const std::vector<Sequence> sequences = {
        {"three fast first clears in a row",
         {{Normal(0), 8, false, false, 1}, {Normal(1), 8, false, false, 2}, {Normal(2), 8, false, true, 3}}},
        {"a Hard clear and a replay in between leave the count",
         {{Normal(0), 8, false, false, 1}, {Hard(0), 3, false, false, 1}, {Normal(7), 2, true, false, 1},
          {Normal(1), 5, false, false, 2}, {Normal(2), 1, false, true, 3}}},
        {"a clear of 9 seconds resets it",
         {{Normal(0), 8, false, false, 1}, {Normal(1), 8, false, false, 2}, {Normal(2), 9, false, false, 0},
          {Normal(3), 8, false, false, 1}}},
        {"once easy mode is off, fast clears leave the count",
         {{Normal(0), 1, false, false, 1}, {Normal(1), 1, false, false, 2}, {Normal(2), 1, false, true, 3},
          {Normal(3), 1, false, false, 3}}},
    };
    for (const Sequence& s : sequences) {
        SCOPED_TRACE(s.Name);
        // One new record and session for a whole sequence and not for each step, since the steps
        // build on each other's counter and progress.
        SetUp();
        for (std::size_t i = 0; i < s.Steps.size(); ++i) {
            const Step& step = s.Steps[i];
            SCOPED_TRACE(i);
            if (step.Replay) Data->GetNonogramResultRepo(step.Key.Difficulty).SetCompleted(step.Key.LevelIndex, 1);
            // Run also ends the win. The last sequence needs that: its fourth step depends on the
            // switch-off of the third being in the record.
            const Captured got = Run([&](Transactor& t) { return t.BeginNonogramWin(step.Key, 3, Core::Second(step.Seconds)); });
            // Looks for this one command and ignores the gold and level commands, which WinRules
            // covers.
            const bool added = std::any_of(got.Commands.begin(), got.Commands.end(),
                                           [](const Command& c) { return c.Type == CommandType::NonogramEasySwitchOff; });
            EXPECT_EQ(added, step.SwitchesOff);
            EXPECT_EQ(Session->Under9SecondsInARow, step.CounterAfter);
        }
        TearDown();
    }
    SetUp();

    // The switch-off lands in the record at the level of the third clear.
    Session->Under9SecondsInARow = 2;
    ASSERT_TRUE(Tx->BeginNonogramWin(Normal(4), 3, Core::Second(8)));
    Tx->End();
    EXPECT_TRUE(Data->NonogramProgress->IsEasySwitchOff());
    // The new record's current level is 0, so a stored 4 shows that the level comes from the win
    // and not from the record's progress.
    EXPECT_EQ(Data->NonogramProgress->EasySwitchOffLevel(), static_cast<NonogramLevelIndex>(4));
}

TEST_F(TransactorTest, InstalledIntoAContainerItWiresItselfToTheRecordAndBindsItself) {
    auto container = std::make_shared<Engine::DiContainer>();
    // The four objects Construct was given in SetUp are offered through the container instead.
    // They have to be bound before Install, which makes the transactor look them up.
    container->BindInstance(Data);
    container->BindInstance(Notifier);
    container->BindInstance(Session);
    container->BindInstance(Flag);
    auto installed = std::make_shared<Transactor>();
    // Besides wiring the transactor, this binds it under its own type and under its interface, as
    // the next checks show.
    container->Install(*installed);

    EXPECT_EQ(container->Resolve<Transactor>(), installed);
    // Compared as interface pointers: the interface part of an object may have another address
    // than the object, so the cast has to come first.
    EXPECT_EQ(container->Resolve<Framework::ITransactor>().get(), static_cast<Framework::ITransactor*>(installed.get()));
    EXPECT_EQ(installed->Notifier, Notifier);
    // Begun through the interface and continued through the class, which works because both
    // bindings lead to one object.
    ASSERT_TRUE(container->Resolve<Framework::ITransactor>()->Begin(TransactionType::NonogramRefillHintItem));
    installed->AddCommand(HintItemPlusCommand(10));
    installed->End();
    // 10 hint items in a new record plus the 10 added, read from the fixture's Data: the
    // container's transactor writes to that same record.
    EXPECT_EQ(Data->Wallet->HintItem(), 20);
    EXPECT_TRUE(Flag->IsDirty);
}

namespace {
// Refuses every command, so an operation fails at its first change and the record is not touched.
class ThrowingApplier final : public Framework::ICommandApplier {
public:
    void Apply(const Command& command) override { throw std::runtime_error("refused: " + command.ToString()); }
};
}  // namespace

// Whatever throws inside a typed operation, the transactor is free afterwards: the next
// transaction is not refused. Here every command's change throws, so each operation
// that ends its transaction throws from its End, and each one that leaves it open
// throws from the caller's End.
TEST_F(TransactorTest, AThrowInsideAnyTypedOperationLeavesTheTransactorFree) {
    // Replaces the core that Construct made, while the transactor keeps its record, session and
    // flag. The new core gets the same notifier.
    Tx->Core = std::make_shared<Framework::TransactorCore>(std::make_shared<ThrowingApplier>(), Notifier);
    const GameData::AchievementInfo catCount = AchievementOf(GameData::AchievementConditionType::CatCount);
    // An empty list is enough here, since no unlock is ever carried out.
    const auto keys = std::make_shared<const std::vector<InteriorKey>>();
    const struct {
        const char* Name;
        std::function<void(Transactor&)> Op;
    } cases[] = {
        {"BeginAchievementComplete",
         [&](Transactor& t) { t.BeginAchievementComplete(catCount, AchievementStage::Stage0, AchievementStage::Stage1); }},
        {"ExecuteAdRewardPencil", [](Transactor& t) { t.ExecuteAdRewardPencil(Pencil(1)); }},
        {"BeginChoreReschedule", [](Transactor& t) { t.BeginChoreReschedule(true); }},
        {"BeginChoreComplete", [](Transactor& t) { t.BeginChoreComplete(false); }},
        {"ExecuteDebugMoneyPlus", [](Transactor& t) { t.ExecuteDebugMoneyPlus(CurrencyType::Gold); }},
        {"ExecuteDebugMoneyMinus", [](Transactor& t) { t.ExecuteDebugMoneyMinus(CurrencyType::Gold, 1); }},
        {"ExecuteDebugAddCat", [](Transactor& t) { t.ExecuteDebugAddCat(CatType::Rock); }},
        {"ExecuteInteriorPurchase", [](Transactor& t) { t.ExecuteInteriorPurchase(InteriorKey(std::uint16_t{0})); }},
        {"ExecuteVisitCommunityClaimReward", [](Transactor& t) { t.ExecuteVisitCommunityClaimReward(); }},
        {"ExecuteDevelopersLetterClaimReward", [](Transactor& t) { t.ExecuteDevelopersLetterClaimReward(); }},
        {"ExecuteTowerSkinPurchase", [](Transactor& t) { t.ExecuteTowerSkinPurchase(TowerSkinKey::Night); }},
        {"ExecuteNonogramSkinPurchase", [](Transactor& t) { t.ExecuteNonogramSkinPurchase(NonogramSkinKey::SkyDay); }},
        {"BeginMissionStart", [](Transactor& t) { t.BeginMissionStart(MissionKey::First); }},
        {"ExecuteMissionStart", [](Transactor& t) { t.ExecuteMissionStart(MissionKey::First); }},
        {"BeginMissionComplete", [&](Transactor& t) { t.BeginMissionComplete(MissionKey::First, keys); }},
        {"BeginCatPurchase", [](Transactor& t) { t.BeginCatPurchase(CatType::Rock); }},
        {"ExecuteNonogramUnlockLevel", [](Transactor& t) { t.ExecuteNonogramUnlockLevel(Pencil(1)); }},
        {"BeginNonogramWin", [](Transactor& t) { t.BeginNonogramWin(Normal(0), 3, Core::Second(30)); }},
        {"ExecuteNonogramRefillHintItem", [](Transactor& t) { t.ExecuteNonogramRefillHintItem(); }},
        {"ExecuteNonogramUseHintItem", [](Transactor& t) { t.ExecuteNonogramUseHintItem(); }},
        {"ExecuteUpdateLastPlayDate", [](Transactor& t) { t.ExecuteUpdateLastPlayDate(Core::GameDate(3, 7, 15)); }},
        {"ExecuteResetConsecutivePlayDays", [](Transactor& t) { t.ExecuteResetConsecutivePlayDays(); }},
        {"ExecuteIncreaseConsecutivePlayDays", [](Transactor& t) { t.ExecuteIncreaseConsecutivePlayDays(); }},
        {"ExecuteOtherlandEntranceOpen", [](Transactor& t) { t.ExecuteOtherlandEntranceOpen(); }},
        {"ExecuteTotemMissionStart", [](Transactor& t) { t.ExecuteTotemMissionStart(CatType::Rock); }},
        {"ExecuteTotemMissionComplete", [](Transactor& t) { t.ExecuteTotemMissionComplete(CatType::Rock); }},
        {"ExecuteCatRelationshipToMax", [](Transactor& t) { GameServices::TransactorUtils::ExecuteCatRelationshipToMax(t, CatType::Rock); }},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so a mark left by the one before cannot hide an operation that
        // fails to set it.
        Flag->IsDirty = false;
        // Covers both kinds of operation in one statement. One that ends its own transaction
        // throws inside Op and never reaches the if; one that leaves it open returns, and the End
        // after it throws.
        EXPECT_THROW(
            {
                c.Op(*Tx);
                if (Tx->IsRunning()) Tx->End();  // the operations that leave the transaction to their caller
            },
            std::runtime_error)
            << c.Name;
        EXPECT_FALSE(Tx->IsRunning()) << c.Name;
        EXPECT_TRUE(Flag->IsDirty) << c.Name;  // what was tried is saved
        // The real proof that nothing is stuck: a transactor still taken would answer false here.
        // ASSERT stops the test, since every later case would fail for the same reason.
        ASSERT_TRUE(Tx->Begin(TransactionType::NonogramUseHintItem)) << c.Name << " left the transactor taken";
        // Throws the probe transaction away with its core, without ending it, so the next case
        // starts with nothing open.
        Tx->Core = std::make_shared<Framework::TransactorCore>(std::make_shared<ThrowingApplier>(), Notifier);
    }
}

// Bad arguments are refused before Begin: nothing is opened, nothing paid.
TEST_F(TransactorTest, OperationsCheckTheirArgumentsBeforeBeginning) {
    // The value before any attempt, by copy. The record is shared by all cases, so it must stay
    // equal throughout.
    const Gold gold = Data->Wallet->Gold();
    // Stars just outside 1 to 3 on both sides, and keys that the tables do not contain. The casts
    // make values that have no name in their enums, which is how a damaged or outdated key would
    // arrive.
    const struct {
        const char* Name;
        std::function<void(Transactor&)> Op;
    } cases[] = {
        {"a win of 4 stars", [](Transactor& t) { t.BeginNonogramWin(Normal(0), 4, Core::Second(30)); }},
        {"a win of 0 stars", [](Transactor& t) { t.BeginNonogramWin(Normal(0), 0, Core::Second(30)); }},
        {"a win of a level past the catalogue", [](Transactor& t) { t.BeginNonogramWin(Normal(5000), 3, Core::Second(30)); }},
        {"a win of a Hard level past the catalogue", [](Transactor& t) { t.BeginNonogramWin(Hard(600), 2, Core::Second(30)); }},
        {"a purchase of an interior that does not exist",
         [](Transactor& t) { t.ExecuteInteriorPurchase(InteriorKey(CatType::Rock, static_cast<InteriorIndex>(60))); }},
        {"a purchase of cat 255", [](Transactor& t) { t.BeginCatPurchase(static_cast<CatType>(255)); }},
        {"a board skin past the table", [](Transactor& t) { t.ExecuteNonogramSkinPurchase(static_cast<NonogramSkinKey>(200)); }},
    };
    for (const auto& c : cases) {
        Engine::LogCapture log;
        // Accepts any exception type: what counts is that the operation throws, not which check
        // refuses it.
        EXPECT_ANY_THROW(c.Op(*Tx)) << c.Name;
        // A check made after Begin would leave the transaction open here and block the next
        // operation.
        EXPECT_FALSE(Tx->IsRunning()) << c.Name;
        EXPECT_EQ(Data->Wallet->Gold(), gold) << c.Name;
    }
    // The counterpart to the refusals: a valid win on the same record and transactor still opens,
    // so the failed attempts left nothing behind.
    ASSERT_TRUE(Tx->BeginNonogramWin(Normal(0), 3, Core::Second(30)));
    Tx->End();
    // Also shows that the equal gold above means something, since an accepted win does change the
    // wallet.
    EXPECT_GT(Data->Wallet->Gold(), gold);
}
