// Questions the game asks the tables, on small rows made for each case.
#include <gtest/gtest.h>

#include <functional>

#include "Core/Exceptions.h"
#include "GameData/CatDiaryTable.h"
#include "GameData/GiftTable.h"
#include "GameData/NonogramGalleryThemeList.h"
#include "GameData/TableContainer.h"
#include "GameData/TableLoader.h"
#include "GameData/TreasureTable.h"
#include "TableTestSupport.h"
#include "engine/Core/Log.h"

using namespace GameData;
using namespace GameBase;

namespace {

// Builds a room from (sorting order, price) pairs. A row's index is its place in the list and its
// id is the cat's name plus that index, so the third pair for Rock becomes index 2 with id
// "Rock_2". Tests that look rows up by id rely on this pattern. The canonical key -1 gives the
// rows no unlock mission.
BoxInteriorTable Box(CatType cat, std::initializer_list<std::pair<std::uint8_t, std::uint8_t>> sortingAndPrice) {
    BoxInteriorTable box;
    box.AllInteriors = InteriorBitField(cat);
    int i = 0;
    for (auto [sorting, price] : sortingAndPrice) {
        box._list.emplace_back(cat, static_cast<InteriorIndex>(i), CatTypeUtils::ToStringFast(cat) + "_" + std::to_string(i),
                               sorting, price, MissionCanonicalKey{-1});
        // The increment sits here because the row above must still use the same index. Advancing i
        // earlier would give the row and its bit different numbers.
        box.AllInteriors.Set(static_cast<InteriorIndex>(i++));
    }
    return box;
}

// Makes a set of interior indices tied to one cat. The order of the arguments is lost, so {4, 2}
// and {2, 4} give the same set.
InteriorBitField Set(CatType cat, std::initializer_list<int> indices) {
    InteriorBitField s(cat);
    for (int i : indices) s.Set(static_cast<InteriorIndex>(i));
    return s;
}

TEST(TowerFloorTable, AFreeFloorHasNoPrice) {
    TowerFloorTable t;
    t.Data = {{CatType::Normal, static_cast<TowerLevel>(1), 0}, {CatType::Rock, static_cast<TowerLevel>(4), 25}};
    // The map goes from cat number to a row of Data. All 15 entries start at row 0, and Rock, cat
    // number 1, is then pointed at row 1; without that step Rock would read Normal's free floor.
    t._catTypeToInfoMap.assign(15, 0);
    t._catTypeToInfoMap[1] = 1;
    // Starts at 99 so that the check below proves a failed query writes 0 to the out parameter
    // instead of leaving it alone.
    Gold price(99);
    EXPECT_FALSE(t.Data[0].Price().has_value());
    EXPECT_FALSE(t.TryGetCatUnlockingPrice(CatType::Normal, price));
    EXPECT_EQ(price, Gold(0));
    EXPECT_TRUE(t.TryGetCatUnlockingPrice(CatType::Rock, price));
    EXPECT_EQ(price, Gold(25));
    EXPECT_EQ(t.GetCatUnlockingTowerLevelOnNormalPlay(CatType::Rock), static_cast<TowerLevel>(4));
}

TEST(CatColorScheme, AnswersItsFourColoursOnly) {
    CatColorScheme s;
    s.RibbonBack = {0.5f, 0.25f, 0, 1};
    EXPECT_EQ(s[CatColorKey::RibbonBack].g, 0.25f);
    EXPECT_EQ(s[CatColorKey::InteriorWall].r, 1.0f);  // new rows are opaque white
    // These values lie between and around the valid keys. A bad key must throw with the parameter
    // name "key", and ADD_FAILURE lets the loop go on to the other values where FAIL would end the
    // test.
    for (int bad : {0, 2, 7}) {
        try {
            (void)s[static_cast<CatColorKey>(bad)];
            ADD_FAILURE() << bad;
        } catch (const Core::ArgumentOutOfRangeException& e) {
            EXPECT_EQ(e.ParamName(), "key");
        }
    }
}

TEST(InteriorInfo, ReadsOwnerAndIndexFromTheStoredKey) {
    InteriorInfo row;
    // The stored key is cat number times 100 plus index: 1203 splits into cat 12, Cartoonist, and
    // index 3. The same rule run the other way makes Rock (1) with index 5 into 105 further down.
    row._key = 1203;
    EXPECT_EQ(row.Owner(), CatType::Cartoonist);
    EXPECT_EQ(row.Index(), static_cast<InteriorIndex>(3));
    EXPECT_EQ(row.Key(), InteriorKey(1203));
    // The price is kept in one byte, so 300 wraps to 300 - 256 = 44. SetPrice does not clamp or
    // throw.
    row.SetPrice(Gold(300));
    EXPECT_EQ(row.Price(), Gold(44));  // the low 8 bits
    // Canonical keys count Normal's five missions first (0 to 4), so 5 is Rock's first mission and
    // 6 its second, which is the unlock mission expected below.
    InteriorInfo made(CatType::Rock, static_cast<InteriorIndex>(5), "Rock_Amp", 0, 10, MissionCanonicalKey{6});
    EXPECT_EQ(made._key, 105);
    EXPECT_EQ(made.ToString(), "Rock:05:Rock_Amp");
    EXPECT_TRUE(made.IsUnlockAtExactMission(MissionCanonicalKey{6}));
    EXPECT_FALSE(made.IsUnlockedInTheFirstPlace());
    EXPECT_EQ(made.ForceGetMissionKeyToCompleteForUnlock(), MissionKey(CatType::Rock, MissionSubIndex::Second));
}

TEST(InteriorInfo, AnInteriorFreeFromTheStartHasNoUnlockMission) {
    InteriorInfo row(CatType::Rock, static_cast<InteriorIndex>(5), "Rock_Amp", 0, 10, MissionCanonicalKey{-1});
    // Starts as a real mission so that the check can tell a reset to the default key from an
    // untouched one.
    MissionKey key(CatType::Nerd, MissionSubIndex::Second);
    EXPECT_FALSE(row.TryGetMissionKeyToCompleteForUnlock(key));
    EXPECT_EQ(key, MissionKey{});
    EXPECT_TRUE(row.IsUnlockedInTheFirstPlace());
    // The Try form reports a missing mission by returning false, while the Force form throws. The
    // message names the interior by owner and two-digit index, without its id.
    try {
        row.ForceGetMissionKeyToCompleteForUnlock();
        FAIL();
    } catch (const Core::Exception& e) {
        EXPECT_STREQ(e.what(), "해금 미션이 따로 존재하지 않는 가구입니다: Rock:05");
    }
}

TEST(InteriorTable, LowestPrice) {
    InteriorTable t;
    t.Tables.push_back(Box(CatType::Normal, {{0, 90}, {0, 70}, {0, 40}, {0, 10}, {0, 60}, {0, 15}}));
    // An empty set has no cheapest interior and answers 0 instead of failing.
    EXPECT_EQ(t.GetLowestPrice(InteriorBitField(CatType::Normal)), Gold(0));
    // Indices 2 and 5 cost 40 and 15, so 15 wins. The 10 at index 3 is the lowest in the room but
    // is outside the set and must not count.
    EXPECT_EQ(t.GetLowestPrice(Set(CatType::Normal, {2, 5})), Gold(15));
    EXPECT_EQ(t.GetLowestPrice(Set(CatType::Normal, {0})), Gold(90));
    EXPECT_EQ(t[InteriorKey(CatType::Normal, static_cast<InteriorIndex>(3))].Price(), Gold(10));
}

TEST(BoxInteriorTable, SortsBySortingOrderThenIndexKeepingRowsAlreadyListed) {
    // Index 0 has order 5, index 2 and 4 share order 1, index 3 has order 0.
    BoxInteriorTable box = Box(CatType::Nerd, {{5, 1}, {9, 1}, {1, 1}, {0, 1}, {1, 1}});
    std::vector<const InteriorInfo*> list;
    // Both rows have sorting order 1, so the index breaks the tie and 2 comes before 4, whatever
    // order the set was written in.
    box.GetSorted(Set(CatType::Nerd, {4, 2}), list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->Index(), static_cast<InteriorIndex>(2));
    EXPECT_EQ(list[1]->Index(), static_cast<InteriorIndex>(4));
    // The same list is passed again without clearing it. GetSorted appends and then orders the
    // whole list, so the new rows 3 (order 0) and 0 (order 5) end up on either side of the old
    // ones: 3, 2, 4, 0. A caller that wants a fresh result has to clear the list first.
    box.GetSorted(Set(CatType::Nerd, {3, 0}), list);
    std::vector<int> order;
    for (auto* r : list) order.push_back(static_cast<int>(r->Index()));
    EXPECT_EQ(order, (std::vector<int>{3, 2, 4, 0}));
}

TEST(BoxInteriorTable, LooksUpIdsWithALaterRowWinning) {
    BoxInteriorTable box = Box(CatType::Rock, {{0, 1}, {0, 1}, {0, 1}});
    // Rows 0 and 2 now share the id "Rock_0", and looking it up must answer index 2, the later
    // row. The edit comes before the first lookup by id.
    box._list[2]._id = box._list[0]._id;
    EXPECT_EQ(box[InteriorId("Rock_1")].Index(), static_cast<InteriorIndex>(1));
    EXPECT_EQ(box[InteriorId("Rock_0")].Index(), static_cast<InteriorIndex>(2));
    const InteriorInfo* found = nullptr;
    // TryGet answers an unknown id with false and a null pointer, while the indexer throws for the
    // same id.
    EXPECT_FALSE(box.TryGet(InteriorId("Rock_9"), found));
    EXPECT_EQ(found, nullptr);
    EXPECT_THROW(box[InteriorId("Rock_9")], Core::KeyNotFoundException);
    EXPECT_EQ(box.Count(), 3);
    EXPECT_EQ(box.CatType(), CatType::Rock);
}

TEST(InteriorBatch, ProgressAndWhatIsLeft) {
    InteriorBatchInfo batch(2, Set(CatType::Boss, {1, 4, 6}));
    // The batch asks for 1, 4 and 6. Of the owned interiors, 1 and 6 count and 9 is ignored,
    // giving 2 / 3, with one interior (4) left to collect.
    EXPECT_FLOAT_EQ(batch.CalculateProgress(Set(CatType::Boss, {1, 6, 9})), 0.6666667f);
    EXPECT_EQ(batch.CountInteriorsToCollect(Set(CatType::Boss, {1, 6, 9})), 1);
    EXPECT_EQ(batch.CalculateProgress(Set(CatType::Boss, {1, 4, 6})), 1.0f);
    // Owning more than the batch asks for still gives exactly 1, because interiors outside the
    // batch add nothing.
    EXPECT_EQ(batch.CalculateProgress(Set(CatType::Boss, {0, 1, 2, 3, 4, 5, 6})), 1.0f);
    EXPECT_EQ(batch.CalculateProgress(InteriorBitField(CatType::Boss)), 0.0f);
    // An empty batch counts as complete. Its size is the divisor of the progress, so zero needs an
    // answer of its own.
    EXPECT_EQ(InteriorBatchInfo(0, InteriorBitField(CatType::Boss)).CalculateProgress(InteriorBitField(CatType::Boss)), 1.0f);
    EXPECT_TRUE(batch.Contains(static_cast<InteriorIndex>(4)));
    EXPECT_EQ(batch.Key(), InteriorBatchKey(CatType::Boss, 2));
    // The cat is held by the interior set, so changing it on the batch has to reach Interiors as
    // well.
    batch.SetCatType(CatType::Dino);
    EXPECT_EQ(batch.Interiors.CatType, CatType::Dino);
}

TEST(InteriorBatchTable, AMissingBatchIsAnEmptyRequirement) {
    InteriorBatchTable t;
    // Two rows share the key (Rock, 1). The indexer answers with the first, {2, 3}, but the union
    // over a cat takes in every row, so 9 appears in AllRequiredInteriorsByCat.
    t._data = {InteriorBatchInfo(0, Set(CatType::Rock, {0, 1})), InteriorBatchInfo(1, Set(CatType::Rock, {2, 3})),
               InteriorBatchInfo(1, Set(CatType::Rock, {9}))};
    EXPECT_EQ(t[InteriorBatchKey(CatType::Rock, 1)], Set(CatType::Rock, {2, 3}));  // the first match
    // A key without a row gives an empty set that still carries the requested cat, not a default
    // one, so it compares equal to an empty Nerd set.
    EXPECT_EQ(t[InteriorBatchKey(CatType::Nerd, 0)], InteriorBitField(CatType::Nerd));
    EXPECT_EQ(t.AllRequiredInteriorsByCat(CatType::Rock), Set(CatType::Rock, {0, 1, 2, 3, 9}));
    EXPECT_EQ(t.AllRequiredInteriorsByCat(CatType::Space), InteriorBitField(CatType::Space));
    EXPECT_EQ(InteriorBatchKey(CatType::Normal, 3).ToString(), "(Normal, 03)");
    // Rock is cat number 1, so the hash is 397 ^ 2 = 399.
    EXPECT_EQ(InteriorBatchKey(CatType::Rock, 2).GetHashCode(), (1 * 397) ^ 2);
}

// Three missions whose play order differs from their canonical order, so a test that mixed up the
// two numberings would get the wrong row. The fixture is built afresh for each test.
class Missions : public ::testing::Test {
protected:
    void SetUp() override {
        // Normal:0 at 0, Normal:1 at 2, Rock:0 at 1.
        table.ForceSet({MissionInfo(static_cast<MissionIndex>(0), CatType::Normal, MissionSubIndex::First, "", "N0"),
                        MissionInfo(static_cast<MissionIndex>(2), CatType::Normal, MissionSubIndex::Second, "A", "N1"),
                        MissionInfo(static_cast<MissionIndex>(1), CatType::Rock, MissionSubIndex::First, "A", "R0")});
        // The order table is filled from the mission table's rows, so the mission table has to be
        // set first.
        order.ForceSet(table._data);
    }
    MissionTable table;
    MissionOrderTable order;
};

TEST_F(Missions, RowsSitAtCanonicalKeysAndOrderAtPlayPositions) {
    // Rock:0 has canonical key 5, so the table needs places 0 to 5 although three missions were
    // given. Places 2 to 4 are gaps; they add no play position, which is why the order below
    // counts 3.
    EXPECT_EQ(table.Count(), 6);
    EXPECT_EQ(table[MissionKey(CatType::Rock, MissionSubIndex::First)].CompleteScenarioId, "R0");
    EXPECT_EQ(table[MissionCanonicalKey{1}].CompleteScenarioId, "N1");
    EXPECT_FALSE(table[MissionCanonicalKey{0}].HasAcceptScenarioId());
    EXPECT_TRUE(table[MissionCanonicalKey{1}].HasAcceptScenarioId());
    // Search takes a play position, not a canonical key: position 1 is Rock:0, while canonical key
    // 1 is Normal:1.
    EXPECT_EQ(table.Search(static_cast<MissionIndex>(1)).Key(), MissionKey(CatType::Rock, MissionSubIndex::First));
    EXPECT_EQ(order.Count(), 3);
    EXPECT_EQ(order[1], MissionKey(CatType::Rock, MissionSubIndex::First));
    EXPECT_EQ(table[MissionCanonicalKey{5}].ToString(), "Rock:0");
    EXPECT_EQ(table[MissionCanonicalKey{5}].RequiredInteriorBatch(), InteriorBatchKey(CatType::Rock, 0));
}

TEST_F(Missions, SearchOfAnAbsentPlayPositionFails) {
    try {
        table.Search(static_cast<MissionIndex>(40));
        FAIL();
    } catch (const Core::KeyNotFoundException& e) {
        // The message is the bare play position that was asked for.
        EXPECT_STREQ(e.what(), "40");
    }
}

TEST_F(Missions, NextMissionAtTheEndOfThePlayOrder) {
    MissionKey next;
    EXPECT_TRUE(order.TryGetNextMissionKey(static_cast<MissionIndex>(1), next));
    EXPECT_EQ(next, MissionKey::Second);
    // Set to a real mission first, so that the check shows the failed call resetting it. Position
    // 2 is the last one in the fixture, so nothing follows it.
    next = MissionKey(CatType::Rock, MissionSubIndex::Second);
    EXPECT_FALSE(order.TryGetNextMissionKey(static_cast<MissionIndex>(2), next));
    EXPECT_EQ(next, MissionKey{});
}

TEST_F(Missions, TowerLevelsOfUnlocks) {
    InteriorInfo free(CatType::Normal, InteriorIndex::First, "a", 0, 1, MissionCanonicalKey{-1});
    InteriorInfo byFirst(CatType::Normal, InteriorIndex::First, "b", 0, 1, MissionCanonicalKey{0});
    InteriorInfo byRock(CatType::Rock, InteriorIndex::First, "c", 0, 1, MissionCanonicalKey{5});
    // Completing the mission at play position p brings the tower to level p + 2. Normal:0 at
    // position 0 gives 2, Rock:0 at 1 gives 3 and Normal:1 at 2 gives 4. An interior without an
    // unlock mission is there at level 1.
    EXPECT_EQ(table.GetInteriorUnlockTowerLevelOnNormalPlay(free), static_cast<TowerLevel>(1));
    EXPECT_EQ(table.GetInteriorUnlockTowerLevelOnNormalPlay(byFirst), static_cast<TowerLevel>(2));
    EXPECT_EQ(table.GetInteriorUnlockTowerLevelOnNormalPlay(byRock), static_cast<TowerLevel>(3));
    EXPECT_EQ(table.CorrespondingTowerLevelAfterCompleteOnNormalPlay(MissionKey::Second), static_cast<TowerLevel>(4));
}

TEST(MissionTable, WhereWalksTheCatsMissions) {
    MissionTable t;
    std::vector<MissionInfo> rows;
    // Fills the full set of 61 canonical keys, deriving cat and sub-index from the key so that
    // each row lands in its own place. Normal has five missions and Scientist four, so Where
    // cannot use one fixed count for both.
    for (int k = 0; k < 61; ++k) {
        const MissionKey key = MissionKeyUtils::ToMissionKey(static_cast<MissionCanonicalKey>(k));
        rows.emplace_back(static_cast<MissionIndex>(k), key.Requester, key.SubIndex, "", "c");
    }
    t.ForceSet(rows);
    auto normal = t.Where(CatType::Normal);
    auto scientist = t.Where(CatType::Scientist);
    ASSERT_EQ(normal.size(), 5u);
    ASSERT_EQ(scientist.size(), 4u);
    EXPECT_EQ(normal[4]->Key(), MissionKey(CatType::Normal, static_cast<MissionSubIndex>(4)));
    EXPECT_EQ(scientist[0]->Key(), MissionKey(CatType::Scientist, MissionSubIndex::First));
    EXPECT_EQ(scientist[3]->Key(), MissionKey(CatType::Scientist, static_cast<MissionSubIndex>(3)));
}

// All five goals are filled in even for a three-stage row, so the tests can see that Is5 alone
// decides where the stages end.
AchievementInfo Achievement(bool is5) {
    AchievementInfo a;
    a.Key = static_cast<AchievementKey>(7);
    a.Goal0 = 1, a.Goal1 = 2, a.Goal2 = 3, a.Goal3 = 4, a.Goal4 = 5;
    a.Is5 = is5;
    return a;
}

TEST(AchievementInfo, ThreeStages) {
    const AchievementInfo a = Achievement(false);
    EXPECT_EQ(a.GetNextStage(AchievementStage::Stage0), AchievementStage::Stage1);
    EXPECT_EQ(a.GetNextStage(AchievementStage::Stage1), AchievementStage::Stage2);
    EXPECT_EQ(a.GetNextStage(AchievementStage::Stage2), AchievementStage::AllCompleted);
    EXPECT_EQ(a.GetLastStage(), AchievementStage::Stage2);
    EXPECT_EQ(a.StampCount(), 3);
    EXPECT_TRUE(a.Is3());
    EXPECT_EQ(a.GetGoalForStage(AchievementStage::Stage4), 5);  // still answered from the row
}

TEST(AchievementInfo, FiveStages) {
    const AchievementInfo a = Achievement(true);
    EXPECT_EQ(a.GetNextStage(AchievementStage::Stage2), AchievementStage::Stage3);
    EXPECT_EQ(a.GetNextStage(AchievementStage::Stage4), AchievementStage::AllCompleted);
    EXPECT_EQ(a.GetLastStage(), AchievementStage::Stage4);
    EXPECT_EQ(a.StageCount(), 5);
}

TEST(AchievementInfo, GoalOfAllCompletedIsLoggedAndOutOfReach) {
    const AchievementInfo a = Achievement(true);
    // The capture must exist before the call below, whose log line it is meant to hold.
    Engine::LogCapture log;
    // AllCompleted has no goal of its own. The query logs the achievement's key, here 7, and
    // returns 50000 instead of throwing; a value that names no stage, such as 6, does throw.
    EXPECT_EQ(a.GetGoalForStage(AchievementStage::AllCompleted), 50000);
    EXPECT_TRUE(log.Contains("GetGoalForStage가 AllCompleted 에 대해서 호출되었습니다: 7"));
    try {
        a.GetGoalForStage(static_cast<AchievementStage>(6));
        FAIL();
    } catch (const Core::ArgumentOutOfRangeException& e) {
        EXPECT_EQ(e.ParamName(), "stage");
    }
}

TEST(AchievementTable, TotalStamps) {
    AchievementTable t;
    for (bool is5 : {true, false, true, false, false}) t._data.push_back(Achievement(is5));
    // Two five-stage rows and three three-stage rows give 2 * 5 + 3 * 3 = 19 stamps.
    EXPECT_EQ(t.CalculateTotalStampCount(), 19);
    // ToList hands out a copy, so clearing it leaves the table's five rows in place.
    auto copy = t.ToList();
    copy.clear();
    EXPECT_EQ(t.Count(), 5);
    EXPECT_TRUE(AchievementUtils::IsRewardGold(AchievementConditionType::GoldEarn));
    EXPECT_FALSE(AchievementUtils::IsRewardGold(AchievementConditionType::ConsecutivePlayDays));
}

TEST(GiftTable, GroupsByGrade) {
    GiftTable t;
    for (auto [key, grade, name] : {std::tuple{0, GiftGrade::A, "a"}, std::tuple{1, GiftGrade::B, "b"}, std::tuple{2, GiftGrade::A, "c"}}) {
        GiftInfo g;
        g._key = key;
        g.Grade = grade;
        g.SpriteName = name;
        t._list.push_back(g);
    }
    // Builds the lists by grade from the rows, so it has to run after the rows are added and
    // before the first lookup by grade.
    t.OnEnable();
    const auto& a = t[GiftGrade::A];
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[0]->ToString(), "a");
    EXPECT_EQ(a[1]->ToString(), "c");
    EXPECT_EQ(&t[GiftGrade::A], &a);  // the table's own list
    // A grade that has no gift throws instead of giving an empty list.
    EXPECT_THROW(t[GiftGrade::S], Core::KeyNotFoundException);
    GiftTable copy = t;  // a copy groups its own rows
    // The groups hold pointers to rows, so a copied table has to point into its own _list.
    // Pointers carried over from t would depend on t staying alive and unchanged.
    EXPECT_EQ(copy[GiftGrade::B][0], &copy._list[1]);
    EXPECT_EQ(t[static_cast<GiftKey>(2)].SpriteName, "c");
}

