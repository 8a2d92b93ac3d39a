/*
 * Exercises the inventories and registries that record what a player owns, mostly as bits in
 * integers, with one set per cat where ownership depends on the cat. The tests build a model from
 * raw bits or an initial state, change it through its own methods, then compare queries and the
 * stored form from Flat. Adding something twice is expected to leave the contents alone and write
 * a log line, so those tests hold an Engine::LogCapture while they act. Keys outside the valid
 * range are expected to throw.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Core/Exceptions.h"
#include "GameModels/BoxInteriorInven.h"
#include "GameModels/BoxTreasureInven.h"
#include "GameModels/GiftUnlockRegistry.h"
#include "GameModels/InteriorUnlockRegistry.h"
#include "GameModels/NonogramSkinInven.h"
#include "GameModels/ShardRepo.h"
#include "GameModels/TowerSkinInven.h"
#include "engine/Core/Log.h"

using namespace GameModels;
using GameBase::CatType;
using GameBase::InteriorBitField;
using GameBase::InteriorIndex;
using GameBase::InteriorKey;
using GameBase::NonogramSkinKey;
using GameBase::TowerSkinKey;
using GameBase::TreasureIndex;

namespace {
InteriorIndex I(int i) { return static_cast<InteriorIndex>(i); }
InteriorBitField Set(CatType cat, std::uint64_t bits) { return {cat, Core::BitField64(bits)}; }
}  // namespace

TEST(BoxInteriorInven, OwningAndFiltering) {
    // The binary literal has bits 1, 2 and 4 set, so three interiors are owned.
    BoxInteriorInven room(CatType::Rock, 0b10110);
    EXPECT_EQ(room.Count(), 3);
    EXPECT_TRUE(room.Owns(I(1)));
    EXPECT_FALSE(room.Owns(I(0)));
    EXPECT_TRUE(room.Owns(Set(CatType::Nerd, 0b110)));  // the other set's cat is not compared
    // Bit 0 is missing from the room, and a set counts as owned only when all its bits are.
    EXPECT_FALSE(room.Owns(Set(CatType::Rock, 0b111)));
    // 0b1111 shares bits 1 and 2 with 0b10110, which gives 2.
    EXPECT_EQ(room.CountOwning(Set(CatType::Rock, 0b1111)), 2);
    // Bits 1 and 2 drop out of 0b1111 and leave 0b1001. The result carries the cat of the
    // argument, as the Nerd case below shows.
    EXPECT_EQ(room.FilterOutOwned(Set(CatType::Rock, 0b1111)), Set(CatType::Rock, 0b1001));
    EXPECT_EQ(room.FilterOutOwned(Set(CatType::Nerd, 0b110)), Set(CatType::Nerd, 0));
    std::vector<int> owned;
    // Iteration yields the positions of the set bits in ascending order.
    for (InteriorIndex i : room) owned.push_back(static_cast<int>(i));
    EXPECT_EQ(owned, (std::vector<int>{1, 2, 4}));
    room.Clear();
    EXPECT_EQ(room.Count(), 0);
    // Clearing drops the bits but keeps the cat the room belongs to.
    EXPECT_EQ(room.Expose().CatType, CatType::Rock);
}

TEST(BoxInteriorInven, PuttingAnOwnedInteriorLogsItsName) {
    struct Case {
        int index;
        const char* line;
    };
    // Index 0 has a name to print for this cat, while index 7 falls back to its number.
    for (const Case& c : {Case{0, "[BoxInteriorInven] 이미 소유 중인 가구를 추가하려했습니다: First"},
                          Case{7, "[BoxInteriorInven] 이미 소유 중인 가구를 추가하려했습니다: 7"}}) {
        // A new capture for each case keeps the lines of the previous one out of the count.
        Engine::LogCapture capture;
        BoxInteriorInven room(CatType::Normal);
        room.Put(I(c.index));
        EXPECT_TRUE(capture.Lines().empty());
        room.Put(I(c.index));
        ASSERT_EQ(capture.Lines().size(), 1u);
        EXPECT_EQ(capture.Lines()[0].Text, c.line);
        EXPECT_TRUE(room.Owns(I(c.index)));
        EXPECT_EQ(room.Count(), 1);
    }
}

TEST(BoxTreasureInven, CollectsInOrderUpToThree) {
    // The number is how many treasures are already collected, so index 0 is owned and index 1
    // comes next.
    BoxTreasureInven box(CatType::Nerd, 1);
    TreasureIndex next{};
    EXPECT_TRUE(box.TryGetTreasureToCollect(next));
    EXPECT_EQ(next, static_cast<TreasureIndex>(1));
    EXPECT_TRUE(box.Owns(static_cast<TreasureIndex>(0)));
    EXPECT_FALSE(box.Owns(static_cast<TreasureIndex>(1)));
    box.Add(next);
    // The same index is passed twice and still completes the box, so progress does not depend on a
    // fresh index for each call.
    box.Add(next);
    EXPECT_TRUE(box.IsAllCollected());
    EXPECT_FALSE(box.TryGetTreasureToCollect(next));
    // The variable held 1 before the failed call, which shows that failure resets it to 0.
    EXPECT_EQ(next, static_cast<TreasureIndex>(0));
    EXPECT_FALSE(box.GetTreasureToCollect());
    box.Add(next);  // stays at three, the most a save can hold
    EXPECT_EQ(box.Flat(), 3);
}

TEST(InteriorUnlockRegistry, SetsPerCatAndTheirStoredForm) {
    InteriorUnlockRegistry registry;
    EXPECT_TRUE(registry.Flat().empty());
    // A flat key is the cat number times 100 plus the index: Normal 3 is 3, and Nerd, cat 2, with
    // index 63 is 263.
    registry.Set(InteriorKey(CatType::Normal, I(3)), true);
    registry.Set(InteriorKey(CatType::Nerd, I(63)), true);
    EXPECT_TRUE(registry[InteriorKey(3)]);
    EXPECT_TRUE(registry[InteriorKey(263)]);
    EXPECT_FALSE(registry[InteriorKey(203)]);
    // Each word sits at its cat's number. The unused cat 1 still takes a 0 to keep Nerd at
    // position 2, and empty sets after the last used one are left out.
    EXPECT_EQ(registry.Flat(), (std::vector<std::uint64_t>{1u << 3, 0, 1ull << 63}));
    // Emptying Nerd's set leaves cats 1 and 2 without bits, so the stored form shrinks back to
    // Normal's word alone.
    registry.Set(InteriorKey(CatType::Nerd, I(63)), false);
    EXPECT_EQ(registry.Flat().size(), 1u);
    registry.ForceSet(Set(CatType::Boss, 0b11));
    EXPECT_EQ(registry[CatType::Boss], Set(CatType::Boss, 0b11));
    // Boss is cat 4, so four words come before its own even though only Normal's is non-zero.
    EXPECT_EQ(registry.Flat().size(), 5u);
    // A key whose cat is not a cat type is refused instead of indexing past the sets.
    EXPECT_THROW((void)registry[InteriorKey(1500)], Core::ArgumentOutOfRangeException);
    EXPECT_THROW(registry.Set(InteriorKey(65535), true), Core::ArgumentOutOfRangeException);

    // Four stored words are lengthened to one set for each of 15 cats, and writing them back trims
    // to four again.
    const InteriorUnlockRegistry read(std::vector<Core::BitField64>(4, Core::BitField64(1)));
    EXPECT_EQ(read.ExposeData().size(), 15u);
    EXPECT_EQ(read.Flat().size(), 4u);
}

TEST(SkinInven, InitialSkinsOwningAndEnumeration) {
    TowerSkinInven tower = TowerSkinInven::CreateInitialState();
    // 5 is 0b101: two owned skins, at bits 0 and 2.
    EXPECT_EQ(tower.Flat(), 5u);
    EXPECT_TRUE(TowerSkinInvenUtils::HasPremiumSkin(tower));
    NonogramSkinInven board = NonogramSkinInven::CreateInitialState();
    // 257 is 256 + 1, bits 8 and 0. The inventory made from 1 below lacks the premium skin, so
    // that skin is bit 8.
    EXPECT_EQ(board.Flat(), 257u);
    EXPECT_TRUE(NonogramSkinInvenUtils::HasPremiumSkin(board));
    EXPECT_TRUE(NonogramSkinInvenUtils::NotHasPremiumSkin(NonogramSkinInven(1)));

    Engine::LogCapture capture;
    tower.Own(TowerSkinKey::Winter);
    EXPECT_TRUE(capture.Lines().empty());
    tower.Own(TowerSkinKey::Winter);
    board.Own(NonogramSkinKey::Premium);
    ASSERT_EQ(capture.Lines().size(), 2u);
    EXPECT_EQ(capture.Lines()[0].Text, "[TowerSkinInven] 이미 소유한 스킨입니다: Winter");
    EXPECT_EQ(capture.Lines()[1].Text, "[NonogramSkinInven] 이미 소유한 스킨입니다: Premium");
    // Two initial skins plus Winter make 3; the repeated Own added nothing.
    EXPECT_EQ(tower.Count(), 3);
    std::vector<TowerSkinKey> keys(tower.begin(), tower.end());
    EXPECT_EQ(keys, (std::vector<TowerSkinKey>{TowerSkinKey::Day, TowerSkinKey::Sunset, TowerSkinKey::Winter}));
    EXPECT_TRUE(tower.NotHas(TowerSkinKey::Night));
}

TEST(ShardRepo, ModelsPerOwner) {
    Engine::LogCapture capture;
    ShardRepo repo;
    const GameBase::TreasureKey treasure(CatType::Rock, 2);
    // Progress can be read before any shard of the treasure has been added.
    EXPECT_EQ(repo.GetProgress(treasure).WholeShardCount(), 16);
    repo.Add({treasure, static_cast<GameBase::ShardIndex>(5)});
    // The repeated shard is logged and the owned count stays at 1.
    repo.Add({treasure, static_cast<GameBase::ShardIndex>(5)});
    EXPECT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].Text, "[ShardProgressModel] Already has ShardIndex: 5");
    EXPECT_EQ(repo.IndexOf(CatType::Rock), 0);
    EXPECT_EQ(repo.GetProgress(treasure).OwnShardCount(), 1);
    const FlatBufGen::ShardProgressModel flat = repo.ExposeData()[0].Flat();
    EXPECT_EQ(ShardProgressModel(flat), repo.ExposeData()[0]);
    repo.Clear(treasure);
    // Once its only treasure with shards is cleared, the owner has no entry left, so a second
    // Clear finds no key and throws.
    EXPECT_EQ(repo.IndexOf(CatType::Rock), -1);
    EXPECT_THROW(repo.Clear(treasure), Core::KeyNotFoundException);

    GiftUnlockRegistry gifts;
    gifts.Unlock(static_cast<GameBase::GiftKey>(40));
    EXPECT_TRUE(gifts.IsUnlocked(static_cast<GameBase::GiftKey>(40)));
    // The gift key is the bit position, and bit 40 needs a 64-bit literal.
    EXPECT_EQ(gifts.Flat(), 1ull << 40);
}
