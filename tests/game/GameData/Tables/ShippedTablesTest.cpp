// The game's own tables: they load, and they keep the balance the design note promises.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "GameBase/ConfigConstants.h"
#include "GameData/TableLoader.h"
#include "TableTestSupport.h"

using namespace GameData;
using namespace GameBase;

namespace {

class ShippedTables : public ::testing::Test {
protected:
    static void SetUpTestSuite() { tables = TableLoader::LoadContainerFromFolder(TableTest::ShippedFolder()); }
    static std::shared_ptr<TableContainer> tables;

    // Gold a mission's interiors cost together.
    int MissionCost(const MissionKey& key) const {
        int total = 0;
        const auto set = tables->MissionRequirement[InteriorBatchKey(key.Requester, static_cast<std::uint8_t>(key.SubIndex))];
        for (InteriorIndex i : set) total += tables->Interior[key.Requester][i].Price().GetValue();
        return total;
    }
};
std::shared_ptr<TableContainer> ShippedTables::tables;

TEST_F(ShippedTables, LoadAndPassTheValidator) {
    ASSERT_NE(tables, nullptr);
    EXPECT_EQ(tables->Mission.Count(), 61);
    EXPECT_EQ(tables->TowerFloor.Data.size(), 15u);
    EXPECT_LT(tables->Achievement.Count(), 32);
    auto files = TableTest::ShippedFiles();
    auto read = TableTest::MemoryReader(files);
    EXPECT_NO_THROW(TableLoader::LoadGiftTable(*read("Gift.json")));
    EXPECT_NO_THROW(TableLoader::LoadTreasureTable(*read("Treasure.json")));
    EXPECT_NO_THROW(TableLoader::LoadCatDiaryTable(*read("CatDiary.json")));
    auto gallery = TableLoader::LoadNonogramGalleryThemeList(*read("NonogramGalleryThemeList.json"));
    EXPECT_EQ(gallery->Count(), 131);
}

TEST_F(ShippedTables, FloorsFollowTheUnlockOrderWithRisingPrices) {
    int lastPrice = -1, lastLevel = 0;
    for (std::size_t i = 0; i < tables->TowerFloor.Data.size(); ++i) {
        const auto& row = tables->TowerFloor.Data[i];
        EXPECT_EQ(row.CatType, CatTypeUtils::AllInUnlockOrder[i]);
        EXPECT_GT(row._price, lastPrice) << i;
        EXPECT_GT(static_cast<int>(row.UnlockTowerLevelOnNormalPlay), lastLevel) << i;
        lastPrice = row._price;
        lastLevel = static_cast<int>(row.UnlockTowerLevelOnNormalPlay);
    }
}

// Each cat's first mission comes right when it moves in: the tower level that unlocks
// it is the level reached just before its first mission in the play order.
TEST_F(ShippedTables, EachNewCatAsksForHelpAsSoonAsItArrives) {
    for (CatType cat : CatTypeUtils::AllInUnlockOrder) {
        const int first = static_cast<int>(tables->Mission[MissionKey(cat, MissionSubIndex::First)].Index);
        const int arrival = static_cast<int>(tables->TowerFloor.GetCatUnlockingTowerLevelOnNormalPlay(cat));
        EXPECT_EQ(first, arrival - 1) << CatTypeUtils::ToStringFast(cat);
    }
}

// Mission costs never fall along the play order, and the late game stays payable out of
// the levels the catalogue offers.
TEST_F(ShippedTables, MissionCostsRiseWithTheTowerLevel) {
    int last = 0, total = 0;
    for (int i = 0; i < tables->MissionOrder.Count(); ++i) {
        const int cost = MissionCost(tables->MissionOrder[i]);
        EXPECT_GE(cost, last) << "play position " << i;
        last = cost;
        total += cost;
    }
    // 780 Normal levels at 5 gold and 528 Hard levels at 12 gold, first wins only.
    const int catalogueGold = 780 * ConfigConstants::Nonogram_Reward_Normal + 528 * ConfigConstants::Nonogram_Reward_Hard;
    EXPECT_LT(total, catalogueGold * 6 / 10);
}

// The first hour: the first seven missions and Rock's move-in take about 25 first wins
// with three stars, which the new player's pencils, one refill every 15 minutes and the
// mission and move-in rewards cover.
TEST_F(ShippedTables, TheFirstHourPlaysWithoutRunningOutOfPencils) {
    int gold = 0, levels = 0, pencils = ConfigConstants::Newbie_Pencil;
    for (int i = 0; i < 7; ++i) {
        const MissionKey key = tables->MissionOrder[i];
        int cost = MissionCost(key);
        if (i == 3) {
            Gold price;
            ASSERT_TRUE(tables->TowerFloor.TryGetCatUnlockingPrice(CatType::Rock, price));
            cost += price.GetValue();
            pencils += 2;
        }
        while (gold < cost) {
            gold += ConfigConstants::Nonogram_Reward_Normal;
            ++levels;
            --pencils;
        }
        gold -= cost;
        pencils += 1;  // mission reward
    }
    const int refillsInAnHour = 3600 / 900;
    EXPECT_LE(levels, 30);
    EXPECT_GE(pencils + refillsInAnHour, 0) << levels << " levels";
    // The very first mission is paid by the first level.
    EXPECT_LE(MissionCost(MissionKey::First), ConfigConstants::Nonogram_Reward_Normal - 1);
}

TEST_F(ShippedTables, EveryRoomIsCompletableAndItsAchievementAsksForAllOfIt) {
    for (const auto& row : tables->Achievement) {
        if (row.ConditionType != AchievementConditionType::BoxInteriorCount) continue;
        const auto cat = static_cast<CatType>(row.ConditionArgument);
        EXPECT_EQ(row.GetGoalForStage(row.GetLastStage()), tables->Interior[cat].Count());
    }
    int interiors = 0;
    for (const auto& box : tables->Interior.Tables) {
        interiors += box.Count();
        // Every interior is unlocked by one of the room's own missions or from the start.
        for (const auto& row : box) {
            MissionKey key;
            if (row.TryGetMissionKeyToCompleteForUnlock(key)) {
                EXPECT_EQ(key.Requester, box.CatType()) << row.ToString();
            }
        }
    }
    EXPECT_EQ(interiors, 181);
}

}  // namespace
