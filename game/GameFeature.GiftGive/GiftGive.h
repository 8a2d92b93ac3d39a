#pragma once
// Gift giving (dormant): after the gift gacha the player hands the gift to a cat, which
// hands back pouches, each with a shard of its next treasure or a little money. A gift
// that is the cat's favourite earns four pouches instead of two and is remembered as
// its favourite. Nothing in the game binds these; the pouch transaction records
// nothing. Its classes have no namespace.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GameBase/CatType.h"
#include "GameBase/CurrencyType.h"
#include "GameBase/GiftKey.h"
#include "GameBase/PouchReward.h"
#include "GameModels/ShardProgressModel.h"
#include "engine/Core/Math.h"
#include "engine/Tasks/Task.h"

namespace Engine {
class GameObject;
}
namespace Framework {
class PopupOpener;
}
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

// What the giving needs of the tower: where a cat is, which cat a dragged gift is
// over, what a given gift earns, and the cat's thanks.
class IGiftGiveActivityServant {
public:
    virtual ~IGiftGiveActivityServant() = default;
    virtual Engine::Vector2 GetCatPosition(GameBase::CatType cat) = 0;
    // The cat nearest to a point of the HUD camera's world space, and the point over
    // that cat in the same space; false when the point is outside the screen's band
    // where cats stand.
    virtual bool GetNearestCat(Engine::Vector2 hudPosition, GameBase::CatType& cat, Engine::Vector2& catHudPosition) = 0;
    virtual void ProcessAfterGiftGive(const GameData::GiftInfo& gift, GameBase::CatType cat) = 0;
    virtual void ShowCatSpeechBubble(GameBase::CatType cat, const std::string& text, float duration) = 0;
};

// What the pouch popup needs of the tower.
class IPouchRewardPopupServant {
public:
    virtual ~IPouchRewardPopupServant() = default;
    // The shown money goes up as a pouch's coins land.
    virtual void IncreaseDisplayingMoney(GameBase::CurrencyType currencyType) = 0;
    virtual void CommitPouchReward(const GameBase::PouchReward& pouchReward) = 0;
    virtual Engine::Vector2 GetPuzzlePieceTweenViewportPosition(GameBase::CatType cat) = 0;
    // Around the pouches' opening effect: input is held from the one to the other.
    virtual void BeforeEffect() = 0;
    virtual void AfterEffect() = 0;
};

class IGiftGiveActivityStarter {
public:
    virtual ~IGiftGiveActivityStarter() = default;
    virtual void StartAsync(GameBase::GiftKey giftKey) = 0;
};

class IPouchRewardPopupOpener {
public:
    virtual ~IPouchRewardPopupOpener() = default;
    virtual Engine::Task<Engine::GameObject*> OpenAsync(GameBase::CatType cat, int pouchCount) = 0;
};

// The giving's activity is not built: starting it is a programming error.
class GiftGiveActivityStarter final : public IGiftGiveActivityStarter {
public:
    // Throws NotSupportedException ("The method or operation is not implemented.").
    void StartAsync(GameBase::GiftKey giftKey) override;
};

// Opens the registered "PouchRewardPopup". The popup's own flow (the cat's pouches)
// is not built, so the cat and the count are not handed on.
class PouchRewardPopupOpener final : public IPouchRewardPopupOpener {
public:
    static constexpr const char* Address = "PouchRewardPopup";
    explicit PouchRewardPopupOpener(std::shared_ptr<Framework::PopupOpener> popupOpener) : _popupOpener(std::move(popupOpener)) {}
    Engine::Task<Engine::GameObject*> OpenAsync(GameBase::CatType cat, int pouchCount) override;

private:
    std::shared_ptr<Framework::PopupOpener> _popupOpener;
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
