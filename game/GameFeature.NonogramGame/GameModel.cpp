/*
 * Builds a level's state fresh or from a snapshot and captures it again; the level data comes from
 * the caller in both cases.
 */
#include "GameFeature.NonogramGame/GameModel.h"

namespace GameFeature::NonogramGame {

// BoardModel reads the LevelData member, since the parameter is already moved from; LevelData must
// stay declared before it.
GameModel::GameModel(GameBase::Nonogram::NonogramLevelKey levelKey, GameBase::Nonogram::LevelData levelData)
    : LevelKey(levelKey), LevelData(std::move(levelData)), BoardModel(LevelData) {}

GameModel::GameModel(GameBase::Nonogram::NonogramLevelKey levelKey, GameBase::Nonogram::LevelData levelData,
                     const GameModels::GameSnapshot& snapshot)
    : LevelKey(levelKey), LevelData(std::move(levelData)), BoardModel(snapshot), _wrongGuessCount(snapshot.WrongGuessCount()) {}

GameModels::GameSnapshot GameModel::CreateSnapshot() const {
    return GameModels::GameSnapshot(BoardModel.GetCells(), _wrongGuessCount.Value());
}

}  // namespace GameFeature::NonogramGame
