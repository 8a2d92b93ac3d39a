/*
 * Pins the keys for treasures, their shards, pouch rewards, gifts and achievements: numeric
 * values, text forms, equality and the way the keys nest. A shard key is an owner, a treasure
 * index and a shard index, and it can be built from a treasure key or give one back. A pouch
 * reward holds either a shard key or a currency with an amount, and the unused side reports itself
 * as absent. The optional shard key converts to and from std::optional, and the reward tests read
 * their shard through the same TryGetValue.
 */
#include <gtest/gtest.h>

#include "GameBase/AchievementKey.h"
#include "GameBase/GiftKey.h"
#include "GameBase/PouchReward.h"
#include "GameBase/TreasureKey.h"

using namespace GameBase;

namespace {
// The plain cast checks no range, so the tests can write treasure indices as numbers.
TreasureIndex T(int i) { return static_cast<TreasureIndex>(i); }
ShardIndex Sh(int i) { return ShardIndexUtils::FromArrayIndex(i); }
}  // namespace

TEST(TreasureKeyTest, PuzzleSizesOfTheThreeTreasures) {
    struct Row {
        int index, board, shards;
    };
    // The board side is the index plus 2 and the shards fill the square board: index 1 gives 3 x 3
    // = 9 shards.
    for (const Row& row : {Row{0, 2, 4}, Row{1, 3, 9}, Row{2, 4, 16}}) {
        EXPECT_EQ(TreasureIndexUtils::GetPuzzleBoardSize(T(row.index)), row.board);
        EXPECT_EQ(TreasureIndexUtils::GetShardCount(T(row.index)), row.shards);
        EXPECT_EQ(TreasureIndexUtils::GetArrayIndex(T(row.index)), row.index);
        EXPECT_EQ(TreasureIndexUtils::ToStringFast(T(row.index)), std::to_string(row.index));
    }
}

TEST(TreasureKeyTest, ShardTileCoordinatesRunRowByRow) {
    // The column is index mod size and the row is index / size: 5 on a board 3 wide gives column
    // 2, row 1.
    EXPECT_EQ(ShardIndexUtils::ToTileCoord(Sh(5), 3), std::make_pair(2, 1));
    EXPECT_EQ(ShardIndexUtils::ToTileCoord(Sh(0), 4), std::make_pair(0, 0));
    EXPECT_EQ(ShardIndexUtils::ToTileCoord(Sh(15), 4), std::make_pair(3, 3));
    EXPECT_EQ(ShardIndexUtils::ToStringFast(Sh(11)), "11");
}

TEST(TreasureKeyTest, EqualityHashAndText) {
    const TreasureKey rock1(CatType::Rock, T(1));
    // This form of initialisation compiles only while the constructor taking an owner and an
    // integer is not explicit.
    const TreasureKey nerd1 = {CatType::Nerd, 1};
    EXPECT_NE(rock1, nerd1);
    // The owner moves the hash by hundreds and the index by ones: Rock with index 1 gives 101 and
    // Nerd with index 1 gives 201.
    EXPECT_EQ(nerd1.GetHashCode() - rock1.GetHashCode(), 100);
    EXPECT_EQ(rock1.GetHashCode(), 101);
    EXPECT_EQ(rock1.ToString(), "Rock:1");
    EXPECT_EQ(TreasureKey(CatType::Rock, 256 + 1), rock1);  // the integer's low byte
    auto [owner, index] = rock1.Deconstruct();
    EXPECT_EQ(owner, CatType::Rock);
    EXPECT_EQ(index, T(1));
}

TEST(ShardKeyTest, FieldsTreasureKeyAndText) {
    const ShardKey key(CatType::Rock, T(2), Sh(7));
    EXPECT_EQ(key.ToString(), "Owner=Rock TreasureIndex=2 ShardIndex=7");
    EXPECT_EQ(key.TreasureKey(), TreasureKey(CatType::Rock, T(2)));
    // Building from a treasure key and a shard index must equal building from the three separate
    // parts.
    const ShardKey fromPair = {TreasureKey(CatType::Rock, T(2)), Sh(7)};
    EXPECT_EQ(fromPair, key);
    auto [owner, treasure, shard] = key.Deconstruct();
    EXPECT_EQ(owner, CatType::Rock);
    EXPECT_EQ(treasure, T(2));
    EXPECT_EQ(shard, Sh(7));
}

