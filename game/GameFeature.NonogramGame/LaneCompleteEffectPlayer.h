#pragma once
// The flash of a completed row or column: tiles in the skin's lane colours spread from
// the cell that completed the lane, one cell a frame in both directions, then fade.
#include "GameBase/Nonogram/Coord.h"
#include "GameBase/Nonogram/Lane.h"
#include "GameBase/Nonogram/LevelData.h"
#include "engine/Core/Math.h"

namespace Engine {
class Transform;
}

namespace GameFeature::NonogramGame {

class LaneCompleteEffectPlayer {
public:
    LaneCompleteEffectPlayer(Engine::Transform* root, const GameBase::Nonogram::LevelData& levelData,
                             Engine::Color positiveColor, Engine::Color negativeColor)
        : _root(root), _levelData(&levelData), _positiveColor(positiveColor), _negativeColor(negativeColor) {}

    // Starts the effect and returns at once.
    void PlayAsync(GameBase::Nonogram::Lane lane, GameBase::Nonogram::Coord start) const;
    // One tile at the cell under parent (in board units).
    void CreateTile(GameBase::Nonogram::Coord coord, bool positive, Engine::Transform* parent) const;

    // The frames a lane of size n takes from position p: max(p, n - 1 - p) + 1.
    static int StepCount(int size, int position);

private:
    Engine::Transform* _root;
    const GameBase::Nonogram::LevelData* _levelData;  // the level's, which outlives the screen
    Engine::Color _positiveColor, _negativeColor;
};

}  // namespace GameFeature::NonogramGame
