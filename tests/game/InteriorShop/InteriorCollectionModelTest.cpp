// The shop's list rules and the small geometry the shop and the delivery compute: the
// list order and states, the unlocked pages, the key lookup, the camera framing, the
// owned badge's shine, the delivery copy's scale and the preview's picture sizes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Core/Exceptions.h"
#include "GameData/InteriorTable.h"
#include "GameData/MissionTable.h"
#include "GameFeature.InteriorDeliveryFlow/InteriorDeliveryFlow.h"
#include "GameFeature.InteriorShop/InteriorCollectionModel.h"
#include "GameFeature.InteriorShop/InteriorCollectionView.h"
#include "GameFeature.InteriorShop/InteriorPurchase.h"
#include "GameFeature.InteriorShop/InteriorShopContext.h"
#include "GameModels/CatModel.h"
#include "GameModels/CatRepo.h"
#include "GameModels/MissionResultRepo.h"
#include "GameModels/Wallet.h"

namespace {

using GameBase::CatType;
using GameBase::InteriorIndex;
using GameBase::InteriorOwnState;
using GameBase::MissionCanonicalKey;
using namespace GameFeature::InteriorShop;

// One cat carries the rows and missions of the list tests. A different cat appears in one place,
// as CatType(1) in the last key lookup.
constexpr CatType Cat = CatType::Normal;

InteriorIndex I(int i) { return static_cast<InteriorIndex>(i); }

// Missions 0..4 of the Normal cat with play positions chosen by the test.
GameData::MissionTable Missions(std::vector<int> playIndexes) {
    // A mission's place in the vector becomes its sub index, the number a row names, and the value
    // there becomes its play position. With {0, 7, 3, 5, 9}, mission 1 is played at 7 and mission
    // 2 at 3, so sorting by number and sorting by play position give different results.
    GameData::MissionTable t;
    for (std::size_t k = 0; k < playIndexes.size(); ++k)
        t._data.emplace_back(static_cast<GameBase::MissionIndex>(playIndexes[k]), Cat,
                             static_cast<GameBase::MissionSubIndex>(k), "", "");
    return t;
}

// Holds the inputs of one bake in their initial state. Tests change them directly and then call
// Bake, which reads them as they are at that moment, so rows, requirements and gold have to be set
// beforehand.
struct Fixture {
    GameData::BoxInteriorTable Rows;
    GameData::MissionTable MissionTable = Missions({0, 7, 3, 5, 9});
    GameModels::CatModel CatModel = GameModels::CatRepo::CreateInitialState(Core::StandardTime{})[0];
    GameModels::MissionResultRepo Results = GameModels::MissionResultRepo::CreateInitialState();
    GameModels::Wallet Wallet = GameModels::Wallet::CreateInitialState();
    GameBase::InteriorBitField Requirement{Cat};

