// The new player's record and the values derived from a record.
#include <gtest/gtest.h>

#include "GameModels/UserData.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Core/Random.h"

namespace {

using namespace GameModels;
using GameBase::CatType;

// Builds records with UserData::CreateNewbie and reads back both the starting values and the ones
// a record computes: save id, play time, tower level, and the result repository picked by
// difficulty. The save id is drawn from the shared Engine::Random state and play time runs on the
// shared frame loop, so the tests that depend on them seed the one and step the other themselves.
TEST(UserDataTest, ANewPlayerStartsWithTheNewbieValues) {
    const Core::StandardTime now(70'000'000u);
    const auto u = UserData::CreateNewbie(now);
    EXPECT_FALSE(u->HasEverBeenSaved());
    EXPECT_EQ(static_cast<int>(u->TowerLevel()), 1);
    EXPECT_EQ(u->TowerStorey(), 1);
    EXPECT_EQ(u->Wallet->Gold().Raw(), 0);
    EXPECT_EQ(u->Wallet->GachaToken().Raw(), 0);
    EXPECT_EQ(u->Wallet->HintItem(), 10);
    EXPECT_EQ(u->PencilState->Pencil().Raw(), 15);
    EXPECT_FALSE(u->PencilState->NextFillTime().has_value());
    EXPECT_EQ((*u->CatRepo)[0].Type, CatType::Normal);
    EXPECT_EQ((*u->CatRepo)[0].FirstMetTime, now);
    EXPECT_TRUE(u->MissionProgress->NotInProgress());
    EXPECT_EQ(u->ChoreSchedule->StartTime(), Core::StandardTime::FarFuture);
    EXPECT_EQ(static_cast<int>(u->NonogramProgress->NormalLevel), 0);
    EXPECT_EQ(static_cast<int>(u->NonogramProgress->HardLevel), 0);
    EXPECT_TRUE(u->NonogramProgress->IsEasySwitchOn());
    EXPECT_EQ(u->NonogramNormalModeResultRepo->ThemeWordCount(), 65);
    EXPECT_EQ(u->NonogramHardModeResultRepo->ThemeWordCount(), 66);
    // 5 is 1 + 4 and 257 is 1 + 256, so each value has two bits set, one for each skin named
    // beside it.
    EXPECT_EQ(u->TowerSkinInven->Flat(), 5u);       // Day and Sunset
    EXPECT_EQ(u->NonogramSkinInven->Flat(), 257u);  // SkyDay and Premium
    EXPECT_EQ(u->NotiBadgeRegistry->Count(), 0);
    EXPECT_EQ(u->InteriorUnlockRegistry->ExposeData().size(), 15u);
    // The day of creation is already the last play date, yet the run of consecutive days still
    // stands at 0.
    EXPECT_EQ(u->Statistics->LastPlayDate, Core::GameDate(now));
    EXPECT_EQ(u->Statistics->ConsecutivePlayDays, 0);
    EXPECT_EQ(u->FlagList->Flat(), 1);
    EXPECT_TRUE(u->ReservedRecords.empty());
    EXPECT_EQ(u->CalculatePlayTime().Value(), 0);
}

TEST(UserDataTest, TheSaveIdIsDrawnFromTheSharedGenerator) {
    Engine::Random::InitState(7);
    const auto a = UserData::CreateNewbie(Core::StandardTime(1u));
    Engine::Random::InitState(7);
    const auto b = UserData::CreateNewbie(Core::StandardTime(1u));
    // No reseed before this one: b repeats a's draw from seed 7, while c takes the next draw and
    // must differ.
    const auto c = UserData::CreateNewbie(Core::StandardTime(1u));
    EXPECT_EQ(a->SaveId, b->SaveId);
    EXPECT_NE(b->SaveId, c->SaveId);
}

TEST(UserDataTest, PlayTimeCountsFromConstruction) {
    const auto early = UserData::CreateNewbie(Core::StandardTime(1u));
    Engine::FrameLoop::Main().StepFrames(30, 1.0);
    const auto late = UserData::CreateNewbie(Core::StandardTime(1u));
    Engine::FrameLoop::Main().StepFrames(2, 0.25);  // half a second: truncated
    EXPECT_EQ(early->CalculatePlayTime().Value(), 30);
    EXPECT_EQ(late->CalculatePlayTime().Value(), 0);
    // Only the difference is compared, because the shared loop may already have run before this
    // test.
    EXPECT_EQ(early->StartUpTime.Value() + 30, late->StartUpTime.Value());
}

TEST(UserDataTest, TowerLevelAndResultRepoFollowTheParts) {
    const auto u = UserData::CreateNewbie(Core::StandardTime(1u));
    for (auto [cat, sub] : {std::pair{CatType::Normal, 2}, {CatType::Rock, 3}, {CatType::Nerd, 0}})
        u->MissionResult->SetMissionCompleted(GameBase::MissionKey(cat, static_cast<GameBase::MissionSubIndex>(sub)));
    // Each completed sub-index counts one more than its value, on top of the newbie's level 1: 2
    // gives 3, 3 gives 4, 0 gives 1, so 9 in all.
    EXPECT_EQ(static_cast<int>(u->TowerLevel()), 3 + 4 + 1 + 1);
    // Comparing addresses shows that the record's own repository is returned, not a copy.
    EXPECT_EQ(&u->GetNonogramResultRepo(GameBase::Nonogram::NonogramDifficulty::Hard), u->NonogramHardModeResultRepo.get());
    EXPECT_EQ(&u->GetNonogramResultRepo(GameBase::Nonogram::NonogramDifficulty::Normal),
              u->NonogramNormalModeResultRepo.get());
    EXPECT_EQ(&u->NonogramResult().Hard(), u->NonogramHardModeResultRepo.get());
}

}  // namespace
