#pragma once
// The interior shop's activity over the tower: while it is open the other floors are
// covered, the tower dimmed, the cats hidden and the HUD's shop-hidden parts away, and
// the world camera frames the shown cat's room inside the layout's frame. The list
// below shows that cat's interiors; a tap previews one in the room (a locked one pops
// its bubble and hops instead), its buy button starts the purchase, two floor buttons
// move a floor up or down, and the back key leaves. Everything taken when the shop
// opens is given back when the exit was requested: the interruption lock, the flag,
// the back key, the camera, the stage, the preview and the cats.
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "Core/DebugLogger.h"
#include "Framework/CountedScope.h"
#include "FrameworkScene/IBackKeyDelegate.h"
#include "GameBase/InteriorKey.h"
#include "GameFeature.InteriorShop/InteriorCollectionModel.h"
#include "engine/DI/DiContainer.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/Tasks/Task.h"

namespace Engine {
class GameObject;
class Image;
class Prefab;
class RectTransform;
class Text;
}
namespace Framework {
class GameObjectRegistry;
class InterruptionLock;
class MessageBus;
class SystemContainer;
}
namespace GameBase {
class SaveFlag;
}
namespace GameModels {
class CatRepo;
class InteriorUnlockRegistry;
class UserData;
}
namespace GameServices {
class QuestProvider;
}
namespace GameUtils {
class HideOnInteriorShopFlag;
class MissionInfoPopupOpener;
}
namespace WorldObjects {
class BoxActor;
}
namespace ScenarioPlayer {
class IScenarioPlayer;
}

namespace GameFeature::InteriorShop {

class IInteriorShopServant;
class InteriorCell;
class InteriorCollectionView;
class InteriorPurchaseInitiator;
class SpeechBalloonController;
struct InteriorShopContext;

class FloorControlWidget final : public Engine::Component {
public:
    Engine::Image* _floorUpButton = nullptr;
    Engine::Image* _floorDownButton = nullptr;
    // Grey and deaf to taps on the top (up) and base (down) floors.
    void LoadContents(const GameModels::CatRepo& cats, GameBase::CatType cat);
};

// The mission in progress while its pieces are not all owned: "owned / required".
class InteriorShopMissionWidget final : public Engine::Component, public Engine::IInjectable {
public:
    Engine::GameObject* _container = nullptr;
    Engine::Text* _progressText = nullptr;
    void Inject(Engine::InjectContext& context) override;
    void HandleOnClick();

protected:
    void OnEnable() override;

private:
    std::shared_ptr<GameServices::QuestProvider> _questProvider;
    std::shared_ptr<GameUtils::MissionInfoPopupOpener> _missionInfoPopupOpener;
};

class InteriorShopActivity final : public Engine::Component, public Engine::IInjectable, public Framework::IBackKeyDelegate {
public:
    static inline const Core::DebugLogger _logger{"InteriorShopActivity"};
    static constexpr const char* Address = "InteriorShopActivity";
    static constexpr int BackKeyPriority = 50;

    // Set on the template.
    InteriorCollectionView* _collectionView = nullptr;
    FloorControlWidget* _floorControlWidget = nullptr;
    Engine::RectTransform* _cameraFrameRect = nullptr;

    void Inject(Engine::InjectContext& context) override;
    bool Invoke() override;

    // The shop's message topics: "AttemptToBuyInteriorTutorial", "FloorUp", "FloorDown";
    // any other is ignored with a log line.
    void HandleMessage(const std::string& topic);
    void LoadBox(WorldObjects::BoxActor* floor);
    void HandleSelectInterior(InteriorCell* cell, GameBase::InteriorKey key);
    void HandleOnClickBuy(InteriorCell* cell, GameBase::InteriorKey key, bool canPurchase);
    Engine::Task<void> BuyInteriorAsync(GameBase::InteriorKey key);
    void ReplacePreview(GameBase::InteriorIndex index);
    void ClearPreview();

    WorldObjects::BoxActor* PresentingBox() const { return _presentingBox.get(); }
    const InteriorCollectionModel& CollectionModel() const { return _interiorCollectionModel; }
    Engine::GameObject* Preview() const { return _interiorPreview.first.get(); }
    const std::shared_ptr<InteriorShopContext>& Context() const { return _context; }

    static void Register(std::shared_ptr<Framework::SystemContainer> system);
    static Engine::Prefab CreatePrefab(std::shared_ptr<Framework::SystemContainer> system);

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ClearSeenNewMarks();
    void Handle_InteriorPurchaseInitiator_OnShowInterior(GameBase::InteriorKey key);

    std::shared_ptr<InteriorShopContext> _context;
    std::shared_ptr<IInteriorShopServant> _servant;
    std::shared_ptr<Framework::InterruptionLock> _interruptionLock;
    std::shared_ptr<GameUtils::HideOnInteriorShopFlag> _hideOnInteriorShopFlag;
    std::shared_ptr<InteriorPurchaseInitiator> _interiorPurchaseInitiator;
    std::shared_ptr<GameModels::CatRepo> _catRepo;
    std::shared_ptr<GameModels::InteriorUnlockRegistry> _unlockRegistry;
    std::shared_ptr<GameBase::SaveFlag> _saveFlag;
    std::shared_ptr<Framework::SystemContainer> _system;
    Engine::Ref<WorldObjects::BoxActor> _presentingBox;
    InteriorCollectionModel _interiorCollectionModel;
    std::pair<Engine::Ref<Engine::GameObject>, GameBase::InteriorKey> _interiorPreview;
    std::function<void(GameBase::InteriorKey)> _handle_InteriorPurchasePopup_OnShowInterior;
    std::optional<Framework::CountedScope<Framework::InterruptionLock>> _interruptionScope;
    bool _joinedBackKey = false;
    bool _listening = false;
};

// Plays the shop's introduction the first times the player comes for the first
// mission's first piece, then points at that piece's buy button.
class InteriorShopTutorialFlow final : public Engine::Component, public Engine::IInjectable {
public:
    static inline const Core::DebugLogger _logger{"InteriorShopTutorialFlow"};
    static constexpr const char* CellId = "FIRST_INTERIOR_CELL";
    static constexpr const char* Story = "INTERIORSHOP_INTRO";

    Engine::GameObject* _hideWhilePlayingScenario = nullptr;
    SpeechBalloonController* _speechBalloonController = nullptr;
    InteriorCollectionView* _collection = nullptr;

    void Inject(Engine::InjectContext& context) override;
    static bool ShouldShowInteriorGuide(const GameModels::UserData& userData);
    bool IsRunning() const { return _running; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Task<void> RunAsync();
    void Cleanup();

    std::shared_ptr<Framework::SystemContainer> _system;
    std::shared_ptr<Framework::GameObjectRegistry> _registry;
    std::shared_ptr<ScenarioPlayer::IScenarioPlayer> _player;
    std::shared_ptr<GameModels::UserData> _userData;
    std::weak_ptr<Engine::DiContainer> _container;
    bool _needCleanup = false;
    bool _running = false;
};

// Binds the shop's services into the tower scene and registers its templates.
class InteriorShopInstaller {
public:
    static void Install(Engine::DiContainer& container);
};

}  // namespace GameFeature::InteriorShop
