#pragma once
// Buying an interior: the initiator decides between the purchase popup and the
// question that offers a level for more gold, runs the purchase (refused purchases show
// nothing bought), hands the piece to the delivery and reports, 3.2 s after the
// delivery started, that the shop can close. The popup pages through the interiors
// that can be bought now and returns the one chosen (none when closed). The preview
// draws the piece outlined and pulsing in the shown room.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Core/DebugLogger.h"
#include "GameBase/InteriorKey.h"
#include "GameFeature.InteriorShop/InteriorCollectionModel.h"
#include "engine/Scene/Component.h"
#include "engine/Tasks/Task.h"
#include "engine/Tasks/TaskCompletionSource.h"

namespace Engine {
class DiContainer;
class GameObject;
class Image;
class InjectContext;
class ParticleSystem;
class PlayableDirector;
class Prefab;
class Sprite;
class Text;
}
namespace Framework {
class InputLock;
class PopupOpener;
class PopupSingletonHandle;
class SystemContainer;
}
namespace GameModels {
class CatRepo;
}
namespace GameServices {
class GameEventBus;
}
namespace GameUIBase {
class CatColorSchemeFill;
class InteriorInfoFill;
class InteriorThumbnailFill2;
}
namespace GameUtils {
class NotEnoughGoldFlow;
}
namespace WorldObjects {
class BoxActor;
}

namespace GameFeature::InteriorShop {

class IInteriorShopServant;

class InteriorPurchasePopup final : public Engine::Component {
public:
    static constexpr const char* Address = "InteriorPurchasePopup";

    // Set on the template.
    Engine::GameObject* InteriorCellToClone = nullptr;
    GameUIBase::InteriorInfoFill* _interiorInfoFill = nullptr;
    GameUIBase::InteriorThumbnailFill2* _interiorThumbnailFill = nullptr;
    GameUIBase::CatColorSchemeFill* _catColorSchemeFill = nullptr;
    Engine::GameObject* _missionFlag = nullptr;
    Engine::GameObject* _nextButton = nullptr;
    Engine::GameObject* _prevButton = nullptr;
    Engine::GameObject* _nextButtonBlock = nullptr;
    Engine::GameObject* _prevButtonBlock = nullptr;
    Engine::Image* _purchaseButton = nullptr;
    std::shared_ptr<Engine::Sprite> _purchaseButtonInactiveSprite;
    Engine::GameObject* _notEnoughTooltip = nullptr;
    Engine::Text* _nameText = nullptr;
    // The purchase animation: gold bursts from the purchase button and flies into the
    // card (the particle controller's clip on this timeline). The closing waits for it.
    Engine::PlayableDirector* _boughtDirector = nullptr;
    Engine::ParticleSystem* _boughtParticles = nullptr;
    static constexpr int BoughtParticleCount = 16;

    std::function<void(GameBase::InteriorKey)> OnShowInterior;
    std::function<void(GameBase::InteriorKey)> OnNotEnoughGold;

    void LoadContents(const std::vector<InteriorModel>& models, int index, bool notify);
    void ChangeIndex(int index);
    void HandleOnClickNext();
    void HandleOnClickPrev();
    void HandleOnClickPurchase();
    Engine::Task<std::optional<GameBase::InteriorKey>> WaitAsync();
    void TrySetResult(std::optional<GameBase::InteriorKey> key);
    // The popup closes: logs the closing and ends the wait with no key. Returns how long
    // the closing should wait for a purchase animation still playing.
    float OnExitStarted();

    int Phase() const { return _phase; }
    int CurrentIndex() const { return _currentIndex; }
    const std::vector<InteriorModel>& Models() const { return _interiorModels; }
    const InteriorModel* CurrentModel() const;

    static void Register(std::shared_ptr<Framework::SystemContainer> system);
    static Engine::Prefab CreatePrefab(std::shared_ptr<Framework::SystemContainer> system);

protected:
    void OnDisable() override;

private:
    void PlayBoughtAnimation();

    std::shared_ptr<Engine::TaskCompletionSource<std::optional<GameBase::InteriorKey>>> _tcs;
    std::vector<InteriorModel> _interiorModels;
    int _currentIndex = 0;
    int _phase = 0;
};

class InteriorPurchasePopupOpener {
public:
    explicit InteriorPurchasePopupOpener(std::shared_ptr<Framework::PopupOpener> popupOpener);
    ~InteriorPurchasePopupOpener();
    Engine::Task<InteriorPurchasePopup*> OpenAsync(std::vector<InteriorModel> unlocked, GameBase::InteriorKey key);

private:
    std::shared_ptr<Framework::PopupOpener> _popupOpener;
    std::unique_ptr<Framework::PopupSingletonHandle> _handle;
};

class InteriorPurchaseInitiator : public std::enable_shared_from_this<InteriorPurchaseInitiator> {
public:
    enum class ResultType : std::int32_t { Cancelled = 0, InteriorDeliveryStarted = 1, NonogramGameStartedForMoreGold = 2 };
    static constexpr double DeliveryTransitionSeconds = 3.2;

    explicit InteriorPurchaseInitiator(Engine::InjectContext& context);
    InteriorPurchaseInitiator(std::shared_ptr<GameModels::CatRepo> catRepo, std::shared_ptr<IInteriorShopServant> servant,
                              std::shared_ptr<Framework::InputLock> inputLock,
                              std::shared_ptr<GameUtils::NotEnoughGoldFlow> notEnoughGoldFlow,
                              std::shared_ptr<InteriorPurchasePopupOpener> popupOpener,
                              std::shared_ptr<GameServices::GameEventBus> gameEventBus);

    Engine::Task<ResultType> InitiateAsync(GameBase::InteriorKey initialKey, InteriorCollectionModel collection,
                                           std::function<void(GameBase::InteriorKey)> onShowInterior);

private:
    const Core::DebugLogger _logger{"InteriorPurchaseInitiator"};
    std::shared_ptr<GameModels::CatRepo> _catRepo;
    std::shared_ptr<IInteriorShopServant> _servant;
    std::shared_ptr<Framework::InputLock> _inputLock;
    std::shared_ptr<GameUtils::NotEnoughGoldFlow> _notEnoughGoldFlow;
    std::shared_ptr<InteriorPurchasePopupOpener> _interiorPurchasePopupOpener;
    std::shared_ptr<GameServices::GameEventBus> _gameEventBus;
    std::vector<InteriorModel> _unlockedInteriorModelBuf;
};

// The in-room preview: the piece's sprites drawn again in front of the room, with an
// outline behind them, the piece pulsing (0.7 s each way after 0.3 s).
class InteriorPreview final : public Engine::Component {
public:
    int TextureWidth = 0, TextureHeight = 0;                // the piece's picture, 100 pixels a unit
    int OutlineTextureWidth = 0, OutlineTextureHeight = 0;  // with 10 pixels of outline around
    float Factor = 0;                                       // the pulse, 0 to 1
};

class InteriorPreviewHelper {
public:
    static constexpr int OutlinePixels = 20;
    static Engine::GameObject* CreatePreview(WorldObjects::BoxActor& floor, GameBase::InteriorIndex index);
    static void DestroyPreview(Engine::GameObject* preview);
    // The picture sizes of bounds w x h world units: (ceil(w * 100), ceil(h * 100)).
    static std::pair<int, int> TextureSize(float width, float height);
};

}  // namespace GameFeature::InteriorShop
