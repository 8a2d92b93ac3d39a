// The developer cheats as the game program applies them: only when asked for (the
// --cheat flag fills the requests), before the tower is built from the record, with the
// save marked dirty.
#include <gtest/gtest.h>

#include "../NonogramStart/TowerFixture.h"
#include "GameBase/CatType.h"
#include "GameBase/SaveFlag.h"
#include "GameFeature.CheatPopup/CheatUtils.h"
#include "GameModels/CatRepo.h"
#include "GameModels/UserData.h"
#include "WorldObjects/TowerActor.h"

namespace {

using GameFeature::CheatPopup::CheatRequests;

class CheatFlagTest : public TowerFixture {
protected:
    void EnterAndCheck(bool asked) {
        EnterTowerFromTitle();
        const int allCats = static_cast<int>(GameBase::CatTypeUtils::AllInUnlockOrder.size());
        auto user = Get<GameModels::UserData>();
        EXPECT_EQ(user->CatRepo->Count(), asked ? allCats : 1);
        EXPECT_EQ((*user->CatRepo)[0].Relationship == GameBase::Relationship::Third, asked);
        // The floors are built from the record as the cheats left it.
        EXPECT_EQ(Get<WorldObjects::TowerActor>()->HasBox(GameBase::CatTypeUtils::AllInUnlockOrder.back()), asked);
    }
};

TEST_F(CheatFlagTest, WithoutTheFlagTheRecordIsLeftAlone) { EnterAndCheck(false); }

TEST_F(CheatFlagTest, TheFlagsCheatsChangeTheRecordBeforeTheTowerIsBuilt) {
    CheatRequests::Current().Names = {"cats", "bond:3"};
    EnterAndCheck(true);
    Shot("tower_with_cheats.png");
}

}  // namespace
