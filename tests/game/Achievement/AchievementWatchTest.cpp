// The fulfilment watch and the toasts: what each condition is watched through, marks
// made at start without toasts, toasts in the order their commands were notified,
// the one-cat room achievements, claims that watch the next stage, the slot
// subscriptions, the toast lock and the fulfilled set's key range and events.
#include "AchievementFixture.h"
#include "Core/Exceptions.h"
#include "GameFeature.Achievement/AchievementConditionTypeToCommandMap.h"
#include "engine/Core/Log.h"

using namespace AchievementTest;
using Framework::CommandType;
using GameData::AchievementConditionType;
using Map = GameFeature::Achievement::AchievementConditionTypeToCommandMap;

namespace {

// SetEvents records keys as plain ints, so the 0, 5 and 10 expected in the tests below are these
// constants.
constexpr auto CatCount = AchievementKey{0};
constexpr auto GoldEarn = AchievementKey{5};
constexpr auto NormalRoom = AchievementKey{10};  // 4 interiors in the Normal cat's room
constexpr auto RockRoom = AchievementKey{11};    // 4 interiors in the Rock cat's room

class AchievementWatchTest : public AchievementFixture {};

// Each row is checked in both directions: condition to command and slot, command to slot, slot to
// command. The way back ends at the command, because conditions can share one: the three nonogram
// level and theme conditions all wait in slot 3, so eleven conditions need only eight slots.
TEST(AchievementMapTest, EachConditionIsWatchedThroughItsCommandsSlot) {
    const struct {
        AchievementConditionType Condition;
        CommandType Command;
        int Slot;
    } rows[] = {
        {AchievementConditionType::CatCount, CommandType::CatAdd, 0},
        {AchievementConditionType::InteriorCount, CommandType::InteriorAdd, 1},
        {AchievementConditionType::BoxInteriorCount, CommandType::InteriorAdd, 1},
        {AchievementConditionType::MissionCompleteCount, CommandType::MissionComplete, 2},
        {AchievementConditionType::NonogramNormalLevelCompleteCount, CommandType::NonogramLevelComplete, 3},
        {AchievementConditionType::NonogramThemeCompleteCount, CommandType::NonogramLevelComplete, 3},
        {AchievementConditionType::NonogramHardLevelCompleteCount, CommandType::NonogramLevelComplete, 3},
        {AchievementConditionType::GoldEarn, CommandType::GoldPlus, 4},
        {AchievementConditionType::ConsecutivePlayDays, CommandType::ConsecutivePlayDaysIncrease, 5},
        {AchievementConditionType::NonogramSkinCount, CommandType::NonogramSkinAdd, 6},
        {AchievementConditionType::TowerSkinCount, CommandType::TowerSkinAdd, 7},
    };
    for (const auto& r : rows) {
        // Three expectations share this loop, so the trace adds the condition's number to any
        // failure.
        SCOPED_TRACE(static_cast<int>(r.Condition));
        EXPECT_EQ(Map::GetCorrespondingCommandTypeForCondition(r.Condition), std::make_pair(r.Command, r.Slot));
        EXPECT_EQ(Map::GetCorrespondingCommandIndexForCommandType(r.Command), r.Slot);
        EXPECT_EQ(Map::GetCorrespondingCommandTypeForCommandIndex(r.Slot), r.Command);
    }
    // A cast enum compiles with any number in it, so the map itself has to refuse a condition it
    // has no command for.
    EXPECT_THROW(Map::GetCorrespondingCommandTypeForCondition(static_cast<AchievementConditionType>(11)),
                 Core::ArgumentOutOfRangeException);
    // GoldMinus is a real command that no condition waits for. It must throw rather than come back
    // with some slot number.
    EXPECT_THROW(Map::GetCorrespondingCommandIndexForCommandType(CommandType::GoldMinus), Core::ArgumentOutOfRangeException);
    // Slots run from 0 to 7, so 8 and -1 are the nearest wrong values on either side.
    EXPECT_THROW(Map::GetCorrespondingCommandTypeForCommandIndex(8), Core::ArgumentOutOfRangeException);
    EXPECT_THROW(Map::GetCorrespondingCommandTypeForCommandIndex(-1), Core::ArgumentOutOfRangeException);
}

// Two keys are set and then removed one by one. The cleared event belongs to the removal that
// empties the set, not to every removal.
TEST(FulfilledStorageTest, KeysOutsideTheRecordsRangeAndTheClearedEvent) {
    GameFeature::Achievement::FulfilledAchievementStorage storage;
    int cleared = 0;
    storage.AddOnCleared([&] { ++cleared; });
    // Key 33 would share key 1's bit in a 32-bit set: refused instead.
    EXPECT_THROW(storage.Set(AchievementKey{32}, true), Core::ArgumentOutOfRangeException);
    // Reading outside the range throws just as writing does, instead of answering that the key is
    // not set. The cast to void only discards the value.
    EXPECT_THROW((void)storage[AchievementKey{40}], Core::ArgumentOutOfRangeException);
    storage.Set(AchievementKey{1}, false);
    // 31 is the highest key that fits in 32 bits, the last one accepted before the refused 32.
    storage.Set(AchievementKey{31}, false);
    EXPECT_TRUE(storage[AchievementKey{31}]);
    storage.Unset(AchievementKey{1}, true);
    EXPECT_EQ(cleared, 0) << "one is left";
    storage.Unset(AchievementKey{31}, true);
    EXPECT_EQ(cleared, 1);
    EXPECT_FALSE(storage.Any());
}

TEST_F(AchievementWatchTest, AnAchievementFulfilledAtStartIsHeldWithoutAToast) {
    // Set before Start, so the goal is already met when the watch first looks. 150 is enough,
    // since the tests below fulfil the same achievement with 100.
    Data->Statistics->GoldEarn = GameBase::Gold(150);
    Start();
    EXPECT_TRUE((*Storage)[GoldEarn]);
    EXPECT_TRUE(SetEvents.empty());
    EXPECT_FALSE(Watch->SlotSet(4).Any()) << "nothing else waits for gold";
    // The next test has a toast on screen after two frames, so none after three means none was
    // queued.
    Frame(3);
    EXPECT_EQ(Toasts->CurrentToast(), nullptr);
}

TEST_F(AchievementWatchTest, OneTransactionFulfillingTwoShowsTwoToastsOneAfterTheOther) {
    Start();
    // Both commands travel in one transaction, the cat first and the gold second. That order gives
    // the keys 0 and then 5 below.
    Run({Cat(GameBase::CatType::Rock), Gold(100)});
    EXPECT_EQ(SetEvents, (std::vector<int>{0, 5})) << "in the order the commands were notified";
    EXPECT_FALSE(Watch->SlotSet(4).Any()) << "the last achievement waiting for gold is fulfilled: unsubscribed";
    Frame(2);
    EXPECT_NE(ToastTitle().find("(1)"), std::string::npos);
    // Copied now, because ToastTitle reads whichever toast is current and will give the second
    // title later.
    const std::string first = ToastTitle();
    // The toast on screen has already left the queue, so only the second one is counted.
    EXPECT_EQ(Toasts->Queue().size(), 1u);
    Frame(60, 0.05);  // 3 seconds: the first toast's animation has ended
    ASSERT_NE(Toasts->CurrentToast(), nullptr);
    EXPECT_NE(ToastTitle(), first);
    // Another 4 seconds let the second toast run out as well, after which the runner stops by
    // itself.
    Frame(80, 0.05);
    EXPECT_EQ(Toasts->CurrentToast(), nullptr);
    EXPECT_FALSE(Toasts->IsRunning());
}

TEST_F(AchievementWatchTest, ARoomAchievementIsOnlyFulfilledByItsOwnCatsInterior) {
    Run({Cat(GameBase::CatType::Rock)});
    // Three interiors before Start leave the Normal cat's room one short of its four, so a single
    // command decides the outcome below.
    Run({Interior(GameBase::CatType::Normal, 0), Interior(GameBase::CatType::Normal, 1), Interior(GameBase::CatType::Normal, 2)});
    Start();
    // Emptied so that the list compared below holds only what the following commands caused.
    SetEvents.clear();
    // This is the fourth interior in all, but it stands in another cat's room. A count across
    // rooms would wrongly fulfil the achievement here.
    Run({Interior(GameBase::CatType::Rock, 0)});
    EXPECT_FALSE((*Storage)[NormalRoom]);
    Run({Interior(GameBase::CatType::Normal, 3)});
    EXPECT_TRUE((*Storage)[NormalRoom]);
    EXPECT_EQ(SetEvents, std::vector<int>{10});

    // The command test and the general test differ for another cat's interior.
    for (int i = 1; i < 4; ++i) Run({Interior(GameBase::CatType::Rock, i)});
    // Interior 0 from above and 1 to 3 from the loop make four in the Rock cat's room.
    EXPECT_TRUE(Checker->IsFulfilled(RockRoom));
    // The commands here are only handed to the checker, not run. The room is full already, yet a
    // Normal interior must not count as the command that fulfilled it, or placing one would
    // announce the wrong room.
    EXPECT_FALSE(Checker->IsFulfilledByCommand(RockRoom, Interior(GameBase::CatType::Normal, 5)));
    EXPECT_TRUE(Checker->IsFulfilledByCommand(RockRoom, Interior(GameBase::CatType::Rock, 5)));
}

TEST_F(AchievementWatchTest, AClaimWatchesTheNextStageOrKeepsItClaimable) {
    Start();
    Run({Gold(100)});
    ASSERT_TRUE((*Storage)[GoldEarn]);
    const auto& row = GameData::Tables::Achievement()[GoldEarn];

    // Next goal (500) not reached: the mark goes and gold is watched again.
    ASSERT_TRUE(Tx->BeginAchievementComplete(row, AchievementStage::Stage0, AchievementStage::Stage1));
    // The marks and the gold are looked at only after the transaction has ended.
    Tx->End();
    // The claim's 3 gold counts as earned too: 100 + 3 = 103, still short of 500.
    EXPECT_FALSE((*Storage)[GoldEarn]);
    EXPECT_EQ(ClearedEvents, 1);
    // Slot 4 holds the achievements waiting for gold, and the index inside it is the achievement's
    // key.
    EXPECT_TRUE(Watch->SlotSet(4)[5]);
    EXPECT_EQ(Data->Statistics->GoldEarn, GameBase::Gold(103)) << "the claim paid 3 gold";

    // Reached later; then a claim whose next goal is already reached: no toast.
    SetEvents.clear();
    // 103 + 1500 = 1603, which passes 500 and also the goal of the stage after it. The next claim
    // therefore finds its new goal already met.
    Run({Gold(1500)});
    EXPECT_EQ(SetEvents, std::vector<int>{5});
    SetEvents.clear();
    ASSERT_TRUE(Tx->BeginAchievementComplete(row, AchievementStage::Stage1, AchievementStage::Stage2));
    Tx->End();
    EXPECT_TRUE((*Storage)[GoldEarn]) << "claimable again at once";
    EXPECT_TRUE(SetEvents.empty()) << "without a toast";
    // A fulfilled achievement has nothing to wait for, so it stays out of the gold slot.
    EXPECT_FALSE(Watch->SlotSet(4)[5]);
}

TEST_F(AchievementWatchTest, ToastsWaitForTheLockAndAKeyIsQueuedOnce) {
    Start();
    // The handle is kept in a variable because the test gives the lock back through it further
    // down.
    auto held = Lock->Lock();
    Run({Cat(GameBase::CatType::Rock), Gold(100)});
    {
        // The inner block limits the capture to this one Reserve call. The message says that
        // achievement 5 is already reserved.
        Engine::LogCapture log;
        Toasts->Reserve(GoldEarn);
        EXPECT_TRUE(log.Contains("이미 예약된 업적입니다: 5"));
    }
    Frame(10);
    EXPECT_EQ(Toasts->CurrentToast(), nullptr) << "held back";
    // Still two after ten frames: the refused third request added nothing, and the lock let
    // nothing leave the queue.
    EXPECT_EQ(Toasts->Queue().size(), 2u);
    held.Dispose();
    Frame(3);
    ASSERT_NE(Toasts->CurrentToast(), nullptr);
    EXPECT_EQ(Toasts->Queue().size(), 1u) << "one at a time";
    // 160 frames of 0.05 s are 8 seconds. Two toasts fit into 7 in the test above, so both have
    // ended by now.
    Frame(160, 0.05);
    EXPECT_EQ(Toasts->CurrentToast(), nullptr);
    EXPECT_TRUE(Toasts->Queue().empty()) << "the key queued twice was shown once";
}

TEST_F(AchievementWatchTest, ADisposedWatchNoLongerListens) {
    Start();
    Watch->Dispose();
    // The same 100 gold fulfils the achievement in the tests above, so the silence here comes from
    // Dispose alone.
    Run({Gold(100)});
    EXPECT_TRUE(SetEvents.empty());
    EXPECT_FALSE((*Storage)[GoldEarn]);
}

}  // namespace
