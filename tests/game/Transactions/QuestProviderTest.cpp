// The quest provider over a record and the shipped tables: what comes next, and when
// its cache is rebuilt.
#include <gtest/gtest.h>

#include <optional>

#include "Core/Exceptions.h"
#include "GameServices/QuestProvider.h"
#include "TransactionsFixture.h"
#include "engine/Core/Log.h"

using namespace GameBase;
using GameData::MissionInfo;
using GameServices::QuestProvider;

namespace {

class QuestProviderTest : public TransactionsTest::RecordFixture {
protected:
    void SetUp() override {
        RecordFixture::SetUp();
        Quests.emplace(GameData::Tables::Instance(), Data);
    }
    void OwnCat(CatType cat) { Data->CatRepo->Add(GameModels::CatModel::CreateNewlyMovedIn(cat, Now())); }
    // Completes the missions of the play order until the first one of `cat`.
    void CompleteOrderUpTo(CatType cat) {
        for (const MissionKey& key : GameData::Tables::MissionOrder()) {
            if (key.Requester == cat) return;
            Data->MissionResult->SetMissionCompleted(key);
        }
    }
    std::optional<QuestProvider> Quests;
};

}  // namespace

TEST_F(QuestProviderTest, ANewPlayerIsAskedForTheFirstMission) {
    const MissionInfo* info = nullptr;
    bool pending = false;
    ASSERT_TRUE(Quests->TryGetCurrentMissionInfo(info, pending));
    EXPECT_TRUE(pending);
    EXPECT_EQ(info->Key(), MissionKey::First);
    EXPECT_FALSE(Quests->TryGetInProgressMissionInfo(info));
    EXPECT_EQ(info, nullptr);
    EXPECT_EQ(Quests->GetInProgressMissionRequirement().Count(), 0);
    EXPECT_FALSE(Quests->CanMakeAnyProgressForInProgressMission());
    for (const std::uint16_t raw : {0, 1, 2, 101})
        EXPECT_FALSE(Quests->IsRequiredByInProgressMission(InteriorKey(raw)));

    // The first mission has no accept story: its accept is the quest.
    QuestKey key;
    ASSERT_TRUE(Quests->TryResolveQuestKey(key, info));
    EXPECT_EQ(key, QuestKey::CreateMissionAccept(MissionKey::First));

    CatType cat{};
    TowerLevel level{};
    std::optional<Gold> price;
    ASSERT_TRUE(Quests->TryGetNextCatToUnlock(cat, level, price));
    EXPECT_EQ(cat, CatType::Rock);
    EXPECT_EQ(price, Gold(8));
    EXPECT_EQ(level, GameData::Tables::TowerFloor().GetCatUnlockingTowerLevelOnNormalPlay(CatType::Rock));
}

TEST_F(QuestProviderTest, ProgressQuestionsWithoutAMissionInProgressAreInvalid) {
    ASSERT_TRUE(Data->MissionProgress->NotInProgress());
    EXPECT_THROW(Quests->IsFulfilledInProgressMission(), Core::InvalidOperationException);
    EXPECT_THROW(Quests->SummarizeInProgressMissionProgress(), Core::InvalidOperationException);
    // The questions that have an answer without one still give it.
    EXPECT_FALSE(Quests->CanMakeAnyProgressForInProgressMission());
    EXPECT_EQ(Quests->GetInProgressMissionRequirement().Count(), 0);
    EXPECT_EQ(Quests->ForceGetInProgressMissionInfo(), nullptr);
}

TEST_F(QuestProviderTest, TheMissionInProgressAndItsRequirement) {
    Data->MissionProgress->SetInProgress(MissionKey::First);
    const MissionInfo* info = nullptr;
    EXPECT_FALSE(Quests->TryGetPendingMissionInfo(info));  // never both
    ASSERT_TRUE(Quests->TryGetInProgressMissionInfo(info));
    EXPECT_EQ(info->Key(), MissionKey::First);
    QuestKey key;
    ASSERT_TRUE(Quests->TryResolveQuestKey(key, info));
    EXPECT_EQ(key, QuestKey::CreateMission(MissionKey::First));

    const InteriorBitField required = Quests->GetInProgressMissionRequirement();
    ASSERT_GT(required.Count(), 0);
    EXPECT_EQ(required, GameData::Tables::MissionRequirement()[info->RequiredInteriorBatch()]);
    const InteriorIndex first = required.First();
    EXPECT_TRUE(Quests->IsRequiredByInProgressMission(InteriorKey(required.CatType, first)));
    EXPECT_FALSE(Quests->IsRequiredByInProgressMission(InteriorKey(CatType::Rock, first)));

    // No gold: nothing can be bought; enough gold: progress is possible.
    EXPECT_FALSE(Quests->CanMakeAnyProgressForInProgressMission());
    Data->Wallet->PlusGold(Gold(1000));
    EXPECT_TRUE(Quests->CanMakeAnyProgressForInProgressMission());

    // Buying interiors does not rebuild the cache, yet the answers follow the room.
    const int refreshes = Quests->RefreshCount();
    auto& room = (*Data->CatRepo)[required.CatType].InteriorInven;
    room.Put(first);
    EXPECT_EQ(Quests->SummarizeInProgressMissionProgress().Current, 1);
    EXPECT_EQ(Quests->SummarizeInProgressMissionProgress().Target, required.Count());
    for (const InteriorIndex i : required) if (!room.Owns(i)) room.Put(i);
    EXPECT_TRUE(Quests->IsFulfilledInProgressMission());
    EXPECT_FALSE(Quests->CanMakeAnyProgressForInProgressMission());  // nothing left to buy
    EXPECT_EQ(Quests->RefreshCount(), refreshes);
}

