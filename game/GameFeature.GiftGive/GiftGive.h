#pragma once
// Gift giving (dormant): after the gift gacha the player hands the gift to a cat, which
// hands back pouches, each with a shard of its next treasure or a little money. A gift
// that is the cat's favourite earns four pouches instead of two and is remembered as
// its favourite. Nothing in the game binds these; the pouch transaction records
// nothing. Its classes have no namespace.
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "GameBase/CatType.h"
#include "GameBase/CurrencyType.h"
#include "GameBase/GiftKey.h"
#include "GameBase/PouchReward.h"
#include "GameModels/ShardProgressModel.h"

namespace GameData {
class GiftInfo;
}
namespace GameModels {
class CatFavoriteRegistry;
class CatRepo;
class ShardRepo;
}
namespace GameServices {
class GameEventBus;
}

class PouchRewardSampler {
public:
    struct Money {
        GameBase::CurrencyType Currency;
        int Amount;
    };
    // The nine money prizes, drawn uniformly.
    static constexpr std::array<Money, 9> MoneyRewards = {{{GameBase::CurrencyType::Gold, 4},
                                                           {GameBase::CurrencyType::Gold, 5},
                                                           {GameBase::CurrencyType::Gold, 6},
                                                           {GameBase::CurrencyType::Pencil, 1},
                                                           {GameBase::CurrencyType::Pencil, 1},
                                                           {GameBase::CurrencyType::Pencil, 1},
                                                           {GameBase::CurrencyType::Pencil, 1},
                                                           {GameBase::CurrencyType::Pencil, 1},
                                                           {GameBase::CurrencyType::GachaToken, 1}}};
    static constexpr float ShardChance = 0.2f;

    PouchRewardSampler(std::shared_ptr<const GameModels::CatRepo> cats, std::shared_ptr<const GameModels::ShardRepo> shards)
        : _cats(std::move(cats)), _shards(std::move(shards)) {}

    // count prizes for the cat. Shards come only from a cat past Fourth with a treasure
    // left to collect, and one batch never holds the same shard twice.
    std::vector<GameBase::PouchReward> Sample(GameBase::CatType cat, int count) const;
    // The progress the shards are drawn from, when there is one.
    std::optional<GameModels::ShardProgressModel> ProgressFor(GameBase::CatType cat) const;
    // Shard attempts per pouch: 3 past 90 % of the treasure owned, 2 past 70 %, else 1.
    static int AttemptsFor(const GameModels::ShardProgressModel& progress);
    // One shard try: none when every attempt fails or lands on an owned shard.
    static std::optional<GameBase::ShardKey> TryShard(const GameModels::ShardProgressModel& progress);

private:
    std::shared_ptr<const GameModels::CatRepo> _cats;
    std::shared_ptr<const GameModels::ShardRepo> _shards;
};

class GiftGiveRules {
public:
    static constexpr int PouchCount = 2, FavoritePouchCount = 4;
    // The pouches a gift earns from the cat.
    static int PouchCountFor(const GameData::GiftInfo& gift, GameBase::CatType cat);
    // Marks the gift as the cat's favourite when it is one; the pouch count it earns.
    static int GiveGift(GameModels::CatFavoriteRegistry& favorites, const GameData::GiftInfo& gift, GameBase::CatType cat);
};

class IGiftGiveActivityStarter {
public:
    virtual ~IGiftGiveActivityStarter() = default;
    virtual void StartAsync(GameBase::GiftKey giftKey) = 0;
};

// Starts the giving with each gift the gacha hands over, while it lives.
class GiftGiveActivityAutoStartDaemon {
public:
    GiftGiveActivityAutoStartDaemon(std::shared_ptr<GameServices::GameEventBus> bus,
                                    std::shared_ptr<IGiftGiveActivityStarter> starter);
    ~GiftGiveActivityAutoStartDaemon();
    GiftGiveActivityAutoStartDaemon(const GiftGiveActivityAutoStartDaemon&) = delete;
    GiftGiveActivityAutoStartDaemon& operator=(const GiftGiveActivityAutoStartDaemon&) = delete;
    void Dispose();

private:
    std::shared_ptr<GameServices::GameEventBus> _bus;
    std::shared_ptr<IGiftGiveActivityStarter> _starter;
    bool _subscribed = false;
};