    // A row: price, sorting order, unlocking mission (-1: none).
    void Row(int price, int order, int mission) {
        // Read before the row is added, so rows are numbered from 0 in call order and I(1) in a
        // test means the second Row call.
        const int index = Rows.Count();
        // Order and price are narrowed to eight bits, so test values have to stay within 0 to 255.
        Rows._list.emplace_back(Cat, I(index), "row" + std::to_string(index), static_cast<std::uint8_t>(order),
                                static_cast<std::uint8_t>(price), static_cast<MissionCanonicalKey>(mission));
        // The table keeps a bit set of its interiors beside the list, and the two have to agree,
        // so a hand-made row sets its bit too.
        Rows.AllInteriors.Set(I(index));
    }
    // A null cat model is how the baker is told that the player does not own the cat.
    InteriorCollectionModel Bake(bool owned = true) {
        InteriorModelComparer comparer(MissionTable);
        return InteriorCollectionBaker::Bake(Rows, comparer, owned ? &CatModel : nullptr, Requirement, Results, Wallet);
    }
};

std::vector<int> Indexes(const InteriorCollectionModel& m) {
    std::vector<int> r;
    for (const auto& x : m.List) r.push_back(static_cast<int>(x.InteriorKey().Index()));
    return r;
}

// E comes before A although its sorting order is 3 against 2, because a required row goes first
// among the unlocked. D precedes C since play position 3 comes before 7. With 5 gold, the rows
// priced 5 can be purchased and those priced 10 and 20 cannot. CanPurchase compares gold alone
// here, so it is true even for locked and owned rows.
TEST(InteriorCollectionModel, ListsBuyableFirstThenLockedBySoonerMissionThenOwned) {
    Fixture f;
    f.Row(10, 2, -1);  // A: unlocked
    f.Row(5, 1, -1);   // B: owned
    f.Row(5, 1, 1);    // C: locked, mission play index 7
    f.Row(5, 1, 2);    // D: locked, mission play index 3
    f.Row(20, 3, 3);   // E: unlocked because the mission in progress needs it
    f.CatModel.InteriorInven.Put(I(1));
    f.Requirement.Set(I(4));
    f.Wallet.SetGold(GameBase::Gold(5));
    const auto list = f.Bake();
    EXPECT_EQ(Indexes(list), (std::vector<int>{4, 0, 3, 2, 1}));
    struct Expect {
        int Index;
        InteriorOwnState State;
        bool Required, CanPurchase;
    };
    const Expect expected[] = {{4, InteriorOwnState::Unlocked, true, false},
                               {0, InteriorOwnState::Unlocked, false, false},
                               {3, InteriorOwnState::Locked, false, true},
                               {2, InteriorOwnState::Locked, false, true},
                               {1, InteriorOwnState::Owned, false, true}};
    for (std::size_t k = 0; k < std::size(expected); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(static_cast<int>(list.List[k].InteriorKey().Index()), expected[k].Index);
        EXPECT_EQ(list.List[k].OwnState, expected[k].State);
        EXPECT_EQ(list.List[k].IsRequiredByMission, expected[k].Required);
        EXPECT_EQ(list.List[k].CanPurchase, expected[k].CanPurchase);
    }
}

TEST(InteriorCollectionModel, TiesAndUnlockingRules) {
    {
        SCOPED_TRACE("same sorting order: by interior index");
        Fixture f;
        f.Row(5, 4, -1);
        f.Row(5, 1, -1);
        f.Row(5, 4, -1);
        // Row 1 has the lowest sorting order. Rows 0 and 2 share order 4 and fall back to their
        // index, which keeps the result independent of how the sort treats equals.
        EXPECT_EQ(Indexes(f.Bake()), (std::vector<int>{1, 0, 2}));
    }
    {
        SCOPED_TRACE("a completed unlocking mission unlocks; a required row is unlocked before that");
        Fixture f;
        f.Row(5, 1, 1);
        f.Row(5, 2, 2);
        f.Row(5, 3, 2);
        // Completing mission 1 opens row 0. Rows 1 and 2 both wait for mission 2, which stays
        // open, so the requirement bit on row 2 is the sole difference between them.
        f.Results.SetMissionCompleted(GameBase::MissionKey{Cat, static_cast<GameBase::MissionSubIndex>(1)});
        f.Requirement.Set(I(2));
        const auto list = f.Bake();
        EXPECT_EQ(list[GameBase::InteriorKey(Cat, I(0))].OwnState, InteriorOwnState::Unlocked);
        EXPECT_EQ(list[GameBase::InteriorKey(Cat, I(1))].OwnState, InteriorOwnState::Locked);
        EXPECT_EQ(list[GameBase::InteriorKey(Cat, I(2))].OwnState, InteriorOwnState::Unlocked);
    }
    {
        SCOPED_TRACE("a cat the player does not own: all locked, nothing to buy");
        Fixture f;
        // This row has no unlocking mission and would be unlocked for an owned cat, so its locked
        // state here comes from the missing cat alone.
        f.Row(1, 1, -1);
        f.Row(1, 1, 1);
        for (const auto& m : f.Bake(false).List) {
            EXPECT_EQ(m.OwnState, InteriorOwnState::Locked);
            EXPECT_FALSE(m.CanPurchase);
        }
    }
}

TEST(InteriorCollectionModel, CollectsUnlockedInOrderAndRefusesUnknownKeys) {
    Fixture f;
    f.Row(5, 3, -1);
    f.Row(5, 1, -1);
    f.Row(5, 2, 1);
    f.Row(5, 2, -1);
    f.CatModel.InteriorInven.Put(I(3));
    const auto list = f.Bake();
    std::vector<InteriorModel> unlocked;
    // Row 2 is locked and row 3 is owned, so both are left out. The other two come in list order:
    // row 1 with order 1, then row 0 with order 3.
    list.CollectUnlocked(unlocked);
    ASSERT_EQ(unlocked.size(), 2u);
    EXPECT_EQ(unlocked[0].InteriorKey().Index(), I(1));
    EXPECT_EQ(unlocked[1].InteriorKey().Index(), I(0));
    // Caught by hand because the message is checked as well: it has to contain the text of the
    // missing key.
    try {
        (void)list[GameBase::InteriorKey(Cat, I(9))];
        ADD_FAILURE() << "no throw";
    } catch (const Core::KeyNotFoundException& e) {
        EXPECT_EQ(std::string(e.what()).find(GameBase::InteriorKey(Cat, I(9)).ToString()) != std::string::npos, true) << e.what();
    }
    // Index 0 exists in the list, so this lookup fails on the cat and shows that the whole key is
    // compared.
    EXPECT_THROW((void)list[GameBase::InteriorKey(CatType(1), I(0))], Core::KeyNotFoundException);
}

TEST(InteriorShopGeometry, CameraFramingFitsTheRegionInTheFrame) {
    struct Case {
        float Vx0, Vy0, Vx1, Vy1, Aspect, Size, OffsetY;
    };
    // The expected numbers agree with a region 14.5 units wide and 9 high. Full width needs 14.5 /
    // (2 * 0.5625) = 12.89. A strip of 0.2 needs 9 / (2 * 0.2) = 22.5 for the height, which is
    // larger and wins. The offset is size * (1 - 2 * Vy0) - 4.5, so the second case gives 6.44 -
    // 4.5 = 1.94.
    const Case cases[] = {
        {0, 0, 1, 1, 0.5625f, 12.888f, 8.389f},         // the whole portrait screen
        {0, 0.25f, 1, 0.75f, 0.5625f, 12.888f, 1.944f},  // the middle half: width still decides
        {0, 0, 1, 0.2f, 0.5625f, 22.5f, 18.0f},          // a low strip: height decides
    };
    for (const Case& c : cases) {
        const auto f = InteriorShopCameraController::ComputeFraming(c.Vx0, c.Vy0, c.Vx1, c.Vy1, c.Aspect);
        EXPECT_NEAR(f.OrthoSize, c.Size, 0.01f);
        EXPECT_NEAR(f.OffsetY, c.OffsetY, 0.01f);
    }
}

TEST(InteriorShopGeometry, ShineCopyScaleAndPreviewSizes) {
    const double period = 1.4;
    // The shine rests at -280 at 0.14 s and 0.84 s and is at 140 in between, at 0.62 s. One period
    // later it is at the same place, so the motion repeats.
    EXPECT_FLOAT_EQ(InteriorOwnedBadgeShinePlayer::XAt(0.1 * period), -280);
    EXPECT_FLOAT_EQ(InteriorOwnedBadgeShinePlayer::XAt(0.6 * period), -280);
    EXPECT_NEAR(InteriorOwnedBadgeShinePlayer::XAt((1.0 / 7 + 0.3) * period), 140, 0.01);
    EXPECT_NEAR(InteriorOwnedBadgeShinePlayer::XAt(period + (1.0 / 7 + 0.3) * period), 140, 0.01);

    using GameFeature::InteriorDeliveryFlow::InteriorDeliveryFlow;
    // A 200 by 100 picture doubles, one of 500 by 200 keeps its size, and one of 700 by 300
    // shrinks until its longer side is 550.
    EXPECT_FLOAT_EQ(InteriorDeliveryFlow::FitScale(200, 100), 2);
    EXPECT_FLOAT_EQ(InteriorDeliveryFlow::FitScale(700, 300), 550.0f / 700);
    EXPECT_FLOAT_EQ(InteriorDeliveryFlow::FitScale(500, 200), 1);

    // At 100 pixels a unit, 1.234 gives 123.4 and is taken up to 124, while 0.5 gives exactly 50.
    // The outline then adds 20 pixels to each dimension.
    EXPECT_EQ(InteriorPreviewHelper::TextureSize(1.234f, 0.5f), (std::pair<int, int>{124, 50}));
    const auto [w, h] = InteriorPreviewHelper::TextureSize(1.234f, 0.5f);
    EXPECT_EQ(w + InteriorPreviewHelper::OutlinePixels, 144);
    EXPECT_EQ(h + InteriorPreviewHelper::OutlinePixels, 70);
}

}  // namespace
