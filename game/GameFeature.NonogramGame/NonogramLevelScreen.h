#pragma once
// Builds a level object: the level screen (background, title, mistakes, the board with
// its clues, both control schemes) with its context filled before anything starts,
// as the level start does. Drawn from simple shapes in the house style until the art
// atlas lands.
#include <memory>
#include <optional>

#include "GameBase/Nonogram/LevelData.h"
#include "GameBase/Nonogram/NonogramControlType.h"
#include "GameBase/Nonogram/NonogramLevelKey.h"
#include "GameBase/NonogramSkinKey.h"
#include "GameModels/GameSnapshot.h"
#include "GameModels/UserPref.h"

namespace Engine {
class Transform;
}
namespace GameModels {
class UserData;
}

namespace GameFeature::NonogramGame {

class IAnalyticsSink;
class NonogramGameContext;
class NonogramGame;

struct NonogramLevelSetup {
    GameBase::Nonogram::NonogramLevelKey LevelKey;
    GameBase::Nonogram::LevelData Level;
    // The board to resume (it must fit the level: the caller checks IsValid).
    std::optional<GameModels::GameSnapshot> Snapshot;
    GameBase::NonogramSkinKey SkinKey = GameBase::NonogramSkinKey::SkyDay;
    // The per-save preferences: the play time and the control scheme; none keeps no time.
    std::optional<GameModels::UserNonogramGamePref> Pref;
    // The record and the sink of the level's events; events need both.
    std::shared_ptr<const GameModels::UserData> UserData;
    IAnalyticsSink* Analytics = nullptr;
    // The scheme to start with, over the stored one.
    std::optional<GameBase::Nonogram::NonogramControlType> ControlType;
    bool IsReplay = false;
};

class NonogramLevelScreen {
public:
    // The level object under parent (a full-screen rectangle of a canvas). Its
    // components start with the next frame.
    static NonogramGameContext* Create(Engine::Transform* parent, NonogramLevelSetup setup);
};

}  // namespace GameFeature::NonogramGame
