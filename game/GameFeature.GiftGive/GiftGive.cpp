/*
 * Works out what a gift given to a cat earns, and links the end of the gacha to the start of the
 * giving. Sample copies the cat's shard progress once, then for each pouch tries for a shard and
 * falls back to money; it marks drawn shards only in that copy and writes nothing to the
 * repositories. The daemon places a handler on the event bus that passes the gift's key to the
 * starter.
 */
#include "GameFeature.GiftGive/GiftGive.h"

#include "Core/Exceptions.h"
#include "FrameworkScene/PopupOpener.h"
#include "GameData/GiftTable.h"
#include "GameModels/CatFavoriteRegistry.h"
#include "GameModels/CatRepo.h"
#include "GameModels/ShardRepo.h"
#include "GameServices/GameEventBus.h"
#include "engine/Core/Random.h"

std::optional<GameModels::ShardProgressModel> PouchRewardSampler::ProgressFor(GameBase::CatType cat) const {
    const GameModels::CatModel* model = nullptr;
    if (!_cats || !_cats->TryGet(cat, model) || !model) return std::nullopt;
    if (model->Relationship <= GameBase::Relationship::Fourth) return std::nullopt;
    const std::optional<GameBase::TreasureIndex> next = model->TreasureInven.GetTreasureToCollect();
    if (!next) return std::nullopt;
    // Without a shard repository the treasure counts as wholly unowned.
    if (!_shards) return GameModels::ShardProgressModel(cat, *next, Core::BitField32{});
    // Cloned because Sample marks shards in the result, which must not reach the repository.
    return _shards->GetProgress(GameBase::TreasureKey(cat, *next)).Clone();
}

// Both limits are strict: 9 of 10 owned gives 2 attempts, not 3. A treasure with no shards counts
// as ratio 0 and gets 1.
int PouchRewardSampler::AttemptsFor(const GameModels::ShardProgressModel& progress) {
    const int whole = progress.WholeShardCount();
    const float ratio = whole > 0 ? static_cast<float>(progress.OwnShardCount()) / static_cast<float>(whole) : 0.0f;
    return ratio > 0.9f ? 3 : ratio > 0.7f ? 2 : 1;
}

// With 8 of 10 owned there are 2 attempts, each succeeding with 0.2 x 0.2 = 4 %, so about 7.8 % in
// all. The first success ends the loop.
std::optional<GameBase::ShardKey> PouchRewardSampler::TryShard(const GameModels::ShardProgressModel& progress) {
    const int whole = progress.WholeShardCount();
    for (int attempt = AttemptsFor(progress); attempt > 0; --attempt) {
        if (Engine::Random::Value() > ShardChance) continue;
        const int index = Engine::Random::Range(0, whole);
        if (progress.Shards[index]) continue;  // owned: a failed attempt
        return progress.GetShardKey(GameBase::ShardIndexUtils::FromArrayIndex(index));
    }
    return std::nullopt;
}

// Shards won earlier in the batch count as owned for the later pouches, which can raise their
// number of attempts. A count of zero or less gives an empty list.
std::vector<GameBase::PouchReward> PouchRewardSampler::Sample(GameBase::CatType cat, int count) const {
    std::optional<GameModels::ShardProgressModel> progress = ProgressFor(cat);
    std::vector<GameBase::PouchReward> rewards;
    for (int i = 0; i < count; ++i) {
        std::optional<GameBase::ShardKey> shard;
        if (progress) shard = TryShard(*progress);
        if (shard) {
            // This batch's own copy: the same shard never comes twice.
            progress->Shards.Set(static_cast<int>(shard->ShardIndex));
            rewards.emplace_back(*shard);
            continue;
        }
        // Each entry is equally likely, so repeats act as weights: Pencil 5 in 9, Gold 3 in 9,
        // GachaToken 1 in 9.
        const Money& m = MoneyRewards[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(MoneyRewards.size())))];
        rewards.emplace_back(m.Currency, m.Amount);
    }
    return rewards;
}

int GiftGiveRules::PouchCountFor(const GameData::GiftInfo& gift, GameBase::CatType cat) {
    return gift.FavoriteCat.HasValue() && gift.FavoriteCat.Value() == cat ? FavoritePouchCount : PouchCount;
}

// The result of TryAdd is not used, so a favourite earns its four pouches on every giving, not
// just the first.
int GiftGiveRules::GiveGift(GameModels::CatFavoriteRegistry& favorites, const GameData::GiftInfo& gift, GameBase::CatType cat) {
    GameModels::CatFavoriteRegistryUtils::TryAdd(favorites, gift, cat);
    return PouchCountFor(gift, cat);
}

GiftGiveActivityAutoStartDaemon::GiftGiveActivityAutoStartDaemon(std::shared_ptr<GameServices::GameEventBus> bus,
                                                                 std::shared_ptr<IGiftGiveActivityStarter> starter)
    : _bus(std::move(bus)), _starter(std::move(starter)) {
    if (!_bus) return;
    // Taken from the member, since the parameter has been moved from. The weak pointer keeps the
    // handler on the bus from prolonging the starter's life.
    const std::weak_ptr<IGiftGiveActivityStarter> weak = _starter;
    _bus->OnGiftGachaDone = [weak](GameBase::GiftKey key) {
        if (auto s = weak.lock()) s->StartAsync(key);
    };
    _subscribed = true;
}

GiftGiveActivityAutoStartDaemon::~GiftGiveActivityAutoStartDaemon() { Dispose(); }

// May be called more than once, and the destructor calls it again. The flag keeps a second call
// from clearing a handler that someone else has set since.
void GiftGiveActivityAutoStartDaemon::Dispose() {
    if (_subscribed && _bus) _bus->OnGiftGachaDone = nullptr;
    _subscribed = false;
}

void GiftGiveActivityStarter::StartAsync(GameBase::GiftKey) {
    throw Core::NotSupportedException("The method or operation is not implemented.");
}

Engine::Task<Engine::GameObject*> PouchRewardPopupOpener::OpenAsync(GameBase::CatType, int) {
    if (!_popupOpener) throw Core::InvalidOperationException("The pouch popup has no popup opener.");
    const std::shared_ptr<Framework::PopupOpener> opener = _popupOpener;  // kept while the opening runs
    Engine::GameObject* popup = co_await opener->OpenAsync(Address);
    co_return popup;
}
