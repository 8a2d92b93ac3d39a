#pragma once
// The tower's start of a level: which level the play button means, what a level costs,
// the payment (the board is written first, so an interrupted start never charges
// twice), and the transition behind the veil into the level. Every hold the transition
// takes (input lock, HUD hide flags, tower hide flag, world camera) is a scope released
// on every way out, a failed step included.
#include <memory>

#include "Core/DebugLogger.h"
#include "GameServices/INonogramGameStartFlow.h"

namespace Engine {
class InjectContext;
}
namespace Framework {
class InputLock;
class PopupOpener;
}
namespace GameBase {
class HUDWidgetHideFlag;
}
namespace GameModels {
class DisplayValues;
class NonogramProgressModel;
class NonogramResultAccessor;
class PencilState;
class UserPref;
}
namespace GameServices {
class Transactor;
}
namespace GameFeature::NonogramGame {
class NonogramGameStarter;
class NonogramResultPanelManager;
}

namespace GameFeature::NonogramStart {

class NonogramGameStartFlow final : public GameServices::INonogramGameStartFlow {
public:
    static inline const Core::DebugLogger Logger{"NonogramGameStartFlow"};
    static constexpr float VeilWaitSeconds = 0.6f;
    static constexpr int VeiledSortingOrder = 200;
    static constexpr float FadeInSeconds = 0.3f;

    NonogramGameStartFlow() = default;
    explicit NonogramGameStartFlow(Engine::InjectContext& context);

    std::shared_ptr<GameModels::PencilState> _pencilState;
    std::shared_ptr<GameModels::NonogramProgressModel> _nonogramProgressModel;
    std::shared_ptr<GameModels::NonogramResultAccessor> _nonogramResult;
    std::shared_ptr<GameModels::UserPref> _userPref;
    std::shared_ptr<Framework::InputLock> _inputLock;
    std::shared_ptr<GameBase::HUDWidgetHideFlag> _hudWidgetHideFlag;
    std::shared_ptr<GameServices::Transactor> _transactor;
    std::shared_ptr<GameModels::DisplayValues> _displayValues;
    std::shared_ptr<Framework::PopupOpener> _popupOpener;
    std::shared_ptr<NonogramGame::NonogramResultPanelManager> _resultPanelManager;
    std::shared_ptr<NonogramGame::NonogramGameStarter> _gameStarter;

    GameBase::Nonogram::NonogramLevelKey PlayLevelKey() const override;
    Engine::Task<void> OpenNotEnoughPencilAsync() override;
    GameServices::NonogramLevelUnlockSpecs SummarizeUnlockSpecs(GameBase::Nonogram::NonogramLevelKey levelKey) override;
    std::optional<GameModels::GameSnapshot> LoadOrUnlockLevel(const GameBase::Nonogram::LevelData& levelData,
                                                               const GameServices::NonogramLevelUnlockSpecs& specs) override;
    Engine::Task<Engine::GameObject*> ContinueLevelWithTransitionAsync(GameBase::Nonogram::NonogramLevelKey levelKey,
                                                                      GameBase::Nonogram::LevelData levelData,
                                                                      GameModels::GameSnapshot snapshot,
                                                                      VeilCallback onVeiled) override;

    // The pencils a level costs: its difficulty's cost, except the first Hard level,
    // which costs one until it is completed.
    static GameBase::Pencil UnlockCostOf(GameBase::Nonogram::NonogramLevelKey levelKey, bool isCompleted);
};

}  // namespace GameFeature::NonogramStart