TEST_F(QuestProviderTest, TheCacheFollowsMissionsAndCats) {
    const MissionInfo* info = nullptr;
    Quests->TryGetPendingMissionInfo(info);
    const int first = Quests->RefreshCount();
    EXPECT_EQ(first, 1);
    Quests->TryGetPendingMissionInfo(info);
    Data->Wallet->PlusGold(Gold(50));
    Quests->CanMakeAnyProgressForInProgressMission();
    EXPECT_EQ(Quests->RefreshCount(), first);

    Data->MissionProgress->SetInProgress(MissionKey::First);  // accepted
    Quests->TryGetPendingMissionInfo(info);
    EXPECT_EQ(Quests->RefreshCount(), first + 1);
    Data->MissionProgress->SetToNotInProgress();
    Data->MissionResult->SetMissionCompleted(MissionKey::First);  // completed
    ASSERT_TRUE(Quests->TryGetPendingMissionInfo(info));
    EXPECT_EQ(info->Key(), GameData::Tables::MissionOrder()[1]);
    EXPECT_EQ(Quests->RefreshCount(), first + 2);
    OwnCat(CatType::Rock);  // a cat moves in
    CatType next{};
    ASSERT_TRUE(Quests->TryGetNextCatToUnlock(next));
    EXPECT_EQ(Quests->RefreshCount(), first + 3);
    EXPECT_NE(next, CatType::Rock);
}

TEST_F(QuestProviderTest, AMissionWhoseRequesterHasNotMovedInIsNotPending) {
    CompleteOrderUpTo(CatType::Rock);
    const MissionInfo* info = nullptr;
    EXPECT_FALSE(Quests->TryGetPendingMissionInfo(info));
    QuestKey key;
    ASSERT_TRUE(Quests->TryResolveQuestKey(key, info));
    EXPECT_EQ(key, QuestKey::CreateNewCat(CatType::Rock));
    EXPECT_EQ(info, nullptr);

    // Once the cat is in, its mission waits; it has an accept story, so the quest is
    // not resolved but its row is given.
    OwnCat(CatType::Rock);
    ASSERT_TRUE(Quests->TryGetPendingMissionInfo(info));
    EXPECT_EQ(info->Requester, CatType::Rock);
    ASSERT_TRUE(info->HasAcceptScenarioId());  // Rock's first mission opens with its story
    const MissionInfo* row = nullptr;
    EXPECT_FALSE(Quests->TryResolveQuestKey(key, row));
    EXPECT_EQ(row, info);
    EXPECT_EQ(key, QuestKey());
}

TEST_F(QuestProviderTest, NoNextCatOnceEveryCatIsOwned) {
    for (const CatType cat : CatTypeUtils::All)
        if (!Data->CatRepo->Has(cat)) OwnCat(cat);
    CatType cat = CatType::Wizard;
    TowerLevel level = static_cast<TowerLevel>(9);
    std::optional<Gold> price = Gold(1);
    EXPECT_FALSE(Quests->TryGetNextCatToUnlock(cat, level, price));
    EXPECT_EQ(cat, CatType::Normal);
    EXPECT_EQ(static_cast<int>(level), 0);
    EXPECT_FALSE(price.has_value());
}

TEST_F(QuestProviderTest, EventualTowerLevel) {
    // Reaching the third mission of the order from the start takes three completions.
    const MissionKey third = GameData::Tables::MissionOrder()[2];
    EXPECT_EQ(static_cast<int>(Quests->GetEventualTowerLevelAfterCompleteMissionKey(third)), 4);
    Data->MissionResult->SetMissionCompleted(GameData::Tables::MissionOrder()[0]);
    EXPECT_EQ(static_cast<int>(Quests->GetEventualTowerLevelAfterCompleteMissionKey(third)), 4);
    EXPECT_EQ(Quests->GetMissionInfo(third).Key(), third);
}
