#pragma once
// One pouch prize: either a shard, or an amount of one currency.
#include <string>

#include "Core/OptionalInt.h"
#include "GameBase/CurrencyType.h"
#include "GameBase/TreasureKey.h"

namespace GameBase {

struct PouchReward {
    OptionalShardKey ShardKey{};
    OptionalCurrencyType CurrencyType{};
    Core::OptionalInt Amount{};

    PouchReward() = default;
    // A shard reward.
    explicit PouchReward(GameBase::ShardKey shard) : ShardKey(std::optional<GameBase::ShardKey>(shard)) {}
    // A money reward.
    PouchReward(GameBase::CurrencyType type, int amount)
        : CurrencyType(std::optional<GameBase::CurrencyType>(type)), Amount(std::optional<int>(amount)) {}

    // "ShardKey=... CurrentType=... Amount=...".
    std::string ToString() const;
};

}  // namespace GameBase
