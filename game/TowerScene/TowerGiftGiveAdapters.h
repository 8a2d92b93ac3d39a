#pragma once
// The tower's side of the dormant gift giving: the giving's servant (where the cats
// are, which cat a dragged gift is over, what a given gift earns, the cat's thanks),
// the pouch popup's servant (the shown gold, the pouch's transaction, the input hold
// around the opening effect) and the installer that would bind them. Nothing in the
// running game installs it; tests do.
#include <memory>
#include <string>

#include "Core/DebugLogger.h"
#include "FrameworkScene/InputLock.h"
#include "GameFeature.GiftGive/GiftGive.h"
#include "engine/DI/Installer.h"
#include "engine/DI/Lifecycle.h"

namespace GameFeature::CatBubble {
class CatBubbleManager;
}
namespace GameModels {
class CatFavoriteRegistry;
class DisplayValues;
}
namespace GameServices {
class Transactor;
}
namespace WorldObjects {
class ICatActorProvider;
}

namespace TowerScene {

class GiftGiveActivityServant final : public IGiftGiveActivityServant {
public:
    static inline const Core::DebugLogger Logger{"GiftGiveActivityServant"};
    // Cats are looked for only between these viewport heights (the HUD's bands above
    // and below are not the tower).
    static constexpr float ViewportMinY = 0.2f, ViewportMaxY = 0.8f;
    // A gift is aimed at the cat's head, this far above its position.
    static constexpr float CatHeadOffsetY = 1.8f;

    struct Services {
        std::shared_ptr<WorldObjects::ICatActorProvider> Cats;
        std::shared_ptr<GameModels::CatFavoriteRegistry> Favorites;
        std::shared_ptr<IPouchRewardPopupOpener> PouchRewardPopupOpener;
        std::shared_ptr<GameFeature::CatBubble::CatBubbleManager> CatBubbleManager;
    };
    explicit GiftGiveActivityServant(Services services);
    // From the container: the cats, the favourite registry, the pouch popup's opener
    // (one over the popup opener when none is bound) and the bubble manager.
    explicit GiftGiveActivityServant(Engine::InjectContext& context);

    // The cat actor's position; a cat without an actor throws KeyNotFoundException.
    Engine::Vector2 GetCatPosition(GameBase::CatType cat) override;
    // Through the HUD camera to the viewport (false outside the band), then through the
    // world camera into the world: the cat whose head is nearest (the first of equals)
    // and its head in the HUD camera's world space. No cat actor at all throws
    // InvalidOperationException "고양이가 한마리도 없습니다.".
    bool GetNearestCat(Engine::Vector2 hudPosition, GameBase::CatType& cat, Engine::Vector2& catHudPosition) override;
    // 4 pouches for the cat's favourite (remembered in the registry), else 2; the
    // pouch popup opens without being awaited.
    void ProcessAfterGiftGive(const GameData::GiftInfo& gift, GameBase::CatType cat) override;
    void ShowCatSpeechBubble(GameBase::CatType cat, const std::string& text, float duration) override;

    const std::shared_ptr<GameModels::CatFavoriteRegistry>& Favorites() const { return _s.Favorites; }

private:
    Services _s;
};

class PouchRewardPopupServant final : public IPouchRewardPopupServant, public Engine::IDisposable {
public:
    static inline const Core::DebugLogger Logger{"PouchRewardPopupServant"};

    PouchRewardPopupServant(std::shared_ptr<GameModels::DisplayValues> displayValues,
                            std::shared_ptr<GameServices::Transactor> transactor, std::shared_ptr<Framework::InputLock> inputLock);
    explicit PouchRewardPopupServant(Engine::InjectContext& context);

    // Gold shows one more; gacha tokens and pencils have no display here. Any other
    // value throws ArgumentOutOfRangeException ("currencyType").
    void IncreaseDisplayingMoney(GameBase::CurrencyType currencyType) override;
    // The pouch-reward transaction; a refused begin throws "Transaction failed.".
    void CommitPouchReward(const GameBase::PouchReward& pouchReward) override;
    // Throws NotSupportedException: the piece's flight is not built.
    Engine::Vector2 GetPuzzlePieceTweenViewportPosition(GameBase::CatType cat) override;
    // One input hold from BeforeEffect to AfterEffect (a second BeforeEffect keeps the
    // one hold); released also when the servant is disposed.
    void BeforeEffect() override;
    void AfterEffect() override;
    void Dispose() override { AfterEffect(); }

    bool IsInputHeld() const { return _effectHold.IsHeld(); }

private:
    std::shared_ptr<GameModels::DisplayValues> _displayValues;
    std::shared_ptr<GameServices::Transactor> _transactor;
    std::shared_ptr<Framework::InputLock> _inputLock;
    Framework::InputLock::LockScope _effectHold;
};

// Binds the giving's servant to its interfaces when bindServant is set (a test scene
// binds a stand-in instead), with the pouch popup's servant, and registers the pouch
// popup's template. The daemon, the starter and the opener are not bound.
class GiftGiveActivityInstaller final : public Engine::Installer {
public:
    bool bindServant = true;

    void InstallBindings(Engine::DiContainer& container) override;
};

}  // namespace TowerScene