TEST(TowerSkinTable, AKeyWithoutARowFails) {
    TowerSkinTable t;
    // Night is listed before Day on purpose: rows are found by their key, not by their position.
    t.Data = {TowerSkinInfo(TowerSkinKey::Night, 6, 150), TowerSkinInfo(TowerSkinKey::Day, 0, 0)};
    EXPECT_EQ(t[TowerSkinKey::Day].Price(), Gold(0));
    EXPECT_EQ(t[TowerSkinKey::Night].UnlockCatCount, 6);
    try {
        t[TowerSkinKey::Winter];
        FAIL();
    } catch (const Core::KeyNotFoundException& e) {
        EXPECT_STREQ(e.what(), "Winter");
    }
    EXPECT_THROW(t[static_cast<TowerSkinKey>(4)], Core::KeyNotFoundException);
}

TEST(ChoreTable, ByTypeAndSubKey) {
    ChoreTable t;
    for (auto [type, sub] : {std::pair{ChoreType::CleanRoom, 0}, {ChoreType::CollectThings, 0}, {ChoreType::CleanRoom, 1}}) {
        ChoreInfo c;
        c.ChoreType = type;
        c.SubKey = static_cast<std::uint8_t>(sub);
        t._data.push_back(c);
    }
    EXPECT_EQ(t[ChoreType::CleanRoom].size(), 2u);
    EXPECT_EQ(t.Get(ChoreType::CleanRoom, 1).SubKey, 1);
    const std::pair<ChoreType, std::uint8_t> key{ChoreType::CollectThings, 0};
    EXPECT_EQ(&t[key], &t._data[1]);
    // CollectThings exists and so does sub-key 1, but not together. Both parts must match one row.
    EXPECT_THROW(t.Get(ChoreType::CollectThings, 1), Core::InvalidOperationException);
}

