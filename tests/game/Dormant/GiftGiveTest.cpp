// The dormant gift giving: the pouch prizes (shards only from a cat past Fourth with a
// treasure left, more tries the closer the treasure is, never the same shard twice in
// a batch, money otherwise), the pouch count of favourites and the favourite they
// mark, and the daemon that hands the gacha's gift on.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "Framework/TransactionNotifier.h"
#include "GameBase/SaveFlag.h"
#include "GameData/GiftTable.h"
#include "GameFeature.GiftGive/GiftGive.h"
#include "GameModels/CatFavoriteRegistry.h"
#include "GameModels/CatRepo.h"
#include "GameModels/ShardRepo.h"
#include "GameModels/UserData.h"
#include "GameServices/GameEventBus.h"
#include "GameServices/SessionStore.h"
#include "GameServices/Transactor.h"
#include "engine/Core/Random.h"

namespace {

using GameBase::CatType;
using GameBase::Relationship;

// Checks the rules that turn a gift into pouches and pouches into rewards, on plain model objects
// without a scene. The sampler draws on the cat repo for the bond and the treasure still to
// collect, and on the shard repo for what is owned, so a test edits the cat and samples again. The
// favourite test works on a registry of its own, and the daemon test on an event bus and a
// recording starter. The random seed is fixed before each test, which keeps the counted draws
// repeatable.
class GiftGiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Random::InitState(99);
        Data = GameModels::UserData::CreateNewbie(Core::StandardTime(100u));
        Shards = std::make_shared<GameModels::ShardRepo>();
    }
    // Hands out the cat held by the save, so edits reach the sampler through the shared repo. The
    // result of TryGet is not looked at: a new save has to contain this cat, or the pointer stays
    // null.
    GameModels::CatModel& Normal() {
        GameModels::CatModel* cat = nullptr;
        Data->CatRepo->TryGet(CatType::Normal, cat);
        return *cat;
    }
    // Built anew on each call over the same two repos, so it holds nothing over from an earlier
    // batch.
    PouchRewardSampler Sampler() const { return PouchRewardSampler(Data->CatRepo, Shards); }
    // A reward counts as a shard when its shard key is set, whatever else it carries.
    static int ShardCount(const std::vector<GameBase::PouchReward>& rewards) {
        int n = 0;
        for (const auto& r : rewards) n += r.ShardKey.HasValue ? 1 : 0;
        return n;
    }

    std::shared_ptr<GameModels::UserData> Data;
    std::shared_ptr<GameModels::ShardRepo> Shards;
};

TEST_F(GiftGiveTest, ShardsComeOnlyPastFourthWhileATreasureIsLeft) {
    struct Case {
        Relationship Bond;
        int Collected;
        bool Shards;
    };
    // Fourth itself is not enough, as the bond has to be past it. The last two rows share the
    // highest bond and differ in whether a treasure is left, so each condition is seen to matter
    // without the other.
    const Case cases[] = {{Relationship::Third, 0, false}, {Relationship::Fourth, 0, false}, {Relationship::Last, 0, true},
                          {Relationship::Last, 3, false}};
    // The cases share one save, and treasures added to it are not taken out again. The row that
    // fills the collection therefore has to come last.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.Bond) << ", " << c.Collected << " collected");
        Normal().Relationship = c.Bond;
        while (Normal().TreasureInven.GetTreasureToCollect() && c.Collected == 3) Normal().TreasureInven.Add(GameBase::TreasureIndex{});
        // Progress exists exactly when a shard may be drawn, so both this and the sampled rewards
        // must agree with the table.
        EXPECT_EQ(Sampler().ProgressFor(CatType::Normal).has_value(), c.Shards);
        int shards = 0;
        // Forty batches of four give 160 rewards. With so many, a permitted shard is bound to turn
        // up under the fixed seed, and a forbidden one has every chance to show itself.
        for (int i = 0; i < 40; ++i) {
            const auto rewards = Sampler().Sample(CatType::Normal, 4);
            ASSERT_EQ(rewards.size(), 4u);
            shards += ShardCount(rewards);
            for (const auto& r : rewards) {
                if (r.ShardKey.HasValue) continue;
                ASSERT_TRUE(r.CurrencyType.HasValue && r.Amount.HasValue()) << "money otherwise";
            }
        }
        EXPECT_EQ(shards > 0, c.Shards);
    }
}

