/*
 * Pins the conversion from the old mission numbering, one linear order from 0 to 40, to a
 * requester with a sub-index and to completed counts per requester. Both conversions follow the
 * same order, in which a requester's missions are not all adjacent. Values outside it fail
 * differently: a running index past the end is logged, while a negative one or a completed index
 * past the end throws.
 */
#include <array>
#include <numeric>

#include <gtest/gtest.h>

#include "Core/Exceptions.h"
#include "engine/Core/Log.h"
#include "GameModels/MigrationUtils.h"

namespace {

using GameBase::CatType;
using GameModels::MigrationUtils;

TEST(MigrationUtilsTest, OldIndicesMapToTheirRequesterAndSubIndex) {
    struct Case {
        int Index;
        CatType Requester;
        int SubIndex;
    } cases[] = {{0, CatType::Normal, 0},  {2, CatType::Normal, 2},    {3, CatType::Rock, 0},
                 {9, CatType::Normal, 4},  {10, CatType::Rock, 2},     {19, CatType::Detective, 0},
                 {27, CatType::Space, 0},  {36, CatType::Dino, 3},     {40, CatType::Wizard, 3}};
    // Normal shows the interleaving: indices 0 and 2 are its sub-indices 0 and 2, but sub-index 4
    // comes only at 9, after Rock has begun at 3.
    for (const auto& c : cases) {
        const auto [r, s] = MigrationUtils::Internal_MigrateMissionIndexToMissionKey(c.Index);
        EXPECT_EQ(r, c.Requester) << c.Index;
        EXPECT_EQ(s, c.SubIndex) << c.Index;
    }
}

TEST(MigrationUtilsTest, IndexPastTheOrderLogsAndNamesNoRequester) {
    Engine::LogCapture capture;
    const auto [r, s] = MigrationUtils::Internal_MigrateMissionIndexToMissionKey(41);
    // 255 stands for no requester, so the caller gets a value and no exception.
    EXPECT_EQ(static_cast<int>(r), 255);
    EXPECT_EQ(s, 0);
    EXPECT_TRUE(capture.Contains("주어진 onProgress 값이 예상되는 범위를 벗어납니다: 41"));
}

TEST(MigrationUtilsTest, NegativeIndexThrows) {
    EXPECT_THROW(MigrationUtils::MigrateMissionIndexToMissionKey(-1), Core::UnmatchedValueException);
}

TEST(MigrationUtilsTest, CompletedIndexGivesPerRequesterCounts) {
    using Counts = std::array<std::uint8_t, 15>;
    // -1 means nothing completed.
    EXPECT_EQ(MigrationUtils::MigrateCompletedToCompleteCounts(-1), Counts{});
    EXPECT_EQ(MigrationUtils::MigrateCompletedToCompleteCounts(2), (Counts{3}));
    EXPECT_EQ(MigrationUtils::MigrateCompletedToCompleteCounts(3), (Counts{3, 1}));
    // Index 9 covers ten missions: 5 + 2 + 2 + 0 + 1.
    EXPECT_EQ(MigrationUtils::MigrateCompletedToCompleteCounts(9), (Counts{5, 2, 2, 0, 1}));
    const auto all = MigrationUtils::MigrateCompletedToCompleteCounts(40);
    EXPECT_EQ(all, (Counts{5, 4, 4, 4, 4, 4, 4, 4, 4, 4}));
    // 5 + 9 * 4 = 41, one for each index from 0 to 40.
    EXPECT_EQ(std::accumulate(all.begin(), all.end(), 0), 41);
}

TEST(MigrationUtilsTest, CompletedIndexPastTheOrderFails) {
    Engine::LogCapture capture;
    EXPECT_THROW(MigrationUtils::MigrateCompletedToCompleteCounts(41), Core::IndexOutOfRangeException);
}

}  // namespace