TEST(OptionalShardKeyTest, PresentAbsentAndTryGet) {
    const OptionalShardKey absent = std::optional<ShardKey>();
    EXPECT_FALSE(absent.HasValue);
    // Value stays readable when nothing is present and then holds a default key, so HasValue has
    // to be asked first to tell the two cases apart.
    EXPECT_EQ(absent.Value, ShardKey());
    EXPECT_EQ(static_cast<std::optional<ShardKey>>(absent), std::nullopt);
    // Starts with a key that is not the default, so the check after the failed TryGetValue proves
    // that out was overwritten and not merely left alone.
    ShardKey out(CatType::Space, T(1), Sh(3));
    EXPECT_FALSE(absent.TryGetValue(out));
    EXPECT_EQ(out, ShardKey());

    const ShardKey k(CatType::Wizard, T(0), Sh(2));
    const OptionalShardKey present = std::optional<ShardKey>(k);
    EXPECT_TRUE(present.TryGetValue(out));
    EXPECT_EQ(out, k);
    EXPECT_EQ(static_cast<std::optional<ShardKey>>(present), k);
}

TEST(PouchRewardTest, ShardAndMoneyRewards) {
    const PouchReward money(CurrencyType::Gold, 30);
    ShardKey out;
    EXPECT_FALSE(money.ShardKey.TryGetValue(out));
    EXPECT_TRUE(money.CurrencyType.HasValue);
    EXPECT_EQ(money.CurrencyType.Value, CurrencyType::Gold);
    EXPECT_EQ(money.Amount.Value(), 30);
    // The text writes "null" for the absent half. Its label "CurrentType" is part of the expected
    // string and differs from the member's name, CurrencyType.
    EXPECT_EQ(money.ToString(), "ShardKey=null CurrentType=Gold Amount=30");

    const PouchReward shard(ShardKey(CatType::Rock, T(1), Sh(4)));
    EXPECT_TRUE(shard.ShardKey.TryGetValue(out));
    EXPECT_EQ(out, ShardKey(CatType::Rock, T(1), Sh(4)));
    EXPECT_FALSE(shard.CurrencyType.HasValue);
    EXPECT_FALSE(shard.Amount.HasValue());
    // The shard key's own text is embedded unquoted, which is why two equals signs follow each
    // other closely.
    EXPECT_EQ(shard.ToString(), "ShardKey=Owner=Rock TreasureIndex=1 ShardIndex=4 CurrentType=null Amount=null");
}

TEST(GiftAndAchievementKeyTest, GradesAndIndices) {
    // All runs from the best grade down while the numbers go the other way, S being 3 and B being
    // 1, so a position in All is not the grade's value.
    EXPECT_EQ(GiftGradeHelper::All[0], GiftGrade::S);
    EXPECT_EQ(GiftGradeHelper::All[1], GiftGrade::A);
    EXPECT_EQ(GiftGradeHelper::All[2], GiftGrade::B);
    EXPECT_EQ(static_cast<int>(GiftGrade::S), 3);
    EXPECT_EQ(static_cast<int>(GiftGrade::B), 1);
    EXPECT_EQ(GiftKeyUtils::ToIndex(static_cast<GiftKey>(17)), 17);
    EXPECT_EQ(AchievementKeyUtils::ToIndex(static_cast<AchievementKey>(200)), 200);
    // Of the stages 0 to 5, the last alone counts as complete.
    for (int s = 0; s <= 5; ++s)
        EXPECT_EQ(AchievementKeyUtils::IsAllCompleted(static_cast<AchievementStage>(s)), s == 5);
    EXPECT_EQ(static_cast<int>(AchievementCardThemeKey::Green_NonogramSkin), 3);
}
