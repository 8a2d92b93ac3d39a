// The repair pass after every load.
#include <gtest/gtest.h>

#include "GameModels/UserData.h"
#include "GameModels/UserDataFixer.h"
#include "SaveTestSupport.h"
#include "engine/Core/Log.h"

namespace {

using namespace GameModels;
using GameBase::AchievementKey;
using GameBase::AchievementStage;
using GameBase::Nonogram::NonogramDifficulty;
using GameBase::Nonogram::NonogramLevelIndex;

// Gives each listed level the lowest result, 1, which is enough to count as cleared. Levels not
// listed stay uncleared, and an empty list gives an empty repository.
NonogramResultRepo Cleared(NonogramDifficulty d, std::initializer_list<int> levels) {
    NonogramResultRepo repo(d);
    for (int l : levels) repo.SetCompleted(static_cast<NonogramLevelIndex>(l), 1);
    return repo;
}

// The function returns whether the play level has to move and hands the new level back through its
// last argument. From 4, with 4, 5 and 6 cleared, it stops at the gap and gives 7; the cleared 10
// beyond the gap has no effect. An uncleared play level such as 3 stays. Clearing the last level
// gives one past the end, 779 to 780, and 780 itself is accepted as a play level that needs no
// move.
TEST(UserDataFixerTest, FixPlayLevelStepsPastTheClearedRun) {
    struct Case {
        NonogramDifficulty Difficulty;
        std::initializer_list<int> Cleared;
        int Play;
        bool Moves;
        int Fixed;
    } cases[] = {
        {NonogramDifficulty::Normal, {4, 5, 6, 10}, 4, true, 7},
        {NonogramDifficulty::Normal, {4, 5, 6, 10}, 3, false, 0},
        {NonogramDifficulty::Normal, {779}, 779, true, 780},
        {NonogramDifficulty::Normal, {}, 780, false, 0},
        {NonogramDifficulty::Hard, {526, 527}, 526, true, 528},
    };
    for (const auto& c : cases) {
        const auto repo = Cleared(c.Difficulty, c.Cleared);
        // Starts at 0 for each case, so the expected 0 in the cases without a move shows that no
        // level was handed back.
        NonogramLevelIndex fixed{};
        EXPECT_EQ(UserDataFixer::FixPlayLevel(repo, static_cast<NonogramLevelIndex>(c.Play), fixed), c.Moves) << c.Play;
        EXPECT_EQ(static_cast<int>(fixed), c.Fixed) << c.Play;
    }
}

TEST(UserDataFixerTest, ThreeStageAchievementsAtStageThreeOrFourBecomeAllCompleted) {
    SaveTestSupport::InstalledTables tables;  // keys 1, 3 and 7 have five stages
    const auto u = UserData::CreateNewbie(Core::StandardTime(1u));
    auto& repo = *u->AchievementRepo;
    // Indexing creates the missing model. Keys 0, 2 and 4 have three stages, so stages 4 and 3 are
    // past their end while stage 2 is not; keys 1 and 3 have five, so the same stages are still
    // valid there.
    repo[AchievementKey{0}].CurrentStage = AchievementStage::Stage4;
    repo[AchievementKey{2}].CurrentStage = AchievementStage::Stage3;
    repo[AchievementKey{4}].CurrentStage = AchievementStage::Stage2;
    repo[AchievementKey{1}].CurrentStage = AchievementStage::Stage4;
    repo[AchievementKey{3}].CurrentStage = AchievementStage::Stage3;
    // Counted after the five models are made and before the repair, so a repair that indexed the
    // repository for absent keys would raise the number.
    const auto before = repo.ExposeData().size();
    UserDataFixer::Fix(*u);
    EXPECT_EQ(repo.GetStage(AchievementKey{0}), AchievementStage::AllCompleted);
    EXPECT_EQ(repo.GetStage(AchievementKey{2}), AchievementStage::AllCompleted);
    EXPECT_EQ(repo.GetStage(AchievementKey{4}), AchievementStage::Stage2);
    EXPECT_EQ(repo.GetStage(AchievementKey{1}), AchievementStage::Stage4);
    EXPECT_EQ(repo.GetStage(AchievementKey{3}), AchievementStage::Stage3);
    // Keys without a model stay absent.
    EXPECT_EQ(repo.ExposeData().size(), before);
}

TEST(UserDataFixerTest, MissingPremiumSkinsAreAddedWithoutAnError) {
    SaveTestSupport::InstalledTables tables;
    // Has to exist before the repair runs, since its lines are checked for both passes at the end.
    Engine::LogCapture log;
    const auto u = UserData::CreateNewbie(Core::StandardTime(1u));
    *u->TowerSkinInven = TowerSkinInven(1u);
    *u->NonogramSkinInven = NonogramSkinInven(0u);
    // The repair adds bits and keeps those present: tower skins go from 1 to 5 by gaining bit 2,
    // board skins from 0 to 256 by gaining bit 8.
    UserDataFixer::Fix(*u);
    EXPECT_EQ(u->TowerSkinInven->Flat(), 5u);
    EXPECT_EQ(u->NonogramSkinInven->Flat(), 256u);
    // A second pass finds the skins owned and must neither change the value nor log anything,
    // because the repair runs again on each load.
    UserDataFixer::Fix(*u);
    EXPECT_EQ(u->TowerSkinInven->Flat(), 5u);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(UserDataFixerTest, CompletedPlayLevelsOfBothDifficultiesMoveOn) {
    SaveTestSupport::InstalledTables tables;
    const auto u = UserData::CreateNewbie(Core::StandardTime(1u));
    // Results of 2 here and 3 below count as cleared just as 1 does. The run 0, 1, 2 takes Normal
    // to 3, and the single level 0 takes Hard to 1, each from its own repository.
    for (int l : {0, 1, 2}) u->NonogramNormalModeResultRepo->SetCompleted(static_cast<NonogramLevelIndex>(l), 2);
    u->NonogramHardModeResultRepo->SetCompleted(NonogramLevelIndex{0}, 3);
    UserDataFixer::Fix(*u);
    EXPECT_EQ(static_cast<int>(u->NonogramProgress->NormalLevel), 3);
    EXPECT_EQ(static_cast<int>(u->NonogramProgress->HardLevel), 1);
}

}  // namespace
