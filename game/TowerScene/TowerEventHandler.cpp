/*
 * Routes requests from the game event bus and the world object bus to the tower's services and
 * popups. The constructor installs callbacks that capture this, and Dispose must clear them before
 * the object goes. Play, auto-play and replay meet in CreateLevelData and the start flow, with
 * auto-play first choosing between a level and the difficulty popup. Services come from a weakly
 * held container on first use, so building the handler does not require them to be resolvable yet.
 */
#include "TowerScene/TowerEventHandler.h"

#include <string>
#include <utility>

#include "FrameworkScene/PopupOpener.h"
#include "GameBase/Nonogram/NonogramThemeCollection.h"
#include "GameFeature.NonogramGame/NonogramLevelDataFactory.h"
#include "GameModels/MissionProgressModel.h"
#include "GameModels/MissionResultRepo.h"
#include "GameModels/NonogramProgressModel.h"
#include "GameModels/UserPref.h"
#include "GameServices/GameEventBus.h"
#include "GameServices/IInteriorShopStarter.h"
#include "GameServices/IMissionRunner.h"
#include "GameServices/INonogramGameStartFlow.h"
#include "GameUtils/NonogramGameFlowUtils.h"
#include "engine/DI/DiContainer.h"

namespace TowerScene {

using GameBase::Nonogram::NonogramDifficultyUtils;
using GameBase::Nonogram::NonogramLevelKey;
using GameServices::GameEventBus;

namespace {

// Adapts a task with a result to the void task the buses expect. The task is taken by value so
// that it lives in this coroutine's frame until it finishes, and a failure inside it still reaches
// whoever awaits.
template <class T>
Engine::Task<void> WithoutResult(Engine::Task<T> task) {
    co_await task;
}

}  // namespace

TowerEventHandler::TowerEventHandler(Engine::InjectContext& context)
    : _diContainer(context.Container().weak_from_this()),
      _popupOpener(context.Resolve<Framework::PopupOpener>()),
      _nonogramProgressModel(context.Resolve<GameModels::NonogramProgressModel>()),
      _nonogramResult(context.Resolve<GameModels::NonogramResultAccessor>()),
      _missionProgressModel(context.Resolve<GameModels::MissionProgressModel>()),
      _missionResult(context.Resolve<GameModels::MissionResultRepo>()),
      _userPref(context.Resolve<GameModels::UserPref>()),
      _gameEventBus(context.Resolve<GameEventBus>()),
      _objectEventBus(context.Resolve<WorldObjects::WorldObjectEventBus>()) {
    GameEventBus& bus = *_gameEventBus;
    // These are assignments, so each request has one handler and a newer one replaces it. Two live
    // handlers must not share the buses, since disposing the older would also clear the callbacks
    // of the newer.
    bus.RequestNonogramPlayLevel = [this](NonogramLevelKey key) { return PlayLevel(key); };
    bus.RequestNonogramAutoPlayLevel = [this] { return AutoPlayLevel(); };
    bus.RequestNonogramReplayLevel = [this](NonogramLevelKey key) { return ReplayLevel(key); };
    bus.RequestInteriorShopStart = [this](GameBase::CatType cat) { return StartInteriorShop(cat); };
    bus.RequestRunMissionAccept = [this](GameBase::MissionKey key) { RunMissionAccept(key); };
    bus.RequestRunMissionComplete = [this] { RunMissionComplete(); };
    _objectEventBus->OnClickMoveInBox = [this](GameBase::TowerLevel level) { return ClickMoveInBox(level); };
    _objectEventBus->OnClickTreasureButton = [this](GameBase::CatType cat) { ClickTreasureButton(cat); };
}

TowerEventHandler::~TowerEventHandler() { Dispose(); }

void TowerEventHandler::Dispose() {
    // The destructor calls Dispose again. Without this flag that second call could wipe callbacks
    // that another handler has installed in the meantime.
    if (_disposed) return;
    _disposed = true;
    GameEventBus& bus = *_gameEventBus;
    bus.RequestNonogramPlayLevel = nullptr;
    bus.RequestNonogramAutoPlayLevel = nullptr;
    bus.RequestNonogramReplayLevel = nullptr;
    bus.RequestInteriorShopStart = nullptr;
    bus.RequestRunMissionAccept = nullptr;
    bus.RequestRunMissionComplete = nullptr;
    _objectEventBus->OnClickMoveInBox = nullptr;
    _objectEventBus->OnClickTreasureButton = nullptr;
}

// A set _levelDataFactory takes precedence over the default one. It is looked up on each call, so
// it can be replaced after construction, and both receive the same switch-off level.
GameBase::Nonogram::LevelData TowerEventHandler::CreateLevelData(NonogramLevelKey levelKey) const {
    const auto switchOff = _nonogramProgressModel->EasySwitchOffLevel();
    if (_levelDataFactory) return _levelDataFactory(levelKey, switchOff);
    return GameFeature::NonogramGame::NonogramLevelDataFactory::Create(levelKey, switchOff);
}

TowerEventHandler::OptionalTask TowerEventHandler::PlayLevel(NonogramLevelKey levelKey) {
    return GameUtils::NonogramGameFlowUtils::RunPlayLevelAsync(StartFlow(), levelKey, CreateLevelData(levelKey));
}

TowerEventHandler::OptionalTask TowerEventHandler::AutoPlayLevel() {
    const auto difficulty = _userPref->NonogramGame.SelectedDifficulty();
    const auto index = (*_nonogramProgressModel)[difficulty];
    // The last index itself is still playable. If the last index is 9, a progress of 9 goes on to
    // play, while 10 opens the selector and returns no task, which tells the raiser that no level
    // was started.
    if (index > GameBase::Nonogram::NonogramThemeCollection::LastLevelIndex(difficulty)) {
        // Every level of the difficulty is behind the player: let them choose another.
        _popupOpener->OpenAsync(DifficultySelectorAddress).Forget();
        return std::nullopt;
    }
    // A completed level is only logged here; play continues below.
    if (_nonogramResult->IsCompleted(NonogramLevelKey{difficulty, index})) {
        Logger.Error("이미 해결된 레벨은 Auto Play 대상이 아닙니다: " + NonogramDifficultyUtils::ToStringFast(difficulty) + ", " +
                     std::to_string(static_cast<int>(index)));
    }
    // The key to play is taken from the start flow, not built from the difficulty and index
    // checked above.
    return PlayLevel(StartFlow().PlayLevelKey());
}

Engine::Task<void> TowerEventHandler::ReplayLevel(NonogramLevelKey levelKey) {
    return WithoutResult(
        GameUtils::NonogramGameFlowUtils::ReplayLevelWithTransitionAsync(StartFlow(), levelKey, CreateLevelData(levelKey)));
}

Engine::Task<void> TowerEventHandler::StartInteriorShop(GameBase::CatType cat) {
    return WithoutResult(ShopStarter().StartAsync(cat));
}

void TowerEventHandler::RunMissionAccept(GameBase::MissionKey missionKey) { MissionRunner().RunAcceptMissionAsync(missionKey); }

void TowerEventHandler::RunMissionComplete() {
    // Throws when no mission is in progress; the request's raiser sees it.
    const GameBase::MissionKey key = _missionProgressModel->ForceGetMissionKey();
    // The key is fetched before the runner, so with no mission in progress the runner is neither
    // resolved nor called.
    MissionRunner().RunCompleteMissionAsync(key);
}

// Reaching the required level is enough: for a box unlocking at 3, a tower level of 2 gives the
// lock animation and 3 gives the impact. The return value tells the box how to react at once,
// while the popup opens on its own.
WorldObjects::MoveInBoxActionType TowerEventHandler::ClickMoveInBox(GameBase::TowerLevel unlockTowerLevel) {
    if (_missionResult->TowerLevel() < unlockTowerLevel) return WorldObjects::MoveInBoxActionType::LockAnimation;
    _popupOpener->OpenAsync(NewCatPopupAddress).Forget();
    return WorldObjects::MoveInBoxActionType::Impact;
}

void TowerEventHandler::ClickTreasureButton(GameBase::CatType) {}

GameServices::INonogramGameStartFlow& TowerEventHandler::StartFlow() {
    // The container must still be alive at the first call, as the locked pointer is used directly.
    // Later calls use the cached service and no longer touch the container. ShopStarter and
    // MissionRunner work the same way.
    if (!_nonogramGameStartFlowCache) _nonogramGameStartFlowCache = _diContainer.lock()->Resolve<GameServices::INonogramGameStartFlow>();
    return *_nonogramGameStartFlowCache;
}

GameServices::IInteriorShopStarter& TowerEventHandler::ShopStarter() {
    if (!_interiorShopStarterCache) _interiorShopStarterCache = _diContainer.lock()->Resolve<GameServices::IInteriorShopStarter>();
    return *_interiorShopStarterCache;
}

GameServices::IMissionRunner& TowerEventHandler::MissionRunner() {
    if (!_missionRunnerCache) _missionRunnerCache = _diContainer.lock()->Resolve<GameServices::IMissionRunner>();
    return *_missionRunnerCache;
}

}  // namespace TowerScene