TEST(SeparateTables, TreasuresDiariesAndTheGallery) {
    TreasureTable treasures;
    treasures._data.resize(3);
    treasures._data[0].TreasureKey = TreasureKey(CatType::Rock, 0);
    treasures._data[1].TreasureKey = TreasureKey(CatType::Nerd, 0);
    treasures._data[2].TreasureKey = TreasureKey(CatType::Rock, 2);
    // Rock's indices 0 and 2 leave a gap, so treasures are matched by key. Asking for the absent
    // Rock:1 throws, and the lookup by cat gives the two rows that exist.
    EXPECT_EQ(&treasures[TreasureKey(CatType::Rock, 2)], &treasures._data[2]);
    EXPECT_EQ(treasures[CatType::Rock].size(), 2u);
    EXPECT_THROW(treasures[TreasureKey(CatType::Rock, 1)], Core::InvalidOperationException);
    // The row was never given a text, so this is the default for new rows.
    EXPECT_EQ(treasures._data[0].FlavorText, "보물이라네~");

    NonogramGalleryThemeList gallery;
    gallery.Data = {static_cast<Nonogram::NonogramThemeKey>(1), static_cast<Nonogram::NonogramThemeKey>(4)};
    // The answer is the position in the list, not the key's value: key 4 stands second, at 1. An
    // absent theme gives -1.
    EXPECT_EQ(gallery.IndexOf(static_cast<Nonogram::NonogramThemeKey>(4)), 1);
    EXPECT_EQ(gallery.IndexOf(static_cast<Nonogram::NonogramThemeKey>(2)), -1);
}

}  // namespace

