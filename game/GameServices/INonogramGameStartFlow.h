#pragma once
// How the tower starts a nonogram level: the level the play button means, the
// not-enough-pencil popup, a level's cost and state, the board to play (paying for it
// when it must be paid for) and the transition from the tower into the level. One
// implementation per tower scene, resolved from the scene's container.
#include <functional>
#include <optional>

#include "GameBase/Nonogram/LevelData.h"
#include "GameBase/Nonogram/NonogramLevelKey.h"
#include "GameModels/GameSnapshot.h"
#include "GameServices/NonogramLevelUnlockSummary.h"
#include "engine/Tasks/Task.h"

namespace Engine {
class GameObject;
}

namespace GameServices {

class INonogramGameStartFlow {
public:
    // Called once, when the transition's veil covers the screen and the tower is hidden.
    using VeilCallback = std::function<void()>;

    virtual ~INonogramGameStartFlow() = default;

    // The selected difficulty with that difficulty's progress index.
    virtual GameBase::Nonogram::NonogramLevelKey PlayLevelKey() const = 0;
    // Opens the not-enough-pencil popup; ends when it has opened.
    virtual Engine::Task<void> OpenNotEnoughPencilAsync() = 0;
    virtual NonogramLevelUnlockSpecs SummarizeUnlockSpecs(GameBase::Nonogram::NonogramLevelKey levelKey) = 0;
    // The board to play: the saved one, or a fresh one. A level that is neither
    // completed nor saved is paid for here; when that payment is refused there is no
    // board (empty), and the caller starts nothing.
    virtual std::optional<GameModels::GameSnapshot> LoadOrUnlockLevel(const GameBase::Nonogram::LevelData& levelData,
                                                                       const NonogramLevelUnlockSpecs& specs) = 0;
    // The transition into the level; gives the level's activity object.
    virtual Engine::Task<Engine::GameObject*> ContinueLevelWithTransitionAsync(GameBase::Nonogram::NonogramLevelKey levelKey,
                                                                              GameBase::Nonogram::LevelData levelData,
                                                                              GameModels::GameSnapshot snapshot,
                                                                              VeilCallback onVeiled = {}) = 0;
};

}  // namespace GameServices