TEST_F(GiftGiveTest, TriesGrowAsTheTreasureFillsAndABatchNeverRepeatsAShard) {
    const GameModels::ShardProgressModel empty(CatType::Normal, GameBase::TreasureIndex{}, Core::BitField32{});
    const int whole = empty.WholeShardCount();
    // Keeps the whole - 1 case below from being the same as the empty one.
    ASSERT_GT(whole, 1);
    // Sets the lowest bits, one per owned shard; owning(3) sets bits 0, 1 and 2.
    auto owning = [&](int owned) {
        Core::BitField32 bits;
        for (int i = 0; i < owned; ++i) bits.Set(i);
        return GameModels::ShardProgressModel(CatType::Normal, GameBase::TreasureIndex{}, bits);
    };
    EXPECT_EQ(PouchRewardSampler::AttemptsFor(empty), 1);
    EXPECT_EQ(PouchRewardSampler::AttemptsFor(owning(whole)), 3);
    // The tries follow the owned share: three above 0.9, two above 0.7, otherwise one. With nine
    // shards, eight is below 8.1 but above 6.3, which gives two.
    EXPECT_EQ(PouchRewardSampler::AttemptsFor(owning(whole - 1)), whole - 1 > 0.9 * whole ? 3 : whole - 1 > 0.7 * whole ? 2 : 1);
    // A full puzzle gets the most tries, yet has no shard left to give, so the answer is empty.
    EXPECT_FALSE(PouchRewardSampler::TryShard(owning(whole)).has_value()) << "every shard owned";

    Normal().Relationship = Relationship::Last;
    for (int i = 0; i < 200; ++i) {
        // Fresh for each batch: the same shard may come again in a later one, since nothing drawn
        // here is written to the shard repo.
        std::set<int> seen;
        for (const auto& r : Sampler().Sample(CatType::Normal, 4)) {
            if (!r.ShardKey.HasValue) continue;
            // The second part of insert's result is false when the index was already in the set.
            EXPECT_TRUE(seen.insert(static_cast<int>(r.ShardKey.Value.ShardIndex)).second) << "the same shard twice";
        }
    }
}

TEST_F(GiftGiveTest, AFavouriteEarnsFourPouchesAndIsRemembered) {
    GameData::GiftInfo favourite;
    favourite._key = 5;
    favourite.FavoriteCat = std::optional<CatType>(CatType::Normal);
    GameData::GiftInfo plain;
    plain._key = 6;
    GameModels::CatFavoriteRegistry favourites;
    // Four pouches are earned when the gift's favourite cat is the receiver. The same call writes
    // the gift into the registry, which is empty until then.
    EXPECT_EQ(GiftGiveRules::GiveGift(favourites, favourite, CatType::Normal), 4);
    EXPECT_EQ(GiftGiveRules::GiveGift(favourites, plain, CatType::Normal), 2);
    EXPECT_EQ(GiftGiveRules::GiveGift(favourites, favourite, CatType::Rock), 2) << "someone else's favourite";
    EXPECT_TRUE(favourites.Contains(GameBase::GiftKey{5}));
    // Giving a plain gift earns its two pouches but leaves no mark.
    EXPECT_FALSE(favourites.Contains(GameBase::GiftKey{6}));
}

// Keeps the keys in the order they were handed over, as plain numbers, so that both the order and
// the count can be compared at once.
class RecordingStarter final : public IGiftGiveActivityStarter {
public:
    void StartAsync(GameBase::GiftKey key) override { Started.push_back(static_cast<int>(key)); }
    std::vector<int> Started;
};

TEST_F(GiftGiveTest, TheDaemonHandsEachGachaGiftOnWhileItLives) {
    auto bus = std::make_shared<GameServices::GameEventBus>();
    auto starter = std::make_shared<RecordingStarter>();
    {
        // Listens from its construction to the end of this block; the bus and the starter outlive
        // it.
        GiftGiveActivityAutoStartDaemon daemon(bus, starter);
        GameServices::GameEventBus::Raise(bus->OnGiftGachaDone, GameBase::GiftKey{3});
        GameServices::GameEventBus::Raise(bus->OnGiftGachaDone, GameBase::GiftKey{8});
    }
    // Raised after the daemon has gone. The key 9 must not reach the starter, which would show a
    // subscription left behind on the bus.
    GameServices::GameEventBus::Raise(bus->OnGiftGachaDone, GameBase::GiftKey{9});
    EXPECT_EQ(starter->Started, (std::vector<int>{3, 8}));
}

}  // namespace
