#pragma once
// Stand-ins for test scenes of the gift giving: installers that bind fixed answers in
// place of the tower's servants, so the giving and the pouch popup can be tried on
// their own.
#include <memory>

#include "Core/DebugLogger.h"
#include "GameBase/CatType.h"
#include "GameBase/GiftKey.h"
#include "GameFeature.GiftGive/GiftGive.h"
#include "engine/DI/Installer.h"
#include "engine/Scene/Ref.h"

namespace Engine {
class Text;
}
namespace GameData {
class GiftTable;
}

// Always the configured cat at the configured points; the rest does nothing.
class MockGiftGiveActivityServant final : public IGiftGiveActivityServant {
public:
    static inline const Core::DebugLogger Logger{"GiftGiveActivityServant"};
    MockGiftGiveActivityServant(Engine::Vector2 catPosition, GameBase::CatType cat, Engine::Vector2 catHudPosition)
        : _catPosition(catPosition), _cat(cat), _catHudPosition(catHudPosition) {}

    Engine::Vector2 GetCatPosition(GameBase::CatType) override { return _catPosition; }
    bool GetNearestCat(Engine::Vector2, GameBase::CatType& cat, Engine::Vector2& catHudPosition) override;
    void ProcessAfterGiftGive(const GameData::GiftInfo&, GameBase::CatType) override {}
    void ShowCatSpeechBubble(GameBase::CatType, const std::string&, float) override {}

private:
    Engine::Vector2 _catPosition;
    GameBase::CatType _cat;
    Engine::Vector2 _catHudPosition;
};

// Binds the configured gift's row (from the table set here, or the shipped one) and
// the stand-in servant.
class MockGiftGiveActivityInstaller final : public Engine::Installer {
public:
    GameBase::GiftKey _giftKey{};
    Engine::Vector2 _catPosition{};
    GameBase::CatType _cat = GameBase::CatType::Normal;
    Engine::Vector2 _catHudPosition{};
    std::shared_ptr<const GameData::GiftTable> _giftTable;

    void InstallBindings(Engine::DiContainer& container) override;
};

// Counts the shown money up on its own texts: gold "n" becomes n + 1, pencils "a/b"
// become "(a + 1)/b"; gacha tokens show nothing; another currency throws.
class MockPouchRewardPopupServant final : public IPouchRewardPopupServant {
public:
    static inline const Core::DebugLogger Logger{"PouchRewardPopupServant"};
    MockPouchRewardPopupServant(Engine::Text* goldText, Engine::Text* pencilText, Engine::Vector2 viewportPosition);

    void IncreaseDisplayingMoney(GameBase::CurrencyType currencyType) override;
    void CommitPouchReward(const GameBase::PouchReward&) override {}
    Engine::Vector2 GetPuzzlePieceTweenViewportPosition(GameBase::CatType) override { return _viewportPosition; }
    void BeforeEffect() override {}
    void AfterEffect() override {}

private:
    Engine::Ref<Engine::Text> _goldText, _pencilText;
    Engine::Vector2 _viewportPosition;
};

// Binds the configured cat, the pouch count under "RewardPouchCount", a sampler over
// the container's record and shards (none when unbound) and the stand-in servant.
class MockPouchRewardPopupInstaller final : public Engine::Installer {
public:
    static constexpr const char* PouchCountId = "RewardPouchCount";
    GameBase::CatType _catType = GameBase::CatType::Normal;
    int _pouchCount = 2;
    Engine::Text* _goldText = nullptr;
    Engine::Text* _pencilText = nullptr;
    Engine::Vector2 _viewportPosition{};

    void InstallBindings(Engine::DiContainer& container) override;
};
