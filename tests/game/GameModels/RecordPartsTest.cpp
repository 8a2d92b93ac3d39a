/*
 * Checks the small parts of a player record in two directions: read from flat stored structs,
 * where bad values raise UserDataFormatException, and used in memory, where an achievement key out
 * of range raises ArgumentOutOfRangeException. Typical cases build a part, change it, then compare
 * Flat() or a rebuilt copy with the expected values, so reading and writing must agree on the
 * encoding. Each test makes its own objects, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Core/Exceptions.h"
#include "GameData/AchievementTable.h"
#include "GameModels/AchievementRepo.h"
#include "GameModels/ChoreScheduleModel.h"
#include "GameModels/FlagList.h"
#include "GameModels/Statistics.h"
#include "GameModels/TotemState.h"
#include "GameModels/UserDataFormatException.h"

using namespace GameModels;
using Core::GameDate;
using Core::StandardTime;
using GameBase::AchievementKey;
using GameBase::AchievementStage;
using GameBase::CatType;
using GameBase::FlagKey;

namespace {
// A bare cast without a range check, so the tests can form keys such as 32 and 200 and reach the
// repository's own checks.
AchievementKey K(int k) { return static_cast<AchievementKey>(k); }
}  // namespace

TEST(AchievementRepo, IndexingMakesAModelAndSavingSkipsStageZero) {
    AchievementRepo repo;
    EXPECT_EQ(repo.GetStage(K(4)), AchievementStage::Stage0);
    EXPECT_FALSE(repo.IsAllCompleted(K(4)));
    EXPECT_TRUE(repo.ExposeData().empty());  // queries make nothing
    AchievementModel& made = repo[K(4)];
    EXPECT_EQ(made.CurrentStage, AchievementStage::Stage0);
    EXPECT_EQ(repo.ExposeData().size(), 1u);
    EXPECT_TRUE(repo.Flat().empty());
    // Adding key 9 must not move the model of key 4: the reference taken earlier is written
    // through on the next line and compared by address below.
    repo[K(9)].CurrentStage = AchievementStage::Stage2;
    made.CurrentStage = AchievementStage::AllCompleted;  // still the model in the repository
    EXPECT_TRUE(repo.IsAllCompleted(K(4)));
    const std::vector<FlatBufGen::AchievementModelV3> flat = repo.Flat();
    ASSERT_EQ(flat.size(), 2u);
    EXPECT_EQ(flat[0].Key(), 4);
    EXPECT_EQ(flat[0].CurrentStage(), 5);
    EXPECT_EQ(flat[1].Key(), 9);
    EXPECT_EQ(&repo[K(4)], &made);
    EXPECT_THROW(repo[K(32)], Core::ArgumentOutOfRangeException);
    EXPECT_THROW((void)repo.GetStage(K(200)), Core::ArgumentOutOfRangeException);
}

TEST(AchievementRepo, CountStampsUsesTheTableForCompletedOnes) {
    GameData::AchievementTable table;
    table._data.resize(3);
    table._data[1].Is5 = true;
    table._data[2].Is5 = false;
    AchievementRepo repo(std::vector<AchievementModel>{{K(0), AchievementStage::Stage3},
                                                        {K(1), AchievementStage::AllCompleted}});
    EXPECT_EQ(repo.CountStamps(table), 8);
    // Row 2 has Is5 false, so completing key 2 adds 3 stamps: 8 becomes 11.
    repo[K(2)].CurrentStage = AchievementStage::AllCompleted;
    EXPECT_EQ(repo.CountStamps(table), 11);
    repo[K(7)].CurrentStage = AchievementStage::AllCompleted;  // no table row
    EXPECT_THROW((void)repo.CountStamps(table), Core::ArgumentOutOfRangeException);
}

TEST(AchievementModel, StoredKeyAndStageAreRangeChecked) {
    // 31 and 5 are the highest key and stage accepted from storage. Each line below goes one past
    // a single limit, so each check is hit alone.
    EXPECT_EQ(AchievementModel(FlatBufGen::AchievementModelV3(31, 5)),
              AchievementModel(K(31), AchievementStage::AllCompleted));
    EXPECT_THROW(AchievementModel(FlatBufGen::AchievementModelV3(32, 1)), UserDataFormatException);
    EXPECT_THROW(AchievementModel(FlatBufGen::AchievementModelV3(0, 6)), UserDataFormatException);
}

TEST(ChoreScheduleModel, StartTimeAndAvailability) {
    ChoreScheduleModel chores = ChoreScheduleModel::CreateInitialState();
    EXPECT_FALSE(chores.IsBootstrapped());
    EXPECT_EQ(chores.StartTime(), StandardTime::FarFuture);
    chores.Reset(StandardTime(500));
    EXPECT_TRUE(chores.IsBootstrapped());
    // The start time itself counts as available: with a start of 500, 500 passes and 499 does not.
    EXPECT_TRUE(chores.IsAvailable(StandardTime(500)));
    EXPECT_FALSE(chores.IsAvailable(StandardTime(499)));
    const FlatBufGen::ChoreScheduleModel flat = chores.Flat();
    EXPECT_EQ(flat.StartTime(), 500u);
    EXPECT_EQ(flat.Unused(), FlatBufGen::CatType::NONE);
    EXPECT_EQ(ChoreScheduleModel(flat), chores);
}

TEST(TotemState, StoredFormNoneIs255) {
    const TotemState none(FlatBufGen::TotemStateV5(255, 0b101));
    EXPECT_FALSE(none.CatInProgress.HasValue());
    EXPECT_EQ(none.HappyCats.Flat(), 0b101u);
    EXPECT_EQ(none.Flat().CatInProgress(), 255);
    TotemState state = TotemState::CreateInitialState();
    state.CatInProgress = CatType::Scientist;
    state.HappyCats.Set(CatType::Rock);
    EXPECT_EQ(TotemState(state.Flat()), state);
    // 15 is refused as the cat in progress, and so is bit 15 of the happy mask.
    EXPECT_THROW(TotemState(FlatBufGen::TotemStateV5(15, 0)), UserDataFormatException);
    EXPECT_THROW(TotemState(FlatBufGen::TotemStateV5(255, 1u << 15)), UserDataFormatException);
}

TEST(Statistics, StoredDatesAndDaysSinceLastPlay) {
    // 3000000000 is above the signed 32-bit maximum of 2147483647, so a signed int on the way in
    // or out would spoil the earned gold.
    const Statistics stats(FlatBufGen::Statistics(GameDate(3, 7, 15).Flat(), 4, 3000000000u));
    EXPECT_EQ(stats.LastPlayDate, GameDate(3, 7, 15));
    EXPECT_EQ(stats.ConsecutivePlayDays, 4);
    EXPECT_EQ(stats.Flat().GoldEarn(), 3000000000u);
    EXPECT_EQ(Statistics(stats.Flat()), stats);

    struct Case {
        GameDate date;
        bool valid;
    };
    // The all-zero date is accepted as a whole, although month 0 or day 0 beside real parts is
    // rejected. Day limits follow month and year: 29 February passes in leap year 4 and fails in
    // year 5.
    for (const Case& c : {Case{GameDate(0, 0, 0), true}, Case{GameDate(4, 2, 29), true}, Case{GameDate(5, 2, 29), false},
                          Case{GameDate(3, 13, 1), false}, Case{GameDate(3, 4, 31), false}, Case{GameDate(3, 0, 5), false},
                          Case{GameDate(3, 5, 0), false}}) {
        SCOPED_TRACE(c.date.ToString());
        if (c.valid)
            EXPECT_NO_THROW(Statistics{FlatBufGen::Statistics(c.date.Flat(), 0, 0)});
        else
            EXPECT_THROW(Statistics{FlatBufGen::Statistics(c.date.Flat(), 0, 0)}, UserDataFormatException);
    }

    // A record that never stored a play date counts as long ago; real dates count
    // calendar days across months and leap years.
    const Statistics never(Statistics::NoDate, 0, GameBase::Gold(0));
    EXPECT_EQ(StatisticsUtils::DaysSinceLastPlay(never, GameDate(6, 1, 1)), StatisticsUtils::LongAgo);
    EXPECT_GT(StatisticsUtils::DaysSinceLastPlay(never, GameDate(6, 1, 1)), 2);
    const Statistics lastYear(GameDate(3, 12, 31), 0, GameBase::Gold(0));
    EXPECT_EQ(StatisticsUtils::DaysSinceLastPlay(lastYear, GameDate(4, 1, 1)), 1);
    // One day to 1 January, then 31 for January and 29 for February of leap year 4: 1 + 31 + 29 =
    // 61.
    EXPECT_EQ(StatisticsUtils::DaysSinceLastPlay(lastYear, GameDate(4, 3, 1)), 61);
    // A play date after the given day yields a negative count, not 0, so callers must expect it.
    EXPECT_EQ(StatisticsUtils::DaysSinceLastPlay(lastYear, GameDate(3, 12, 30)), -1);
    EXPECT_EQ(StatisticsUtils::DayNumber(GameDate(0, 1, 1)), 0);
}

TEST(FlagList, BitsToggleAndTheReservedBit) {
    FlagList flags = FlagList::CreateInitialState();
    EXPECT_EQ(flags.Flat(), 1);
    EXPECT_TRUE(flags[FlagKey::NonogramTutorial]);
    // Toggle returns the state after the change: PencilStoreOpen is worth 8, so 1 becomes 9 with
    // true, then 9 becomes 1 with false.
    EXPECT_TRUE(flags.Toggle(FlagKey::PencilStoreOpen));
    EXPECT_EQ(flags.Flat(), 9);
    EXPECT_FALSE(flags.Toggle(FlagKey::PencilStoreOpen));
    EXPECT_EQ(flags.Flat(), 1);

    FlagList stored(static_cast<std::uint8_t>(2));  // the reserved bit is carried
    FlagListUtils::SetDevelopersLetterRewardClaimed(stored);
    FlagListUtils::SetVisitCommunityRewardReceived(stored);
    EXPECT_EQ(stored.Flat(), 2 | 4 | 32);
    EXPECT_TRUE(FlagListUtils::HasReceivedDevelopersLetterReward(stored));
    EXPECT_TRUE(FlagListUtils::NotOpenPencilStore(stored));
    EXPECT_TRUE(FlagListUtils::NotOpenOtherland(stored));
    FlagListUtils::SetPencilStoreOpen(stored);
    EXPECT_TRUE(FlagListUtils::HasOpenPencilStore(stored));
    // The bits are now 2 + 4 + 8 + 32 = 46. Unset takes away just the 4, so the community reward
    // and the reserved bit stay on.
    stored.Unset(FlagKey::DevelopersLetterRewardClaimed);
    EXPECT_TRUE(stored.IsOff(FlagKey::DevelopersLetterRewardClaimed));
    EXPECT_TRUE(FlagListUtils::HasReceivedVisitCommunityReward(stored));
    // FlagKey values are masks, not bit positions: 2 is the reserved bit itself. As a position it
    // would mean the bit worth 4, which was just cleared.
    EXPECT_TRUE(stored.IsOn(static_cast<FlagKey>(2)));
}
