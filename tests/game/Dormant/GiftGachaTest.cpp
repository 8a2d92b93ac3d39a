// The dormant gift gacha: its price, the graded draw that keeps to the gifts the
// player's cats may receive without ever changing the table, the servant's records
// (none) and its hand-over to the gift giving, and the affordability switch.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <stdexcept>
#include <string>

#include "Framework/TransactionNotifier.h"
#include "GameBase/SaveFlag.h"
#include "GameData/GiftTable.h"
#include "GameFeature.GiftGacha/GiftGacha.h"
#include "GameModels/CatRepo.h"
#include "GameModels/UserData.h"
#include "GameModels/Wallet.h"
#include "GameServices/GameEventBus.h"
#include "GameServices/SessionStore.h"
#include "GameServices/Transactor.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Core/Random.h"
#include "engine/Scene/GameObject.h"

namespace {

using GameBase::CatType;
using GameBase::GiftGrade;
using GameBase::GiftKey;

// Makes one table row. Without a favourite cat the gift may go to anyone; with one it can be drawn
// only when the player owns that cat.
GameData::GiftInfo Gift(int key, GiftGrade grade, std::optional<CatType> favorite = std::nullopt) {
    GameData::GiftInfo g;
    g._key = key;
    g.Grade = grade;
    g.FavoriteCat = favorite;
    g.SpriteName = "Gift_" + std::to_string(key);
    return g;
}

// Works without the popup fixture: the sampler and the servant need just a record, a transactor,
// an event bus and a table. The transactor writes to the same Data the draws read, so a cat added
// through Tx counts from the next draw on.
class GiftGachaTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed seed repeats the same draws on each run, so a test on random results cannot pass
        // one time and fail the next.
        Engine::Random::InitState(1234);
        Data = GameModels::UserData::CreateNewbie(Core::StandardTime(100u));
        Tx = std::make_shared<GameServices::Transactor>();
        Tx->Construct(Data, std::make_shared<Framework::TransactionNotifier>(), std::make_shared<GameServices::SessionStore>(),
                      std::make_shared<GameBase::SaveFlag>());
        Bus = std::make_shared<GameServices::GameEventBus>();
        // S: one for anyone, one for Rock; A: one for Nerd only; B: one for anyone.
        auto table = std::make_shared<GameData::GiftTable>();
        table->_list = {Gift(0, GiftGrade::S), Gift(1, GiftGrade::S, CatType::Rock), Gift(2, GiftGrade::A, CatType::Nerd),
                        Gift(3, GiftGrade::B)};
        // Called by hand, and only after the list is filled, so that the lists by grade are made
        // from all four rows.
        table->OnEnable();
        Table = table;
    }
    // Collects the distinct gifts seen, leaving out draws that gave nothing. With 300 draws over
    // at most four gifts, one that can come is all but sure to turn up.
    std::set<int> Draws(int times) const {
        std::set<int> seen;
        for (int i = 0; i < times; ++i) {
            auto gift = GiftSampler::Sample(*Table, *Data->CatRepo);
            if (gift) seen.insert(static_cast<int>(*gift));
        }
        return seen;
    }

    std::shared_ptr<GameModels::UserData> Data;
    std::shared_ptr<GameServices::Transactor> Tx;
    std::shared_ptr<GameServices::GameEventBus> Bus;
    std::shared_ptr<GameData::GiftTable> Table;
};

// A new player has neither Rock nor Nerd, which leaves gifts 0 and 3. Grade A then has nothing to
// give, as its one gift is Nerd's. Each added cat brings back its own favourite.
TEST_F(GiftGachaTest, DrawsKeepToGiftsTheOwnedCatsMayReceiveAndLeaveTheTableWhole) {
    EXPECT_EQ(Draws(300), (std::set<int>{0, 3})) << "the favourites of cats not owned never come";
    ASSERT_TRUE(Tx->ExecuteDebugAddCat(CatType::Rock));
    EXPECT_EQ(Draws(300), (std::set<int>{0, 1, 3})) << "owned now: its favourite comes again";
    ASSERT_TRUE(Tx->ExecuteDebugAddCat(CatType::Nerd));
    EXPECT_EQ(Draws(300), (std::set<int>{0, 1, 2, 3}));
    // Checked after 900 draws: filtering must work on a copy, since removing rows from the table
    // would lose them for the cats added later.
    EXPECT_EQ(Table->Count(), 4);
    EXPECT_EQ((*Table)[GiftGrade::S].size(), 2u) << "the grade lists are the table's own, untouched";
}

TEST_F(GiftGachaTest, AGradeWithoutQualifyingGiftsIsNeverDrawnAndNoGiftAtAllIsRefused) {
    // Only Nerd's A gift and nothing else: without Nerd nothing qualifies.
    auto table = std::make_shared<GameData::GiftTable>();
    table->_list = {Gift(0, GiftGrade::A, CatType::Nerd)};
    table->OnEnable();
    // The sampler answers an impossible draw with an empty result, while the servant below turns
    // the same case into an exception.
    EXPECT_FALSE(GiftSampler::Sample(*table, *Data->CatRepo).has_value());
    GiftGachaServant servant(table, Data, Tx, Bus);
    try {
        // Written as a try block so that the message can be checked as well as the type.
        servant.BuyGacha();
        ADD_FAILURE() << "a draw with nothing to give";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "No gift can be drawn.");
    }
    ASSERT_TRUE(Tx->ExecuteDebugAddCat(CatType::Nerd));
    // Grades S and B are empty in this table. Were one of them ever picked, a draw would come back
    // empty, so 50 hits on gift 0 show that they are left out of the choice.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(GiftSampler::Sample(*table, *Data->CatRepo), GiftKey{0});
}