// Indexers by position on the shipped tables: a key that names nothing (the 255 of a
// draw from an empty set, a canonical key of -1, one past the rows) is an out-of-range
// error naming the key, never a read past the rows.
TEST(TableIndexers, KeysThatNameNothingAreRefused) {
    const auto tables = TableLoader::LoadContainerFromFolder(TableTest::ShippedFolder());
    const auto read = TableLoader::FolderReader(TableTest::ShippedFolder());
    // The diary and the gifts are not part of the container, so each is read through its own
    // loader.
    const auto diary = TableLoader::LoadCatDiaryTable(*read("CatDiary.json"));
    const auto gifts = TableLoader::LoadGiftTable(*read("Gift.json"));
    const auto noCat = static_cast<CatType>(255);
    // One past the last cat number, 14. It catches an off-by-one check that 255 alone would not.
    const auto pastCats = static_cast<CatType>(CatTypeUtils::Count);
    // Each case pairs a read with the parameter name its error must carry. Interior index 63 is a
    // case because it would fit a 64-bit set and still lies past the end of Rock's room: the limit
    // is the number of rows, not the width of the set.
    const struct {
        const char* Name;
        // The reads capture the tables above by reference and run in the loop below, while those
        // locals are still alive.
        std::function<void()> Read;
        const char* Param;
    } cases[] = {
        {"tower floor of cat 255", [&] { tables->TowerFloor.GetCatUnlockingTowerLevelOnNormalPlay(noCat); }, "catType"},
        {"tower floor of cat 15", [&] { Gold p; tables->TowerFloor.TryGetCatUnlockingPrice(pastCats, p); }, "catType"},
        {"colour scheme of cat 255", [&] { tables->CatColorScheme[noCat]; }, "catType"},
        {"interiors of cat 15", [&] { tables->Interior[pastCats]; }, "catType"},
        {"interior index 255", [&] { tables->Interior[CatType::Rock][static_cast<InteriorIndex>(255)]; }, "interiorIndex"},
        {"interior position -1", [&] { tables->Interior[CatType::Rock][-1]; }, "index"},
        {"interior key past the room", [&] { tables->Interior[InteriorKey(CatType::Rock, static_cast<InteriorIndex>(63))]; }, "interiorIndex"},
        {"mission canonical key -1", [&] { tables->Mission[static_cast<MissionCanonicalKey>(-1)]; }, "key"},
        {"mission canonical key 61", [&] { tables->Mission[static_cast<MissionCanonicalKey>(61)]; }, "key"},
        {"play position 61", [&] { tables->MissionOrder[61]; }, "index"},
        {"play position -1", [&] { tables->MissionOrder[static_cast<MissionIndex>(-1)]; }, "index"},
        {"board skin 255", [&] { tables->NonogramSkin[static_cast<NonogramSkinKey>(255)]; }, "key"},
        {"achievement 255", [&] { tables->Achievement[static_cast<AchievementKey>(255)]; }, "key"},
        {"diary of cat 255", [&] { (*diary)[noCat]; }, "catType"},
        {"gift 255", [&] { (*gifts)[static_cast<GiftKey>(255)]; }, "key"},
        {"gift position -1", [&] { (*gifts)[-1]; }, "index"},
    };
    for (const auto& c : cases) {
        try {
            c.Read();
            // Records the failure and carries on, so one run shows every indexer that let a bad
            // key through.
            ADD_FAILURE() << c.Name << " did not throw";
        } catch (const Core::ArgumentOutOfRangeException& e) {
            EXPECT_EQ(e.ParamName(), c.Param) << c.Name;
        }
    }
    // Valid keys still read their rows.
    EXPECT_EQ(tables->CatColorScheme[CatType::Scientist].InteriorWall.a, 1.0f);
    // This overload takes a plain position in the room, unlike the lookup by InteriorIndex.
    EXPECT_EQ(tables->Interior[CatType::Rock][0].Owner(), CatType::Rock);
    EXPECT_EQ(tables->MissionOrder[0], MissionKey::First);
}
