/*
 * Checks which mission is in progress, how many missions each cat has finished, and how both are
 * read from older saves. MissionProgressModel holds one current mission or none, while
 * MissionResultRepo keeps a completed count per cat, from which the totals and the tower level
 * follow. Questions about what comes next also need a MissionOrderTable, which interleaves the
 * cats' missions. The migration test feeds one old record to both classes, because it held the
 * current mission and the finished ones together.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Core/Exceptions.h"
#include "GameData/MissionTable.h"
#include "GameModels/MissionProgressModel.h"
#include "GameModels/MissionResultRepo.h"
#include "GameModels/UserDataFormatException.h"
#include "engine/Core/Log.h"

using namespace GameModels;
using GameBase::CatType;
using GameBase::MissionKey;
using GameBase::MissionSubIndex;

namespace {
// Casts without a range check, which lets a test build keys for cats that do not exist.
MissionKey Key(CatType cat, int sub) { return {cat, static_cast<MissionSubIndex>(sub)}; }
// Turns the level into an int so that it can be compared with plain numbers.
int Level(GameBase::TowerLevel level) { return static_cast<int>(level); }

// Fills the table directly with keys in play order, so a test does not depend on the real mission
// data.
GameData::MissionOrderTable Order(std::vector<MissionKey> keys) {
    GameData::MissionOrderTable table;
    table._data = std::move(keys);
    return table;
}
}  // namespace

TEST(MissionProgressModel, InProgressAndNone) {
    MissionProgressModel progress = MissionProgressModel::CreateInitialState();
    EXPECT_TRUE(progress.NotInProgress());
    // Starts with a real mission so that the reset to the default key on failure can be seen.
    MissionKey key = Key(CatType::Rock, 1);
    EXPECT_FALSE(progress.TryGetMissionKey(key));
    EXPECT_EQ(key, MissionKey());
    EXPECT_FALSE(progress.IsInProgress(CatType::Normal));
    // A try block is used because the message text is checked as well as the throw.
    try {
        (void)progress.ForceGetMissionKey();
        FAIL();
    } catch (const Core::Exception& e) {
        EXPECT_STREQ(e.what(), "현재 미션이 진행 중이지 않습니다.");
    }
    // No mission is stored as requester 255 with sub-index 0.
    EXPECT_EQ(progress.Flat().Requester(), 255);
    EXPECT_EQ(progress.Flat().SubIndex(), 0);

    progress.SetInProgress(MissionKey::First);
    EXPECT_TRUE(progress.IsFirstMissionInProgress());
    // Replaces the first mission, since only one can be in progress. Second is sub-index 1, as
    // sub-indexes count from zero.
    progress.SetInProgress(CatType::Nerd, MissionSubIndex::Second);
    EXPECT_TRUE(progress.IsInProgress(CatType::Nerd));
    EXPECT_TRUE(progress.IsInProgress(Key(CatType::Nerd, 1)));
    EXPECT_FALSE(progress.IsInProgress(Key(CatType::Nerd, 0)));
    EXPECT_EQ(progress.ForceGetMissionKey(), Key(CatType::Nerd, 1));
    // Reading the stored form back must give an equal model.
    const MissionProgressModel read(progress.Flat());
    EXPECT_EQ(read, progress);
    progress.SetToNotInProgress();
    EXPECT_EQ(progress, MissionProgressModel::CreateInitialState());
}

// The stored mission in progress names a mission-table row, so it must name a mission.
TEST(MissionProgressModel, StoredMissionOutOfRangeIsRefused) {
    struct Case {
        std::uint8_t requester, subIndex;
        bool valid;
    };
    // Requester 0 accepts sub-indexes up to 4, while 1 and 14 stop at 3. Requesters end at 14, so
    // 15 and 254 are refused, and 255 passes only as the mark for no mission.
    const std::vector<Case> cases = {
        {255, 0, true}, {0, 4, true}, {14, 3, true}, {0, 5, false}, {1, 4, false}, {15, 0, false}, {254, 0, false},
    };
    for (const Case& c : cases) {
        // The casts to int matter because a std::uint8_t would be printed as a character.
        SCOPED_TRACE(testing::Message() << int(c.requester) << ":" << int(c.subIndex));
        const FlatBufGen::MissionProgressModelV8 stored(c.requester, c.subIndex);
        if (c.valid)
            EXPECT_NO_THROW(MissionProgressModel{stored});
        else
            EXPECT_THROW(MissionProgressModel{stored}, UserDataFormatException);
    }
}

TEST(MissionResultRepo, CountsTotalsAndTowerLevel) {
    MissionResultRepo results = MissionResultRepo::CreateInitialState();
    EXPECT_EQ(Level(results.TowerLevel()), 1);
    EXPECT_TRUE(results.IsNotCompletedTutorialMission());
    results.SetMissionCompleted(Key(CatType::Rock, 2));  // 0 -> 3
    EXPECT_EQ(results.TotalCompletedMissionCount(), 3);
    // A cat's progress is a count, so finishing sub-index 2 stores 3 and finishes 0 and 1 as well.
    EXPECT_TRUE(results.IsCompleted(Key(CatType::Rock, 0)));
    EXPECT_TRUE(results.IsCompleted(Key(CatType::Rock, 2)));
    EXPECT_FALSE(results.IsCompleted(Key(CatType::Rock, 3)));
    results.SetMissionCompleted(MissionKey::First);
    EXPECT_TRUE(results.IsCompletedTutorialMission());
    // The tower level is one more than the total: 3 Rock missions and the first mission make 4,
    // hence level 5.
    EXPECT_EQ(Level(results.TowerLevel()), 5);

    // A short stored vector is lengthened; the total counts only what was stored.
    const std::vector<std::uint8_t> stored = {5, 4, 4, 4, 4, 4, 4, 0, 0, 1};
    const MissionResultRepo read(stored);
    EXPECT_EQ(read.ExposeData().size(), 15u);
    // 5 + 6 * 4 + 1 = 30, and the tower level is again one higher.
    EXPECT_EQ(read.TotalCompletedMissionCount(), 30);
    EXPECT_EQ(Level(read.TowerLevel()), 31);
    EXPECT_EQ(read.Flat().size(), 15u);  // written whole, trailing zeros included
    EXPECT_FALSE(read.IsCompleted(Key(CatType::Scientist, 0)));
    // Cat 255 lies past the 15 counters, and even a read throws instead of answering false.
    EXPECT_THROW((void)read.IsCompleted(Key(static_cast<CatType>(255), 0)), Core::ArgumentOutOfRangeException);
}

TEST(MissionResultRepo, NextMissionAndEventualTowerLevel) {
    const GameData::MissionOrderTable order =
        Order({Key(CatType::Normal, 0), Key(CatType::Normal, 1), Key(CatType::Rock, 0), Key(CatType::Normal, 2)});
    MissionResultRepo results = MissionResultRepo::CreateInitialState();
    results.SetMissionCompleted(Key(CatType::Normal, 0));
    results.SetMissionCompleted(Key(CatType::Rock, 0));  // a later mission is done too
    MissionKey next;
    // The search takes the first unfinished mission in table order, so Normal 1 is found although
    // Rock 0 after it is done.
    ASSERT_TRUE(results.TryGetNextMissionToStart(order, next));
    EXPECT_EQ(next, Key(CatType::Normal, 1));
    // Two missions are done, which is level 3. Finishing everything up to position 3 adds Normal 1
    // and Normal 2 for level 5; Rock 0 is already counted and adds nothing.
    EXPECT_EQ(Level(results.GetEventualTowerLevelAfterCompleteMissionIndex(order, static_cast<GameBase::MissionIndex>(3))), 5);
    // Up to position 2 only Normal 1 is new, so the level is 4.
    EXPECT_EQ(Level(results.GetEventualTowerLevelAfterCompleteMissionIndex(order, static_cast<GameBase::MissionIndex>(2))), 4);
    // An index of -1 adds no mission and returns the present level.
    EXPECT_EQ(Level(results.GetEventualTowerLevelAfterCompleteMissionIndex(order, static_cast<GameBase::MissionIndex>(-1))), 3);
    // Finishing Normal 2 raises the count to 3 and covers Normal 1 too, so nothing in the table is
    // left to start.
    results.SetMissionCompleted(Key(CatType::Normal, 2));
    EXPECT_FALSE(results.TryGetNextMissionToStart(order, next));
    EXPECT_EQ(next, MissionKey());
}

// Versions 1 to 7 stored the last completed mission of one linear order.
TEST(MissionParts, VersionOneFormMigrates) {
    // completed is the zero-based position of the last finished mission, with -1 for none, so the
    // expected total is completed + 1. An empty current means that no mission may be in progress
    // after the migration.
    struct Case {
        std::int8_t completed;
        bool inProgress;
        std::optional<MissionKey> current;
        int total;
    };
    const std::vector<Case> cases = {
        {2, true, Key(CatType::Rock, 0), 3},     // the fourth old mission is in progress
        {-1, true, Key(CatType::Normal, 0), 0},  // nothing done, the first mission started
        {9, false, std::nullopt, 10},
        {40, true, std::nullopt, 41},  // the last old mission: nothing follows it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.completed));
        // Covers both conversions below, so a migration line from either one is seen.
        Engine::LogCapture capture;
        const FlatBufGen::MissionProgressModelV1 stored(c.completed, c.inProgress);
        const MissionProgressModel progress(stored);
        MissionKey key;
        EXPECT_EQ(progress.TryGetMissionKey(key), c.current.has_value());
        if (c.current) {
            EXPECT_EQ(key, *c.current);
        }
        const MissionResultRepo results = MissionResultRepo::Migrate(stored);
        EXPECT_EQ(results.TotalCompletedMissionCount(), c.total);
        // Only the mission after the last old one lies beyond the old order.
        EXPECT_EQ(capture.Contains("[MigrationUtils]"), c.completed == 40 && c.inProgress);
    }
    // Positions 0 to 9 are ten missions, which migrate to 5 + 2 + 2 + 1. That already reaches the
    // total of ten, so the other cats have none.
    const MissionResultRepo nine = MissionResultRepo::Migrate(FlatBufGen::MissionProgressModelV1(9, false));
    EXPECT_EQ(nine.ExposeData()[0], 5);
    EXPECT_EQ(nine.ExposeData()[1], 2);
    EXPECT_EQ(nine.ExposeData()[2], 2);
    EXPECT_EQ(nine.ExposeData()[4], 1);
}
