#pragma once
// The gift gacha, a capsule machine that draws a gift for the cats for gacha tokens.
// It is complete in its rules but dormant: nothing binds its servant or starts it, and
// its transaction records nothing. Its classes have no namespace.
#include <memory>
#include <optional>

#include "Core/DebugLogger.h"
#include "GameBase/GiftKey.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

namespace Engine {
class GameObject;
class Text;
}
namespace GameData {
class GiftTable;
}
namespace GameModels {
class CatRepo;
class UserData;
}
namespace GameServices {
class GameEventBus;
class Transactor;
}

// The draw: a grade by the weights 12, 14, 8 over S, A, B, then a uniformly random
// gift of that grade among those without a favourite cat or with one the player owns.
// The table is never changed. A grade with no such gift is never drawn (its weight
// counts as 0); none when no gift of any grade qualifies.
class GiftSampler {
public:
    static constexpr int GradeWeights[3] = {12, 14, 8};
    static std::optional<GameBase::GiftKey> Sample(const GameData::GiftTable& table, const GameModels::CatRepo& cats);
};

class GiftGachaServantBase {
public:
    virtual ~GiftGachaServantBase() = default;
    virtual bool IsGachaAffordable() = 0;
    virtual GameBase::GiftKey BuyGacha() = 0;
    virtual void AfterGachaDone(Engine::GameObject* activity, GameBase::GiftKey giftKey) = 0;
};

class GiftGachaServant final : public GiftGachaServantBase {
public:
    static inline const Core::DebugLogger Logger{"GiftGachaServant"};
    GiftGachaServant(std::shared_ptr<const GameData::GiftTable> giftTable, std::shared_ptr<GameModels::UserData> userData,
                     std::shared_ptr<GameServices::Transactor> transactor, std::shared_ptr<GameServices::GameEventBus> bus);

    // At least GiftGacha_Price gacha tokens in the wallet.
    bool IsGachaAffordable() override;
    // Draws and records the gacha; throws "Transaction failed." when the transactor
    // refuses, and "No gift can be drawn." when no gift qualifies.
    GameBase::GiftKey BuyGacha() override;
    // Destroys the activity and raises OnGiftGachaDone with the gift.
    void AfterGachaDone(Engine::GameObject* activity, GameBase::GiftKey giftKey) override;

private:
    std::shared_ptr<const GameData::GiftTable> _giftTable;
    std::shared_ptr<GameModels::UserData> _userData;
    std::shared_ptr<GameServices::Transactor> _transactor;
    std::shared_ptr<GameServices::GameEventBus> _bus;
};

// For the sandbox: affordable by default, always the same gift.
class MockGiftGachaServant final : public GiftGachaServantBase {
public:
    explicit MockGiftGachaServant(GameBase::GiftKey giftKey, bool affordable = true)
        : _isGachaAffordable(affordable), _giftKey(giftKey) {}
    bool IsGachaAffordable() override { return _isGachaAffordable; }
    GameBase::GiftKey BuyGacha() override { return _giftKey; }
    void AfterGachaDone(Engine::GameObject*, GameBase::GiftKey) override {}

private:
    bool _isGachaAffordable;
    GameBase::GiftKey _giftKey;
};

// The wallet's gacha tokens as text, once, when it first runs.
class GachaTokenWidget final : public Engine::Component {
public:
    static constexpr const char* TypeName = "GachaTokenWidget";
    Engine::Ref<Engine::Text> _text;
    std::shared_ptr<GameModels::UserData> _userData;

protected:
    void Start() override;
};

// Keeps its target shown exactly while the gacha is affordable (or, inverted, while it
// is not), checked when enabled and every frame.
class GiftGachaAvailableOnOff final : public Engine::Component {
public:
    static constexpr const char* TypeName = "GiftGachaAvailableOnOff";
    Engine::Ref<Engine::GameObject> _target;  // its own object when unset
    bool _invert = false;
    std::shared_ptr<GameModels::UserData> _userData;

    static bool IsAffordable(const GameModels::UserData& userData);

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Refresh();
};
