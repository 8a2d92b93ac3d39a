#pragma once
// The state of one played level: its key, its data, the player's board and the
// wrong-guess count (observable: subscribers get the value at once, then each change).
#include "Core/DebugLogger.h"
#include "GameBase/Nonogram/LevelData.h"
#include "GameBase/Nonogram/NonogramLevelKey.h"
#include "GameFeature.NonogramGame/BoardModel.h"
#include "GameModels/GameSnapshot.h"
#include "engine/Reactive/ReactiveProperty.h"

namespace GameFeature::NonogramGame {

class GameModel {
public:
    static inline const Core::DebugLogger Logger{"GameModel"};

    GameBase::Nonogram::NonogramLevelKey LevelKey;
    GameBase::Nonogram::LevelData LevelData;
    ::GameFeature::NonogramGame::BoardModel BoardModel;

    // A fresh board, no wrong guesses.
    GameModel(GameBase::Nonogram::NonogramLevelKey levelKey, GameBase::Nonogram::LevelData levelData);
    // The board and the count kept in the snapshot.
    GameModel(GameBase::Nonogram::NonogramLevelKey levelKey, GameBase::Nonogram::LevelData levelData,
              const GameModels::GameSnapshot& snapshot);
    GameModel(const GameModel&) = delete;
    GameModel& operator=(const GameModel&) = delete;

    const Engine::ReadOnlyReactiveProperty<int>& WrongGuessCount() const { return _wrongGuessCount; }
    // Count + 1, without an upper limit.
    void IncreaseWrongGuessCount() { _wrongGuessCount.SetValue(_wrongGuessCount.Value() + 1); }
    // The current cells and count (the snapshot holds counts above 255 at 255).
    GameModels::GameSnapshot CreateSnapshot() const;
    bool IsCompleted() const { return CompletedLaneAnalyzer::IsComplete(BoardModel, LevelData); }

private:
    Engine::ReactiveProperty<int> _wrongGuessCount{0};
};

}  // namespace GameFeature::NonogramGame
