#pragma once
// The level's start, exit and servant: NonogramGameStarter makes a level object from
// its template with the context filled; NonogramGameExit leaves a level once, going on
// to the next level, a replay or a restart, or back to the tower side; the servant
// shows the result screen and refills hint items for a rewarded advert.
#include <functional>
#include <memory>
#include <optional>

#include "Core/DebugLogger.h"
#include "GameBase/Nonogram/LevelData.h"
#include "GameBase/Nonogram/NonogramLevelKey.h"
#include "GameBase/NonogramSkinKey.h"
#include "GameFeature.NonogramGame/NonogramGameInterfaces.h"
#include "GameModels/GameSnapshot.h"
#include "engine/Tasks/Task.h"

namespace Engine {
class Transform;
}
namespace Framework {
class SystemContainer;
}
namespace GameModels {
class DisplayValues;
class UserData;
}
namespace GameServices {
class SessionStore;
class Transactor;
}

namespace GameFeature::NonogramGame {

class IAnalyticsSink;
class NonogramGameContext;
class NonogramResultPanelManager;

class NonogramGameStarter {
public:
    static inline const Core::DebugLogger Logger{"NonogramGameStarter"};

    Engine::Transform* _activityRoot = nullptr;
    std::shared_ptr<GameModels::UserData> _userData;
    std::int32_t _saveId = 0;
    std::shared_ptr<GameServices::SessionStore> _sessionStore;
    std::shared_ptr<GameServices::Transactor> _transactor;
    std::shared_ptr<GameModels::DisplayValues> _displayValues;
    std::shared_ptr<Framework::SystemContainer> _system;
    std::shared_ptr<INonogramGameExit> _exit;
    std::shared_ptr<INonogramGameServant> _servant;
    IAnalyticsSink* _analytics = nullptr;
    GameBase::NonogramSkinKey _skinKey = GameBase::NonogramSkinKey::SkyDay;
    // Overrides the stored control scheme (the --cross-keys flag).
    std::optional<GameBase::Nonogram::NonogramControlType> _controlType;
    // Adds what the composition puts on every level object (the tutorial flow), right
    // after the object is made; empty adds nothing.
    std::function<void(NonogramGameContext&)> _onLevelCreated;

    // The level object under the activity root; its components start on the next frame.
    NonogramGameContext* StartGame(GameBase::Nonogram::NonogramLevelKey levelKey, GameBase::Nonogram::LevelData levelData,
                                   std::optional<GameModels::GameSnapshot> snapshot);
    // A replay that did not come from the tower's normal progression.
    static bool IsReplayedFromGallery(GameBase::Nonogram::NonogramLevelKey levelKey, bool isReplay,
                                      GameBase::Nonogram::NonogramLevelIndex progressIndex, bool nextHasSnapshot);
};

class NonogramGameExit final : public INonogramGameExit {
public:
    static inline const Core::DebugLogger Logger{"NonogramGameExit"};

    std::shared_ptr<NonogramGameStarter> _starter;
    std::shared_ptr<NonogramResultPanelManager> _resultPanelManager;
    std::shared_ptr<Framework::SystemContainer> _system;
    // Whether a level can be started now (pays its cost); an empty hook starts every
    // level. False keeps the old level and its result screen.
    std::function<bool(GameBase::Nonogram::NonogramLevelKey)> _tryPayLevel;

    // Runs once per level object: later calls, also while the first runs, do nothing.
    Engine::Task<void> ExitAsync(Engine::GameObject* activity, GameBase::Nonogram::NonogramGameExitMode mode,
                                 std::any arg) override;

private:
    Engine::Task<void> ExitCoreAsync(Engine::GameObject* activity, NonogramGameContext& context,
                                     GameBase::Nonogram::NonogramGameExitMode mode, std::any arg);
    void AfterTransition(Engine::GameObject* activity);
};

class NonogramGameServant final : public INonogramGameServant {
public:
    static constexpr int RefillCount = 10;

    std::shared_ptr<Framework::SystemContainer> _system;
    std::shared_ptr<GameServices::Transactor> _transactor;
    std::shared_ptr<NonogramResultPanelManager> _resultPanelManager;

    Engine::Task<bool> RefillHintItemAsync() override;
    Engine::Task<NonogramResultPresenter*> ShowResultAsync(Engine::Transform* parent, NonogramGameContext& context) override;
};

}  // namespace GameFeature::NonogramGame