TEST_F(GiftGachaTest, TheServantsPriceRecordAndHandOver) {
    GiftGachaServant servant(Table, Data, Tx, Bus);
    struct Case {
        int Tokens;
        bool Affordable;
    };
    // The price is 15 tokens: 14 falls short, and exactly 15 is enough.
    for (const Case c : {Case{0, false}, Case{14, false}, Case{15, true}, Case{40, true}}) {
        SCOPED_TRACE(c.Tokens);
        const int now = Data->Wallet->GachaToken().Raw();
        // Empties the wallet before each case and fills it to the wanted count; zero amounts are
        // skipped in both steps.
        if (now) Data->Wallet->MinusGachaToken(GameBase::GachaToken(now));
        if (c.Tokens) Data->Wallet->PlusGachaToken(GameBase::GachaToken(c.Tokens));
        EXPECT_EQ(servant.IsGachaAffordable(), c.Affordable);
    }
    // The gacha records nothing: no token taken, no transaction left open.
    const int tokens = Data->Wallet->GachaToken().Raw();
    const GiftKey gift = servant.BuyGacha();
    // Only these two qualify, as the player owns neither Rock nor Nerd here.
    EXPECT_TRUE(gift == GiftKey{0} || gift == GiftKey{3});
    // The loop left 40 tokens, enough to pay, so an unchanged count means that nothing was charged
    // and not that nothing could be.
    EXPECT_EQ(Data->Wallet->GachaToken().Raw(), tokens);
    EXPECT_TRUE(Tx->ExecuteDebugAddCat(CatType::Unicorn)) << "no transaction was left open";

    std::optional<GiftKey> handed;
    Bus->OnGiftGachaDone = [&](GiftKey key) { handed = key; };
    auto* activity = Engine::GameObject::Create("GiftGachaActivity");
    const Engine::Ref<Engine::GameObject> ref(activity);
    // The hand-over does two things: it sends the gift's key over the bus and removes the
    // activity. The removal is complete only after a frame, hence the step before the checks.
    servant.AfterGachaDone(activity, gift);
    Engine::FrameLoop::Main().StepFrames(1, 1.0 / 60);
    EXPECT_FALSE(ref) << "the activity goes";
    EXPECT_EQ(handed, gift);

    MockGiftGachaServant mock(GiftKey{7});
    // The mock has no wallet: it is affordable at all times and returns the key it was built with.
    EXPECT_TRUE(mock.IsGachaAffordable());
    EXPECT_EQ(mock.BuyGacha(), GiftKey{7});
}

TEST_F(GiftGachaTest, TheAvailabilitySwitchFollowsThePriceEitherWayRound) {
    struct Case {
        int Tokens;
        bool Invert, Shown;
    };
    const Case cases[] = {{14, false, false}, {14, true, true}, {15, false, true}, {15, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Tokens << (c.Invert ? " inverted" : ""));
        auto record = GameModels::UserData::CreateNewbie(Core::StandardTime(100u));
        // Adds only what is missing from the new player's own tokens, so the total is exactly the
        // case's number.
        record->Wallet->PlusGachaToken(GameBase::GachaToken(c.Tokens - record->Wallet->GachaToken().Raw()));
        auto* holder = Engine::GameObject::Create("Holder");
        // Kept inactive while the component is wired up, so that it first runs with its target,
        // direction and record set.
        holder->SetActive(false);
        auto* target = Engine::GameObject::Create("Target", holder->transform());
        // Starts in the opposite state, so a match below proves that the component switched the
        // target and did not merely find it right.
        target->SetActive(!c.Shown);
        auto* onOff = holder->AddComponent<GiftGachaAvailableOnOff>();
        onOff->_target = target;
        onOff->_invert = c.Invert;
        onOff->_userData = record;
        holder->SetActive(true);
        // Read with no frame stepped in between: the right state is due on enabling, not one frame
        // late.
        EXPECT_EQ(target->activeSelf(), c.Shown);
        // Every frame: tokens spent or earned switch it.
        if (c.Tokens >= 15) record->Wallet->MinusGachaToken(GameBase::GachaToken(c.Tokens));
        else record->Wallet->PlusGachaToken(GameBase::GachaToken(15));
        // Each case has now crossed the price, 15 - 15 = 0 or 14 + 15 = 29, so a single frame must
        // turn the target the other way.
        Engine::FrameLoop::Main().StepFrames(1, 1.0 / 60);
        EXPECT_EQ(target->activeSelf(), !c.Shown);
        Engine::Destroy(holder);
        Engine::FrameLoop::Main().StepFrames(1, 1.0 / 60);
    }
}

}  // namespace
