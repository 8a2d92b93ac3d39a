/*
 * Pairs a cat and a treasure index with a bit field of the shards collected for it. It is built
 * from parts or from its stored form, and Flat converts it back. The owned count comes from the
 * bits and the full count from the treasure index, so neither is stored separately and they cannot
 * drift from the fields.
 */
#pragma once
// The shards collected of one cat's treasure, for the treasure-shard screens. Not part
// of the player record.
#include <cstdint>

#include "Core/BitField32.h"
#include "Core/DebugLogger.h"
#include "FlatBufGen/SaveStructs_generated.h"
#include "GameBase/CatType.h"
#include "GameBase/TreasureKey.h"

namespace GameModels {

class ShardProgressModel {
public:
    static inline const Core::DebugLogger Logger{"ShardProgressModel"};

    ShardProgressModel(GameBase::CatType owner, GameBase::TreasureIndex treasureIndex, Core::BitField32 shards)
        : Owner(owner), TreasureIndex(treasureIndex), Shards(shards) {}
    explicit ShardProgressModel(const FlatBufGen::ShardProgressModel& stored)
        : Owner(static_cast<GameBase::CatType>(stored.CatType())),
          TreasureIndex(static_cast<GameBase::TreasureIndex>(stored.TreasureIndex())),
          Shards(static_cast<std::uint32_t>(stored.Shards())) {}

    GameBase::CatType Owner;
    GameBase::TreasureIndex TreasureIndex;
    // One bit per shard, set through AddShardIndex. The field is public, so code that writes it
    // directly bypasses the duplicate log there.
    Core::BitField32 Shards;

    ShardProgressModel Clone() const { return *this; }
    // The shard bits are narrowed from 32 to 16 here, so only the low 16 bits reach the stored
    // form.
    FlatBufGen::ShardProgressModel Flat() const {
        return FlatBufGen::ShardProgressModel(static_cast<FlatBufGen::CatType>(Owner),
                                              static_cast<std::uint8_t>(TreasureIndex),
                                              static_cast<std::uint16_t>(Shards.GetValue()));
    }

    GameBase::TreasureKey TreasureKey() const { return {Owner, TreasureIndex}; }
    // Depends on the treasure index alone; the owner plays no part in how many shards complete a
    // treasure.
    int WholeShardCount() const { return GameBase::TreasureIndexUtils::GetShardCount(TreasureIndex); }
    // Counts the set bits, so the order of collecting does not matter: bits 0, 1 and 3 give 3.
    int OwnShardCount() const { return Shards.CountBits(); }
    GameBase::ShardKey GetShardKey(GameBase::ShardIndex shard) const { return {Owner, TreasureIndex, shard}; }
    // Owning it already logs "Already has ShardIndex: " and the index first.
    void AddShardIndex(GameBase::ShardIndex shard);

    bool operator==(const ShardProgressModel&) const = default;
};

}  // namespace GameModels
