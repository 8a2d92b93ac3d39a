#pragma once
// The tower scene's one consumer of the features' requests. It subscribes, in this
// order, to the game event bus's play, auto-play, replay, interior shop, mission accept
// and mission complete requests and to the world objects' move-in box and treasure
// button taps, and serves each through the tower's service interfaces (the start flow,
// the shop starter and the mission runner, resolved from the scene container the first
// time they are needed and kept). Disposing it removes the subscriptions in the same
// order. Lives as long as the tower scene.
#include <functional>
#include <memory>
#include <optional>

#include "Core/DebugLogger.h"
#include "GameBase/CatType.h"
#include "GameBase/MissionKey.h"
#include "GameBase/Nonogram/LevelData.h"
#include "GameBase/Nonogram/NonogramLevelKey.h"
#include "GameModels/NonogramResultRepo.h"
#include "WorldObjects/WorldObjectEventBus.h"
#include "engine/DI/Lifecycle.h"
#include "engine/Tasks/Task.h"

namespace Engine {
class DiContainer;
class InjectContext;
}
namespace Framework {
class PopupOpener;
}
namespace GameModels {
class MissionProgressModel;
class MissionResultRepo;
class NonogramProgressModel;
class UserPref;
}
namespace GameServices {
class GameEventBus;
class IInteriorShopStarter;
class IMissionRunner;
class INonogramGameStartFlow;
}

namespace TowerScene {

class TowerEventHandler final : public Engine::IDisposable {
public:
    static inline const Core::DebugLogger Logger{"TowerEventHandler"};
    static constexpr const char* DifficultySelectorAddress = "NonogramDifficultySelector";
    static constexpr const char* NewCatPopupAddress = "NewCatPopup";

    using OptionalTask = std::optional<Engine::Task<void>>;
    // Builds the level data to play from the key and the easy-mode switch-off level.
    using LevelDataFactory = std::function<GameBase::Nonogram::LevelData(
        GameBase::Nonogram::NonogramLevelKey, std::optional<GameBase::Nonogram::NonogramLevelIndex>)>;

    explicit TowerEventHandler(Engine::InjectContext& context);
    ~TowerEventHandler() override;

    void Dispose() override;

    // The handlers, as the subscriptions call them.
    OptionalTask PlayLevel(GameBase::Nonogram::NonogramLevelKey levelKey);
    OptionalTask AutoPlayLevel();
    Engine::Task<void> ReplayLevel(GameBase::Nonogram::NonogramLevelKey levelKey);
    Engine::Task<void> StartInteriorShop(GameBase::CatType cat);
    void RunMissionAccept(GameBase::MissionKey missionKey);
    void RunMissionComplete();
    WorldObjects::MoveInBoxActionType ClickMoveInBox(GameBase::TowerLevel unlockTowerLevel);
    void ClickTreasureButton(GameBase::CatType cat);

    // The level data factory (the level pictures by default).
    LevelDataFactory _levelDataFactory;

private:
    GameBase::Nonogram::LevelData CreateLevelData(GameBase::Nonogram::NonogramLevelKey levelKey) const;
    GameServices::INonogramGameStartFlow& StartFlow();
    GameServices::IInteriorShopStarter& ShopStarter();
    GameServices::IMissionRunner& MissionRunner();

    std::weak_ptr<Engine::DiContainer> _diContainer;
    std::shared_ptr<Framework::PopupOpener> _popupOpener;
    std::shared_ptr<GameModels::NonogramProgressModel> _nonogramProgressModel;
    std::shared_ptr<GameModels::NonogramResultAccessor> _nonogramResult;
    std::shared_ptr<GameModels::MissionProgressModel> _missionProgressModel;
    std::shared_ptr<GameModels::MissionResultRepo> _missionResult;
    std::shared_ptr<GameModels::UserPref> _userPref;
    std::shared_ptr<GameServices::GameEventBus> _gameEventBus;
    std::shared_ptr<WorldObjects::WorldObjectEventBus> _objectEventBus;

    std::shared_ptr<GameServices::IInteriorShopStarter> _interiorShopStarterCache;
    std::shared_ptr<GameServices::INonogramGameStartFlow> _nonogramGameStartFlowCache;
    std::shared_ptr<GameServices::IMissionRunner> _missionRunnerCache;
    bool _disposed = false;
};

}  // namespace TowerScene
