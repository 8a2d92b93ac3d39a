// The state every part gives a new player record.
#include <gtest/gtest.h>

#include "GameModels/AchievementRepo.h"
#include "GameModels/CatRepo.h"
#include "GameModels/ChoreScheduleModel.h"
#include "GameModels/FlagList.h"
#include "GameModels/InteriorUnlockRegistry.h"
#include "GameModels/MissionProgressModel.h"
#include "GameModels/MissionResultRepo.h"
#include "GameModels/NonogramProgressModel.h"
#include "GameModels/NonogramResultRepo.h"
#include "GameModels/NonogramSkinInven.h"
#include "GameModels/PencilState.h"
#include "GameModels/Statistics.h"
#include "GameModels/TotemState.h"
#include "GameModels/TowerSkinInven.h"
#include "GameModels/Wallet.h"

using namespace GameModels;
using GameBase::Nonogram::NonogramDifficulty;

// Pins the starting values of a new player. A change to any CreateInitialState tested here has to
// be matched by a change in this test.
TEST(NewPlayerParts, InitialStates) {
    // One fixed time is handed to the parts that need it, so expected values built from the same
    // time compare exactly.
    const Core::StandardTime now(50'000'000);

    const Wallet wallet = Wallet::CreateInitialState();
    EXPECT_EQ(wallet, Wallet(0, 0, 10));
    const PencilState pencils = PencilState::CreateInitialState();
    EXPECT_EQ(pencils.Pencil(), GameBase::Pencil(15));
    EXPECT_FALSE(pencils.NextFillTime());

    const CatRepo cats = CatRepo::CreateInitialState(now);
    // Stops the test when the list is empty, since the next line reads its first entry.
    ASSERT_EQ(cats.Count(), 1);
    // Compares the whole model, so both the cat type and the time passed in have to match.
    EXPECT_EQ(cats[0], CatModel::CreateNewlyMovedIn(GameBase::CatType::Normal, now));

    EXPECT_TRUE(MissionProgressModel::CreateInitialState().NotInProgress());
    const MissionResultRepo missions = MissionResultRepo::CreateInitialState();
    // One zero counter for each of 15 cats. With nothing completed the tower still starts at level
    // 1, not 0.
    EXPECT_EQ(missions.ExposeData(), std::vector<std::uint8_t>(15, 0));
    EXPECT_EQ(static_cast<int>(missions.TowerLevel()), 1);

    // A schedule that has not been started holds FarFuture as its start time.
    EXPECT_EQ(ChoreScheduleModel::CreateInitialState().StartTime(), Core::StandardTime::FarFuture);
    const NonogramProgressModel progress = NonogramProgressModel::CreateInitialState();
    EXPECT_EQ(progress.Flat().NormalLevel(), 0);
    EXPECT_EQ(progress.Flat().HardLevel(), 0);
    // 65535 is the stored mark for an easy switch that has not been turned off.
    EXPECT_EQ(progress.Flat().EasySwitchOffLevel(), 65535);
    // The difficulties differ in theme count, so each repo must be created with its own.
    EXPECT_EQ(NonogramResultRepo::CreateInitialState(NonogramDifficulty::Normal).ThemeWordCount(), 65);
    EXPECT_EQ(NonogramResultRepo::CreateInitialState(NonogramDifficulty::Hard).ThemeWordCount(), 66);

    EXPECT_EQ(TowerSkinInven::CreateInitialState().Flat(), 5u);      // Day and Sunset
    EXPECT_EQ(NonogramSkinInven::CreateInitialState().Flat(), 257u);  // SkyDay and Premium
    EXPECT_TRUE(AchievementRepo::CreateInitialState().ExposeData().empty());
    const TotemState totem = TotemState::CreateInitialState();
    EXPECT_FALSE(totem.CatInProgress.HasValue());
    EXPECT_EQ(totem.HappyCats.Flat(), 0u);
    // All 15 sets exist in memory even with nothing unlocked, while the stored form leaves out
    // trailing empty sets and is therefore empty.
    EXPECT_EQ(InteriorUnlockRegistry::CreateInitialState().ExposeData().size(), 15u);
    EXPECT_TRUE(InteriorUnlockRegistry::CreateInitialState().Flat().empty());

    const Statistics statistics = Statistics::CreateInitialState(now);
    // The last play date is already the creation day, but the run of consecutive days begins at 0.
    EXPECT_EQ(statistics.LastPlayDate, Core::GameDate(now));
    EXPECT_EQ(statistics.ConsecutivePlayDays, 0);
    EXPECT_EQ(statistics.GoldEarn, GameBase::Gold(0));
    EXPECT_EQ(FlagList::CreateInitialState().Flat(), 1);
}
