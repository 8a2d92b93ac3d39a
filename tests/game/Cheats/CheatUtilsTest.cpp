// The developer cheats on a new player's record: each cheat's effect, the cheats that
// change nothing, the dirty save mark only for a change, and unknown names refused
// before anything is applied.
#include <gtest/gtest.h>

#include "Core/StandardTime.h"
#include "GameBase/CatType.h"
#include "GameBase/SaveFlag.h"
#include "GameData/Tables.h"
#include "GameFeature.CheatPopup/CheatUtils.h"
#include "GameModels/CatRepo.h"
#include "GameModels/UserData.h"

namespace {

using GameBase::CatType;
using GameBase::Relationship;
using GameFeature::CheatPopup::CheatException;
using GameFeature::CheatPopup::CheatUtils;

// Every test gets a new record holding one cat and a save flag that starts clean. The cheats
// called directly work on the CatRepo and return whether something changed, so a repeated call
// that returns false shows that the first one did the whole job. Apply takes cheat names instead,
// together with the record and the flag. Tests that need several cats run AddAllCats first.
class CheatUtilsTest : public ::testing::Test {
protected:
    std::shared_ptr<GameModels::UserData> User = GameModels::UserData::CreateNewbie(Core::StandardTime::Zero);
    GameModels::CatRepo& Cats() { return *User->CatRepo; }
    GameBase::SaveFlag Save;
};

TEST_F(CheatUtilsTest, AddAllCatsMovesEveryCatInOnceInUnlockOrder) {
    ASSERT_EQ(Cats().Count(), 1);
    EXPECT_TRUE(CheatUtils::AddAllCats(Cats()));
    const auto& order = GameBase::CatTypeUtils::AllInUnlockOrder;
    ASSERT_EQ(Cats().Count(), static_cast<int>(order.size()));
    for (int floor = 0; floor < Cats().Count(); ++floor) EXPECT_EQ(Cats()[floor].Type, order[floor]) << floor;
    EXPECT_FALSE(CheatUtils::AddAllCats(Cats()));  // every cat already owned: nothing changes
    EXPECT_EQ(Cats().Count(), static_cast<int>(order.size()));
}

TEST_F(CheatUtilsTest, AddAllInteriorsFillsEveryOwnedRoom) {
    const auto& tables = GameData::Tables::Instance();
    ASSERT_TRUE(CheatUtils::AddAllCats(Cats()));
    EXPECT_TRUE(CheatUtils::AddAllInteriorForExistingCats(Cats()));
    for (int floor = 0; floor < Cats().Count(); ++floor) {
        const auto& cat = Cats()[floor];
        const auto& rows = tables.Interior[cat.Type];
        for (int i = 0; i < rows.Count(); ++i) EXPECT_TRUE(cat.InteriorInven.Owns(rows[i].Index())) << floor << "/" << i;
    }
    EXPECT_FALSE(CheatUtils::AddAllInteriorForExistingCats(Cats()));
}

TEST_F(CheatUtilsTest, RelationshipIsRaisedButNeverLowered) {
    ASSERT_TRUE(CheatUtils::AddAllCats(Cats()));
    // This cat already stands above every level asked for below, so it shows that the cheat does
    // not lower a bond.
    Cats()[1].Relationship = Relationship::Last;
    struct Case {
        Relationship AtLeast;
        bool Changes;
    };
    // The cases share one record, so their order matters: Third lifts the cats below it, and
    // Second then finds nobody left to raise and returns false.
    for (const Case c : {Case{Relationship::Zero, false}, Case{Relationship::Third, true}, Case{Relationship::Second, false}}) {
        SCOPED_TRACE(static_cast<int>(c.AtLeast));
        EXPECT_EQ(CheatUtils::SetAllCatRelationshipAtLeast(Cats(), c.AtLeast), c.Changes);
    }
    EXPECT_EQ(Cats()[0].Relationship, Relationship::Third);
    EXPECT_EQ(Cats()[1].Relationship, Relationship::Last);
}

TEST_F(CheatUtilsTest, ApplyMarksTheSaveDirtyOnlyWhenTheRecordChanged) {
    CheatUtils::Apply({"bond:0"}, *User, Save);
    EXPECT_FALSE(Save.IsDirty);
    CheatUtils::Apply({"cats", "interiors", "bond:4"}, *User, Save);
    EXPECT_TRUE(Save.IsDirty);
    EXPECT_EQ(Cats().Count(), static_cast<int>(GameBase::CatTypeUtils::AllInUnlockOrder.size()));
    // The last cat came in through the same call, so its bond shows that bond:4 also reached the
    // cats just added.
    EXPECT_EQ(Cats().Last().Relationship, Relationship::Fourth);
}

TEST_F(CheatUtilsTest, UnknownNamesAreRefusedBeforeAnythingIsApplied) {
    for (const char* bad : {"all", "bond:6", "bond:", "bond:12", "Cats", ""}) {
        SCOPED_TRACE(bad);
        // The valid name comes first on purpose: if names were applied as they were read, the
        // count would already be above 1 when the bad one threw.
        EXPECT_THROW(CheatUtils::Apply({"cats", bad}, *User, Save), CheatException);
        EXPECT_EQ(Cats().Count(), 1);
        EXPECT_FALSE(Save.IsDirty);
    }
}

}  // namespace
