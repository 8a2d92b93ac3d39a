#pragma once
// The rule every route into a level applies (the play button, the gallery, the result
// screen's next level and replay): a completed level, or one with a saved board, starts
// free; any other costs its unlock cost in pencils and starts only when the player has
// that many. A level that cannot start opens the not-enough-pencil popup instead and
// leaves the caller's screen as it was.
#include <optional>

#include "Core/DebugLogger.h"
#include "GameServices/INonogramGameStartFlow.h"

namespace GameUtils {

class NonogramGameFlowUtils {
public:
    static inline const Core::DebugLogger Logger{"NonogramGameFlowUtils"};
    using OptionalTask = std::optional<Engine::Task<void>>;
    using VeilCallback = GameServices::INonogramGameStartFlow::VeilCallback;

    // Summarises the level with the start flow and plays it as below.
    static OptionalTask RunPlayLevelAsync(GameServices::INonogramGameStartFlow& startFlow,
                                          GameBase::Nonogram::NonogramLevelKey levelKey,
                                          GameBase::Nonogram::LevelData levelData, VeilCallback onVeiled = {});
    // Empty when the level cannot start (nothing charged, no transition; the
    // not-enough-pencil popup opens) or when its payment was refused; otherwise the
    // task that ends when the level has been shown.
    static OptionalTask RunPlayLevelAsync(GameServices::INonogramGameStartFlow& startFlow,
                                          GameBase::Nonogram::LevelData levelData,
                                          const GameServices::NonogramLevelUnlockSpecs& specs, VeilCallback onVeiled = {});
    // A completed level again from a fresh board, free: the fresh board replaces the
    // level's saved one on disk, then the transition starts.
    static Engine::Task<Engine::GameObject*> ReplayLevelWithTransitionAsync(GameServices::INonogramGameStartFlow& startFlow,
                                                                           GameBase::Nonogram::NonogramLevelKey levelKey,
                                                                           GameBase::Nonogram::LevelData levelData,
                                                                           VeilCallback onVeiled = {});
};

}  // namespace GameUtils
