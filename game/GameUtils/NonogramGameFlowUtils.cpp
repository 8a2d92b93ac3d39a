/*
 * Decides whether a level may start and hands its board to the start flow's transition. None of
 * the public functions is a coroutine: loading, payment and saving happen during the call itself,
 * before the returned task is awaited.
 */
#include "GameUtils/NonogramGameFlowUtils.h"

#include <utility>

#include "GameModels/GameSnapshotIO.h"

namespace GameUtils {

namespace {

// Adapts the transition's task to the void task callers get, dropping the popup or screen object
// it yields. The task is taken by value so that the coroutine frame owns it.
Engine::Task<void> WithoutResult(Engine::Task<Engine::GameObject*> task) {
    co_await task;
}

}  // namespace

NonogramGameFlowUtils::OptionalTask NonogramGameFlowUtils::RunPlayLevelAsync(
    GameServices::INonogramGameStartFlow& startFlow, GameBase::Nonogram::NonogramLevelKey levelKey,
    GameBase::Nonogram::LevelData levelData, VeilCallback onVeiled) {
    const GameServices::NonogramLevelUnlockSpecs specs = startFlow.SummarizeUnlockSpecs(levelKey);
    return RunPlayLevelAsync(startFlow, std::move(levelData), specs, std::move(onVeiled));
}

NonogramGameFlowUtils::OptionalTask NonogramGameFlowUtils::RunPlayLevelAsync(
    GameServices::INonogramGameStartFlow& startFlow, GameBase::Nonogram::LevelData levelData,
    const GameServices::NonogramLevelUnlockSpecs& specs, VeilCallback onVeiled) {
    if (specs.IsCompleted || specs.WasSnapshotExist || specs.IsUnlockCostAffordable) {
        // This call still needs levelData, so it must come before the move into the transition
        // below.
        std::optional<GameModels::GameSnapshot> snapshot = startFlow.LoadOrUnlockLevel(levelData, specs);
        if (!snapshot) {
            // The pencils could not be charged: nothing starts, as if unaffordable.
            Logger.Warning("레벨 잠금 해제에 실패했습니다: " + specs.LevelKey.ToString());
            // Callers get the same empty result as for an unaffordable level, but no popup opens
            // here.
            return std::nullopt;
        }
        return WithoutResult(startFlow.ContinueLevelWithTransitionAsync(specs.LevelKey, std::move(levelData),
                                                                        std::move(*snapshot), std::move(onVeiled)));
    }
    // The popup runs detached, so the caller gets its empty result without waiting for it to
    // close.
    startFlow.OpenNotEnoughPencilAsync().Forget();
    return std::nullopt;
}

Engine::Task<Engine::GameObject*> NonogramGameFlowUtils::ReplayLevelWithTransitionAsync(
    GameServices::INonogramGameStartFlow& startFlow, GameBase::Nonogram::NonogramLevelKey levelKey,
    GameBase::Nonogram::LevelData levelData, VeilCallback onVeiled) {
    // Order matters: the board is built from levelData and saved before both are moved into the
    // transition.
    GameModels::GameSnapshot fresh(levelData);
    // A failed write is logged by the store; the level still starts from the fresh
    // board in memory.
    GameModels::GameSnapshotIO::Save(levelKey, fresh);
    return startFlow.ContinueLevelWithTransitionAsync(levelKey, std::move(levelData), std::move(fresh), std::move(onVeiled));
}

}  // namespace GameUtils
